/*
 * Drives the dungeon list, the detail window and its sweep dialog through their real widgets and
 * checks what they draw, enable and hand on. The fixture launches the game, builds both windows on
 * one object and links the list to the detail window; the tests then tap rows and buttons or call
 * the same handlers directly. Beyond the windows they share the progress table, the static
 * selection a run starts from, the hero's wallet, the item stock and the record a settlement
 * uploads. Stock and record are separate, so a test that settles writes the record again whenever
 * tickets or wallet have changed.
 */
#include "scenes/screens/modes/DungeonPanels.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/arena/RankingPanelUI.h"
#include "game/frame/NumberFormatter.h"
#include "game/frame/net/Settlement.h"
#include "game/liveops/TutorialQuestManager.h"
#include "game/modes/dungeon/DungeonCatalogue.h"
#include "game/modes/dungeon/DungeonDetailUI.h"
#include "game/modes/dungeon/DungeonGameManager.h"
#include "game/modes/dungeon/DungeonListUI.h"
#include "game/modes/dungeon/DungeonProgress.h"
#include "game/stage/HUDManager.h"
#include "rules/frame/PlayerSaveData.h"
#include "scenes/Game.h"
#include "scenes/screens/arena/RankingPanel.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

/// The play scene's dungeon list and detail windows as their layouts build them, over the shipped dungeons, with a
/// hero and an item stock, against the real local server.
class DungeonPanels : public LiveOpsFixture {
protected:
    // The server takes its dungeon pay from the shipped content before the game launches, so the
    // amounts it grants can be compared with the catalogue's own reward sums.
    void SetUp() override {
        LiveOpsFixture::SetUp();
        Result<ServerTables> shipped = ServerTablesOfContent(Content::Root());
        ASSERT_TRUE(shipped) << shipped.error;
        server.UseDungeons(std::move(shipped->dungeonPay));
        LaunchOnScreen();
        Object& panels = Object::Create("Panels");
        // The object stays inactive while the components are added, filled and linked, so they
        // wake together at the activation below and find their widgets and the detail window in
        // place.
        panels.SetActive(false);
        list = &panels.Add<DungeonListUI>();
        // The list keeps the catalogue's order. The expected titles and the row indexes in the
        // first test both depend on it.
        list->dungeons.assign(DungeonCatalogue::Current()->dungeons.begin(),
                              DungeonCatalogue::Current()->dungeons.end());
        screens::BuildDungeonList(*list);
        detail = &panels.Add<DungeonDetailUI>();
        screens::BuildDungeonDetail(*detail);
        list->detailPanel = detail;
        panels.SetActive(true);
        Step();
    }

    static std::shared_ptr<const DungeonSO> Dungeon(std::string_view id) {
        return DungeonCatalogue::Current()->Find(id);
    }

    /// On a stock that holds none yet.
    void HoldTickets(int64_t own, int64_t universal) {
        // This fills the client's stock alone, which is what the windows count. The server spends
        // from the uploaded record, so a test that settles needs StoreRecord as well.
        items->AddItem("gold_ticket", own);
        items->AddItem("universal_dungeon_ticket", universal);
    }

    /// The stored record the settlements upload: the hero's wallet and these tickets.
    void StoreRecord(int64_t own, int64_t universal) {
        // The wallet is read when this is called, so call it after the wallet is set and again
        // after each settlement that changed it. Ids and quantities pair by position: 3 and 2 give
        // "quantities":[3,2], three gold tickets and two universal ones. The doubled braces are
        // the format string's escape for single ones.
        partners->record = fmt::format(R"({{"gold":{},"diamond":{},"crystal":{},"itemInventoryData":)"
                                       R"({{"itemIds":["gold_ticket","universal_dungeon_ticket"],)"
                                       R"("quantities":[{},{}]}}}})",
                                       hero->stats.gold, hero->stats.diamond, hero->stats.crystal, own, universal);
    }

