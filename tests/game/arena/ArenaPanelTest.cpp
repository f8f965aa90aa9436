/*
 * Drives the arena window as a player would, through its calls, buttons and toggles, and checks
 * the texts, colours and panels that result. ArenaWindow has no arena service, so its tests hand
 * the panel literal profiles, opponents and history, and step the engine where the panel needs
 * frames to catch up. ArenaEntry adds a signed-in save system and a local server whose answers a
 * test queues before it clicks, then plays until the request has run its course. Both fixtures
 * fill the panel in while its object sleeps. What outlives a test, the reopen flag and the battle
 * context, is put back in TearDown.
 */
#include "scenes/screens/arena/ArenaPanel.h"

#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/animation/Animator.h"
#include "engine/physics/CharacterMover.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"
#include "game/arena/ArenaBattleContext.h"
#include "game/arena/ArenaManager.h"
#include "game/arena/ArenaPanelUI.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/hero/PlayerController.h"
#include "game/liveops/TutorialQuestManager.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

// Seconds per engine step, so 60 steps make one second and the two steps of SetUp pass a thirtieth
// of one.
constexpr double ARENA_FRAME = 1.0 / 60.0;

/// The arena window as the play scene lays it out, without the arena service.
struct ArenaWindow : testing::Test {
    void SetUp() override {
        Input::SetScreenSize({1280.0f, 720.0f});
        Ui::Launch({});
        panel = Build();
        // The window finishes starting over its first frames, so the tests begin with that already
        // behind them.
        Step(2);
    }
    void TearDown() override {
        // The flag is static and would outlive this test: left true by a test that stopped early,
        // it would make the next test's window open by itself.
        ArenaPanelUI::OpenOnPlaySceneLoad = false;
        Engine::Shutdown();
    }

    /// As the play scene does: built while its object sleeps, and woken whole.
    static ArenaPanelUI* Build() {
        Object& panels = Object::Create("Panels");
        // Adding the component to an active object would wake it before BuildArenaPanel has set
        // its widgets, so the object sleeps until the panel is whole.
        panels.SetActive(false);
        auto& built = panels.Add<ArenaPanelUI>();
        screens::BuildArenaPanel(built);
        panels.SetActive(true);
        // The scene's object owns the component; this pointer dangles once that object is
        // destroyed, which is why the test of a second window wraps it in a Ref.
        return &built;
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Step(ARENA_FRAME);
    }

    // Gives the rows in child order, so index i is the i-th entry shown. A destroyed child can
    // stay in the container until the engine sweeps it, and counting it would mix the old rows
    // with the new ones after a refill.
    std::vector<Object*> Rows(const Ref<Object>& container) const {
        std::vector<Object*> rows;
        for (int i = 0; i < container->ChildCount(); ++i)
            if (!container->Child(i).IsDoomed()) rows.push_back(&container->Child(i));
        return rows;
    }

    // The lookup is dereferenced unchecked, so the built panel has to hold an ArenaHistoryUI.
    ArenaHistoryUI& History() const { return *panel->panel->GetInChildren<ArenaHistoryUI>(true); }

    static std::string Part(Object& row, std::string_view name) {
        Text* text = row.FindChild<Text>(name);
        // A part that is not there reads differently from one that is empty: the third history row
        // expects an empty time, and that must not pass merely because the part could not be
        // found.
        return text ? text->Get() : "(missing)";
    }

    // Not owned. The reopening test points it at a new window after destroying the first.
    ArenaPanelUI* panel = nullptr;
};

