/*
 * Checks the leaderboard window from the server's reply to what is drawn: ranks, scores, titles,
 * colours, guild icons, and empty or failed loads. The first tests call the panel's text and
 * reward helpers without a window. The rest share a fixture that builds the window and signs in a
 * guest; they put a canned reply on the server, call Show to switch tab and wait for the load,
 * then read the rows back by the names of their parts. What a board shows carries over to its next
 * load, so the order of replies within a test matters.
 */
#include "scenes/screens/arena/RankingPanel.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/content/Content.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"
#include "game/arena/RankingPanelUI.h"
#include "game/frame/NumberFormatter.h"
#include "game/guild/GuildIconSet.h"
#include "game/items/ItemDatabase.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

using BoardTab = RankingPanelUI::RankTab;

// What both "FF0000" and "##ff0000" must read as: opaque, though neither gives an alpha.
constexpr Color TITLE_RED{1.0f, 0.0f, 0.0f, 1.0f};
// The catalogue's colour for "awakened", expected when the reply brings no readable colour.
constexpr Color AWAKENED_GREEN{0.2f, 0.8f, 0.2f, 1.0f};

// Rank 1000 is the last that counts; 1001, zero and negative ranks all read as unranked.
TEST(RankingTexts, RanksOnlyTheFirstThousandAndReadsDamageAsWholeNumbers) {
    for (auto [rank, text] : {std::pair{1, "My Rank: #1"},
                              {1000, "My Rank: #1000"},
                              {1001, "My Rank: Unranked"},
                              {0, "My Rank: Unranked"},
                              {-1, "My Rank: Unranked"}})
        EXPECT_EQ(RankingPanelUI::RankText(rank), text) << rank;
    // The whole text must be a number: "12abc" counts as 0, not 12. The first pair fixes the value
    // type at 64 bits, which 9000000000123 needs.
    for (auto [decimal, value] :
         {std::pair{"", int64_t{0}}, {"abc", 0}, {"12abc", 0}, {"1500", 1500}, {"9000000000123", 9000000000123}})
        EXPECT_EQ(RankingPanelUI::DamageText(decimal), NumberFormatter::Format(value)) << '"' << decimal << '"';
}

TEST(RankingTexts, AWeeklyRowShowsItsRewardsIconFromTheCatalogue) {
    // The icons are looked up in the shipped catalogue, so it has to be loaded before the rows are
    // converted.
    ASSERT_TRUE(ItemDatabase::Load(Content::Root()));
    const std::vector<WeeklyRewardTier> rows{
        {.rankLabel = "#1", .firstRank = 1, .lastRank = 1, .rewardId = "diamond", .quantity = 500},
        {.rankLabel = "#2-3", .firstRank = 2, .lastRank = 3, .rewardId = "no_such_item", .quantity = 7}};
    // Label and quantity are carried over, while the icon comes from looking up rewardId. An
    // unknown id keeps its row and leaves the icon empty.
    const std::vector<RankingPanelUI::RewardTier> tiers = RankingPanelUI::RewardTiersOf(rows);
    ASSERT_EQ(tiers.size(), 2U);
    EXPECT_EQ(tiers[0].rankLabel, "#1");
    EXPECT_EQ(tiers[0].rewardIcon, ItemDatabase::Shipped()->Get("diamond")->icon);
    EXPECT_EQ(tiers[0].quantity, 500);
    EXPECT_EQ(tiers[1].rewardIcon, "");
    EXPECT_EQ(tiers[1].quantity, 7);
}

