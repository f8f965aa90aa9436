/*
 * Builds the arena battle in one pass: the walled ring with its look, the hero at the player's
 * spawn with the camera on it, the world labels, the result panel and last the battle's
 * controller. Later steps use what earlier ones made, so the order matters: the controller needs
 * the spawn points, the canvas and the result panel. The panel and the controller are both filled
 * in on inactive objects, which are switched on once complete.
 */
#include "scenes/ArenaScene.h"

#include "engine/physics/Layers.h"
#include "engine/render/WorldCanvas.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/arena/ArenaBattleManager.h"
#include "game/arena/ArenaResultUI.h"
#include "game/hero/PlayerController.h"
#include "game/hero/view/AwakeningRewards.h"
#include "game/hero/view/PlayerNamePlate.h"
#include "scenes/actors/BattleArena.h"
#include "scenes/actors/HeroRig.h"
#include "scenes/screens/arena/ArenaBattleScreens.h"
#include "scenes/screens/hero/NamePlate.h"

namespace ostras {
namespace {

/// A duelling ground of pale stone under a cold sky, ringed by banners and braziers, unlike any dungeon's or god's.
ArenaLook DuelLook() {
    ArenaLook look;
    ChapterLook& place = look.place;
    place.groundColor = Color::Hex(0x4b4f5e);
    place.groundAccent = Color::Hex(0x3b3f4d);
    place.outerColor = Color::Hex(0x0c0e16);
    place.wallPreset = WallPreset::Blue;
    // Both kinds of prop are placed from the radius, so they stay beyond the walls if it changes:
    // at 11, the braziers are 13.5 from the middle and the obelisks 16.
    place.props = {{.kind = PropKind::Brazier,
                    .color = Color::Hex(0x5d6274),
                    .accent = Color::Hex(0x6fd3ff),
                    .spacing = 7.0f,
                    .across = ARENA_SCENE_RADIUS + 2.5f},
                   {.kind = PropKind::Obelisk,
                    .color = Color::Hex(0x39405a),
                    .accent = Color::Hex(0xe8c877),
                    .spacing = 11.0f,
                    .across = ARENA_SCENE_RADIUS + 5.0f,
                    .phase = 3.5f,
                    .scale = 1.2f}};
    place.background = Color::Hex(0x0b0d14);
    place.fogColor = Color::Hex(0x141a2a);
    place.fogStart = 14.0f;
    place.fogEnd = 30.0f;
    place.skyAmbient = Color::Hex(0x7f8cb0);
    place.groundAmbient = Color::Hex(0x23283a);
    look.lightColor = Color::Hex(0xe6ecff);
    look.lightIntensity = 1.05f;
    return look;
}

} // namespace

void BuildArenaScene() {
    Layers::Define("Player");
    Layers::Define("Enemy");

    const BattleArena arena = BuildBattleArena(DuelLook(), ARENA_SCENE_RADIUS);
    const HeroRig hero = BuildHeroRig(arena.playerSpawn->Position(), ARENA_HERO_YAW);
    hero.controller->respawnPoint = arena.playerSpawn;
    arena.camera->SetTarget(hero.root);

    screens::BuildWorldLabels();
    Ref<WorldCanvas> canvas = World::FindFirst<WorldCanvas>();

    // The screens first, inactive, so that each wakes with the references its layout gives it.
    Object& panels = Object::Create("Arena screens");
    panels.SetActive(false);
    auto& result = panels.Add<ArenaResultUI>();
    screens::BuildArenaResult(result);
    panels.SetActive(true);

    Object& holder = Object::Create("ArenaBattleManager");
    holder.SetActive(false);
    auto& battle = holder.Add<ArenaBattleManager>();
    const screens::ArenaBattleOverlay overlay = screens::BuildArenaBattleOverlay(battle);
    // The button exists only once the overlay is built, and a rig may come without rewards.
    if (hero.rewards) hero.rewards->godFormButtonObj = overlay.godFormButton;
    battle.playerSpawnPoint = arena.playerSpawn;
    battle.opponentSpawnPoint = arena.bossSpawn;
    battle.resultUI = result;
    // This runs when the template is called, not here. The Ref is asked again at each call, and if
    // the canvas is gone a bare object is returned, so the caller still gets a valid reference.
    battle.ghostNamePlateTemplate = [canvas]() -> Object& {
        WorldCanvas* shown = canvas.Get();
        return shown ? screens::BuildNamePlate(*shown).Owner() : Object::Create("Opponent plate");
    };
    holder.SetActive(true);
}

} // namespace ostras