// The first profile sits inside a tier and the last one above the ladder, so both the ordinary and
// the clamped progress bar are seen.
TEST_F(ArenaWindow, TheProfileCardShowsStandingAndTheNextRefreshCost) {
    panel->ShowProfile({.rating = 2550,
                        .rankTier = "Gold V",
                        .actualRank = 0,
                        .arenaMedal = 12345,
                        .arenaTicket = 2,
                        .dailyTicket = 3,
                        .refreshCount = 3,
                        .refreshMax = 7});
    EXPECT_EQ(panel->medalText->Get(), "12,345");
    EXPECT_EQ(panel->arenaTicketText->Get(), "2");
    EXPECT_EQ(panel->dailyTicketText->Get(), "3/5");
    EXPECT_EQ(panel->rankTierText->Get(), "Gold V");
    EXPECT_EQ(panel->rankTierText->color, (Color{1.0f, 0.85f, 0.3f, 1.0f}));
    EXPECT_EQ(panel->rankTierIcon->IconName(), "star-medal");
    // A rank of 0 stands for no place on the ladder and is worded, while 12 further down becomes
    // "#12".
    EXPECT_EQ(panel->actualRankText->Get(), "No Rank");
    EXPECT_EQ(panel->ratingText->Get(), "2550");
    // 2550 lies in the tier from 2500 to 2600, so the bar shows (2550 − 2500) / 100 = 0.5, while
    // the text beside it sets the full rating against the next bound.
    EXPECT_FLOAT_EQ(panel->rankProgressBar->fillAmount, 0.5f);
    EXPECT_EQ(panel->rankProgressText->Get(), "2550/2600");

    struct Case {
        int32_t count;
        int32_t max;
        const char* cost;
        bool usable;
    };
    // The limit outranks the price: 7 of 7 reads "Max" and locks the button, but 7 of 9 still has
    // a price. Counts 0 and 2 are free and 3 is the first that costs.
    for (auto [count, max, cost, usable] :
         {Case{0, 7, "Free", true}, Case{2, 7, "Free", true}, Case{3, 7, "50 Diamond", true},
          Case{6, 7, "400 Diamond", true}, Case{7, 7, "Max", false}, Case{7, 9, "999 Diamond", true},
          Case{9, 9, "Max", false}}) {
        panel->ShowProfile(
            {.rating = 5200, .rankTier = "Master I", .actualRank = 12, .refreshCount = count, .refreshMax = max});
        EXPECT_EQ(panel->refreshCostText->Get(), cost) << count << " of " << max;
        EXPECT_EQ(panel->refreshButton->interactable, usable) << count << " of " << max;
        EXPECT_EQ(panel->refreshCountText->Get(), fmt::format("{}/{}", count, max));
    }
    // The last profile of the loop is still on show here, with rank 12 and rating 5200.
    EXPECT_EQ(panel->actualRankText->Get(), "#12");
    EXPECT_FLOAT_EQ(panel->rankProgressBar->fillAmount, 1.0f) << "above the ladder's top";
    // Only the bar is clamped; the text keeps the true rating even where it exceeds the bound.
    EXPECT_EQ(panel->rankProgressText->Get(), "5200/5000");
}

// A prefix is matched from the start of the name, so "Grandmaster" must not end up with the icon
// of "Master", and a name that matches none gives an empty icon name.
TEST_F(ArenaWindow, TierIconsGoByTheFirstMatchingPrefix) {
    EXPECT_EQ(panel->GetTierIcon("Grandmaster"), "imperial-crown") << "not Master's";
    EXPECT_EQ(panel->GetTierIcon("Master III"), "crown");
    EXPECT_EQ(panel->GetTierIcon("Iron IV"), "broken-shield");
    EXPECT_EQ(panel->GetTierIcon("Wood"), "");
    EXPECT_EQ(panel->GetTierIcon(""), "");
    // Set by hand to an icon that the profile would not produce, so that finding it again proves
    // ShowProfile left it alone. The colour has no such rule and falls back to grey.
    panel->rankTierIcon->SetIcon("medal");
    panel->ShowProfile({.rankTier = "Wood"});
    EXPECT_EQ(panel->rankTierIcon->IconName(), "medal") << "an unknown tier keeps the icon it had";
    EXPECT_EQ(panel->rankTierText->color, (Color{0.6f, 0.6f, 0.6f, 1.0f}));
}