    /// A tutorial whose one quest counts the Vault's challenges, up to ten.
    TutorialQuestManager& VaultQuest() {
        Object& holder = Object::Create("Tutorial");
        // Inactive until the quest list is set, so the manager does not wake with no quests.
        holder.SetActive(false);
        auto& tutorial = holder.Add<TutorialQuestManager>();
        tutorial.quests = {TutorialQuestManager::CounterQuest(1, "Challenge the Vault", 10,
                                                              TutorialEvent::DungeonChallenge,
                                                              TutorialQuestManager::GuideAction::None, "gold_vault")};
        holder.SetActive(true);
        PlayerSaveData record;
        // Index 1 is the number given to the one quest above, so restoring this record makes it
        // the current quest, and Counter() then reports its count.
        record.tutorialQuestIndex = 1;
        tutorial.FromSaveData(&record);
        return tutorial;
    }

    // Both overloads take an empty reference as not shown. They ask for the state in the
    // hierarchy, so a widget that is itself switched on still counts as hidden while a parent is
    // off.
    static bool Shows(const Ref<Object>& object) { return object && object->ActiveInHierarchy(); }
    static bool Shows(const Ref<Button>& button) { return button && button->Owner().ActiveInHierarchy(); }

    // The components belong to the object built in SetUp; these references only point at them.
    Ref<DungeonListUI> list;
    Ref<DungeonDetailUI> detail;
};

TEST_F(DungeonPanels, TheListShowsEveryDungeonAndOpensTheOneTapped) {
    list->TogglePanel();
    Step();
    ASSERT_TRUE(list->IsOpen());
    std::vector<std::string> titles;
    // A row may hold several texts, so only those on objects named "Title" are gathered, in row
    // order.
    for (Text* text : list->listParent->GetAllInChildren<Text>())
        if (text->Owner().name == "Title") titles.push_back(text->Get());
    EXPECT_EQ(titles, (std::vector<std::string>{"Vault of the Fallen", "Hollow Archives", "The Crucible",
                                                "Ostra Sanctum", "Abyssal Forge"}));
    list->OpenPanel();
    Step();
    EXPECT_EQ(list->listParent->ChildCount(), 5) << "opening again draws the rows afresh, not twice";

    // Five dungeons take the indexes 0 to 4, which makes 5 the first one out of range.
    list->OpenDungeon(5);
    EXPECT_FALSE(detail->IsOpen()) << "past the end of the list";
    // Child indexes start at 0, so this taps the second row, the Hollow Archives.
    list->listParent->Child(1).Get<Button>()->Click();
    ASSERT_TRUE(detail->IsOpen());
    EXPECT_EQ(detail->CurrentDungeon()->dungeonId, "hollow_archives");
    EXPECT_EQ(detail->dungeonNameText->Get(), "Hollow Archives");

    // The play screen's menu closes the list with it.
    auto& hud = Object::Create("HUD").Add<HUDManager>();
    // The menu closes the list through this reference, which is set by hand because the HUD here
    // is a bare component without its scene.
    hud.dungeonListRef = list;
    hud.CloseMenu();
    EXPECT_FALSE(list->IsOpen());
    // From closed, the first toggle opens and the second closes, so the list must end closed
    // again.
    list->TogglePanel();
    list->TogglePanel();
    EXPECT_FALSE(list->IsOpen());
}

