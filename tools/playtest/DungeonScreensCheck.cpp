/*
 * Stands up an arena, a hero, a boss and the two dungeon widgets, and lets a driver component feed
 * them made-up values in place of a run. The build function fills the driver's references while
 * the widgets object is inactive and activates it at the end, so that OnStart finds them set.
 * After that Update runs down the clock and the boss's health, and four buttons call into the
 * overlay, the result screen and the score event.
 */
#include "tools/playtest/DungeonScreensCheck.h"

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "game/frame/LoadingPanel.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/frame/SaveSystem.h"
#include "game/hero/PlayerController.h"
#include "game/modes/dungeon/DungeonCatalogue.h"
#include "game/modes/dungeon/DungeonGameManager.h"
#include "game/modes/dungeon/DungeonResultUI.h"
#include "game/modes/dungeon/DungeonUI.h"
#include "game/stage/DungeonEnemyBase.h"
#include "scenes/actors/BattleArena.h"
#include "scenes/actors/HeroRig.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/modes/DungeonScreens.h"

namespace ostras::playtest {
namespace {

using namespace kit;

constexpr float DUNGEON_CHECK_SECONDS = 30.0f;

/// Plays the run controller's part for the two widgets: a Vault floor counting down with its boss's bar, and the
/// three endings the scene's buttons ask for.
class DungeonScreensDriver : public Component {
public:
    Ref<DungeonUI> overlay;
    Ref<DungeonResultUI> result;
    Ref<DungeonEnemyBase> boss;
    Ref<PlayerController> hero;
    Ref<ostras::Button> winButton;
    Ref<ostras::Button> loseButton;
    Ref<ostras::Button> crucibleButton;
    Ref<ostras::Button> scoreButton;

private:
    void OnStart() override {
        if (hero) {
            // A null save is passed when there is no save system. The heal comes after this
            // set-up, so that the hero begins the check at full health.
            PlayerInitHelper::InitFromSave(SaveSystem::Instance ? SaveSystem::Instance->CurrentData() : nullptr);
            hero->FullHeal();
        }
        if (overlay) {
            overlay->Init(DungeonType::GoldVault, 5);
            overlay->UpdateKillCount(37, 100);
            if (boss) overlay->SetBossHPTarget(boss.Get(), "Crypt Warlord");
        }
        if (winButton)
            winButton->OnClick.Subscribe(this, [this] {
                // The ending does not depend on the floor in the overlay: this one reports the
                // Hollow Archives while the overlay counts a Vault.
                if (result) result->Show(true, DungeonType::HollowArchives, 5, 0, 0);
            });
        if (loseButton)
            loseButton->OnClick.Subscribe(this, [this] {
                if (result) result->Show(false, DungeonType::GoldVault, 5, 37, 0);
            });
        if (crucibleButton) crucibleButton->OnClick.Subscribe(this, [this] { EnterCrucible(); });
        if (scoreButton) scoreButton->OnClick.Subscribe(this, [this] { ScoreCrucible(); });
    }

    // Lies between the second milestone, 5,000,000, and the next, 10,000,000, so that the reply
    // below can report two as reached and one as still ahead.
    static constexpr int64_t DAMAGE = 6'214'380;

    // Turns the overlay over to the Crucible and then gives it the damage total, in that order.
    // The countdown is not restarted: Update goes on with the time that is left.
    void EnterCrucible() {
        if (!overlay) return;
        overlay->Init(DungeonType::Crucible, 1);
        overlay->UpdateDamageCounter(DAMAGE);
    }