TEST_F(ArenaWindow, OpponentRowsDrawOtherPlayersLiterallyAndChallengeTheirOwnOpponent) {
    panel->OpenPanel();
    // An empty list replaces the warning text as well as the rows, and a null profile is accepted.
    panel->ShowOpponents({}, nullptr);
    EXPECT_TRUE(Rows(panel->opponentContainer).empty());
    EXPECT_EQ(panel->warningText->Get(), "No opponents available. Try refreshing.");

    // The first name carries markup tags. Names come from other players, so the row has to print
    // the tags as they stand and not let them style the text.
    const std::vector<ArenaOpponent> offered{
        {.playerId = "p-1",
         .displayName = "<b>Bold</b>",
         .level = 40,
         .rating = 2950,
         .rankTier = "Gold I",
         .weaponType = "Staff"},
        {.playerId = "p-2", .displayName = "House Duelist", .level = 7, .rating = 1100, .rankTier = "Iron IV"}};
    // Both kinds of ticket are held, 2 daily and 4 stored. The row shows the daily ones against a
    // cost of one, hence "2/1".
    const ArenaProfile daily{.arenaTicket = 4, .dailyTicket = 2};
    panel->ShowOpponents(offered, &daily);
    Step();
    std::vector<Object*> rows = Rows(panel->opponentContainer);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(panel->warningText->Get(), "After entering, an abnormal termination will be treated as a defeat.");
    auto& first = *rows[0]->Get<ArenaOpponentRowUI>();
    EXPECT_EQ(first.nameText->Get(), "<b>Bold</b>");
    EXPECT_FALSE(first.nameText->style.markup);
    EXPECT_EQ(first.levelText->Get(), "Lv.40");
    EXPECT_EQ(first.weaponText->Get(), "Staff");
    // Each row is named by its opponent, so that one challenge among many can be found.
    EXPECT_EQ(rows[0]->name, "p-1");
    EXPECT_EQ(rows[1]->name, "p-2");
    EXPECT_EQ(first.ratingText->Get(), "2950");
    EXPECT_EQ(first.rankText->Get(), "Gold I");
    EXPECT_EQ(first.rankText->color, (Color{1.0f, 0.85f, 0.3f, 1.0f}));
    EXPECT_EQ(first.rankIcon->IconName(), "star-medal");
    EXPECT_EQ(first.ticketCostText->Get(), "2/1") << "daily tickets first";
    EXPECT_EQ(rows[1]->Get<ArenaOpponentRowUI>()->rankIcon->IconName(), "broken-shield");

    // With the daily tickets used up the same row falls back to the stored ones and shows "4/1".
    const ArenaProfile stored{.arenaTicket = 4, .dailyTicket = 0};
    panel->ShowOpponents(offered, &stored);
    Step();
    rows = Rows(panel->opponentContainer);
    ASSERT_EQ(rows.size(), 2u) << "the old rows are gone";
    EXPECT_EQ(rows[1]->Get<ArenaOpponentRowUI>()->ticketCostText->Get(), "4/1");

    std::vector<std::string> challenged;
    // ShowOpponents has already set this row up once. A second Setup must replace the click
    // handler and not add to it, or one click would start two challenges.
    rows[1]->Get<ArenaOpponentRowUI>()->Setup(
        offered[1], nullptr, [&](const ArenaOpponent& opponent) { challenged.push_back(opponent.playerId); });
    rows[1]->Get<ArenaOpponentRowUI>()->challengeButton->Click();
    // Checked without a step in between, as the click calls the handler before it returns.
    EXPECT_EQ(challenged, std::vector<std::string>{"p-2"}) << "one callback, after a second setup";
}