TEST_F(DungeonPanels, TheNextFloorPaysItsRewardAndTheTicketsDecideWhatCanBeDone) {
    const auto vault = Dungeon("gold_vault");
    detail->Open(vault);
    Step();
    EXPECT_EQ(detail->CurrentFloor(), 1) << "never cleared";
    EXPECT_EQ(detail->floorText->Get(), "Floor 1");
    EXPECT_EQ(detail->mainTitle->Get(), "Dungeon");
    EXPECT_FALSE(detail->enterButton->interactable) << "no ticket";
    EXPECT_FALSE(detail->sweepButton->interactable);
    // The selection is static and may hold a value from elsewhere, so the press is judged against
    // what stood here before and not against a fixed floor.
    const int32_t worldBefore = DungeonGameManager::SelectedFloor;
    // Calling the handler directly goes past the disabled button, so this proves that the handler
    // checks the tickets itself.
    detail->OnEnter();
    EXPECT_EQ(DungeonGameManager::SelectedFloor, worldBefore) << "a press without a ticket does nothing";

    // The highest cleared floor is 12, so the next Open offers 13. The ticket counts need no
    // reopening and are checked first, on the panel that is still open.
    DungeonProgress::SetProgress("gold_vault", 12);
    HoldTickets(3, 2);
    EXPECT_EQ(detail->ticketCountText->Get(), "3") << "an open panel follows the stock as it arrives";
    EXPECT_EQ(detail->universalTicketCountText->Get(), "2");
    EXPECT_TRUE(detail->enterButton->interactable);
    detail->Open(vault);
    Step();
    EXPECT_EQ(detail->floorText->Get(), "Floor 13");
    std::vector<std::string> amounts;
    // The window was opened twice by now. A single amount in the result shows that the first
    // opening's rows are gone and that the reward is reckoned for floor 13, the one offered.
    for (Text* text : detail->rewardParent->GetAllInChildren<Text>())
        if (text->Owner().name == "Amount") amounts.push_back(text->Get());
    EXPECT_EQ(amounts, std::vector<std::string>{NumberFormatter::Format(vault->rewards[0].GetAmount(13))})
        << "one row a reward, drawn afresh on each open";
    EXPECT_EQ(detail->ticketCountText->Get(), "3");
    EXPECT_EQ(detail->universalTicketCountText->Get(), "2");
    EXPECT_TRUE(detail->enterButton->interactable);
    EXPECT_TRUE(detail->sweepButton->interactable);
    EXPECT_EQ(detail->MaxSweepRuns(), 5) << "both kinds together";

    detail->OpenSweepPanel();
    Step();
    EXPECT_TRUE(Shows(detail->sweepPanel));
    // A sweep repeats the highest cleared floor, 12, while entering goes to the next one, 13.
    EXPECT_EQ(detail->sweepFloorText->Get(), "Floor 12");
    EXPECT_EQ(detail->sweepTicketText->Get(), "Tickets: 1 / 5");
    // The quantity starts at 1, its lower bound, so only plus can be pressed.
    EXPECT_FALSE(detail->sweepMinusButton->interactable);
    EXPECT_TRUE(detail->sweepPlusButton->interactable);
    struct Case {
        const char* typed;
        int32_t qty;
    };
    // With 5 tickets the quantity stays within 1 to 5. "0" and "-4" are raised to 1, "99" is cut
    // to 5 and "3" is kept. Text that gives no number counts as 1, and so does "99999999999",
    // which does not fit 32 bits: it falls to the lower bound, not to the upper one. The field is
    // rewritten with the accepted number each time.
    for (auto [typed, qty] : {Case{"0", 1}, {"-4", 1}, {"", 1}, {"99", 5}, {"3", 3}, {"99999999999", 1}}) {
        detail->sweepQtyInput->OnEndEdit.Raise(typed);
        EXPECT_EQ(detail->SweepQty(), qty) << typed;
        EXPECT_EQ(detail->sweepQtyInput->Get(), std::to_string(qty)) << typed;
    }
    detail->sweepMaxButton->Click();
    EXPECT_EQ(detail->SweepQty(), 5);
    EXPECT_FALSE(detail->sweepPlusButton->interactable);
    EXPECT_EQ(detail->sweepTicketText->Get(), "Tickets: 5 / 5");
    detail->sweepMinusButton->Click();
    EXPECT_EQ(detail->SweepQty(), 4);

    // Every ticket is the server's to spend: entering takes none, and hands the next floor to the run.
    TutorialQuestManager& tutorial = VaultQuest();
    // Entering loads the dungeon scene by name. An empty one registered under that name lets the
    // test look at the selection without a run starting.
    World::RegisterScene(std::string(DungeonGameManager::SCENE), [] {});
    detail->OnEnter();
    EXPECT_EQ(tutorial.Counter(), 1) << "a ticketed dungeon's challenge counts for the tutorial";
    EXPECT_EQ(DungeonGameManager::SelectedType, DungeonType::GoldVault);
    EXPECT_EQ(DungeonGameManager::SelectedFloor, 13);
    EXPECT_EQ(DungeonGameManager::SelectedDungeonId, "gold_vault");
    // Still the 3 of the start: the ticket goes when the run is settled, not at the door.
    EXPECT_EQ(items->GetQuantity("gold_ticket"), 3);

    // No floor past the last is offered.
    DungeonProgress::SetProgress("gold_vault", vault->maxFloor);
    detail->Open(vault);
    EXPECT_EQ(detail->CurrentFloor(), vault->maxFloor);
}

