/*
 * Loads a small map the way the login does and checks how the initializer restores the saved
 * player over several frames, with saving locked until it is done. The save system and the overlay
 * sit under a holder that outlives scene loads, while the hero, the stages and the initializer are
 * built anew with each map. A test usually gives the save system a record first and then enters
 * the map; leaving that out shows the run on defaults. After the restore, level-ups, stage changes
 * and the automatic battle switch are expected to reach the saved data. The last test turns to the
 * game manager: frame rate, death, revival and pause.
 */
#include "game/frame/GameInitializer.h"

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/animation/Animator.h"
#include "engine/physics/CharacterMover.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/services/Quality.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"
#include "game/frame/GameManager.h"
#include "game/frame/LoadingPanel.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/frame/SaveSystem.h"
#include "game/hero/PlayerController.h"
#include "game/progression/AttributeSystem.h"
#include "game/stage/StageManager.h"

namespace ostras {
namespace {

constexpr double FRAME = 1.0 / 60;

/// The holder with the save system and the loading overlay, and a map of a hero, the initializer and the game
/// manager, loaded as the login loads it. No network: uploads fail quietly.
class GameInitializerTest : public testing::Test {
protected:
    void SetUp() override {
        Services::Install({});
        Object& holder = Object::Create("PersistentManagers");
        // Keeps the two objects below alive when a scene is replaced, so the pointers to them hold
        // for a whole test, even over several maps.
        World::KeepAcrossLoads(holder);
        saves = &Object::Create("SaveSystem", &holder).Add<SaveSystem>();
        overlay = &Object::Create("LoadingPanel", &holder).Add<LoadingPanel>();
        overlay->statusText = Object::Create("Status", &overlay->Owner()).Add<Text>();
        // The builder runs at each load of "Map", not here, so every visit gets a new hero and a
        // new initializer.
        World::RegisterScene("Map", [] {
            Object& root = Object::Create("Hero");
            root.Add<CharacterMover>();
            root.Add<Animator>();
            root.Add<PlayerController>();
            Object::Create("AttributeSystem").Add<AttributeSystem>();
            auto& stages = Object::Create("StageManager").Add<StageManager>();
            // Chapters count from 0, so three of them make room for chapter 1 of the record and
            // chapter 2, which a test moves to.
            stages.allChapters.resize(3);
            Object::Create("GameInitializer").Add<GameInitializer>();
            Object::Create("GameManager").Add<GameManager>();
        });
        World::RegisterScene("Elsewhere", [] {});
    }
    void TearDown() override { Engine::Shutdown(); }

    void LoadRecord() {
        // A failed ASSERT in a helper leaves only the helper; the test that called it goes on.
        ASSERT_TRUE(saves->LoadFromServer(
            R"({"playerId":"9b2f6c1e-3d4a-4f0b-8e21-5a7c9d0e1f23","tutorialCompleted":true,"level":4,"gold":30,)"
            R"("chapter":1,"stage":6})"));
    }

    /// Enters the map and plays until its restore is over; what the overlay said on the way, a line a frame.
    std::vector<std::string> Enter() {
        overlay->Show("Loading...");
        World::LoadScene("Map");
        std::vector<std::string> shown;
        // Twenty frames are more than the restore takes, so the last line is the state it ends in.
        for (int frame = 0; frame < 20; ++frame) {
            Engine::Step(FRAME);
            const std::string line = fmt::format("{:.1f} {}", overlay->TargetProgress(), overlay->statusText->Get());
            // A line is added only when it differs from the one before, so the list does not
            // depend on how many frames a step lasts.
            if (shown.empty() || shown.back() != line) shown.push_back(line);
        }
        return shown;
    }

    // Looked up on each call, since a pointer kept from one map would not hold on the next.
    static GameInitializer* Initializer() { return World::FindFirst<GameInitializer>(); }