TEST_F(ArenaWindow, HistoryRowsFillTheirNamedParts) {
    panel->OpenPanel();
    Step();
    // The two tabs exclude each other: turning one on hides the content of the other, and the end
    // of this test goes back the same way.
    panel->historyTabButton->SetIsOn(true);
    Step();
    EXPECT_FALSE(panel->arenaTabContent->ActiveSelf());
    EXPECT_TRUE(panel->historyTabContent->ActiveSelf());

    ArenaHistoryUI& history = History();
    // No list at all and, further down, an empty list both end in the note that there is no
    // history.
    history.ShowEntries(std::nullopt);
    EXPECT_TRUE(history.emptyNote->ActiveSelf());
    EXPECT_EQ(history.emptyText->Get(), "No battle history yet.");

    // The three entries cover a loss with a negative change, a win with no change and a text that
    // is no date, and an entry with nothing but its result.
    history.ShowEntries(std::vector<ArenaHistoryEntry>{{.opponent_name = "<i>Vex</i>",
                                                        .result = "lose",
                                                        .player_damage = 12345,
                                                        .opponent_damage = 6789012,
                                                        .rating_before = 1500,
                                                        .rating_after = 1488,
                                                        .rating_delta = -12,
                                                        .reward_medals = 5,
                                                        .created_at = "2026-03-05T14:30:00Z"},
                                                       {.opponent_name = "House Duelist",
                                                        .result = "win",
                                                        .rating_before = 1500,
                                                        .rating_after = 1500,
                                                        .rating_delta = 0,
                                                        .reward_medals = 30,
                                                        .created_at = "yesterday"},
                                                       {.result = "win"}});
    Step();
    EXPECT_FALSE(history.emptyNote->ActiveSelf());
    std::vector<Object*> rows = Rows(history.rowContainer);
    ASSERT_EQ(rows.size(), 3u);
    // The result and the rating text take their colours from the same pair.
    const Color red{1.0f, 0.3f, 0.3f, 1.0f};
    const Color green{0.3f, 1.0f, 0.3f, 1.0f};
    EXPECT_EQ(Part(*rows[0], "ResultText"), "LOSE");
    EXPECT_EQ(rows[0]->FindChild<Text>("ResultText")->color, red);
    EXPECT_EQ(Part(*rows[0], "OpponentName"), "<i>Vex</i>");
    EXPECT_FALSE(rows[0]->FindChild<Text>("OpponentName")->style.markup);
    EXPECT_EQ(Part(*rows[0], "DamageText"), "DMG: 12,345 vs 6,789,012");
    EXPECT_EQ(Part(*rows[0], "RatingText"), "1500 → 1488 (-12)");
    EXPECT_EQ(rows[0]->FindChild<Text>("RatingText")->color, red);
    EXPECT_EQ(Part(*rows[0], "RewardText"), "+5 Medal");
    EXPECT_EQ(Part(*rows[0], "TimeText"), "Mar 05 14:30") << "the test clock's zone is UTC";
    EXPECT_EQ(Part(*rows[1], "ResultText"), "WIN");
    EXPECT_EQ(rows[1]->FindChild<Text>("ResultText")->color, green);
    // A change of zero counts as a gain: it gets a plus sign and is drawn green.
    EXPECT_EQ(Part(*rows[1], "RatingText"), "1500 → 1500 (+0)");
    EXPECT_EQ(rows[1]->FindChild<Text>("RatingText")->color, green);
    EXPECT_EQ(Part(*rows[1], "TimeText"), "yesterday") << "a text that is no date stays as it came";
    EXPECT_EQ(Part(*rows[2], "TimeText"), "") << "no time, nothing shown";

    // The second argument is the zone's offset in minutes: 23:30 plus 60 minutes is 00:30 of the
    // next day, which here carries over the month and the year as well.
    EXPECT_EQ(ArenaHistoryUI::BattleTime("2026-12-31T23:30:00Z", 60), "Jan 01 00:30");
    // The rows of the previous call have to go when the new list is empty, not just be left
    // beneath the note.
    history.ShowEntries(std::vector<ArenaHistoryEntry>{});
    Step();
    EXPECT_TRUE(Rows(history.rowContainer).empty());
    EXPECT_TRUE(history.emptyNote->ActiveSelf());

    panel->arenaTabButton->SetIsOn(true);
    EXPECT_TRUE(panel->arenaTabContent->ActiveSelf());
    EXPECT_FALSE(panel->historyTabContent->ActiveSelf());
}

