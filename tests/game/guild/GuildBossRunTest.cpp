/*
 * Plays the guild boss run from entry to result and checks what the player sees, what is logged
 * and what reaches the server. The fixture installs a library with one boss and sets the static
 * fight settings. A test then gives or withholds the save record and the guild service, may change
 * the settings, and only after that enters the run. Frames are played until the fight is on, has
 * ended or shows its result. The sum of the hits is also checked by itself, without a scene.
 */
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/SaveSystem.h"
#include "game/guild/GuildBossGameManager.h"
#include "game/guild/GuildBossResultUI.h"
#include "game/guild/GuildBossUI.h"
#include "game/guild/GuildManager.h"
#include "game/stage/DungeonBossAI.h"
#include "game/stage/DungeonEnemyLibrary.h"
#include "rules/guild/GuildRecords.h"
#include "scenes/screens/guild/GuildScreens.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

TEST(GuildBossHits, EachHitIsCutToAWholeNumberAndTheTotalStopsAtTheLargest64BitValue) {
    constexpr int64_t MOST = std::numeric_limits<int64_t>::max();
    struct Case {
        int64_t total;
        float hit;
        int64_t after;
    };
    // The fraction is dropped, not rounded: 10 + 2.99 adds 2 and gives 12, and 0.4 adds nothing.
    // Negative and NaN hits leave the total as it was, so it can never fall. 1234567 is below
    // 2^24, so a float holds it exactly and the expected sum needs no tolerance. In the row that
    // starts at MOST - 3, a plain signed addition of 100 would overflow, which is undefined
    // behaviour in C++.
    for (auto [total, hit, after] : {Case{0, 1234567.0f, 1234567},
                                     {10, 2.99f, 12},
                                     {10, 0.4f, 10},
                                     {10, -50.0f, 10},
                                     {10, std::numeric_limits<float>::quiet_NaN(), 10},
                                     // The largest float is far beyond 64 bits: it saturates rather than wraps.
                                     {0, std::numeric_limits<float>::max(), MOST},
                                     {5, std::numeric_limits<float>::infinity(), MOST},
                                     {MOST - 3, 100.0f, MOST},
                                     {MOST, 1.0f, MOST}})
        EXPECT_EQ(GuildBossGameManager::AddHit(total, hit), after) << total << " + " << hit;
}

/// A guild boss run on a 1280×720 screen against the real local server: the hero of the fixture, a save record to
/// rebuild it from, the run with its real overlay and result layouts, and a boss body that swings melee rows. The
/// hero stands at the middle and the boss two metres south of it, facing it.
class GuildBossRun : public LiveOpsFixture {
protected:
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchOnScreen();
        World::RegisterScene("PlayScene", [] { Object::Create("Map"); });

        DungeonEnemyPrefab warden;
        warden.enemyName = "Warden";
        warden.figure = "goblin";
        // The reach has to exceed the two metres between hero and boss, or the boss could not hit
        // from where it stands.
        warden.attackRange = 2.5f;
        warden.bossAttacks = {BossAttackConfig{.triggerName = "Attack1", .damageMultiplier = 1.0f}};
        DungeonEnemyLibrary library;
        library.bodies.emplace("warden", std::make_shared<const DungeonEnemyPrefab>(warden));
        // The library must be in place before Enter, which names its boss by the key "warden" used
        // here.
        DungeonEnemyLibrary::Use(std::move(library));

