#include "scenes/DungeonScene.h"

#include "engine/physics/Layers.h"
#include "engine/scene/Object.h"
#include "game/modes/dungeon/DungeonGameManager.h"
#include "game/modes/dungeon/DungeonResultUI.h"
#include "game/modes/dungeon/DungeonUI.h"
#include "scenes/actors/BattleArena.h"
#include "scenes/actors/HeroRig.h"
#include "scenes/kit/Theme.h"
#include "scenes/kit/Window.h"
#include "scenes/screens/hero/CombatControls.h"
#include "scenes/screens/hero/NamePlate.h"
#include "scenes/screens/modes/DungeonScreens.h"

namespace ostras {
namespace {

/// Metres from the middle to each wall: room for the Vault's fifty mobs around the hero.
constexpr float DUNGEON_ARENA_RADIUS = 16.0f;
/// Mobs come no nearer to the walls than this, so that none stands inside one.
constexpr float DUNGEON_WALL_MARGIN = 1.5f;

} // namespace

void BuildDungeonScene() {
    Layers::Define("Player");
    Layers::Define("Enemy");

    const DungeonSO* dungeon = DungeonGameManager::FindDungeonSO(DungeonGameManager::SelectedDungeonId);
    const ArenaLook fallback;
    const BattleArena arena = BuildBattleArena(dungeon ? dungeon->look : fallback, DUNGEON_ARENA_RADIUS);

    const HeroRig hero = BuildHeroRig(arena.playerSpawn->Position(), ARENA_HERO_YAW);
    arena.camera->SetTarget(hero.root);

    screens::BuildWorldLabels();

    Ref<Object> controls;
    Ref<MobileJoystick> stick;
    Ref<MobileActionButtons> buttons;
    kit::Layer(controls, kit::theme::LAYER_SCREEN, screens::MovementStick(stick), screens::CombatButtons(buttons))
        .Named("Dungeon controls");

    // The widgets first, inactive, so that the controller wakes with its references set.
    Object& panels = Object::Create("Dungeon screen panels");
    panels.SetActive(false);
    auto& overlay = panels.Add<DungeonUI>();
    auto& result = panels.Add<DungeonResultUI>();
    screens::BuildDungeonOverlay(overlay);
    screens::BuildDungeonResult(result);
    panels.SetActive(true);

    Object& holder = Object::Create("DungeonGameManager");
    holder.SetActive(false);
    auto& run = holder.Add<DungeonGameManager>();
    run.playerSpawnPoint = arena.playerSpawn;
    run.bossSpawnPoint = arena.bossSpawn;
    run.mapCenter = arena.center;
    run.mapRadius = DUNGEON_ARENA_RADIUS - DUNGEON_WALL_MARGIN;
    run.dungeonUI = overlay;
    run.resultUI = result;
    holder.SetActive(true);
}

} // namespace ostras