// The count always stays between 1 and the sum of both kinds of ticket, whichever way it is
// changed.
TEST_F(ArenaWindow, QuickBattlesAreChosenWithinTheTicketsHeld) {
    log::Recording log;
    panel->OpenQuickBattle(ArenaProfile{.arenaTicket = 0, .dailyTicket = 0});
    EXPECT_FALSE(panel->quickBattlePanel->ActiveSelf()) << "no ticket, no dialog";
    EXPECT_TRUE(log.Contains("[ArenaUI] Error: Not enough Arena Tickets"));

    // 1 stored and 2 daily tickets allow three battles. The dialog starts at one, and its preview
    // reckons 60 medals a battle, so 60 becomes 120 at two.
    panel->OpenQuickBattle(ArenaProfile{.arenaTicket = 1, .dailyTicket = 2});
    Step();
    ASSERT_TRUE(panel->quickBattlePanel->ActiveSelf());
    EXPECT_FALSE(panel->quickBattleResultPanel->ActiveSelf());
    EXPECT_EQ(panel->QuickBattleMax(), 3);
    EXPECT_EQ(panel->quickBattleCountInput->Get(), "1");
    EXPECT_EQ(panel->quickBattleRewardPreview->Get(), "x60");
    panel->quickBattlePlusButton->Click();
    EXPECT_EQ(panel->QuickBattleCount(), 2);
    EXPECT_EQ(panel->quickBattleRewardPreview->Get(), "x120");
    panel->quickBattleMaxButton->Click();
    EXPECT_EQ(panel->QuickBattleCount(), 3);
    // The buttons lock at the ends of the range: plus at three of three, minus at one.
    EXPECT_FALSE(panel->quickBattlePlusButton->interactable);
    panel->quickBattleMinButton->Click();
    EXPECT_EQ(panel->QuickBattleCount(), 1);
    EXPECT_FALSE(panel->quickBattleMinusButton->interactable);

    struct Case {
        const char* typed;
        int32_t count;
    };
    // Text that is no whole number becomes 1, and numbers are pulled into 1 to 3. The last case is
    // too large for 32 bits and must still land on the upper end, not wrap round or be taken for
    // bad text.
    for (auto [typed, count] : {Case{"2", 2}, Case{"abc", 1}, Case{"1.5", 1}, Case{"0", 1}, Case{"-4", 1},
                                Case{"99", 3}, Case{"", 1}, Case{"99999999999", 3}}) {
        // Raises the field's own event, as leaving the field would. The field is then rewritten,
        // so that it cannot show a number other than the one that will be fought.
        panel->quickBattleCountInput->OnEndEdit.Raise(typed);
        EXPECT_EQ(panel->QuickBattleCount(), count) << typed;
        EXPECT_EQ(panel->quickBattleCountInput->Get(), std::to_string(count)) << typed;
    }

    // The last typed case left the count at three, which the log line below relies on.
    panel->quickBattleStartButton->Click();
    EXPECT_TRUE(log.Contains("[ArenaUI] Quick battle start: count=3, max=3"));
    // The refusal for want of an account is looked for after two frames, when the loading overlay
    // must be down again.
    Step(2);
    EXPECT_TRUE(log.Contains("[ArenaUI] Not logged in")) << "no account, no request";
    EXPECT_FALSE(panel->loadingOverlay->ActiveSelf());
    EXPECT_TRUE(panel->quickBattlePanel->ActiveSelf()) << "the dialog stays open";
    panel->quickBattleCancelButton->Click();
    EXPECT_FALSE(panel->quickBattlePanel->ActiveSelf());
}

TEST_F(ArenaWindow, OneWindowIsRegisteredAndReopensAfterABattle) {
    EXPECT_EQ(ArenaPanelUI::Instance.Get(), panel);
    // Held as a Ref because the second window destroys itself, and the Ref then reads as empty
    // where a plain pointer would dangle.
    Ref<ArenaPanelUI> second(Build());
    Step();
    EXPECT_EQ(ArenaPanelUI::Instance.Get(), panel);
    EXPECT_FALSE(second) << "a second window removes itself";
    EXPECT_FALSE(panel->IsOpen());

    // Destruction takes effect with the next step, and the static Instance has to be empty by then
    // so that a new window can register.
    Destroy(panel->Owner());
    Step();
    EXPECT_FALSE(ArenaPanelUI::Instance);

    // Set before the window is built, since the window reads it while starting. It is used up by
    // that one start, so a later window does not open by itself.
    ArenaPanelUI::OpenOnPlaySceneLoad = true;
    // The old pointer is dead by now, and the rest of the test has to go through the new window.
    panel = Build();
    Step();
    EXPECT_FALSE(ArenaPanelUI::OpenOnPlaySceneLoad) << "cleared as the window starts";
    Step(2);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_TRUE(panel->arenaTabContent->ActiveSelf());
    panel->closeButton2->Click();
    EXPECT_FALSE(panel->IsOpen());
}