TEST_F(DungeonPanels, TheCrucibleNeedsNoTicketAndShowsItsBestAndPlace) {
    struct Case {
        int32_t rank;
        const char* text;
    };
    // Ranks 1 to 1000 are shown as numbers. The cases sit on both sides of the upper edge, and
    // zero or a negative rank reads as unranked too.
    for (auto [rank, text] : {Case{1, "My Rank: #1"},
                              {1000, "My Rank: #1000"},
                              {1001, "My Rank: Unranked"},
                              {0, "My Rank: Unranked"},
                              {-3, "My Rank: Unranked"}})
        EXPECT_EQ(DungeonDetailUI::RankText(rank), text) << rank;
    EXPECT_EQ(DungeonDetailUI::MilestoneText(std::nullopt), "All milestones cleared");
    // A milestone with no damage to reach counts as none left, even though it names a diamond
    // reward.
    EXPECT_EQ(DungeonDetailUI::MilestoneText(CrucibleMilestoneDto{.damage = 0, .diamond = 5}),
              "All milestones cleared");
    EXPECT_EQ(DungeonDetailUI::MilestoneText(CrucibleMilestoneDto{.damage = 2500, .diamond = 50}),
              "Next: 2,500  → 50 Diamond");

    SignInGuest();
    // Holding this reply keeps the window in its waiting state, so the placeholders can be checked
    // before any figure arrives.
    server.Hold("/dungeon/best-score");
    detail->Open(Dungeon("crucible"));
    Step();
    EXPECT_TRUE(detail->enterButton->interactable) << "no ticket held, none needed";
    EXPECT_FALSE(Shows(detail->sweepButton));
    EXPECT_FALSE(Shows(detail->rewardParent));
    EXPECT_TRUE(Shows(detail->crucibleMilestoneGroup));
    EXPECT_TRUE(Shows(detail->crucibleRankGroup));
    EXPECT_TRUE(Shows(detail->crucibleLeaderboardButton));
    EXPECT_EQ(detail->crucibleMyRankText->Get(), "My Rank: ...");
    EXPECT_EQ(detail->crucibleMilestoneText->Get(), "Next: —");
    server.Release();
    // The leaderboard request must have gone out before the rank can change. The half second after
    // it leaves time for the reply to arrive and be drawn.
    PlayUntil([this] { return server.Count("/dungeon/leaderboard") == 1; }, 5);
    Play(0.5);
    EXPECT_EQ(detail->crucibleMyRankText->Get(), "My Rank: Unranked");
    EXPECT_EQ(detail->crucibleMyBestText->Get(), "Best Damage: 0");
    // Only the fixed part of the text is compared, since the next milestone's damage and reward
    // come from the server.
    EXPECT_TRUE(detail->crucibleMilestoneText->Get().starts_with("Next: ")) << detail->crucibleMilestoneText->Get();
    EXPECT_TRUE(detail->crucibleMilestoneProgressText->Get().starts_with("0 / "));

    // The button opens the whole board, at the Crucible's tab, over the detail.
    auto& boards = Object::Create("Boards").Add<RankingPanelUI>();
    screens::BuildRankingPanel(boards);
    // The detail window reaches the ranking board through this reference, so it must be set before
    // the button is clicked.
    detail->rankingPanelUI = boards;
    detail->crucibleLeaderboardButton->Click();
    EXPECT_TRUE(boards.IsOpen());
    EXPECT_EQ(boards.CurrentTab(), RankingPanelUI::RankTab::Crucible);
    // The first request was the detail window's own, so a count of 2 means the board fetched its
    // list itself.
    PlayUntil([this] { return server.Count("/dungeon/leaderboard") == 2; }, 5);
    EXPECT_EQ(server.Count("/dungeon/leaderboard"), 2);
    boards.stageTabButton->SetIsOn(true);
    EXPECT_EQ(boards.CurrentTab(), RankingPanelUI::RankTab::Stage) << "its tabs work, though it was built awake";
    boards.Close();

    TutorialQuestManager& tutorial = VaultQuest();
    // The quest is turned to the Crucible so that a reported challenge would raise it. Left on the
    // Vault, the count of 0 below would prove nothing.
    tutorial.quests[0].eventParam = "crucible";
    World::RegisterScene(std::string(DungeonGameManager::SCENE), [] {});
    detail->OnEnter();
    EXPECT_EQ(tutorial.Counter(), 0) << "the Crucible reports nothing";
    EXPECT_EQ(DungeonGameManager::SelectedType, DungeonType::Crucible);
    EXPECT_EQ(DungeonGameManager::SelectedDungeonId, "crucible");
}