    void ScoreCrucible() {
        if (result) result->Show(true, DungeonType::Crucible, 1, 0, DAMAGE);
        // The score's reply, as the server sends it for a first score past two milestones.
        CrucibleScoreResponse reply;
        reply.status = "ok";
        // On a first score the submitted damage is also the best.
        reply.bestDamage = reply.submitted = DAMAGE;
        // The sum of the two milestones' diamonds below, 50 + 100.
        reply.diamondEarned = 150;
        reply.milestones = {{.idx = 0, .damage = 1'000'000, .diamond = 50},
                            {.idx = 1, .damage = 5'000'000, .diamond = 100}};
        reply.nextMilestone = CrucibleMilestone{.idx = 2, .damage = 10'000'000, .diamond = 200};
        DungeonGameManager::OnCrucibleScoreSubmitted().Raise(reply);
    }

    void Update() override {
        // Held at zero, so that the overlay is never given a negative time once the 30 seconds are
        // over.
        _remaining = std::max(_remaining - Time::Delta(), 0.0f);
        if (overlay) overlay->UpdateTimer(_remaining, DUNGEON_CHECK_SECONDS);
        // The hero's blows, now and then, so that the bar moves.
        _nextHit -= Time::Delta();
        // The blows stop at 40% of the boss's health, which keeps it standing with its bar part
        // full. At 5% a blow, twelve of them take it there from full, one every half second.
        if (_nextHit > 0.0f || !boss || boss->currentHP <= boss->maxHP * 0.4f) return;
        _nextHit = 0.5f;
        boss->currentHP -= boss->maxHP * 0.05f;
    }

    float _remaining = DUNGEON_CHECK_SECONDS;
    float _nextHit = 0.3f;
};

} // namespace

void BuildDungeonScreensCheck() {
    const DungeonCatalogue* catalogue = DungeonCatalogue::Current();
    // Without a catalogue, or without this dungeon in it, the arena falls back to a default
    // ArenaLook.
    const DungeonCatalogue::DungeonRef vault =
        catalogue ? catalogue->Find(DungeonIdOf(DungeonType::GoldVault)) : nullptr;
    const BattleArena arena = BuildBattleArena(vault ? vault->look : ArenaLook{}, 15.0f);
    const HeroRig rig = BuildHeroRig(arena.playerSpawn->Position(), ARENA_HERO_YAW);
    if (arena.camera) arena.camera->SetTarget(rig.root);

    DungeonEnemyBase* boss =
        DungeonEnemyBase::Create("crypt_warlord", arena.bossSpawn->Position(), arena.bossSpawn->Rotation(), nullptr);
    if (boss) {
        boss->SetIsBoss(true);
        // Strong enough to stand, too weak to end the hero's check.
        boss->Init(48'000'000.0f, 1.0f, 0.0f, 0.0f);
    }

    Object& widgets = Object::Create("Dungeon widgets");
    // Stays inactive until the driver has its references; its four buttons are filled only by the
    // Layer call further down.
    widgets.SetActive(false);
    auto& overlay = widgets.Add<DungeonUI>();
    screens::BuildDungeonOverlay(overlay);
    auto& result = widgets.Add<DungeonResultUI>();
    screens::BuildDungeonResult(result);

    auto& driver = widgets.Add<DungeonScreensDriver>();
    driver.overlay = overlay;
    driver.result = result;
    driver.boss = boss;
    driver.hero = rig.controller;
    Ref<Object> checks;
    Layer(checks, theme::LAYER_SCREEN,
          Column(SecondaryButton(driver.winButton, "Win the floor").Named("Win"),
                 SecondaryButton(driver.loseButton, "Lose the floor").Named("Lose"),
                 SecondaryButton(driver.crucibleButton, "Enter the Crucible").Named("Crucible"),
                 SecondaryButton(driver.scoreButton, "Score the Crucible").Named("Score"))
              .Gap(theme::GAP)
              .Named("Checks")
              .Fit({0.0f, 1.0f}, {0.0f, 1.0f}, {theme::GAP_WIDE, -theme::GAP_WIDE}))
        .Named("Checks");
    widgets.SetActive(true);
    if (auto loading = LoadingPanel::Instance) loading->Hide();
}

} // namespace ostras::playtest
