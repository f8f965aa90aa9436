/*
 * Tests the arena battle on two levels: its fixed rules, called as static functions, and a whole
 * battle played frame by frame in a scene built by hand. In the scene tests a saved record is
 * loaded, a battle is put into ArenaBattleContext::Current, and loading "Arena" lets the battle
 * manager pick it up, count down, fight, show a result and go to "PlayScene". That order matters,
 * because the scene reads the record and the context as it starts. Context, singletons and the
 * panel flag are process-wide, so what one test leaves behind has to be reset or replaced by the
 * next.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/physics/CharacterMover.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/arena/ArenaBattleContext.h"
#include "game/arena/ArenaBattleManager.h"
#include "game/arena/ArenaManager.h"
#include "game/arena/ArenaPanelUI.h"
#include "game/arena/ArenaResultUI.h"
#include "game/arena/GhostPlayerAI.h"
#include "game/frame/LoadingPanel.h"
#include "game/frame/SaveSystem.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/CombatCalculator.h"
#include "game/hero/view/PlayerNamePlate.h"
#include "game/liveops/QuestSystem.h"
#include "rules/stage/StageScaling.h"
#include "scenes/screens/arena/ArenaBattleScreens.h"

namespace ostras {
namespace {

// Game time of one step, so frame counts convert directly: 30 steps are half a second.
constexpr double FRAME = 1.0 / 60;

TEST(ArenaBattleRules, TheTimerRoundsUpAndTurnsRedAtFiveSeconds) {
    struct Case {
        float remaining;
        const char* shown;
    };
    // 4.2 rounds up to 5, while exactly 5.0 stays 5, so the text is a ceiling and not a truncation
    // plus one. The last frame can carry the timer slightly below zero, and -0.01 must then read
    // "0s" without a minus sign.
    for (auto [remaining, shown] : {Case{4.2f, "5s"}, {5.3f, "6s"}, {5.0f, "5s"}, {15.0f, "15s"}, {-0.01f, "0s"}})
        EXPECT_EQ(ArenaBattleManager::TimerText(remaining), shown) << remaining;
}

TEST(ArenaBattleRules, AtTimeUpOnlyMoreDamageWinsAndTheFallbackIsFixed) {
    // The hero's damage comes first and the opponent's second. The comparison is strict, so a
    // single point decides: 101 against 100 wins, 100 against 100 does not.
    EXPECT_EQ(ArenaBattleManager::TimeUpResult(101, 100), "win");
    EXPECT_EQ(ArenaBattleManager::TimeUpResult(100, 100), "lose") << "equal damage loses";
    EXPECT_EQ(ArenaBattleManager::TimeUpResult(0, 0), "lose");
    EXPECT_EQ(ArenaBattleManager::TimeUpResult(5, 900), "lose");

    // The fallback knows no ratings, so both read 0 while the bracket still shows +10 or -5. The
    // change is therefore carried in the result by itself and not worked out as after minus
    // before.
    const ArenaBattleResult won = ArenaBattleManager::FallbackResult("win");
    EXPECT_EQ(ArenaResultUI::RatingChange(won), "0 >> 0 (+10)");
    EXPECT_EQ(won.rewardMedals, 20);
    const ArenaBattleResult lost = ArenaBattleManager::FallbackResult("lose");
    EXPECT_EQ(ArenaResultUI::RatingChange(lost), "0 >> 0 (-5)");
    EXPECT_EQ(lost.rewardMedals, 20);

    // A capped win leaves the rating alone and adds a second line, whose "3x" comes from
    // ratedWinCap.
    EXPECT_EQ(ArenaResultUI::RatingChange(
                  {.ratingBefore = 1200, .ratingAfter = 1200, .ratingCapped = true, .ratedWinCap = 3}),
              "1200 >> 1200 (+0)\n<color=#FFB500>No rating: already beat this opponent 3x today</color>");
}

TEST(ArenaBattleRules, ATitleColourReadsAsHexOrFallsBackToWhite) {
    EXPECT_EQ(ArenaBattleManager::TitleColorOf("FF0000"), Color::Hex(0xFF0000));
    // Eight digits carry the alpha in the last pair: 80 in hex is 128, hence 128/255.
    EXPECT_EQ(ArenaBattleManager::TitleColorOf("00FF0080"), Color::Hex(0x00FF00, 128.0f / 255.0f));
    // A leading '#', a length of four digits or markup in front makes the whole text unreadable;
    // no part of it is used.
    for (const char* unreadable : {"", "red", "#FF0000", "FF00", "<b>FF0000"})
        EXPECT_EQ(ArenaBattleManager::TitleColorOf(unreadable), WHITE) << unreadable;
}

/// The holder (save system with a record, loading overlay, quest counters, arena service) kept across loads, and a
/// battle scene of a bare hero, the real overlay and result layouts and the battle controller, against an opponent
/// whose ghost the scene cannot make without the figures' content. "PlayScene" restores the quests from the record,
/// as the map's restore does. No network: nothing reaches a server.
class ArenaBattleScene : public testing::Test {
protected:
    void SetUp() override {
        // The figures are process-wide: read by a test before, they would give this battle a ghost that fights back.
        ASSERT_TRUE(Animation::Load(std::filesystem::path(testing::TempDir()) / "arena-battle-without-figures"));
        Services::Install({});
        Input::SetScreenSize({1280.0f, 720.0f});
        Ui::Launch({});
        Object& holder = Object::Create("PersistentManagers");
        // Everything created below this object survives the change from "Arena" to "PlayScene", so
        // the saves and quests pointers stay valid for the whole test.
        World::KeepAcrossLoads(holder);
        saves = &Object::Create("SaveSystem", &holder).Add<SaveSystem>();
        Object::Create("LoadingPanel", &holder).Add<LoadingPanel>();
        quests = &Object::Create("QuestSystem", &holder).Add<QuestSystem>();
        ArenaManager::Instance = &Object::Create("ArenaManager", &holder).Add<ArenaManager>();
        // The builder runs when the scene is loaded, not here, so a test can still prepare the
        // record and the context after SetUp.
        World::RegisterScene("Arena", [] {
            Object& root = Object::Create("Hero");
            root.Add<CharacterMover>();
            root.Add<Animator>();
            auto& hero = root.Add<PlayerController>();
            hero.respawnPopup = &Object::Create("Respawn popup");
            hero.respawnPopup->SetActive(false);
            Object& panels = Object::Create("Screens");
            // The panel stays inactive until its layout is built, so that activating it finds the
            // text fields already filled in.
            panels.SetActive(false);
            auto& result = panels.Add<ArenaResultUI>();
            screens::BuildArenaResult(result);
            panels.SetActive(true);
            // This local holder is a scene object of its own, not the kept one outside the lambda.
            // It too stays inactive until the overlay, the result screen and the spawn point are
            // wired.
            Object& holder = Object::Create("Battle");
            holder.SetActive(false);
            auto& battle = holder.Add<ArenaBattleManager>();
            screens::BuildArenaBattleOverlay(battle);
            battle.resultUI = result;
            battle.opponentSpawnPoint = &Object::Create("Opponent spawn");
            battle.opponentSpawnPoint->SetPosition({0.0f, 0.0f, 6.0f});
            holder.SetActive(true);
        });
        // Reading the quests back from the record makes the map overwrite whatever the quest
        // system holds in memory. A count survives the change of scene only if it had also reached
        // the record.
        World::RegisterScene("PlayScene", [this] {
            Object::Create("Map");
            if (PlayerSaveData* record = saves->CurrentData()) quests->FromSaveData(record->questData);
        });
        // Tests end with this static flag set to true, so it must be cleared for the next check to
        // mean anything.
        ArenaPanelUI::OpenOnPlaySceneLoad = false;
    }
    void TearDown() override { Engine::Shutdown(); }

    // The values are picked for later checks: chapter 23 and stage 6 count from zero and stand for
    // Ch.24-7, rankIndex 4 is past the rank that shows the transform button, and autoAttack must
    // outlast the forced idling at the end.
    void LoadRecord() {
        ASSERT_TRUE(saves->LoadFromServer(
            R"({"playerId":"9b2f6c1e-3d4a-4f0b-8e21-5a7c9d0e1f23","tutorialCompleted":true,"heroName":"Varn#7",)"
            R"("level":12,"maxHP":2400,"chapter":23,"stage":6,"autoAttack":true,"awakeningData":{"rankIndex":4}})"));
    }

    // Call this before the scene is loaded; the battle takes its opponent and id from this static
    // context.
    void Hand(std::string displayName = "Sable") {
        ArenaBattleContext::Current = ArenaBattleContext{
            .battleId = "b-17",
            .opponent = {.playerId = "p-2", .displayName = std::move(displayName), .level = 30, .weaponType = "Staff"}};
    }

    void Step(int frames = 1) {
        for (int frame = 0; frame < frames; ++frame) Engine::Step(FRAME);
    }

    /// Plays until `done`, for at most `seconds` of game time.
    void PlayUntil(const std::function<bool()>& done, double seconds) {
        // The condition is checked before each step, so one that already holds costs no frame.
        // Running out of time is not reported, so callers assert the condition again afterwards.
        for (double played = 0.0; !done() && played < seconds; played += FRAME) Step();
    }

    /// Enters the battle and plays until the fight starts.
    void Fight() {
        World::LoadScene("Arena");
        // Instance is tested before it is used, as it may still be null on the first passes. The
        // three seconds have to cover the countdown.
        PlayUntil([] { return ArenaBattleManager::Instance && ArenaBattleManager::Instance->IsBattleActive(); }, 3.0);
        ASSERT_TRUE(Battle().IsBattleActive());
    }

    /// What was logged, for a failure's message.
    std::string Logged() const {
        std::string lines;
        for (const log::Line& line : logged.Lines()) lines += log::Describe(line) + "\n";
        return lines;
    }

    // These accessors dereference without a check and are valid only while the battle scene is
    // loaded.
    static ArenaBattleManager& Battle() { return *ArenaBattleManager::Instance; }
    static PlayerController& Hero() { return *PlayerController::Instance; }
    static ArenaResultUI& Result() { return *ArenaResultUI::Instance; }

    SaveSystem* saves = nullptr;
    QuestSystem* quests = nullptr;
    log::Recording logged;
};

TEST_F(ArenaBattleScene, TimeUpWithTheGhostAheadLosesShowsTheFallbackAndKeepsTheCountsForTheMap) {
    LoadRecord();
    Hand("<b>Sable</b>");
    // A deliberately different value, so that the check after Fight() proves the battle set the
    // constant itself. The record's chapter 23 goes in as 2 and 3, its stage as 6.
    CombatCalculator::SetArmorConstant(1000.0f);
    Fight();
    EXPECT_FLOAT_EQ(CombatCalculator::ArmorConstant(), StageScaling::GetArmorConstant(2, 3, 6)) << "Ch.24-7";
    EXPECT_TRUE(saves->IsArenaLocked()) << "locked after the rebuild";
    EXPECT_EQ(Battle().BattleId(), "b-17");
    EXPECT_EQ(Battle().playerNameText->Get(), "Varn#7");
    EXPECT_EQ(Battle().opponentNameText->Get(), "<b>Sable</b> Lv.30");
    EXPECT_FALSE(Battle().opponentNameText->style.markup) << "a player's name is drawn as typed";
    EXPECT_TRUE(Battle().godTransformButton->ActiveSelf()) << "awakened past rank 3";
    const float healthBefore = Hero().stats.currentHP;
    ASSERT_GT(healthBefore, 0.0f);
    EXPECT_FALSE(Hero().IsForcedIdle());

    // The ghost lands blows worth 120.9 and the hero deals nothing back.
    Battle().RecordOpponentDamage(100.5f);
    Battle().RecordOpponentDamage(20.4f);
    // Half the health is set directly, without a blow: the bar must follow to 0.5, and the end of
    // the fight must bring back the full amount.
    Hero().stats.currentHP = healthBefore / 2;
    // At 4.5 seconds the text still reads "5s" but the warning colour must be on. Should the scene
    // have been left early, the missing instance ends the wait, and the assertion below prints the
    // log instead of following a null pointer.
    PlayUntil([] { return !ArenaBattleManager::Instance || Battle().TimeRemaining() <= 4.5f; }, 20.0);
    ASSERT_TRUE(ArenaBattleManager::Instance) << Logged();
    EXPECT_EQ(Battle().timerText->Get(), "5s");
    EXPECT_EQ(Battle().timerText->color, ArenaBattleManager::TIMER_WARNING_COLOR);
    EXPECT_FLOAT_EQ(Battle().playerHPBar->fillAmount, 0.5f);

    PlayUntil([] { return !ArenaBattleManager::Instance || Battle().Outcome().has_value(); }, 10.0);
    ASSERT_TRUE(ArenaBattleManager::Instance) << Logged();
    EXPECT_EQ(Battle().Outcome(), "lose");
    EXPECT_EQ(Battle().OpponentDamageDealt(), 100 + 20) << "each amount truncated";
    Battle().RecordOpponentDamage(900.0f);
    EXPECT_EQ(Battle().OpponentDamageDealt(), 120) << "a blow after the end counts for nothing";
    EXPECT_FALSE(Battle().IsBattleActive());
    EXPECT_FLOAT_EQ(Hero().stats.currentHP, healthBefore) << "the hero's HP as it was before the fight";
    EXPECT_TRUE(Hero().IsForcedIdle());
    EXPECT_TRUE(Hero().autoAttack) << "the remembered flag";
    EXPECT_FALSE(Battle().godTransformButton->ActiveSelf());

    EXPECT_FALSE(Result().IsShown()) << "the server is given its five seconds";
    EXPECT_TRUE(Battle().resultWait->ActiveSelf());
    // With no server to answer, the result screen waits out its five seconds and then takes the
    // fallback; six leave one to spare.
    PlayUntil([] { return Result().IsShown(); }, 6.0);
    ASSERT_TRUE(Result().IsShown());
    EXPECT_FALSE(Battle().resultWait->ActiveSelf());
    EXPECT_EQ(Result().resultTitle->Get(), "DEFEAT");
    EXPECT_EQ(Result().resultTitle->color, ArenaResultUI::DEFEAT_COLOR);
    EXPECT_EQ(Result().ratingChangeText->Get(), "0 >> 0 (-5)");
    EXPECT_EQ(Result().medalRewardText->Get(), "+20 Arena Medal");
    EXPECT_EQ(Result().playerDamageText->Get(), "Your damage: 0");
    EXPECT_EQ(Result().opponentDamageText->Get(), "Opponent damage: 120");
    // One frame lets the screen write its countdown. Slightly less than ten seconds may be left by
    // then, which still reads as 10.
    Step();
    EXPECT_EQ(Result().exitTimerText->Get(), "Returning in 10s...");

    Result().ExitToPlayScene();
    Step(2);
    EXPECT_EQ(World::CurrentScene(), "PlayScene");
    EXPECT_TRUE(ArenaPanelUI::OpenOnPlaySceneLoad);
    EXPECT_FALSE(ArenaBattleContext::Current) << "the battle handed over is used up";
    EXPECT_TRUE(saves->IsArenaLocked()) << "the map's restore lets saving go";
    // The map has just reloaded the quests from the record, so a 1 here shows that the count was
    // written there despite the lock.
    EXPECT_EQ(quests->GetProgress("d_arena"), 1) << "counted while saving was locked";
    EXPECT_EQ(quests->GetProgress("w_arena"), 1);
}

TEST_F(ArenaBattleScene, AGhostDeadBeforeTheFightIsAWinWithNoDamageAndTheScreenLeavesByItself) {
    LoadRecord();
    Hand();
    World::LoadScene("Arena");
    // Having an opponent while the fight is not yet active marks the countdown, the stage this
    // test is about.
    PlayUntil([] { return ArenaBattleManager::Instance && ArenaBattleManager::Instance->Opponent().has_value(); }, 1.0);
    Battle().RecordOpponentDamage(50.0f);
    // The scene has no ghost that could die, so its death is reported by hand. The outcome must
    // stay empty until the countdown is over.
    Battle().OnGhostDied();
    EXPECT_TRUE(logged.Contains("[ArenaBattle] Ghost died before FIGHT — result queued: WIN"));
    EXPECT_FALSE(Battle().Outcome());

    PlayUntil([] { return Battle().Outcome().has_value(); }, 3.0);
    EXPECT_EQ(Battle().Outcome(), "win");
    EXPECT_TRUE(logged.Contains("[ArenaBattle] Battle decided during countdown → win"));
    EXPECT_EQ(Battle().PlayerDamageDealt(), 0);
    EXPECT_EQ(Battle().OpponentDamageDealt(), 0) << "the totals start at the fight";

    PlayUntil([] { return Result().IsShown(); }, 6.0);
    EXPECT_EQ(Result().resultTitle->Get(), "VICTORY");
    EXPECT_EQ(Result().ratingChangeText->Get(), "0 >> 0 (+10)");
    // Ten seconds of exit countdown plus one to spare, with nobody calling ExitToPlayScene.
    PlayUntil([] { return World::CurrentScene() == "PlayScene"; }, 11.0);
    EXPECT_EQ(World::CurrentScene(), "PlayScene") << "ten seconds later";
}

TEST_F(ArenaBattleScene, TheHerosDeathEndsTheFightAtOnceWithoutRespawnOrFlinch) {
    LoadRecord();
    Hand();
    Fight();
    const float healthBefore = Hero().stats.currentHP;
    int respawns = 0;
    Hero().OnPlayerRespawned.SubscribeForever([&respawns] { ++respawns; });
    // True damage of 1e9 against a record of 2400 HP kills in one blow, and a crit chance of 0
    // keeps luck out of it.
    Hero().ReceiveDamage({.attack = 1e9f, .critChance = 0.0f, .critDamage = 1.0f, .trueDamage = true});
    ASSERT_TRUE(Hero().IsDead());
    Step();
    EXPECT_EQ(Battle().Outcome(), "lose");
    EXPECT_TRUE(logged.Contains("[ArenaBattle] Player defeated — LOSE"));
    // Looks halfway through the delay, when a respawn popup would be up. The next wait adds a full
    // delay, 1.5 in all, so a pending respawn would have happened by then.
    Step(int(Hero().respawnDelay / 2 / FRAME));
    EXPECT_FALSE(Hero().respawnPopup->ActiveSelf()) << "no respawn countdown in the arena";
    Step(int(Hero().respawnDelay / FRAME));
    EXPECT_EQ(respawns, 0);
    EXPECT_FLOAT_EQ(Hero().stats.currentHP, healthBefore);
}

TEST_F(ArenaBattleScene, WithoutABattleHandedOverTheSceneGoesBackAfterASecond) {
    LoadRecord();
    // Cleared explicitly, since a test that ran before may have left a battle in the static
    // context.
    ArenaBattleContext::Current.reset();
    World::LoadScene("Arena");
    // Half a second in, the scene must still be there; the wait below then allows up to 1.5
    // seconds in total for the return after one.
    Step(30);
    EXPECT_EQ(World::CurrentScene(), "Arena");
    PlayUntil([] { return World::CurrentScene() == "PlayScene"; }, 1.0);
    EXPECT_EQ(World::CurrentScene(), "PlayScene");
    EXPECT_TRUE(logged.Contains("[ArenaBattle] No battle context — returning to PlayScene"));
    EXPECT_TRUE(ArenaPanelUI::OpenOnPlaySceneLoad);
}

TEST_F(ArenaBattleScene, WithoutTheArenaServiceTheBattleGoesStraightBack) {
    LoadRecord();
    Hand();
    Fight();
    // The service goes only after the fight has begun, so it is missing just when the result is
    // due. The step that follows lets the removal take effect.
    Destroy(ArenaManager::Instance->Owner());
    Step();
    // The fight has to end from zero health alone, without a blow. The one second allowed is
    // shorter than the five-second wait for a server, so that wait must be skipped.
    Hero().stats.currentHP = 0.0f;
    PlayUntil([] { return World::CurrentScene() == "PlayScene"; }, 1.0);
    EXPECT_EQ(World::CurrentScene(), "PlayScene");
    EXPECT_TRUE(logged.Contains("[ArenaBattle] ArenaManager not found"));
}

TEST_F(ArenaBattleScene, AnOpponentsPlateShowsItsOwnNamesAndIgnoresTheHero) {
    Object& figure = Object::Create("Ghost");
    GhostPlayerAI& ghost = figure.Add<GhostPlayerAI>();
    Object& body = Object::Create("Hero");
    auto& hero = body.Add<PlayerController>();
    Object& plateObject = Object::Create("Plate");
    auto& plate = plateObject.Add<PlayerNamePlate>();
    plate.titleText = Object::Create("Title", &plateObject).Add<Text>();
    plate.nameText = Object::Create("Name", &plateObject).Add<Text>();
    plate.hpText = Object::Create("HP", &plateObject).Add<Text>();
    plate.hpBarFill = Object::Create("Fill", &plateObject).Add<Image>();
    // Lets the plate's own set-up run first, so that the binding below comes on top of it.
    Step();

    plate.BindToGhost(ghost, "", "", Color::Hex(0x00FF00));
    EXPECT_TRUE(plate.IsGhostPlate());
    EXPECT_EQ(plate.nameText->Get(), "Opponent");
    EXPECT_EQ(plate.titleText->Get(), "Mortal");
    EXPECT_EQ(plate.titleText->color, Color::Hex(0x00FF00));
    // The text is remembered instead of spelled out, because the test only cares that the hero's
    // health event leaves it unchanged.
    const std::string hpShown = plate.hpText->Get();
    hero.OnHealthChanged.Raise(5.0f, 10.0f);
    EXPECT_EQ(plate.hpText->Get(), hpShown) << "the hero's health is not the opponent's";
    Step(5);
    EXPECT_EQ(plate.nameText->Get(), "Opponent") << "the set-up does not write the hero back";

    // Binding again replaces the earlier names. The tags in the name must appear as plain
    // characters, hence markup off.
    plate.BindToGhost(ghost, "[Guild] Ka<i>ro", "Slayer", WHITE);
    EXPECT_EQ(plate.nameText->Get(), "[Guild] Ka<i>ro");
    EXPECT_FALSE(plate.nameText->style.markup);
    EXPECT_EQ(plate.titleText->Get(), "Slayer");
}

} // namespace
} // namespace ostras