TEST_F(DungeonPanels, ASweepPaysTheHighestClearedFloorForEachRunAndShowsTheTotals) {
    const auto vault = Dungeon("gold_vault");
    SignInGuest();
    // The wallet is set before StoreRecord, which copies its amounts into the record.
    HoldWallet(100, 5, 0);
    HoldTickets(3, 2);
    StoreRecord(3, 2);
    // Floor 1 won first, so that there is a floor to sweep.
    auto won = std::make_shared<bool>(false);
    // The routine outlives the statement that starts it, while the lambda itself is a temporary.
    // Both pointers are therefore parameters, which are copied into the coroutine's frame;
    // captures would be gone after the first suspension.
    caller->Run([](std::shared_ptr<bool> done, std::shared_ptr<const DungeonSO> dungeon) -> Routine {
        co_await Settlement::Settle<DungeonRunResponse>({.method = HttpMethod::Post,
                                                         .path = "/dungeon/run",
                                                         .body = DungeonRunBody("gold_vault", 1, true, 100, 100)},
                                                        [dungeon](const DungeonRunResponse& reply) {
                                                            // Mirroring the reply is what brings the server's
                                                            // result into the client. The highest floor asserted
                                                            // below comes from here, and without it there would
                                                            // be nothing to sweep.
                                                            DungeonGameManager::MirrorRunResponse(dungeon.get(), reply,
                                                                                                  nullptr);
                                                        });
        *done = true;
    }(won, vault));
    PlayUntil([won] { return *won; }, 10);
    ASSERT_EQ(DungeonProgress::GetHighestFloor("gold_vault"), 1);
    const int64_t goldAfterRun = hero->stats.gold;
    // The run changed both wallet and tickets, so the record is written again. Otherwise the sweep
    // would be settled against the amounts from before the run.
    StoreRecord(items->GetQuantity("gold_ticket"), items->GetQuantity("universal_dungeon_ticket"));

    TutorialQuestManager& tutorial = VaultQuest();
    detail->Open(vault);
    ASSERT_EQ(detail->MaxSweepRuns(), 4) << "a ticket went on the run";
    detail->OpenSweepPanel();
    detail->SetSweepQty(3);
    // Held so that the sweep stays unsettled while the locked button and the second confirmation
    // are checked.
    server.Hold("/dungeon/run");
    detail->sweepConfirmButton->Click();
    // The count is 2 because the run above already made the first request.
    PlayUntil([this] { return server.Count("/dungeon/run") == 2; }, 5);
    EXPECT_TRUE(detail->SweepInFlight());
    EXPECT_FALSE(detail->sweepConfirmButton->interactable);
    // A direct call gets past the disabled button, so the handler itself must refuse while a sweep
    // is in flight.
    detail->ConfirmSweep();
    server.Release();
    PlayUntil([this] { return !detail->SweepInFlight(); }, 10);
    EXPECT_EQ(server.Count("/dungeon/run"), 2) << "a second confirmation while one settles sends nothing";

    // Floor 1 is the highest cleared, so each run swept pays the Vault's reward for floor 1.
    const int64_t perRun = vault->rewards[0].GetAmount(1);
    EXPECT_EQ(hero->stats.gold, goldAfterRun + 3 * perRun);
    // Four tickets less three runs leave one. Only the sum is checked, so this does not fix which
    // kind is spent first.
    EXPECT_EQ(items->GetQuantity("gold_ticket") + items->GetQuantity("universal_dungeon_ticket"), 1);
    EXPECT_FALSE(Shows(detail->sweepPanel));
    EXPECT_TRUE(Shows(detail->sweepResultPanel));
    EXPECT_EQ(detail->sweepResultTitle->Get(), "Swept Floor 1 x3");
    EXPECT_EQ(tutorial.Counter(), 3) << "each run swept counts as a challenge";
    ASSERT_EQ(detail->LastSweepRewards().size(), 1u) << "the runs' rows added up per item";
    EXPECT_EQ(detail->LastSweepRewards()[0].amount, 3 * perRun);
    ASSERT_EQ(detail->sweepRewardParent->ChildCount(), 1);
    EXPECT_EQ(detail->sweepRewardParent->Child(0).FindChild<Text>("Name")->Get(), "gold");
    EXPECT_EQ(detail->ticketCountText->Get(), std::to_string(items->GetQuantity("gold_ticket")))
        << "the panel drew the stock again";
    EXPECT_TRUE(detail->sweepConfirmButton->interactable);

    // A sweep the server does not settle changes nothing, and lets the player try again.
    detail->sweepResultCloseButton->Click();
    StoreRecord(items->GetQuantity("gold_ticket"), items->GetQuantity("universal_dungeon_ticket"));
    // This answer serves one request: the sweep after it is settled by the server's own rules
    // again.
    server.Answer("/dungeon/run", 500, R"({"error":"down"})");
    detail->OpenSweepPanel();
    detail->sweepConfirmButton->Click();
    PlayUntil([this] { return !detail->SweepInFlight(); }, 10);
    EXPECT_TRUE(logged.Contains("[Dungeon] Sweep not settled (500). Nothing granted, no ticket spent."));
    EXPECT_EQ(hero->stats.gold, goldAfterRun + 3 * perRun);
    EXPECT_EQ(items->GetQuantity("gold_ticket") + items->GetQuantity("universal_dungeon_ticket"), 1);
    EXPECT_FALSE(Shows(detail->sweepResultPanel));
    EXPECT_TRUE(detail->sweepConfirmButton->interactable);

    // The server settles what its record's tickets cover, and the result names the runs it paid for.
    items->AddItem("gold_ticket", 2);
    StoreRecord(1, 0);
    detail->OpenSweepPanel();
    detail->SetSweepQty(3);
    detail->sweepConfirmButton->Click();
    PlayUntil([this] { return !detail->SweepInFlight(); }, 10);
    EXPECT_EQ(detail->sweepResultTitle->Get(), "Swept Floor 1 x1");
    EXPECT_EQ(hero->stats.gold, goldAfterRun + 4 * perRun);
}

TEST(DungeonSweepSums, AddUpPerItemInFirstSeenOrderKeepingTheLastIcon) {
    // Gold comes first and last with 10 and 5. The sum of 15 keeps the first row's place ahead of
    // the skill book but takes the icon of the later row.
    const std::vector<GrantedReward> rows{{"gold", "", 10}, {"skill_book", "book-cover", 2}, {"gold", "two-coins", 5}};
    EXPECT_EQ(DungeonDetailUI::SumByItem(rows),
              (std::vector<GrantedReward>{{"gold", "two-coins", 15}, {"skill_book", "book-cover", 2}}));
}

} // namespace
} // namespace ostras