        // These settings are static and outlive a scene, so a value changed by one test would leak
        // into the next if they were not set again here. A test that wants other values assigns
        // them after SetUp and before it enters the run.
        GuildBossGameManager::FightSeconds = 30.0f;
        GuildBossGameManager::HitPercentMaxHp = 0.02f;
        GuildBossGameManager::BossDisplayName = "Guild Boss";
    }

    // Call this before Enter, since the run rebuilds the hero from the record on its way into the
    // fight. The ASSERT needs a function that returns void, and on failure it leaves only this
    // helper, not the test that called it.
    void GiveRecord() {
        SaveSystem& saves = Object::Create("SaveSystem").Add<SaveSystem>();
        ASSERT_TRUE(saves.LoadFromServer(R"({"tutorialCompleted":true,"heroName":"Varn","level":30,"maxHP":2400})"));
    }

    /// The guild service, on a holder of its own, as the persistent holder carries it.
    GuildManager& GiveGuildService() {
        GuildManager& guild = Object::Create("GuildManager").Add<GuildManager>();
        GuildManager::Instance = guild;
        return guild;
    }

    /// The scene's run, laid out as the scene lays it out.
    GuildBossGameManager& Enter(std::string bossTemplate = "warden") {
        // The holder stays inactive while the component is added, given its template and spawn
        // point, and laid out. It is switched on last, so the run does not become active with
        // fields still unset.
        Object& spawn = Object::Create("Boss spawn");
        spawn.SetPosition({0.0f, 0.0f, -2.0f});
        Object& holder = Object::Create("GuildBossGameManager");
        holder.SetActive(false);
        auto& run = holder.Add<GuildBossGameManager>();
        run.bossTemplate = std::move(bossTemplate);
        run.bossSpawnPoint = spawn;
        screens::BuildGuildBossScreens(run);
        holder.SetActive(true);
        return run;
    }

    /// Enters and plays until the fight is on.
    GuildBossGameManager& Fight() {
        // The result is checked with EXPECT because an ASSERT cannot stand in a function that
        // returns a reference. A run that fails to start is therefore reported with the log, and
        // the calling test still goes on.
        GuildBossGameManager& run = Enter();
        PlayUntil([&run] { return run.IsRunning(); }, 3);
        EXPECT_TRUE(run.IsRunning()) << Logged();
        return run;
    }

    // Joins the recorded log lines into one text, so that a failed expectation can show how far
    // the run got.
    std::string Logged() const {
        std::string lines;
        for (const log::Line& line : logged.Lines()) lines += log::Describe(line) + "\n";
        return lines;
    }

    // A missing text becomes a readable placeholder, so the comparison fails with a message
    // instead of dereferencing null.
    static std::string Shown(const Ref<Text>& text) { return text ? text->Get() : "(no text)"; }
    /// Whether the line a figure of the result stands in shows.
    static bool LineShown(const Ref<Text>& text) { return text && text->Owner().ActiveInHierarchy(); }
};

// The guild service is present and GiveRecord is left out, so the missing record is the one reason
// to turn back.
TEST_F(GuildBossRun, WithoutASaveRecordNoRunStartsAndTheWayLeadsStraightBack) {
    GiveGuildService();
    Enter();
    PlayUntil([] { return World::CurrentScene() == "PlayScene"; }, 3);
    EXPECT_EQ(World::CurrentScene(), "PlayScene");
    EXPECT_TRUE(logged.Contains(
        "[GuildBoss] No save data — the run would measure a default character. Returning to PlayScene."));
    EXPECT_FALSE(logged.Contains("[GuildBoss] Player initialized from save data."));
}

// The percentage asked for, 0.8, lies above the cap, so the boss must end up with 0.5. The lock on
// saving is watched during the same entry, since it is held only on the way in.
TEST_F(GuildBossRun, TheBossIsAnImmortalBossBrainThatHitsForAtMostHalfTheHeroAndNeverTakesTheLastPoint) {
    GiveRecord();
    GuildBossGameManager::HitPercentMaxHp = 0.8f;
    GuildBossGameManager& run = Enter();
    // Saving waits while the hero is rebuilt from the record, and goes on once the fight is on.
    bool heldOnTheWay = false;
    PlayUntil(
        [&run, &heldOnTheWay] {
            // The flag latches: once the lock has been seen it stays true. Looking after the wait
            // would be too late, because the lock is released by the time the fight runs.
            heldOnTheWay = heldOnTheWay || SaveSystem::Instance->IsArenaLocked();
            return run.IsRunning();
        },
        3);
    ASSERT_TRUE(run.IsRunning()) << Logged();
    EXPECT_TRUE(heldOnTheWay);
    EXPECT_FALSE(SaveSystem::Instance->IsArenaLocked());
    ASSERT_TRUE(run.Boss());
    // A pointer cast gives null for any other kind of body, and the ASSERT below then stops the
    // test before boss is used.
    auto* boss = dynamic_cast<DungeonBossAI*>(run.Boss().Get());
    ASSERT_NE(boss, nullptr) << "a plain body that is immortal with attack 0 never swings";
    EXPECT_TRUE(boss->IsBoss());
    EXPECT_FLOAT_EQ(boss->maxHP, std::numeric_limits<float>::max());
    EXPECT_FLOAT_EQ(boss->percentMaxHpDamage, 0.5f);
    EXPECT_TRUE(boss->damageTag.IsMelee());
    EXPECT_TRUE(logged.Contains("[GuildBoss] Player initialized from save data."));

    hero->stats.maxHP = 1000.0f;
    hero->stats.currentHP = 1000.0f;
    // Each hit takes half of the maximum of 1000, not half of what is left: 1000 falls to 500, the
    // second hit would reach 0 but is held at 1, and the third leaves that last point alone.
    for (float left : {500.0f, 1.0f, 1.0f}) {
        boss->OnAttackHit();
        EXPECT_FLOAT_EQ(hero->stats.currentHP, left);
    }

    boss->TakeDamage(1234567.0f, false, true);
    EXPECT_EQ(run.TotalDamage(), 1234567);
    EXPECT_FLOAT_EQ(boss->currentHP, boss->maxHP) << "the boss loses no HP";
    // The total is shown in millions with three decimals, so 1.234567 million is rounded to
    // 1.235M.
    EXPECT_EQ(Shown(GuildBossUI::Instance->damageText), "1.235M");
}