/// The way into the arena from the play scene, with the save system signed in to the real local server.
class ArenaEntry : public LiveOpsFixture {
protected:
    // The base fixture comes first because the server and the launch belong to it. The save system
    // sits under the sleeping panel object, so that both wake together once the window is built.
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchOnScreen();
        arena = &Object::Create("Arena").Add<ArenaManager>();
        Object& panels = Object::Create("Panels");
        panels.SetActive(false);
        saves = &Object::Create("SaveSystem", &panels).Add<SaveSystem>();
        window = &panels.Add<ArenaPanelUI>();
        screens::BuildArenaPanel(*window);
        panels.SetActive(true);
        // The arena scene is replaced by one that merely notes the arrival, so these tests end at
        // the door and build no arena.
        World::RegisterScene(std::string(ArenaPanelUI::SCENE), [this] { arrived = true; });
        Step();
    }
    void TearDown() override {
        // The context is static and EnterArena leaves it filled, so without this the next test
        // would start with a battle pending.
        ArenaBattleContext::Current.reset();
        LiveOpsFixture::TearDown();
    }

    ArenaManager* arena = nullptr;
    SaveSystem* saves = nullptr;
    ArenaPanelUI* window = nullptr;
    bool arrived = false;
};

TEST_F(ArenaEntry, GoldEarnedJustBeforeReachesTheServerBeforeTheArenaLoads) {
    SignInGuest();
    PlayerSaveData& record = saves->CreateNewSave("Hero");
    PlayerInitHelper::InitFromSave(&record);
    // Creating the save starts an upload of its own. It must be finished before the count is
    // taken, or the upload of the new gold could not be told from it.
    PlayUntil([&] { return !saves->UploadInFlight(); }, 10);
    const int uploads = server.Count(SaveSystem::UPLOAD_PATH);
    // A copy, taken before the gold is added, because the record is a live reference.
    const int64_t gold = record.gold;
    hero->AddGold(500);

    // Held before the window is told to enter, so that the upload is caught on its way and the
    // scene can be seen waiting for it.
    server.Hold(std::string(SaveSystem::UPLOAD_PATH));
    window->EnterArena(
        {.battleId = "b-7", .opponent = {.playerId = "p-2", .displayName = "Mira"}, .ticketSpent = true});
    // No frame has passed: the context is filled and the window closed within the call itself, and
    // only the change of scene waits.
    ASSERT_TRUE(ArenaBattleContext::Current);
    EXPECT_EQ(ArenaBattleContext::Current->battleId, "b-7");
    EXPECT_EQ(ArenaBattleContext::Current->opponent.displayName, "Mira");
    EXPECT_TRUE(ArenaBattleContext::Current->ticketSpent);
    EXPECT_FALSE(window->IsOpen());
    Play(2);
    ASSERT_EQ(server.Count(SaveSystem::UPLOAD_PATH), uploads + 1);
    EXPECT_NE(server.RequestsTo(SaveSystem::UPLOAD_PATH).back().body.find(fmt::format("\"gold\":{}", gold + 500)),
              std::string::npos)
        << "the upload carries the gold just earned";
    EXPECT_FALSE(arrived) << "not while the record is on its way";
    // With the answer let through, nothing else stands between the window and the arena.
    server.Release();
    PlayUntil([&] { return arrived; }, 2);
    EXPECT_TRUE(arrived);
}

TEST_F(ArenaEntry, AStaleBattleIsCancelledAndTheChallengeTriedOnceMore) {
    SignInGuest();
    log::Recording logged;
    const std::string start(ArenaManager::START_PATH);
    const std::string cancel(ArenaManager::CANCEL_PATH);
    const char* stale = R"({"error":"You already have an active battle"})";
    // One refusal for the first try and one for the retry. No answer is queued for the
    // cancellation, so the local server replies to that one itself.
    server.Answer(start, 409, stale);
    server.Answer(start, 409, stale);
    window->Challenge({.playerId = "house_sword_divine_0"});
    EXPECT_TRUE(window->ChallengeInFlight());
    PlayUntil([&] { return !window->ChallengeInFlight(); }, 15);
    EXPECT_EQ(server.Count(start), 2) << "tried once more, and no more";
    EXPECT_EQ(server.Count(cancel), 1);
    EXPECT_TRUE(logged.Contains("[ArenaUI] Stale active battle — cancelling and retrying"));
    EXPECT_TRUE(logged.Contains("[ArenaUI] Challenge failed: You already have an active battle"));
    EXPECT_FALSE(window->loadingOverlay->ActiveSelf());

    // A cancellation that fails ends the challenge.
    server.Answer(start, 409, stale);
    // Counts run on through the whole test: two starts so far, a third here, and with the
    // cancellation refused there must be no fourth.
    server.Answer(cancel, 503, R"({"error":"down for a moment"})");
    window->Challenge({.playerId = "house_sword_divine_0"});
    PlayUntil([&] { return !window->ChallengeInFlight(); }, 15);
    EXPECT_EQ(server.Count(start), 3);
    EXPECT_FALSE(window->loadingOverlay->ActiveSelf());
    // Time for a late retry to show itself, should one still be pending.
    Play(1);
    EXPECT_EQ(server.Count(start), 3) << "not taken up again once ended";

    // Once the stale battle is gone, the battle starts and the arena loads.
    server.Answer(start, 409, stale);
    // A single refusal is queued, so the fourth start fails, the cancellation succeeds and the
    // fifth start gets the server's own answer, which begins the battle.
    window->Challenge({.playerId = "house_sword_divine_0"});
    PlayUntil([&] { return arrived; }, 15);
    EXPECT_EQ(server.Count(start), 5);
    ASSERT_TRUE(ArenaBattleContext::Current);
    EXPECT_EQ(ArenaBattleContext::Current->opponent.playerId, "house_sword_divine_0");
}

