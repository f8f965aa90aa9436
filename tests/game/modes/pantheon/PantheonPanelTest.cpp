/*
 * Tests the pantheon window from the short reward amounts up to the whole window beside the play
 * screen. The fixture wires the window to a small tower and to the HUD, whose button opens and
 * closes it. Which floors are cleared, open or locked follows from the highest cleared floor in
 * PantheonProgress, which tests set through FromSaveData or let a server reply change. Reward rows
 * come from the tower until the server has sent its own list for a floor. That progress and the
 * floor picked for a run are static, so tests set them before relying on them.
 */
#include "scenes/screens/modes/PantheonPanel.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/SaveSystem.h"
#include "game/items/ItemDatabase.h"
#include "game/liveops/TutorialQuestManager.h"
#include "game/modes/pantheon/PantheonGameManager.h"
#include "game/modes/pantheon/PantheonLibrary.h"
#include "game/modes/pantheon/PantheonPanelUI.h"
#include "game/modes/pantheon/PantheonProgress.h"
#include "game/stage/DivinePowerFeedback.h"
#include "game/stage/HUDManager.h"
#include "rules/frame/PlayerSaveData.h"
#include "scenes/screens/stage/PlayScreen.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

TEST(PantheonRewardCount, GroupsSmallCountsAndShortensLargeOnes) {
    struct Case {
        int64_t amount;
        const char* text;
    };
    // Amounts below 10,000 are written in full with a comma; from there on they are divided by
    // their unit and kept to one decimal, which is dropped when it is zero. So 12,345 becomes
    // 12.3K and 3,040,000,000 becomes 3B. The unit is picked before rounding, which is why 999,999
    // reads 1000K and not 1M.
    for (const Case& c : {Case{0, "0"},
                          {999, "999"},
                          {9'999, "9,999"},
                          {10'000, "10K"},
                          {12'345, "12.3K"},
                          {999'999, "1000K"},
                          {1'000'000, "1M"},
                          {2'500'000, "2.5M"},
                          {999'999'999, "1000M"},
                          {1'000'000'000, "1B"},
                          {3'040'000'000, "3B"},
                          {12'345'678'901, "12.3B"}})
        EXPECT_EQ(PantheonPanelUI::FormatAmount(c.amount), c.text) << c.amount;
}

TEST(PantheonRewardIcon, TakesTheFirstDescendantNamedIconWithAPictureHiddenOnesToo) {
    // The root and two objects below it share the name, so the search has to pass over the root
    // and over the Icon without an Image, then go down to the inactive one.
    Object& root = Object::Create("Icon");
    root.Add<Image>();
    Object& words = Object::Create("Words", &root);
    Object& plain = Object::Create("Icon", &words);
    Object& deep = Object::Create("Icon", &plain);
    Image& picture = deep.Add<Image>();
    deep.SetActive(false);
    EXPECT_EQ(PantheonPanelUI::FindIcon(root), &picture) << "the root's own picture and a bare 'Icon' do not count";

    log::Recording log;
    Object& bare = Object::Create("Reward row");
    // The name has to match as a whole: "Iconic" has a picture and is still not taken. The failed
    // search returns null and logs once.
    Object::Create("Iconic", &bare).Add<Image>();
    EXPECT_EQ(PantheonPanelUI::FindIcon(bare), nullptr);
    EXPECT_EQ(log.Count("[Pantheon] Reward row has no child named 'Icon'"), 1);
    // This test has no fixture to clean up after it, so it takes its own objects away.
    Destroy(root);
    Destroy(bare);
}

/// The play screen's overlay and the pantheon window as the play scene lays them out, over a tower of its own
/// whose three floors match the local server's, and a fourth whose god is missing.
class PantheonWindow : public LiveOpsFixture {
protected:
    // The base fixture comes first, since the lines below use the items it provides. The panels
    // stay inactive until the screens are built and the tower and window are linked, so the
    // components wake with their references set.
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchOnScreen();
        // The catalogue knows just two items. "old_relic" is left out so that its row has to fall
        // back to the icon given in the tower.
        auto catalogue = std::make_shared<ItemDatabase>();
        catalogue->items = {{.itemId = "gold", .icon = "two-coins", .category = ItemCategory::Currency},
                            {.itemId = "awakening_stone", .icon = "floating-crystal"}};
        items->database = catalogue;
        // Built in memory and not read from files: PantheonLibrary::Read refuses a floor whose god
        // does not exist, and floor 4 is here to have one that is missing.
        tower.tower.floors = {
            {.floor = 1,
             .boss = "ares",
             .recommendedStage = 15,
             .mechanics = {"Goes berserk.", "Hits harder."},
             .rewards = {{"gold", "", 50'000}, {"old_relic", "scroll-unfurled", 3}}},
            {.floor = 2, .boss = "freyja", .rewards = {{"awakening_stone", "", 4}}},
            {.floor = 3, .boss = "persephone", .recommendedStage = 75},
            {.floor = 4, .boss = "nobody"},
        };
        tower.gods = {{.id = "ares", .bossName = "Ares", .subtitle = "Lord of War", .lore = "Red.", .avatar = "enrage"},
                      {.id = "freyja", .bossName = "Freyja", .avatar = "angel-wings"},
                      {.id = "persephone", .bossName = "Persephone"}};
        // The progress is static and outlives a test, so it goes back to nothing cleared.
        PantheonProgress::FromSaveData(0);

        Object& panels = Object::Create("Panels");
        panels.SetActive(false);
        saves = &Object::Create("SaveSystem", &panels).Add<SaveSystem>();
        hud = &panels.Add<HUDManager>();
        screens::BuildPlayScreen(*hud, panels.Add<DivinePowerFeedback>());
        window = &panels.Add<PantheonPanelUI>();
        screens::BuildPantheonPanel(*window);
        window->pantheonData = &tower;
        hud->pantheonPanelUI = window;
        panels.SetActive(true);
        Step();
    }

    // The button is a toggle, so this opens the window only when it is closed; called on an open
    // window it closes it.
    void Open() {
        hud->pantheonButton->Click();
        Step();
    }

    /// Plays until the progress reply has been applied.
    void OpenAndFetch() {
        // The count is taken before the click, so that a request from an earlier opening is not
        // taken for this one. A higher count tells that the request has reached the server, and
        // the extra half second lets the reply come back and be applied.
        const int asked = server.Count(std::string(PantheonProgress::PROGRESS_PATH));
        Open();
        PlayUntil([&] { return server.Count(std::string(PantheonProgress::PROGRESS_PATH)) > asked; }, 10);
        Play(0.5);
    }

    // Rows that are destroyed but not yet removed are left out, so the list can be read straight
    // after a redraw.
    static std::vector<Object*> Live(const Ref<Object>& content) {
        std::vector<Object*> children;
        for (int i = 0; i < content->ChildCount(); ++i)
            if (!content->Child(i).IsDoomed()) children.push_back(&content->Child(i));
        return children;
    }

    /// Each row's floor state: 'c' cleared, 'o' open, 'l' locked.
    std::string States() const {
        std::string states;
        for (Object* row : Live(window->bossListContent)) {
            const auto* view = row->Get<PantheonBossButtonUI>();
            const bool locked = view->lockedPanel->ActiveSelf();
            const bool cleared = view->clearedPanel->ActiveSelf();
            // A row that is both locked and cleared gives '?', which no test expects, so a
            // contradictory row fails the comparison.
            states += locked && cleared ? '?' : locked ? 'l' : cleared ? 'c' : 'o';
        }
        return states;
    }

    // The defaulted comparison lets a test check a whole list of rewards, order included, in one
    // line.
    struct RewardShown {
        std::string icon;
        std::string amount;
        bool operator==(const RewardShown&) const = default;
    };

    std::vector<RewardShown> Rewards() const {
        std::vector<RewardShown> shown;
        for (Object* row : Live(window->rewardsContent))
            shown.push_back({row->FindDeep("Icon")->Get<Image>()->IconName(), row->GetInChildren<Text>(true)->Get()});
        return shown;
    }

    std::string Label() const { return window->challengeButtonLabel->Get(); }
    bool CanChallenge() const { return window->challengeButton->interactable; }
    bool DetailShown() const { return window->detailPanel->ActiveSelf(); }

    // The window keeps a pointer to this tower, so it has to live as long as the window may use
    // it.
    PantheonLibrary tower;
    SaveSystem* saves = nullptr;
    HUDManager* hud = nullptr;
    PantheonPanelUI* window = nullptr;
};

TEST_F(PantheonWindow, ANewPlayerSeesTheFirstFloorOpenAndChosenAndTheRestLocked) {
    EXPECT_FALSE(window->IsOpen());
    Open();
    ASSERT_TRUE(window->IsOpen());
    EXPECT_EQ(States(), "oll") << "a floor without its god is not listed";
    // Asserted because the chosen floor is null when there is none to show, and the next line
    // reads from it.
    ASSERT_NE(window->SelectedFloor(), nullptr);
    EXPECT_EQ(window->SelectedFloor()->floor, 1);
    EXPECT_TRUE(DetailShown());
    EXPECT_EQ(window->bossNameText->Get(), "Ares");
    EXPECT_EQ(window->subtitleText->Get(), "Lord of War");
    EXPECT_EQ(window->loreText->Get(), "Red.");
    EXPECT_EQ(window->recommendedText->Get(), "Recommended: Stage 15 or higher");
    std::vector<std::string> lines;
    for (Object* row : Live(window->mechanicsContent)) lines.push_back(row->GetInChildren<Text>(true)->Get());
    EXPECT_EQ(lines, (std::vector<std::string>{"Goes berserk.", "Hits harder."}));
    EXPECT_EQ(Label(), "Challenge");
    EXPECT_TRUE(CanChallenge());
    const auto* first = Live(window->bossListContent)[0]->Get<PantheonBossButtonUI>();
    EXPECT_EQ(first->nameText->Get(), "Ares");
    EXPECT_EQ(first->avatarImage->IconName(), "enrage");

    // Nobody is signed in: the tower's own rewards, with the catalogue's icon or else the tower's.
    EXPECT_EQ(Rewards(), (std::vector<RewardShown>{{"two-coins", "50K"}, {"scroll-unfurled", "3"}}));

    // A locked floor still shows itself, and refuses the challenge.
    Live(window->bossListContent)[2]->Get<PantheonBossButtonUI>()->button->Click();
    Step();
    EXPECT_EQ(window->SelectedFloor()->floor, 3);
    EXPECT_EQ(window->bossNameText->Get(), "Persephone");
    EXPECT_TRUE(Live(window->bossListContent)[2]->Get<PantheonBossButtonUI>()->selectedEdge->ActiveSelf());
    EXPECT_FALSE(Live(window->bossListContent)[0]->Get<PantheonBossButtonUI>()->selectedEdge->ActiveSelf());
    EXPECT_EQ(Label(), "Locked");
    EXPECT_FALSE(CanChallenge());
    EXPECT_TRUE(Rewards().empty());
    EXPECT_TRUE(Live(window->mechanicsContent).empty());
    // Set to a floor other than the chosen one, so that a refused challenge can be seen to leave
    // it alone. OnChallenge is called directly because the button is off; the method has to refuse
    // by itself. With nothing cleared the open floor is 0 + 1, so floor 3 is locked.
    PantheonGameManager::SelectedFloor = 1;
    log::Recording log;
    window->OnChallenge();
    EXPECT_EQ(log.Count("[Pantheon] Blocked challenge on locked floor 3 (highest cleared 0)."), 1);
    EXPECT_EQ(PantheonGameManager::SelectedFloor, 1);

    // Floor 2 asks for no stage.
    Live(window->bossListContent)[1]->Get<PantheonBossButtonUI>()->button->Click();
    Step();
    EXPECT_EQ(window->recommendedText->Get(), "");
    EXPECT_EQ(Rewards(), (std::vector<RewardShown>{{"floating-crystal", "4"}}));

    hud->pantheonButton->Click();
    EXPECT_FALSE(window->IsOpen()) << "the button closes what it opened";
}

TEST_F(PantheonWindow, ClearedFloorsAreShownAsSuchAndTheTopHidesTheDetail) {
    // With floor 1 cleared, floor 2 is open and chosen and floor 3 is locked, which gives "col".
    PantheonProgress::FromSaveData(1);
    Open();
    EXPECT_EQ(States(), "col");
    EXPECT_EQ(window->SelectedFloor()->floor, 2);
    Live(window->bossListContent)[0]->Get<PantheonBossButtonUI>()->button->Click();
    EXPECT_EQ(Label(), "Cleared");
    EXPECT_FALSE(CanChallenge());

    // The open floor's challenge names it for the run.
    Live(window->bossListContent)[1]->Get<PantheonBossButtonUI>()->button->Click();
    ASSERT_TRUE(CanChallenge());
    // Starts at 1 so that the 2 below can only come from the click.
    PantheonGameManager::SelectedFloor = 1;
    window->challengeButton->Click();
    EXPECT_EQ(PantheonGameManager::SelectedFloor, 2);

    // Closed first, because the next Open would otherwise toggle the window shut.
    window->Close();
    // With three floors cleared the next would be floor 4, whose god is missing, so no floor is
    // chosen and the detail panel goes.
    PantheonProgress::FromSaveData(3);
    Open();
    EXPECT_EQ(States(), "ccc");
    EXPECT_FALSE(DetailShown()) << "the floor above the top has no god";
    EXPECT_EQ(window->SelectedFloor(), nullptr);
}

TEST_F(PantheonWindow, TheServerLowersTheClimbAndItsRewardListsReplaceTheTowers) {
    SignInGuest();
    // The save and the running progress both claim two floors, so the zeros below show that the
    // server's answer has replaced both, even though it is lower.
    saves->CreateNewSave("Hero").pantheonHighestCleared = 2;
    PantheonProgress::FromSaveData(2);
    OpenAndFetch();
    EXPECT_EQ(PantheonProgress::HighestCleared(), 0) << "a new account has cleared nothing";
    EXPECT_EQ(saves->CurrentData()->pantheonHighestCleared, 0);
    EXPECT_EQ(States(), "oll");
    ASSERT_NE(window->SelectedFloor(), nullptr);
    EXPECT_EQ(window->SelectedFloor()->floor, 1);
    EXPECT_EQ(Label(), "Challenge");
    // The server's list: the catalogue's icon, or the row's own gift for an item the catalogue lacks.
    EXPECT_EQ(Rewards(), (std::vector<RewardShown>{{"two-coins", "500"}, {"present", "20"}}));

    // An empty list from the server is a floor that pays nothing shown, not the tower's list.
    PantheonProgress::ApplyProgress({.highestCleared = 0, .floors = {{.floor = 2, .rewards = {}}}});
    Live(window->bossListContent)[1]->Get<PantheonBossButtonUI>()->button->Click();
    Step();
    EXPECT_TRUE(Rewards().empty());

    // A reply that agrees draws the chosen floor again.
    OpenAndFetch();
    // The window was open, so the click of the call above closed it. This one opens it again and
    // asks the server anew.
    OpenAndFetch();
    EXPECT_EQ(window->SelectedFloor()->floor, 1);
    EXPECT_EQ(Rewards(), (std::vector<RewardShown>{{"two-coins", "500"}, {"present", "20"}}));
}

TEST_F(PantheonWindow, AReplyThatAgreesKeepsTheChosenFloorWhateverMovedTheClimbMeanwhile) {
    SignInGuest();
    saves->CreateNewSave("Hero");
    PantheonProgress::FromSaveData(2);
    const int asked = server.Count(std::string(PantheonProgress::PROGRESS_PATH));
    // Clicked without the step that Open would add, so the climb and the choice below change
    // before the game has moved on and while the request is still unanswered.
    hud->pantheonButton->Click();
    // An earlier reply lowers the climb while this one is on its way, and the player picks the third floor.
    PantheonProgress::ApplyProgress({.highestCleared = 0});
    Live(window->bossListContent)[2]->Get<PantheonBossButtonUI>()->button->Click();
    PlayUntil([&] { return server.Count(std::string(PantheonProgress::PROGRESS_PATH)) > asked; }, 10);
    Play(0.5);
    // The climb was 2 when the request went out and is 0 when the reply, also 0, arrives. The
    // reply has to be held against the climb as it is now; measured against the old 2 it would
    // look like a change and could move the choice off floor 3.
    ASSERT_EQ(PantheonProgress::HighestCleared(), 0);
    ASSERT_NE(window->SelectedFloor(), nullptr);
    EXPECT_EQ(window->SelectedFloor()->floor, 3);
    EXPECT_EQ(Label(), "Locked");
}

TEST_F(PantheonWindow, OpeningCountsForTheTutorialsViewingQuest) {
    Object& holder = Object::Create("Tutorial");
    // Inactive until the quest list is filled, so the manager does not wake without its quests.
    holder.SetActive(false);
    auto& tutorial = holder.Add<TutorialQuestManager>();
    tutorial.quests = {TutorialQuestManager::CounterQuest(1, "Visit the Pantheon", 2, TutorialEvent::PantheonViewed,
                                                          TutorialQuestManager::GuideAction::PantheonPanel)};
    holder.SetActive(true);
    PlayerSaveData record;
    tutorial.FromSaveData(&record);
    Open();
    EXPECT_EQ(tutorial.Counter(), 1);
    window->Close();
    // Without a tower the button opens nothing, and the counter has to stay at 1: a view counts
    // when the window really opens, not for the click.
    window->pantheonData = nullptr;
    Open();
    EXPECT_FALSE(window->IsOpen()) << "no tower, no window";
    EXPECT_EQ(tutorial.Counter(), 1);
}

} // namespace
} // namespace ostras
