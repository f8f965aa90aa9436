#include "tools/playtest/GodsCheck.h"

#include <array>

#include "engine/scene/Object.h"
#include "game/stage/DungeonEnemyBase.h"
#include "scenes/actors/BattleArena.h"

namespace ostras::playtest {

void BuildGodsCheck() {
    BattleArena arena = BuildBattleArena(ArenaLook{}, 14.0f);
    Object& eye = Object::Create("Onlooker");
    eye.SetPosition({0.0f, 0.0f, 2.0f});
    arena.camera->SetTarget(&eye);
    arena.camera->Owner().localPosition = eye.Position() + arena.camera->presets.front().offset;

    struct Standing {
        const char* body;
        float healthShare;
    };
    // Freyja below half health has taken up her spear and wings.
    constexpr std::array<Standing, 5> GODS{{{"god_ares", 1.0f},
                                            {"god_freyja", 1.0f},
                                            {"god_freyja", 0.4f},
                                            {"god_persephone", 1.0f},
                                            {"god_themis", 1.0f}}};
    for (size_t i = 0; i < GODS.size(); ++i) {
        const float across = -6.0f + 3.0f * static_cast<float>(i);
        DungeonEnemyBase* god =
            DungeonEnemyBase::Create(GODS[i].body, {across, 0.0f, 2.0f}, AngleAxis(180.0f, UP), nullptr);
        if (!god) continue;
        god->SetIsBoss(true);
        god->Init(10000.0f, 10.0f, 0.0f, 0.0f);
        if (GODS[i].healthShare < 1.0f) god->TakeDamage(god->maxHP * (1.0f - GODS[i].healthShare), false, true);
    }
}

} // namespace ostras::playtest