/// The leaderboard window as its layout builds it, over a signed-in guest, against the real local server; a test
/// puts in the replies the server cannot give yet with canned ones.
class RankingWindow : public LiveOpsFixture {
protected:
    // The window is added and its layout built under an inactive parent that is activated
    // afterwards, so it goes live with its parts in place.
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchOnScreen();
        Object& panels = Object::Create("Panels");
        panels.SetActive(false);
        window = &panels.Add<RankingPanelUI>();
        screens::BuildRankingPanel(*window);
        panels.SetActive(true);
        Step();
        SignInGuest();
    }

    /// Switches to a tab and plays until its request has been answered and its rows shown.
    void Show(BoardTab tab, std::string_view path) {
        // Read before the switch, because the wait looks for a rise. Comparing with zero would end
        // it at once for a path that has been loaded before.
        const int before = server.Count(path);
        window->SwitchTab(tab);
        PlayUntil([&] { return server.Count(path) > before; }, 5);
        // The server counts a request when it receives it, so the reply still has to arrive and
        // its rows be built and laid out.
        Play(0.2);
    }

    // Rows of an earlier load that are marked for destruction can still be children for a while,
    // and counting them would mix two loads. The pointers hold until the next load replaces the
    // rows, so tests call this again after each Show.
    static std::vector<Object*> Rows(const Ref<Object>& container) {
        std::vector<Object*> rows;
        for (int i = 0; i < container->ChildCount(); ++i)
            if (!container->Child(i).IsDoomed()) rows.push_back(&container->Child(i));
        return rows;
    }

    /// A named text of a row; a row without it fails the test.
    static const Text& Part(Object& row, std::string_view name) {
        const Text* text = row.FindChild<Text>(name);
        // Throws because an ASSERT returns without a value and cannot be used in a function that
        // returns a reference. The test framework reports the exception as a failure of that test.
        if (!text) throw std::runtime_error("the row has no " + std::string(name));
        return *text;
    }

    // Belongs to the Panels object made in SetUp; the fixture only refers to it.
    RankingPanelUI* window = nullptr;
};

// Goes through the tabs both by their toggles and by SwitchTab, and counts requests per path to
// show that each visit loads again.
TEST_F(RankingWindow, OpensAtTheArenaAndShowsOneTabAtATimeLoadingItAfreshEachTime) {
    window->Open();
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(window->CurrentTab(), BoardTab::Arena);
    EXPECT_TRUE(window->arenaTabContent->ActiveSelf());
    EXPECT_TRUE(window->arenaTabButton->IsOn());

    // Setting the toggle must switch the tab by itself, as a player's press does.
    window->crucibleTabButton->SetIsOn(true);
    EXPECT_EQ(window->CurrentTab(), BoardTab::Crucible);
    EXPECT_FALSE(window->arenaTabContent->ActiveSelf());
    EXPECT_TRUE(window->crucibleTabContent->ActiveSelf());
    PlayUntil([&] { return server.Count(RankingPanelUI::CRUCIBLE_PATH) == 1; }, 5);
    EXPECT_EQ(server.Count(RankingPanelUI::CRUCIBLE_PATH), 1);

    // Crucible comes last on purpose: it was loaded once above, so this second visit tells a fresh
    // load from a cached one.
    const std::pair<BoardTab, std::string_view> loads[] = {{BoardTab::Stage, RankingPanelUI::STAGE_PATH},
                                                           {BoardTab::Pantheon, RankingPanelUI::PANTHEON_PATH},
                                                           {BoardTab::GuildRaid, RankingPanelUI::GUILD_RAID_PATH},
                                                           {BoardTab::Crucible, RankingPanelUI::CRUCIBLE_PATH}};
    for (auto [tab, path] : loads) {
        const int before = server.Count(path);
        window->SwitchTab(tab);
        PlayUntil([&] { return server.Count(path) > before; }, 15);
        // Exactly one more, so a switch that sends its request twice fails as well.
        EXPECT_EQ(server.Count(path), before + 1) << path;
        // Counts the active contents of all five tabs, which catches an old tab left visible
        // beside the new one.
        int shown = 0;
        for (const Ref<Object>& content : {window->arenaTabContent, window->crucibleTabContent, window->stageTabContent,
                                           window->pantheonTabContent, window->guildRaidTabContent})
            shown += content->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1);
    }
    EXPECT_EQ(server.Count(RankingPanelUI::CRUCIBLE_PATH), 2) << "nothing is cached";

    window->arenaTabButton->SetIsOn(true);
    window->arenaWeeklyRewardButton->Click();
    EXPECT_TRUE(window->arenaRewardPopup->ActiveSelf());
    // The popup is still open at this point, so its disappearance below can only come from closing
    // the window.
    window->closeButton2->Click();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(window->arenaRewardPopup->ActiveSelf()) << "closing the window closes its popups";
}