TEST_F(ArenaEntry, AQuickBattleIsSettledByTheServerAndCountsForTheTutorial) {
    Object& holder = Object::Create("Tutorial");
    // The manager sleeps while its quests are replaced, so it wakes with just the one quest that
    // counts arena battles.
    holder.SetActive(false);
    auto& tutorial = holder.Add<TutorialQuestManager>();
    tutorial.quests = {TutorialQuestManager::CounterQuest(1, "Fight in the arena", 5, TutorialEvent::ArenaBattle,
                                                          TutorialQuestManager::GuideAction::ArenaPanel)};
    holder.SetActive(true);
    PlayerSaveData progress;
    // Loaded from a blank record, so the counter starts from nothing.
    tutorial.FromSaveData(&progress);
    SignInGuest();
    log::Recording logged;
    const std::string path(ArenaPanelUI::QUICK_BATTLE_PATH);

    window->OpenQuickBattle(ArenaProfile{.arenaTicket = 1, .dailyTicket = 2});
    // Two battles lie within the three that the tickets allow, so the count is not pulled in.
    window->SetQuickBattleCount(2);
    server.Answer(path, 400, R"({"error":"Not enough tickets"})");
    window->quickBattleStartButton->Click();
    EXPECT_TRUE(window->loadingOverlay->ActiveSelf()) << "a wait on the server shows";
    // Waits for both: the request has reached the server, and the window has dealt with the answer
    // and taken its overlay down.
    PlayUntil([&] { return server.Count(path) == 1 && !window->loadingOverlay->ActiveSelf(); }, 5);
    EXPECT_TRUE(logged.Contains(R"([ArenaUI] Quick battle failed: {"error":"Not enough tickets"})"));
    EXPECT_TRUE(window->quickBattlePanel->ActiveSelf()) << "the dialog stays open after a refusal";
    // A refused request fought nothing, so the quest must not move.
    EXPECT_EQ(tutorial.Counter(), 0);

    server.Answer(path, 200, R"({"count":2,"totalMedals":120})");
    window->quickBattleStartButton->Click();
    PlayUntil([&] { return window->quickBattleResultPanel->ActiveSelf(); }, 5);
    const LocalServer::Seen sent = server.RequestsTo(path).back();
    // The request names the count alone; the medals shown afterwards come from the server's
    // answer.
    EXPECT_EQ(sent.body, R"({"count":2})");
    EXPECT_EQ(sent.Header("Authorization"), "Bearer " + CirrelAuthManager::Instance->IdToken());
    EXPECT_FALSE(window->quickBattlePanel->ActiveSelf());
    EXPECT_EQ(window->quickBattleResultText->Get(), "Quick Battle x2\n+120 Arena Medals");
    EXPECT_TRUE(logged.Contains("[Arena] Quick battle x2 = +120 medals"));
    // One answer moves the quest by the count it reports, here two, and not by one for the
    // request.
    EXPECT_EQ(tutorial.Counter(), 2) << "the battles the server fought";
    window->quickBattleConfirmButton->Click();
    EXPECT_FALSE(window->quickBattleResultPanel->ActiveSelf());
}

} // namespace
} // namespace ostras
