/*
 * Puts a pantheon fight together in dependency order: the arena in the look of the chosen floor,
 * the hero at its spawn, the screens, and last the run controller that is given all of them.
 * Nothing is fought here; control passes to the run controller once its object is activated.
 */
#include "scenes/PantheonScene.h"

#include "engine/physics/Layers.h"
#include "engine/scene/Object.h"
#include "game/hero/PlayerController.h"
#include "game/liveops/RewardFeedbackUI.h"
#include "game/modes/pantheon/PantheonGameManager.h"
#include "game/modes/pantheon/PantheonLibrary.h"
#include "game/modes/pantheon/PantheonResultUI.h"
#include "game/modes/pantheon/PantheonUI.h"
#include "scenes/actors/BattleArena.h"
#include "scenes/actors/HeroRig.h"
#include "scenes/screens/hero/NamePlate.h"
#include "scenes/screens/liveops/RewardToasts.h"
#include "scenes/screens/modes/PantheonScreens.h"

namespace ostras {
namespace {

/// The arena of the floor's god; the default look without one.
ArenaLook LookOfSelectedFloor(const PantheonLibrary* library) {
    // The floor is read from a static field, so it is known before any PantheonGameManager exists
    // in this scene. A missing library and a floor without a god both end in a default ArenaLook.
    const PantheonBossDataSO* god = library ? library->GodOf(PantheonGameManager::SelectedFloor) : nullptr;
    return god ? god->look : ArenaLook{};
}

} // namespace

void BuildPantheonScene() {
    Layers::Define("Player");
    Layers::Define("Enemy");

    const PantheonLibrary* library = PantheonLibrary::Current();
    const BattleArena arena = BuildBattleArena(LookOfSelectedFloor(library), PANTHEON_ARENA_RADIUS);

    const HeroRig hero = BuildHeroRig(arena.playerSpawn->Position(), ARENA_HERO_YAW);
    hero.controller->respawnPoint = arena.playerSpawn;
    arena.camera->SetTarget(hero.root);

    screens::BuildWorldLabels();

    // The screens first, inactive, so that each wakes with the references its layout gives it.
    Object& panels = Object::Create("Pantheon screens");
    panels.SetActive(false);
    auto& overlay = panels.Add<PantheonUI>();
    screens::BuildPantheonOverlay(overlay);
    auto& result = panels.Add<PantheonResultUI>();
    screens::BuildPantheonResult(result);
    screens::BuildRewardToasts(panels.Add<RewardFeedbackUI>());
    panels.SetActive(true);

    Object& holder = Object::Create("PantheonGameManager");
    // The controller sleeps until its library, spawn points and two panels are set. It is
    // activated after the screens, so the panels it refers to are already awake.
    holder.SetActive(false);
    auto& run = holder.Add<PantheonGameManager>();
    run.pantheonData = library;
    run.playerSpawnPoint = arena.playerSpawn;
    run.bossSpawnPoint = arena.bossSpawn;
    run.pantheonUI = overlay;
    run.resultUI = result;
    holder.SetActive(true);
}

} // namespace ostras