TEST_F(RankingWindow, DrawsTheCrucibleBoardInReplyOrderWithPlacesTitlesAndLiteralNames) {
    // The rows cover the ways a title can arrive: a catalogue key in lower case, none at all, and
    // free text. The first name carries markup, its damage does not fit in 32 bits, and a rank of
    // 1001 is one past the last that is shown.
    server.Answer(
        std::string(RankingPanelUI::CRUCIBLE_PATH), 200,
        R"({"myRank":1001,"myBest":1234567,"leaderboard":[)"
        R"({"displayName":"<b>Ana</b>","level":70,"bestDamage":9000000000,"actualRank":1,"title":"awakened"},)"
        R"({"displayName":"Bo","level":5,"bestDamage":10,"actualRank":2,"title":""},)"
        R"({"displayName":"Cy","level":6,"bestDamage":9,"actualRank":3,"title":"Slayer of Kings"},)"
        R"({"displayName":"Di","level":7,"bestDamage":8,"actualRank":4,"title":"demigod"}]})");
    Show(BoardTab::Crucible, RankingPanelUI::CRUCIBLE_PATH);
    EXPECT_EQ(window->crucibleMyRankText->Get(), "My Rank: Unranked");
    EXPECT_EQ(window->crucibleMyBestText->Get(), "Best Damage: " + NumberFormatter::Format(int64_t{1234567}));
    std::vector<Object*> rows = Rows(window->crucibleListContainer);
    ASSERT_EQ(rows.size(), 4U);

    const Text& name = Part(*rows[0], "HeroName");
    EXPECT_EQ(name.Get(), "<b>Ana</b>");
    EXPECT_FALSE(name.style.markup) << "another player's name is drawn as it stands";
    EXPECT_EQ(Part(*rows[0], "LevelText").Get(), "Lv.70");
    EXPECT_EQ(Part(*rows[0], "ScoreText").Get(), NumberFormatter::Format(int64_t{9000000000}));
    EXPECT_EQ(rows[0]->FindChild<Image>("ScoreIcon")->IconName(), window->crucibleScoreIcon);

    // Places 1, 2, 3 in gold, silver and bronze, with their rows washed faintly in it; the rest plain.
    const Color places[] = {window->rank1Color, window->rank2Color, window->rank3Color, window->normalColor};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(Part(*rows[i], "RankText").Get(), "#" + std::to_string(i + 1));
        EXPECT_EQ(Part(*rows[i], "RankText").color, places[i]) << i;
    }
    // The wash is the place's own colour at a tenth of its opacity.
    EXPECT_EQ(rows[0]->Get<Image>()->color, window->rank1Color.WithAlpha(0.1f));
    EXPECT_EQ(rows[2]->Get<Image>()->color, window->rank3Color.WithAlpha(0.1f));
    // Only the alpha is compared, which is enough to show that the wash was not applied.
    EXPECT_NE(rows[3]->Get<Image>()->color.a, 0.1f) << "the fourth row keeps its face";

    // A title of the catalogue in its own colour, none as the catalogue's "Mortal", a text as it stands in white.
    EXPECT_EQ(Part(*rows[0], "TitleText").Get(), "Awakened");
    EXPECT_EQ(Part(*rows[0], "TitleText").color, AWAKENED_GREEN);
    EXPECT_EQ(Part(*rows[1], "TitleText").Get(), "Mortal");
    EXPECT_EQ(Part(*rows[2], "TitleText").Get(), "Slayer of Kings");
    EXPECT_EQ(Part(*rows[2], "TitleText").color, WHITE);
    EXPECT_EQ(Part(*rows[3], "TitleText").Get(), "Demigod");

    EXPECT_FALSE(window->crucibleEmptyNote->ActiveSelf());
    // The rows show once laid out, scrolled to the top.
    EXPECT_EQ(window->crucibleListContainer->Get<OpacityGroup>()->opacity, 1.0f);

    // A failed load leaves the board as it was; an empty one clears it.
    server.Answer(std::string(RankingPanelUI::CRUCIBLE_PATH), 500, R"({"error":"down"})");
    // Begins here so that the count covers just the failed load that follows.
    log::Recording logged;
    Show(BoardTab::Crucible, RankingPanelUI::CRUCIBLE_PATH);
    EXPECT_EQ(logged.Count("[Ranking] Crucible load failed: "), 1);
    // The four rows and the best damage are those of the first reply, since the failed one must
    // change nothing.
    EXPECT_EQ(Rows(window->crucibleListContainer).size(), 4U);
    EXPECT_EQ(window->crucibleMyBestText->Get(), "Best Damage: " + NumberFormatter::Format(int64_t{1234567}));
    // Rank 1000 is still shown as a number, the other side of the limit from the 1001 above.
    server.Answer(std::string(RankingPanelUI::CRUCIBLE_PATH), 200, R"({"myRank":1000,"leaderboard":[]})");
    Show(BoardTab::Crucible, RankingPanelUI::CRUCIBLE_PATH);
    EXPECT_TRUE(Rows(window->crucibleListContainer).empty());
    EXPECT_TRUE(window->crucibleEmptyNote->ActiveSelf()) << "an empty board says so";
    EXPECT_EQ(window->crucibleMyRankText->Get(), "My Rank: #1000");
}

