/*
 * Builds an arena with a fixed viewpoint and, on it, two rows of boss bodies. BuildOnlookersArena
 * gives the camera an empty object to follow where a battle has its hero; BuildGodsCheck calls it
 * first, then creates and initialises each body from a table and wounds those with a health share
 * below one.
 */
#include "tools/playtest/GodsCheck.h"

#include <array>

#include "engine/scene/Object.h"
#include "game/stage/DungeonEnemyBase.h"
#include "scenes/actors/BattleArena.h"

namespace ostras::playtest {

void BuildOnlookersArena() {
    BattleArena arena = BuildBattleArena(ArenaLook{}, 14.0f);
    Object& eye = Object::Create("Onlooker");
    eye.SetPosition({0.0f, 0.0f, 2.0f});
    arena.camera->SetTarget(&eye);
    // Sets the camera at its first preset's offset from the eye straight away. The camera must
    // have at least one preset, since front() on an empty list is undefined.
    arena.camera->Owner().localPosition = eye.Position() + arena.camera->presets.front().offset;
}

void BuildGodsCheck() {
    BuildOnlookersArena();

    struct Standing {
        const char* body;
        float healthShare;
        Vec3 at;
    };
    // Freyja below half health has taken up her spear and wings.
    constexpr std::array<Standing, 9> BODIES{{{"god_ares", 1.0f, {-6.0f, 0.0f, 2.0f}},
                                              {"god_freyja", 1.0f, {-3.0f, 0.0f, 2.0f}},
                                              {"god_freyja", 0.4f, {0.0f, 0.0f, 2.0f}},
                                              {"god_persephone", 1.0f, {3.0f, 0.0f, 2.0f}},
                                              {"god_themis", 1.0f, {6.0f, 0.0f, 2.0f}},
                                              {"god_hermes", 1.0f, {-4.5f, 0.0f, 6.0f}},
                                              {"god_skadi", 1.0f, {-1.5f, 0.0f, 6.0f}},
                                              {"archive_keeper", 1.0f, {1.5f, 0.0f, 6.0f}},
                                              {"sanctum_keeper", 1.0f, {4.5f, 0.0f, 6.0f}}}};
    for (const Standing& standing : BODIES) {
        // The rear row, at z = 6, is shifted by 1.5 against the front row at z = 2, so that its
        // bodies show through the gaps.
        DungeonEnemyBase* body = DungeonEnemyBase::Create(standing.body, standing.at, AngleAxis(180.0f, UP), nullptr);
        if (!body) continue;
        body->SetIsBoss(true);
        body->Init(10000.0f, 10.0f, 0.0f, 0.0f);
        // Deals the missing share: with a maximum of 10,000, a share of 0.4 takes 6,000 away. It
        // follows Init because it reads maxHP.
        if (standing.healthShare < 1.0f) body->TakeDamage(body->maxHP * (1.0f - standing.healthShare), false, true);
    }
}

} // namespace ostras::playtest