// A fight length of zero is raised to one second, so the run still has a start and an end that can
// be observed.
TEST_F(GuildBossRun, AHandOverOfNoSecondsRunsForOneAndTheEndStopsTheBossAndTheCount) {
    GiveRecord();
    GuildBossGameManager::FightSeconds = 0.0f;
    GuildBossGameManager& run = Fight();
    EXPECT_GT(run.TimeRemaining(), 0.9f);
    const double ranFor = PlayUntil([&run] { return run.HasEnded(); }, 3);
    // PlayUntil returns the seconds it played. Time advances in whole frames, so both the start
    // and the end of the fight can be off by a frame.
    EXPECT_NEAR(ranFor, 1.0, 2 * FRAME);
    ASSERT_TRUE(run.Boss());
    EXPECT_FLOAT_EQ(run.Boss()->percentMaxHpDamage, 0.0f) << "the boss stops hurting the hero";
    // The body is still there after the end and still takes the hit. Nothing was dealt during the
    // fight, so a total of 0 shows that this late hit was left out.
    run.Boss()->TakeDamage(500.0f, false, true);
    EXPECT_EQ(run.TotalDamage(), 0) << "a hit after the end is not counted";
}

// With no service there is no reply to read a contribution or a boss pool from. Those lines are
// hidden, while the damage, which the run counted itself, is still shown.
TEST_F(GuildBossRun, WithoutTheGuildServiceTheRunIsShownAsNotRecorded) {
    GiveRecord();
    GuildBossGameManager::FightSeconds = 2.0f;
    GuildBossGameManager& run = Fight();
    run.Boss()->TakeDamage(1234567.0f, false, true);
    PlayUntil([] { return GuildBossResultUI::Instance->IsShown(); }, 4);
    GuildBossResultUI& result = *GuildBossResultUI::Instance;
    ASSERT_TRUE(result.IsShown());
    EXPECT_TRUE(logged.Contains("[GuildBoss] GuildManager.Instance is null — run not submitted."));
    EXPECT_FALSE(run.Submitted());
    EXPECT_EQ(Shown(result.titleText), "Run Complete");
    EXPECT_EQ(Shown(result.damageText), "1.235M");
    EXPECT_FALSE(LineShown(result.contributionText));
    EXPECT_FALSE(LineShown(result.bossHpText));
    EXPECT_TRUE(result.notRecordedWarning->ActiveInHierarchy());
}

TEST_F(GuildBossRun, ASubmissionNotAnsweredInTimeIsLostWhateverArrivesLater) {
    GiveGuildService();
    SignInGuest();
    GiveRecord();
    // The hold must be set before the fight ends, because the run submits its damage by itself at
    // that point.
    server.Hold("/guild/boss/submit");
    GuildBossGameManager::FightSeconds = 1.0f;
    GuildBossGameManager& run = Fight();
    PlayUntil([&run] { return run.HasEnded(); }, 2);
    // The limit of 30 seconds is only a backstop. What ends the wait is the run's own SUBMIT_WAIT,
    // and the next line checks this with two frames to spare.
    const double waited = PlayUntil([] { return GuildBossResultUI::Instance->IsShown(); }, 30);
    EXPECT_LE(waited, GuildBossGameManager::SUBMIT_WAIT + 2 * FRAME);
    GuildBossResultUI& result = *GuildBossResultUI::Instance;
    ASSERT_TRUE(result.IsShown());
    EXPECT_TRUE(logged.Contains("damage was not recorded.")) << Logged();
    // The answer is let go only after the result is shown, and a second is played so that it can
    // arrive. It must change neither Submitted nor the result on the screen.
    server.Release();
    Play(1.0);
    EXPECT_FALSE(run.Submitted());
    EXPECT_EQ(Shown(result.titleText), "Run Complete");
    EXPECT_TRUE(result.notRecordedWarning->ActiveInHierarchy());

    result.exitButton->OnClick.Raise();
    PlayUntil([] { return World::CurrentScene() == "PlayScene"; }, 2);
    EXPECT_EQ(World::CurrentScene(), "PlayScene");
}