// Unlike the Crucible, this board has no limit at 1000: a rank of 1001 is shown as it is, and 0
// still reads as unranked.
TEST_F(RankingWindow, ThePantheonRanksEveryPlaceAndTakesTheTitlesColourAsSent) {
    // A title colour that can be read, with no hash or with two, draws the title exactly as sent,
    // even if it is a catalogue key. When it cannot be read, as with "nope", both the name and the
    // colour come from the catalogue.
    server.Answer(
        std::string(RankingPanelUI::PANTHEON_PATH), 200,
        R"({"myRank":1001,"myFloor":0,"leaderboard":[)"
        R"({"displayName":"A","level":1,"floor":40,"actualRank":1,"title":"Tower Lord","titleColor":"FF0000"},)"
        R"({"displayName":"B","level":1,"floor":39,"actualRank":2,"title":"awakened","titleColor":"##ff0000"},)"
        R"({"displayName":"C","level":1,"floor":38,"actualRank":3,"title":"awakened","titleColor":"nope"}]})");
    Show(BoardTab::Pantheon, RankingPanelUI::PANTHEON_PATH);
    EXPECT_EQ(window->pantheonMyRankText->Get(), "My Rank: #1001");
    // Floor 0 means no floor reached and is drawn as a dash, not as a number.
    EXPECT_EQ(window->pantheonMyBestText->Get(), "My Floor: —");
    std::vector<Object*> rows = Rows(window->pantheonListContainer);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(Part(*rows[0], "ScoreText").Get(), "Floor 40");
    EXPECT_EQ(Part(*rows[0], "TitleText").Get(), "Tower Lord");
    EXPECT_EQ(Part(*rows[0], "TitleText").color, TITLE_RED);
    EXPECT_EQ(Part(*rows[1], "TitleText").Get(), "awakened") << "a colour that reads is no look-up";
    EXPECT_EQ(Part(*rows[1], "TitleText").color, TITLE_RED);
    EXPECT_EQ(Part(*rows[2], "TitleText").Get(), "Awakened");
    EXPECT_EQ(Part(*rows[2], "TitleText").color, AWAKENED_GREEN);

    // This reply has no leaderboard field at all, and the three rows from before must still go.
    server.Answer(std::string(RankingPanelUI::PANTHEON_PATH), 200, R"({"myRank":0,"myFloor":12})");
    Show(BoardTab::Pantheon, RankingPanelUI::PANTHEON_PATH);
    EXPECT_EQ(window->pantheonMyRankText->Get(), "My Rank: Unranked");
    EXPECT_EQ(window->pantheonMyBestText->Get(), "My Floor: 12");
    EXPECT_TRUE(Rows(window->pantheonListContainer).empty()) << "a reply without a board is an empty one";
}