    SaveSystem* saves = nullptr;
    LoadingPanel* overlay = nullptr;
    log::Recording logged;
};

TEST_F(GameInitializerTest, TheMapRestoresInSlicesBehindTheOverlayWithSavingHeldBack) {
    LoadRecord();
    overlay->Show("Loading...");
    World::LoadScene("Map");
    // The load takes effect in this step. The rest is played by hand and not with Enter, because
    // the lock has to be tested while the restore is still under way.
    Engine::Step(FRAME);
    EXPECT_TRUE(saves->IsArenaLocked()) << "from the initializer's creation";
    saves->Save();
    EXPECT_FALSE(saves->IsDirty()) << "a save while the hero is half restored is dropped";

    std::vector<std::string> shown;
    for (int frame = 0; frame < 20; ++frame) {
        Engine::Step(FRAME);
        const std::string line = fmt::format("{:.1f} {}", overlay->TargetProgress(), overlay->statusText->Get());
        if (shown.empty() || shown.back() != line) shown.push_back(line);
        // Checked on each frame: once the initializer says it is done, the lock must already be
        // off, or a save made at that moment would be lost.
        if (Initializer()->IsInitialized()) EXPECT_FALSE(saves->IsArenaLocked());
    }
    // Two lines share 0.6 because only the words changed there; a change of either part makes a
    // new line.
    EXPECT_EQ(shown,
              (std::vector<std::string>{"0.1 Initializing...", "0.3 Loading skills...", "0.4 Loading equipment...",
                                        "0.5 Loading systems...", "0.6 Calculating stats...", "0.6 Loading stage...",
                                        "0.9 Almost ready...", "1.0 Ready!"}));
    EXPECT_TRUE(Initializer()->IsInitialized());
    EXPECT_EQ(PlayerController::Instance->stats.level, 4);
    EXPECT_EQ(PlayerController::Instance->stats.gold, 30);
    EXPECT_TRUE(logged.Contains("[Init] Player loaded: Zorvane#1 Lv.4"));
    EXPECT_TRUE(logged.Contains("[Init] Play scene ready!"));
    EXPECT_TRUE(logged.Contains("[StatCheck] scene=Map ATK=120.0 HP=3000.0"));
}

TEST_F(GameInitializerTest, ALevelUpUploadsAtOnceAndTheFirstAutomaticBattleIsRemembered) {
    LoadRecord();
    // The save system lives on between the visits, so the first goes from level 4 to 5 and the
    // second from 5 to 6. Triggers left behind by the first map would show as a second upload.
    for (int visit = 0; visit < 2; ++visit) {
        Enter();
        // Drops what the restore logged, so the counts below belong to the level-up alone.
        logged.Clear();
        PlayerController& hero = *PlayerController::Instance;
        const int next = hero.stats.level + 1;
        const int points = saves->CurrentData()->attributePoints;
        // Exactly what is missing to the next level, so one level is gained and one point with it.
        hero.AddExp(hero.stats.ExpToNextLevel());
        EXPECT_EQ(saves->CurrentData()->attributePoints, points + 1) << "one attribute point a level, uploaded";
        EXPECT_EQ(logged.Count(fmt::format("[Save] Sync: Lv.{}", next)), 1)
            << "visit " << visit << ": the triggers do not pile up";
        EXPECT_EQ(logged.Count(fmt::format("[Save] Level up to {} — synced.", next)), 1);
        EXPECT_EQ(saves->CurrentData()->level, next);
        // Still 1 on the second visit: the listener of the first map went away with it.
        EXPECT_EQ(saves->OnBeforeSave.ListenerCount(), 1);

        // The saved data remembers the hint from the visit before, so it is reset to let this
        // visit set it again.
        saves->CurrentData()->autoTutorialDone = false;
        hero.ToggleAutoAttack();
        EXPECT_TRUE(saves->CurrentData()->autoAttack);
        EXPECT_TRUE(saves->CurrentData()->autoTutorialDone);
        hero.ToggleAutoAttack();
        EXPECT_FALSE(saves->CurrentData()->autoAttack);
        EXPECT_TRUE(saves->CurrentData()->autoTutorialDone) << "switching off leaves the hint done";
        World::LoadScene("Elsewhere");
        // The step carries out the load, which takes the map and its triggers down before the next
        // visit.
        Engine::Step(FRAME);
    }
}

TEST_F(GameInitializerTest, TheSavedStageIsLoadedAndEveryLaterStageIsSaved) {
    LoadRecord();
    Enter();
    StageManager& stages = *StageManager::Instance;
    EXPECT_EQ(stages.CurrentChapter(), 1);
    EXPECT_EQ(stages.CurrentStage(), 6);
    // The log counts from 1 and the data from 0, so chapter 1, stage 6 reads as 2-7, and the 2, 4
    // set below as 3-5.
    EXPECT_TRUE(logged.Contains("[Init] Stage loaded: Ch.2-7"));
    // The triggers are attached after the saved stage is set. The other way round, the restore
    // would upload the very progress it had just read.
    EXPECT_FALSE(logged.Contains("[Save] Stage progress")) << "the first load comes before the triggers";

    stages.SetStage(2, 4);
    EXPECT_EQ(saves->CurrentData()->chapter, 2);
    EXPECT_EQ(saves->CurrentData()->stage, 4);
    EXPECT_EQ(logged.Count("[Save] Stage progress: Ch.3-5"), 1);
    EXPECT_EQ(logged.Count("[Save] Sync: Lv.4 Ch.3-5"), 1);
}

TEST_F(GameInitializerTest, WithoutARecordTheMapRunsOnDefaultsAndSavesNothing) {
    const std::vector<std::string> shown = Enter();
    EXPECT_EQ(shown.back(), "1.0 Ready!");
    // The overlay finishes all the same, so this flag, and not "Ready!", tells whether a record
    // was restored.
    EXPECT_FALSE(Initializer()->IsInitialized());
    EXPECT_FALSE(saves->IsArenaLocked());
    EXPECT_TRUE(logged.Contains("[Init] No save data! Using defaults."));
    // With no triggers attached, neither a level-up nor a new stage can upload the defaults as if
    // they were the player's progress.
    EXPECT_FALSE(PlayerInitHelper::IsAttachedTo(*saves));
    EXPECT_EQ(PlayerController::Instance->OnLevelUp.ListenerCount(), 0);
}

TEST_F(GameInitializerTest, AMapLeftBeforeItsRestoreEndedLetsSavingGoOn) {
    LoadRecord();
    World::LoadScene("Map");
    // One frame is enough to take the lock but not to finish the restore.
    Engine::Step(FRAME);
    ASSERT_TRUE(saves->IsArenaLocked());
    World::LoadScene("Elsewhere");
    Engine::Step(FRAME);
    // The lock belongs to the save system, which outlives the map. An initializer that went away
    // without releasing it would block saving from then on.
    EXPECT_FALSE(saves->IsArenaLocked());
}

TEST_F(GameInitializerTest, TheMapCapsTheFrameRateAt60AndKeepsTheScreenAwake) {
    // A different value first, so that the 60 below must come from the map.
    Quality::SetTargetFrameRate(30);
    Enter();
    EXPECT_EQ(Quality::TargetFrameRate(), 60);
    EXPECT_FALSE(Quality::ScreenSleep());

    GameManager& game = *GameManager::Instance;
    PlayerController& hero = *PlayerController::Instance;
    hero.ReceiveDamage({.attack = 1e9f, .trueDamage = true});
    EXPECT_EQ(game.currentState, GameState::GameOver);
    game.RevivePlayer();
    EXPECT_EQ(game.currentState, GameState::Playing);
    EXPECT_EQ(hero.stats.currentHP, hero.stats.maxHP);
    // The revived hero is struck down again because the boss event has to be tested from GameOver;
    // from Playing it would prove nothing.
    hero.ReceiveDamage({.attack = 1e9f, .trueDamage = true});
    ASSERT_EQ(game.currentState, GameState::GameOver);
    StageManager::Instance->OnBossFailed.Raise();
    EXPECT_EQ(game.currentState, GameState::Playing) << "a boss fight's end plays on";
    game.PauseGame();
    EXPECT_EQ(game.currentState, GameState::Paused);
    game.ResumeGame();
    EXPECT_EQ(game.currentState, GameState::Playing);
}

} // namespace
} // namespace ostras