// Feeds the result layout directly instead of playing a fight, so each figure can be traced to the
// reply. The pool sizes travel as strings of digits, and "75000000" is shown as 75.000M.
TEST_F(GuildBossRun, TheResultOfAKillShowsTheEmptyPoolAndTheContributionEarned) {
    GiveRecord();
    Enter();
    Step();
    GuildBossStateResponse reply;
    reply.boss.maxHp = "75000000";
    reply.boss.remainingHp = "0";
    reply.boss.killed = true;
    reply.contributionGained = 123;
    GuildBossResultUI& result = *GuildBossResultUI::Instance;
    EXPECT_FALSE(result.IsShown()) << "hidden until the run ends";
    result.Show(true, 1234567, &reply);
    EXPECT_EQ(Shown(result.titleText), "Boss Defeated!");
    EXPECT_EQ(Shown(result.damageText), "1.235M");
    EXPECT_EQ(Shown(result.contributionText), "+123");
    EXPECT_EQ(Shown(result.bossHpText), "0 / 75.000M");
    EXPECT_TRUE(LineShown(result.bossHpText));
    EXPECT_FALSE(result.notRecordedWarning->ActiveInHierarchy());

    reply.boss.killed = false;
    // The same layout is shown a second time without a reply. Everything the kill put up has to be
    // undone: the title goes back, the contribution line disappears and the warning appears.
    result.Show(false, 0, nullptr);
    EXPECT_EQ(Shown(result.titleText), "Run Complete");
    EXPECT_FALSE(LineShown(result.contributionText));
    EXPECT_TRUE(result.notRecordedWarning->ActiveInHierarchy());
}

TEST_F(GuildBossRun, TheClockRoundsUpAndTurnsUrgentInItsLastFiveSeconds) {
    GiveRecord();
    Enter();
    Step();
    GuildBossUI& overlay = *GuildBossUI::Instance;
    struct Case {
        float remaining;
        const char* shown;
        bool urgent;
        float fill;
    };
    // The text is rounded up, so 5.2 seconds read "6" and "0" appears only when no time is left.
    // The colour follows the time itself: 5.2 is still normal and 4.6 is urgent. The bar is kept
    // between 0 and 1, so 45 of 30 seconds gives a full bar while the text still says 45.
    for (auto [remaining, shown, urgent, fill] : {Case{5.2f, "6", false, 5.2f / 30.0f},
                                                  {4.6f, "5", true, 4.6f / 30.0f},
                                                  {-0.3f, "0", true, 0.0f},
                                                  {30.0f, "30", false, 1.0f},
                                                  {45.0f, "45", false, 1.0f}}) {
        overlay.UpdateTimer(remaining, 30.0f);
        EXPECT_EQ(Shown(overlay.timerText), shown) << remaining;
        EXPECT_EQ(overlay.timerText->color, urgent ? overlay.urgentColor : overlay.normalColor) << remaining;
        EXPECT_FLOAT_EQ(overlay.timerFill->fillAmount, fill) << remaining;
    }
    // A total of zero must give an empty bar; dividing 3 by 0 would give infinity.
    overlay.UpdateTimer(3.0f, 0.0f);
    EXPECT_FLOAT_EQ(overlay.timerFill->fillAmount, 0.0f);
}

TEST_F(GuildBossRun, ARecordedRunSendsItsDamageAsDecimalDigitsAndShowsWhatTheServerSaid) {
    GiveGuildService();
    SignInGuest();
    GiveRecord();
    // The answer is prepared before the run is entered, because the submission goes out as soon as
    // the one-second fight ends.
    server.Answer("/guild/boss/submit", 200,
                  R"({"status":"ok","boss":{"bossId":1,"maxHp":"75000000","remainingHp":"0","killed":true},)"
                  R"("attemptsUsed":1,"attemptsPerDay":3,"contributionGained":123,"contribution":450})");
    GuildBossGameManager::FightSeconds = 1.0f;
    GuildBossGameManager& run = Fight();
    run.Boss()->TakeDamage(1234567.0f, false, true);
    PlayUntil([] { return GuildBossResultUI::Instance->IsShown(); }, 5);
    GuildBossResultUI& result = *GuildBossResultUI::Instance;
    ASSERT_TRUE(result.IsShown()) << Logged();
    // This has to be an ASSERT, as the next line reads the first request and there must be one.
    ASSERT_EQ(server.Count("/guild/boss/submit"), 1);
    // The damage is sent as a string. A 64-bit total keeps all its digits that way, whereas a JSON
    // number read as a double is exact only up to 2^53.
    EXPECT_EQ(server.RequestsTo("/guild/boss/submit")[0].body, R"({"damage":"1234567"})");
    EXPECT_TRUE(run.Submitted());
    EXPECT_EQ(Shown(result.titleText), "Boss Defeated!");
    EXPECT_EQ(Shown(result.damageText), "1.235M");
    EXPECT_EQ(Shown(result.contributionText), "+123");
    EXPECT_EQ(Shown(result.bossHpText), "0 / 75.000M");
    EXPECT_FALSE(result.notRecordedWarning->ActiveInHierarchy());
}

} // namespace
} // namespace ostras