TEST_F(RankingWindow, TheGuildRaidBoardDrawsGuildsAndFailsQuietly) {
    // Rows take their icons from the current set while the window has none of its own, so it must
    // be loaded before a board is drawn.
    ASSERT_TRUE(GuildIconSet::Load(Content::Root()));
    // A failure leaves the board empty and says nothing to the player.
    server.Answer(std::string(RankingPanelUI::GUILD_RAID_PATH), 500, R"({"error":"down"})");
    // A canned reply serves a single request. The next Show therefore gets the real server's
    // answer without any reset.
    Show(BoardTab::GuildRaid, RankingPanelUI::GUILD_RAID_PATH);
    EXPECT_TRUE(Rows(window->guildRaidListContainer).empty());
    // The note is for a board that was answered and is empty; after a failure nobody knows whether
    // it is.
    EXPECT_FALSE(window->guildRaidEmptyNote->ActiveSelf());
    // The server's own board, for a player without a guild while no guild has fought: empty, and it says so.
    Show(BoardTab::GuildRaid, RankingPanelUI::GUILD_RAID_PATH);
    EXPECT_EQ(window->guildRaidMyRankText->Get(), "No Guild");
    EXPECT_TRUE(Rows(window->guildRaidListContainer).empty());
    EXPECT_TRUE(window->guildRaidEmptyNote->ActiveSelf());

    // Kept in a variable because it is sent twice, once for each icon set. Damage travels as
    // decimal text, so "abc" must read as 0, and 99 is an icon id the set does not have.
    const std::string board = R"({"myGuildId":"g1","myRank":0,"myDamage":"abc","leaderboard":[)"
                              R"({"name":"Iron Oath","level":9,"iconId":2,"members":12,"memberCap":30,)"
                              R"("totalDamage":"98765432109876","killed":true,"actualRank":1},)"
                              R"({"name":"Ash","level":3,"iconId":99,"members":1,"memberCap":20,)"
                              R"("totalDamage":"","killed":false,"actualRank":2}]})";
    server.Answer(std::string(RankingPanelUI::GUILD_RAID_PATH), 200, board);
    Show(BoardTab::GuildRaid, RankingPanelUI::GUILD_RAID_PATH);
    // The player has a guild here, g1, but rank 0 means it holds no place.
    EXPECT_EQ(window->guildRaidMyRankText->Get(), "My Guild: Unranked");
    EXPECT_EQ(window->guildRaidMyBestText->Get(), "My Guild Damage: " + NumberFormatter::Format(int64_t{0}));
    std::vector<Object*> rows = Rows(window->guildRaidListContainer);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(Part(*rows[0], "HeroName").Get(), "Iron Oath");
    EXPECT_EQ(Part(*rows[0], "LevelText").Get(), "Lv.9");
    EXPECT_EQ(Part(*rows[0], "MembersText").Get(), "12/30");
    EXPECT_EQ(Part(*rows[0], "ScoreText").Get(), NumberFormatter::Format(int64_t{98765432109876}));
    EXPECT_TRUE(rows[0]->FindDeep("ClearedBadge")->ActiveSelf());
    EXPECT_FALSE(rows[1]->FindDeep("ClearedBadge")->ActiveSelf());
    // A total that cannot be read as a number is drawn as zero, and the row stays.
    EXPECT_EQ(Part(*rows[1], "ScoreText").Get(), NumberFormatter::Format(int64_t{0}));
    // Each guild shows its own icon; an id the set does not have shows the first.
    const GuildIconSet& icons = *GuildIconSet::Current();
    EXPECT_EQ(rows[0]->FindChild<Image>("Avatar")->IconName(), icons.GetIcon(2));
    // Guards the checks around it: if both ids had the same icon, falling back to the first could
    // not be told from a proper look-up.
    EXPECT_NE(icons.GetIcon(2), icons.GetIcon(0));
    EXPECT_EQ(rows[1]->FindChild<Image>("Avatar")->IconName(), icons.GetIcon(0));
    // A window given its own set draws from that one.
    GuildIconSet reversed = icons;
    std::ranges::reverse(reversed.list.icons);
    window->guildIconSet = reversed;
    // The board is sent again because the new set is checked on rows drawn after it was assigned.
    server.Answer(std::string(RankingPanelUI::GUILD_RAID_PATH), 200, board);
    Show(BoardTab::GuildRaid, RankingPanelUI::GUILD_RAID_PATH);
    rows = Rows(window->guildRaidListContainer);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0]->FindChild<Image>("Avatar")->IconName(), reversed.GetIcon(2));

    // A failure now keeps the rows it showed.
    server.Answer(std::string(RankingPanelUI::GUILD_RAID_PATH), 500, R"({"error":"down"})");
    Show(BoardTab::GuildRaid, RankingPanelUI::GUILD_RAID_PATH);
    // The first failure in this test had no rows to keep; this one has two, and they must remain.
    EXPECT_EQ(Rows(window->guildRaidListContainer).size(), 2U);

    server.Answer(std::string(RankingPanelUI::GUILD_RAID_PATH), 200, R"({"myGuildId":"","myRank":0,"myDamage":"5"})");
    Show(BoardTab::GuildRaid, RankingPanelUI::GUILD_RAID_PATH);
    EXPECT_EQ(window->guildRaidMyRankText->Get(), "No Guild");
    // The guild id decides whether a guild line is shown, and the rank only fills it in: with g1,
    // rank 0 gave "Unranked" and rank 4 gives "#4".
    server.Answer(std::string(RankingPanelUI::GUILD_RAID_PATH), 200, R"({"myGuildId":"g1","myRank":4,"myDamage":"5"})");
    Show(BoardTab::GuildRaid, RankingPanelUI::GUILD_RAID_PATH);
    EXPECT_EQ(window->guildRaidMyRankText->Get(), "My Guild: #4");
}

