#include "scenes/GuildBossScene.h"

#include "engine/physics/Layers.h"
#include "engine/scene/Object.h"
#include "game/guild/GuildBossGameManager.h"
#include "game/hero/PlayerController.h"
#include "scenes/actors/BattleArena.h"
#include "scenes/actors/HeroRig.h"
#include "scenes/screens/guild/GuildScreens.h"
#include "scenes/screens/hero/NamePlate.h"

namespace ostras {
namespace {

/// Metres from the middle to each wall: room to step around the boss's swings, none to run from them.
constexpr float GUILD_BOSS_ARENA_RADIUS = 12.0f;

/// The guild's war hall: oxblood flagstones within gilded walls, ringed by torches on crimson pillars and the
/// broken columns of an older hall, under a smoky amber dusk.
ArenaLook WarHallLook() {
    ArenaLook look;
    ChapterLook& place = look.place;
    place.groundColor = Color::Hex(0x4a2c30);
    place.groundAccent = Color::Hex(0x3a2226);
    place.outerColor = Color::Hex(0x120a0c);
    place.wallPreset = WallPreset::Gold;
    place.props = {{.kind = PropKind::TorchPillar,
                    .color = Color::Hex(0x6b2a2f),
                    .accent = Color::Hex(0xe8c877),
                    .spacing = 6.5f,
                    .across = GUILD_BOSS_ARENA_RADIUS + 2.5f},
                   {.kind = PropKind::BrokenColumn,
                    .color = Color::Hex(0x8a7d6a),
                    .accent = Color::Hex(0x5a4a3a),
                    .spacing = 10.0f,
                    .across = GUILD_BOSS_ARENA_RADIUS + 5.5f,
                    .phase = 3.0f,
                    .scale = 1.3f}};
    place.background = Color::Hex(0x0b0d14);
    place.fogColor = Color::Hex(0x2a1a16);
    place.fogStart = 15.0f;
    place.fogEnd = 32.0f;
    place.skyAmbient = Color::Hex(0xb08a6a);
    place.groundAmbient = Color::Hex(0x2a1c1e);
    look.lightColor = Color::Hex(0xffe2b8);
    look.lightIntensity = 1.1f;
    return look;
}

} // namespace

void BuildGuildBossScene() {
    Layers::Define("Player");
    Layers::Define("Enemy");

    const BattleArena arena = BuildBattleArena(WarHallLook(), GUILD_BOSS_ARENA_RADIUS);
    const HeroRig hero = BuildHeroRig(arena.playerSpawn->Position(), ARENA_HERO_YAW);
    hero.controller->respawnPoint = arena.playerSpawn;
    arena.camera->SetTarget(hero.root);

    screens::BuildWorldLabels();

    // The run with its screens, inactive, so that each wakes with the references its layout gives it.
    Object& holder = Object::Create("GuildBossGameManager");
    holder.SetActive(false);
    auto& run = holder.Add<GuildBossGameManager>();
    run.bossTemplate = GUILD_BOSS_BODY;
    run.playerSpawnPoint = arena.playerSpawn;
    run.bossSpawnPoint = arena.bossSpawn;
    screens::BuildGuildBossScreens(run);
    holder.SetActive(true);
}

} // namespace ostras
