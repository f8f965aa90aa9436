/*
 * Drives the dungeon overlay and the dungeon result screen by hand and reads back the text, fill
 * and visibility of their widgets. The fixture builds both components on one object, takes one
 * engine step and shuts the engine down after the test. The overlay is started with Init and then
 * fed timer, kill, damage and boss values, while the result screen is filled by Show. The
 * Crucible's reward rows do not come from Show but from the score event, which its test raises
 * itself. Several tests reuse one screen for several runs, so they also check that a new run
 * clears what the last one left.
 */
#include "scenes/screens/modes/DungeonScreens.h"

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/modes/dungeon/DungeonGameManager.h"
#include "game/modes/dungeon/DungeonResultUI.h"
#include "game/modes/dungeon/DungeonUI.h"
#include "game/stage/DungeonEnemyBase.h"

namespace ostras {
namespace {

/// The overlay and the result screen in their real layouts, on a screen of their own, without a run controller.
class DungeonScreens : public testing::Test {
protected:
    // One frame at sixty a second, about 0.0167 s. Tests step by it to let the components update,
    // not to run a clock down; the countdown gets its times as arguments.
    static constexpr double FRAME = 1.0 / 60;

    // The screen size and the Ui come before the first object. The holder stays inactive while the
    // components are added and their layouts built, so by the time it is activated their widgets
    // are in place.
    void SetUp() override {
        Input::SetScreenSize({1280.0f, 720.0f});
        Ui::Launch({});
        holder = &Object::Create("Dungeon screens");
        holder->SetActive(false);
        overlay = &holder->Add<DungeonUI>();
        result = &holder->Add<DungeonResultUI>();
        screens::BuildDungeonOverlay(*overlay);
        screens::BuildDungeonResult(*result);
        holder->SetActive(true);
        Engine::Step(FRAME);
    }
    void TearDown() override { Engine::Shutdown(); }

    // A widget counts as shown when its object and all the parents above it are active. A null
    // reference counts as not shown, so a test may ask about a widget without checking the
    // reference first.
    static bool Shown(const Ref<Object>& object) { return object && object->ActiveInHierarchy(); }
    static bool Shown(const Ref<Text>& text) { return text && text->Owner().ActiveInHierarchy(); }
    static bool Shown(const Ref<Button>& button) { return button && button->Owner().ActiveInHierarchy(); }

    /// The rows of the reward area, as "name amount icon".
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        const Object& list = *result->rewardParent;
        for (int i = 0; i < list.ChildCount(); ++i) {
            const Object& row = list.Child(i);
            // A destroyed row can still be among the children, marked as doomed. Skipping it lets
            // a test read the list straight after an event, without an engine step between.
            if (row.IsDoomed()) continue;
            const auto* icon = row.FindDeep("Icon")->Get<Image>();
            // A row whose icon image is disabled ends in "-", so a missing picture shows up in the
            // comparison instead of passing unseen.
            rows.push_back(row.FindDeep("Name")->Get<Text>()->Get() + " " + row.FindDeep("Amount")->Get<Text>()->Get() +
                           " " + (icon->IsEnabled() ? icon->IconName() : std::string("-")));
        }
        return rows;
    }