// No canned reply is set, so the real server answers. Its values are not known here, which is why
// only the fixed beginnings of the texts are compared; a board without rows passes too.
TEST_F(RankingWindow, TheStageBoardComesFromTheServer) {
    Show(BoardTab::Stage, RankingPanelUI::STAGE_PATH);
    EXPECT_TRUE(window->stageMyBestText->Get().starts_with("My Stage: ")) << window->stageMyBestText->Get();
    EXPECT_TRUE(window->stageMyRankText->Get().starts_with("My Rank: ")) << window->stageMyRankText->Get();
    for (Object* row : Rows(window->stageListContainer)) {
        EXPECT_TRUE(Part(*row, "RankText").Get().starts_with("#"));
        EXPECT_TRUE(Part(*row, "LevelText").Get().starts_with("Lv."));
    }
}

TEST_F(RankingWindow, TheWeeklyRewardPopupsListTheirRows) {
    // The tiers are set by hand, so this test needs no item catalogue, and they are in place
    // before a popup is opened to list them.
    window->arenaRewardTiers = {{"#1", "cut-diamond", 500}, {"#2-3", "", 250}};
    window->crucibleRewardTiers = {{"#1-10", "medal", 80}, {"#11-1000", "gold", 500'000}};
    window->Open();
    window->arenaWeeklyRewardButton->Click();
    // Clicked twice on purpose: a popup that added to its list instead of rebuilding it would hold
    // four rows, not two.
    window->arenaWeeklyRewardButton->Click();
    std::vector<Object*> rows = Rows(window->arenaRewardListContainer);
    ASSERT_EQ(rows.size(), 2U) << "a second opening lists the rows afresh";
    EXPECT_EQ(Part(*rows[0], "RankText").Get(), "#1");
    EXPECT_EQ(Part(*rows[0], "QuantityText").Get(), "x500");
    EXPECT_EQ(rows[0]->FindChild<Image>("RewardIcon")->IconName(), "cut-diamond");
    EXPECT_EQ(Part(*rows[1], "QuantityText").Get(), "x250");
    window->closeArenaRewardButton->Click();
    EXPECT_FALSE(window->arenaRewardPopup->ActiveSelf());

    // The Crucible has its own button, popup, list and tiers, so its rows must be these two and
    // not the arena's.
    window->SwitchToCrucible();
    window->crucibleWeeklyRewardButton->Click();
    EXPECT_TRUE(window->crucibleRewardPopup->ActiveSelf());
    rows = Rows(window->crucibleRewardListContainer);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(Part(*rows[0], "RankText").Get(), "#1-10");
    EXPECT_EQ(Part(*rows[0], "QuantityText").Get(), "x80");
    // 500000 gets a separator, while the 500 above is too short to need one.
    EXPECT_EQ(Part(*rows[1], "QuantityText").Get(), "x500,000") << "large amounts in groups of digits";
}

} // namespace
} // namespace ostras
