#include "tools/playtest/GodsCheck.h"

#include <array>

#include "engine/animation/Animation.h"
#include "engine/animation/Figure.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/FigureRenderer.h"
#include "engine/scene/Object.h"
#include "game/stage/DungeonEnemyLibrary.h"
#include "scenes/actors/BattleArena.h"

namespace ostras::playtest {
namespace {

constexpr float GODS_ARENA_RADIUS = 16.0f;

Object& StandFigure(const std::string& name, const std::string& figure, Vec3 at, float yaw) {
    Object& body = Object::Create(name);
    body.localPosition = at;
    body.localRotation = AngleAxis(yaw, UP);
    if (Figure* shown = Animation::AddFigure(body, figure)) {
        body.Add<FigureRenderer>();
        body.Add<BlobShadow>().radius = 0.75f * shown->Model()->scale;
    }
    return body;
}

} // namespace

void BuildGodsCheck() {
    BattleArena arena = BuildBattleArena(ArenaLook{}, GODS_ARENA_RADIUS);
    Object& hero = StandFigure("Knight", "knight", arena.playerSpawn->Position(), ARENA_HERO_YAW);
    hero.tag = "Player";
    arena.camera->SetTarget(&hero);
    const DungeonEnemyLibrary* bodies = DungeonEnemyLibrary::Current();
    if (!bodies) return;
    constexpr std::array<const char*, 4> SHOWN{"god_hermes", "god_skadi", "archive_keeper", "sanctum_keeper"};
    for (size_t index = 0; index < SHOWN.size(); ++index) {
        const DungeonEnemyLibrary::BodyRef body = bodies->Find(SHOWN[index]);
        if (!body) continue;
        const float across = (static_cast<float>(index) - 1.5f) * 2.6f;
        StandFigure(body->enemyName, body->figure, hero.Position() + Vec3{across, 0.0f, 6.0f}, 180.0f);
    }
}

} // namespace ostras::playtest