    // Plain pointers into the scene, set afresh by SetUp. The fixture does not delete them; the
    // scene goes with Engine::Shutdown.
    Object* holder = nullptr;
    DungeonUI* overlay = nullptr;
    DungeonResultUI* result = nullptr;
};

// The four kinds run one after another on the same overlay, so Init has to hide what the kind
// before showed as well as show its own. The kill group of the Gold Vault, for one, must be gone
// when the Hollow Archives follow.
TEST_F(DungeonScreens, TheOverlayShowsWhatEachKindCounts) {
    struct Case {
        DungeonType type;
        int32_t floor;
        const char* name;
        const char* floorLine;
        bool retreat, kills, damage;
    };
    for (auto [type, floor, name, floorLine, retreat, kills, damage] : {
             Case{DungeonType::GoldVault, 7, "Vault of the Fallen", "Floor 7", true, true, false},
             Case{DungeonType::HollowArchives, 1, "Hollow Archives", "Floor 1", true, false, false},
             Case{DungeonType::Crucible, 1, "The Crucible", "Prove Your Might", false, false, true},
             Case{DungeonType::AbyssalForge, 180, "Abyssal Forge", "Floor 180", true, false, false},
         }) {
        // The target is set before Init on purpose: the check on the boss group at the end of the
        // pass then looks at what Init leaves behind.
        overlay->SetBossHPTarget(nullptr, "Warden");
        overlay->Init(type, floor);
        EXPECT_EQ(overlay->dungeonNameText->Get(), name);
        EXPECT_EQ(overlay->floorText->Get(), floorLine);
        EXPECT_EQ(Shown(overlay->retreatButton), retreat) << name;
        EXPECT_TRUE(overlay->retreatButton->interactable);
        EXPECT_EQ(Shown(overlay->killCountGroup), kills) << name;
        EXPECT_EQ(Shown(overlay->damageCountGroup), damage) << name;
        EXPECT_FALSE(Shown(overlay->bossHPGroup)) << "a new run hides the last boss's bar";
    }
    // 1,234,567 divided by a million is 1.234567, which three decimals round to 1.235M. The last
    // kind of the loop hides the damage group, yet its text is still written.
    overlay->UpdateDamageCounter(1'234'567);
    EXPECT_EQ(overlay->damageCountText->Get(), "1.235M");
}

TEST_F(DungeonScreens, TheCountdownRoundsUpAndNeverGoesBelowZero) {
    struct Case {
        float remaining, total;
        const char* text;
        float fill;
    };
    // The text rounds up, so 12.2 s reads "13" and 0.0001 s still reads "1"; "0" appears when no
    // time is left. The fill takes the exact time instead, 12.2 / 30 or about 0.407. Rounding
    // -0.01 up must not leave a minus sign before the zero, and a total of zero must give an empty
    // fill, not a division by zero.
    for (auto [remaining, total, text, fill] : {Case{30.0f, 30.0f, "30", 1.0f},
                                                {12.2f, 30.0f, "13", 12.2f / 30.0f},
                                                {0.0001f, 30.0f, "1", 0.0001f / 30.0f},
                                                {-0.01f, 30.0f, "0", 0.0f},
                                                {-2.5f, 30.0f, "0", 0.0f},
                                                {5.0f, 0.0f, "5", 0.0f}}) {
        overlay->UpdateTimer(remaining, total);
        EXPECT_EQ(overlay->timerText->Get(), text) << remaining;
        EXPECT_FLOAT_EQ(overlay->timerFill->fillAmount, fill) << remaining;
    }
}

TEST_F(DungeonScreens, TheKillCounterKeepsItsFirstTextUntilTheFirstKill) {
    overlay->Init(DungeonType::GoldVault, 3);
    // The starting text is read here and not spelled out, so the layout may change it. What
    // matters is that a timer update leaves it alone and the first kill count replaces it.
    const std::string before = overlay->killCountText->Get();
    overlay->UpdateTimer(20.0f, 30.0f);
    EXPECT_EQ(overlay->killCountText->Get(), before);
    overlay->UpdateKillCount(37, 50);
    EXPECT_EQ(overlay->killCountText->Get(), "37/50");
}

TEST_F(DungeonScreens, TheBossBarFollowsTheBodyAndShowsNoHPBelowZero) {
    Object& body = Object::Create("Crypt Warlord");
    auto& boss = body.Add<DungeonEnemyBase>();
    boss.maxHP = 1.4e12f;
    boss.currentHP = boss.maxHP;
    overlay->Init(DungeonType::HollowArchives, 4);

    log::Recording log;
    // The bar reads "Boss" after this call, while the log line takes the name of the object
    // itself, Crypt Warlord.
    overlay->SetBossHPTarget(&boss, "");
    EXPECT_TRUE(Shown(overlay->bossHPGroup));
    EXPECT_EQ(overlay->bossNameText->Get(), "Boss");
    EXPECT_EQ(overlay->bossHPText->Get(), "1.400T/1.400T");
    EXPECT_TRUE(log.Contains("[DungeonUI] Boss HP target set: Crypt Warlord, HP=1400000000000"));

    // The target is not set again. The overlay reads the body's HP as the engine steps, so new
    // values on the body are enough to move the bar. The text drops the fraction, 250.9 to "250",
    // but the fill keeps it: 250.9 / 1000 = 0.2509.
    boss.maxHP = 1000.0f;
    boss.currentHP = 250.9f;
    Engine::Step(FRAME);
    EXPECT_EQ(overlay->bossHPText->Get(), "250/1,000");
    EXPECT_FLOAT_EQ(overlay->bossHPFill->fillAmount, 0.2509f);

    // The body keeps its -40; it is the overlay that stops both text and fill at zero.
    boss.currentHP = -40.0f;
    Engine::Step(FRAME);
    EXPECT_EQ(overlay->bossHPText->Get(), "0/1,000");
    EXPECT_FLOAT_EQ(overlay->bossHPFill->fillAmount, 0.0f);

    overlay->SetBossHPTarget(&boss, "Crypt Warlord");
    EXPECT_EQ(overlay->bossNameText->Get(), "Crypt Warlord");
    Destroy(body);
    // Two steps leave time for the destroyed body to go and for the overlay to update once more
    // without it. The target must then test as empty, not point at a body that is gone.
    Engine::Step(FRAME);
    Engine::Step(FRAME);
    EXPECT_FALSE(overlay->BossTarget());
    EXPECT_EQ(overlay->bossHPText->Get(), "0/1,000") << "a body that is gone leaves its last figures";
}

TEST_F(DungeonScreens, RetreatAsksWhatTheTicketStillPaysThenRetreatsOnce) {
    struct Case {
        int32_t floor;
        const char* question;
    };
    // The reward named is that of the floor below, so floor 5 promises floor 4. Floor 1 has
    // nothing below it and needs its own sentence.
    for (auto [floor, question] :
         {Case{1, "Retreat from Floor 1?\nYour ticket is spent. There is no earlier floor to reward."},
          {5, "Retreat from Floor 5?\nYour ticket is spent. You will receive Floor 4 rewards."}}) {
        overlay->Init(DungeonType::GoldVault, floor);
        EXPECT_FALSE(Shown(overlay->retreatConfirmPanel));
        overlay->retreatButton->Click();
        EXPECT_TRUE(Shown(overlay->retreatConfirmPanel));
        EXPECT_EQ(overlay->retreatConfirmText->Get(), question);
        overlay->retreatCancelButton->Click();
        EXPECT_FALSE(Shown(overlay->retreatConfirmPanel));
        EXPECT_TRUE(overlay->retreatButton->interactable) << "fighting on keeps the way out";
    }
    // This goes on with the floor 5 run from the loop, whose button the cancel left usable.
    // Confirming closes the panel and switches the button off.
    overlay->retreatButton->Click();
    overlay->retreatConfirmButton->Click();
    EXPECT_FALSE(Shown(overlay->retreatConfirmPanel));
    EXPECT_FALSE(overlay->retreatButton->interactable) << "a run is left only once";

    // Without a question to ask, the button retreats at once.
    overlay->Init(DungeonType::OstraSanctum, 2);
    // The Init just before made the button usable again after the confirmed retreat, so its being
    // off below is the work of this press alone.
    overlay->retreatConfirmPanel = nullptr;
    overlay->OnRetreatPressed();
    EXPECT_FALSE(overlay->retreatButton->interactable);
}

TEST_F(DungeonScreens, TheResultNamesTheOutcomeOfEachKind) {
    struct Case {
        bool success;
        DungeonType type;
        int32_t kills;
        int64_t damage;
        const char* title;
        const char* detail;
        const char* killLine;
        const char* damageLine;
    };
    // The 37/100 of the lost Gold Vault shows a goal that is not passed to Show, which gets just
    // the kills made. The Ostra Sanctum gets 3 kills and leaves them out of its text, and the
    // Crucible writes its damage in the overlay's short form.
    for (auto [success, type, kills, damage, title, detail, killLine, damageLine] : {
             Case{false, DungeonType::GoldVault, 37, 0, "DEFEATED", "Only killed 37/100 enemies.", "Kills: 37", ""},
             Case{true, DungeonType::GoldVault, 100, 0, "VICTORY", "Killed 100 enemies!", "Kills: 100", ""},
             Case{true, DungeonType::OstraSanctum, 3, 0, "VICTORY", "Boss defeated!", "", ""},
             Case{false, DungeonType::AbyssalForge, 0, 0, "DEFEATED", "Time's up! Boss survived.", "", ""},
             Case{true, DungeonType::Crucible, 0, 1'234'567, "VICTORY", "Total Damage: 1.235M", "",
                  "Total Damage: 1.235M"},
         }) {
        result->Show(success, type, 4, kills, damage);
        EXPECT_TRUE(result->IsShown());
        EXPECT_EQ(result->resultTitleText->Get(), title);
        EXPECT_EQ(result->resultDescText->Get(), detail);
        EXPECT_EQ(result->killCountText->Get(), killLine);
        EXPECT_EQ(result->totalDamageText->Get(), damageLine);
        EXPECT_TRUE(Shown(result->rewardGroup));
        EXPECT_FALSE(Shown(result->nextFloorButton)) << "no run controller, so no ticket for the next floor";
        EXPECT_TRUE(Shown(result->exitButton));
    }
}

TEST_F(DungeonScreens, TheCrucibleShowsTheMilestonesOfTheScoreOnceItsReplyArrives) {
    // The event is static and may have other listeners, so the count is taken first and the later
    // checks are made relative to it.
    const auto listeners = DungeonGameManager::OnCrucibleScoreSubmitted().ListenerCount();
    result->Show(true, DungeonType::Crucible, 1, 0, 6'000'000);
    // Showing the screen again must not subscribe it a second time, or one reply would be handled
    // twice.
    result->Show(true, DungeonType::Crucible, 1, 0, 6'000'000);
    EXPECT_EQ(DungeonGameManager::OnCrucibleScoreSubmitted().ListenerCount(), listeners + 1) << "heard once";
    EXPECT_TRUE(Shown(result->rewardEmptyText));
    EXPECT_EQ(result->rewardEmptyText->Get(), "No new milestone");

    CrucibleScoreResponse reply;
    // The reply is made up to fit the score: 6,000,000 passes the marks at 1,000,000 and 5,000,000
    // and falls short of the one at 10,000,000.
    reply.milestones = {{.idx = 0, .damage = 1'000'000, .diamond = 50},
                        {.idx = 1, .damage = 5'000'000, .diamond = 100}};
    reply.nextMilestone = CrucibleMilestone{.idx = 2, .damage = 10'000'000, .diamond = 200};
    DungeonGameManager::OnCrucibleScoreSubmitted().Raise(reply);
    EXPECT_FALSE(Shown(result->rewardEmptyText));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1.000M 50 cut-diamond", "5.000M 100 cut-diamond"}));

    // A later score that reaches nothing new names the milestone ahead, and the rows go.
    reply.milestones.clear();
    DungeonGameManager::OnCrucibleScoreSubmitted().Raise(reply);
    EXPECT_EQ(Rows(), std::vector<std::string>{});
    EXPECT_EQ(result->rewardEmptyText->Get(), "Next milestone: 10.000M");

    // A screen put away hears no more.
    holder->SetActive(false);
    EXPECT_EQ(DungeonGameManager::OnCrucibleScoreSubmitted().ListenerCount(), listeners);
    // Without its next milestone this reply differs from the last one, so an unchanged text shows
    // that the hidden screen did not take it in.
    reply.nextMilestone.reset();
    DungeonGameManager::OnCrucibleScoreSubmitted().Raise(reply);
    EXPECT_EQ(result->rewardEmptyText->Get(), "Next milestone: 10.000M");
}

// No score reply is raised here, so the Crucible's empty text is still up when the next kind is
// shown. Show itself has to take it down.
TEST_F(DungeonScreens, AnotherKindClearsTheRewardAreaAndHidesTheEmptyText) {
    result->Show(true, DungeonType::Crucible, 1, 0, 10);
    EXPECT_TRUE(Shown(result->rewardEmptyText));
    result->Show(false, DungeonType::HollowArchives, 2, 0, 0);
    EXPECT_FALSE(Shown(result->rewardEmptyText));
    EXPECT_EQ(Rows(), std::vector<std::string>{});
}

} // namespace
} // namespace ostras
