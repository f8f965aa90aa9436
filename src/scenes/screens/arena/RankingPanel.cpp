/*
 * Builds the leaderboard window as a column of tabs beside five board bodies, and fills the panel
 * with references to what it made. BuildRankingPanel drives the rest: RankBoard makes each body,
 * RankRewardPopup makes the two reward popups, and the row functions are stored on the panel as
 * templates instead of being called here. The arena's body is the one that starts visible; the
 * window and its popups start inactive. The reward tiers are read last, so a failed read still
 * leaves a complete layout.
 */
#include "scenes/screens/arena/RankingPanel.h"

#include <string>

#include "base/Log.h"
#include "engine/content/Content.h"
#include "engine/ui/ScrollView.h"
#include "game/arena/RankingPanelUI.h"
#include "game/arena/WeeklyRewardsContent.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

// The window and the columns are counted in grid units and follow theme::GRID; the avatar and the
// reward icon have sizes of their own and do not.
constexpr Vec2 RANKING_WINDOW{124 * theme::GRID, 78 * theme::GRID};
constexpr float RANKING_TAB_WIDTH = 24 * theme::GRID;
// Place, level and score have fixed widths and the middle of a row grows, so the columns line up
// from row to row however long the names are.
constexpr float RANKING_PLACE_WIDTH = 8 * theme::GRID;
constexpr float RANKING_LEVEL_WIDTH = 9 * theme::GRID;
constexpr float RANKING_SCORE_WIDTH = 20 * theme::GRID;
constexpr float RANKING_MEMBERS_WIDTH = 10 * theme::GRID;
constexpr float RANKING_AVATAR = 36.0f;
constexpr float RANKING_REWARD_WIDTH = 56 * theme::GRID;
constexpr float RANKING_REWARD_ICON = 28.0f;

// The node name "RankText" is also used by the reward row's first label, so renaming it here alone
// would make the two kinds of row differ.
Widget RankPlace() {
    return Label("", theme::HEADING).AlignText(TextAlign::Center).Width(RANKING_PLACE_WIDTH).Named("RankText");
}

// Icon and number are pushed to the end of a fixed width, so the numbers end on one line down the
// list. Every row starts with the trophy; the icon names for each board are set on the panel in
// BuildRankingPanel.
Widget RankScore() {
    return Row(Icon("trophy", theme::ICON, theme::GOLD).Named("ScoreIcon"),
               Label("", theme::NUMBER).Tint(theme::GOLD).Named("ScoreText"))
        .Gap(theme::GAP)
        .Justify(Align::End)
        .Width(RANKING_SCORE_WIDTH);
}

/// A row's card is its face, which the panel washes in the podium's colours.
Widget RankRow(Widget avatar, Widget middle, Widget score, std::string name) {
    // The parts are moved into the card, in the order they are seen. Player and guild rows differ
    // only in the avatar and middle they pass, and in the row's name.
    return CardOf(Stack::Direction::Row,
                  {RankPlace(), std::move(avatar), std::move(middle),
                   Label("", theme::MUTED_TEXT).Width(RANKING_LEVEL_WIDTH).Named("LevelText"), std::move(score)})
        .Gap(theme::GAP_WIDE)
        .Pad({theme::CARD_PADDING, theme::GAP, theme::CARD_PADDING, theme::GAP})
        .Named(std::move(name));
}

/// A player of any board: the place, a helm for the face, the name over the title, the level and the score.
Object& RankPlayerRow(Object& container) {
    Widget who =
        Column(Label("", theme::STRONG).Named("HeroName"), Label("", theme::SMALL).Named("TitleText")).Gap(0.0f).Grow();
    // The row is already in the container when it is returned, so the caller need not add it
    // again.
    return AddTo(container, RankRow(Icon("visored-helm", RANKING_AVATAR, theme::MUTED).Named("Avatar"), who,
                                    RankScore(), "PlayerRow"));
}

/// A guild of the raid board: the place, its banner, its name over its members, a tick once it felled the boss,
/// its level and its damage.
Object& RankGuildRow(Object& container) {
    // The guild's name sits in a node called "HeroName", as a player's does, so both templates
    // offer the same names for place, name, level and score. The tick and its word share the
    // "ClearedBadge" row, so one switch shows both; it starts hidden, and a fresh row claims no
    // victory.
    Widget who =
        Column(Label("", theme::STRONG).Named("HeroName"),
               Row(Icon("three-friends", theme::ICON, theme::MUTED),
                   Label("", theme::SMALL).Width(RANKING_MEMBERS_WIDTH).Named("MembersText"),
                   Row(Icon("check-mark", theme::ICON, theme::GOOD), Label("Felled", theme::SMALL).Tint(theme::GOOD))
                       .Gap(theme::GAP / 2)
                       .Named("ClearedBadge")
                       .Hidden())
                   .Gap(theme::GAP / 2))
            .Gap(0.0f)
            .Grow();
    return AddTo(container, RankRow(Icon("knight-banner", RANKING_AVATAR, theme::GOLD).Named("Avatar"), who,
                                    RankScore(), "GuildRow"));
}

/// One line of a weekly reward popup: the places, and what each of them is paid.
Object& RankRewardRow(Object& container) {
    // The places' label grows, which pushes the present and the quantity to the far end of the
    // card.
    Widget row = Card(Row(Label("", theme::STRONG).Grow().Named("RankText"),
                          Icon("present", RANKING_REWARD_ICON, theme::GOLD).Named("RewardIcon"),
                          Label("", theme::NUMBER).Tint(theme::GOLD).Named("QuantityText"))
                          .Gap(theme::GAP))
                     .Named("RewardRow");
    return AddTo(container, row);
}

// What RankBoard needs for one board. It is filled by position in BuildRankingPanel, and content,
// list and empty have the same type, so swapping two of them would still compile and would hand
// the panel the wrong objects.
struct RankBoardRefs {
    /// What the own place says until the board arrives.
    std::string_view unranked;
    Ref<Object>& content;
    Ref<Text>& myRank;
    // Null when the board shows no best line, as for the arena.
    Ref<Text>* myBest;
    Ref<Object>& list;
    Ref<ScrollView>& scroll;
    // Null when the board has no weekly rewards; RankBoard then makes no button. The arena and the
    // Crucible give one.
    Ref<ostras::Button>* rewards;
    Ref<Object>& empty;
    std::string_view nobody;
};

/// A tab's body: the player's own place (and best) over the board's list.
Widget RankBoard(std::string name, std::string_view icon, RankBoardRefs refs) {
    // RankBoard writes through the references it is given, so the panel's own fields are set as
    // the widgets are made.
    Widget own = Column(Label(refs.myRank, refs.unranked, theme::HEADING).Named("MyRank")).Gap(theme::GRID / 2);
    if (refs.myBest) AddTo(own.Get(), Label(*refs.myBest, "", theme::BODY).Tint(theme::GOLD).Named("MyBest"));
    Widget head = Row(Icon(icon, theme::TITLE_ICON, theme::GOLD), own.Grow()).Gap(theme::GAP_WIDE);
    if (refs.rewards)
        AddTo(head.Get(), SecondaryButton(*refs.rewards, "Weekly rewards", "present").Named("WeeklyRewards"));
    Widget list = Scroll(refs.list).Grow().Named("Board");
    // Scroll hands back the container for the rows through refs.list; the ScrollView is a
    // component of the widget's own object and has to be fetched from there.
    refs.scroll = list.Get().Get<ScrollView>();
    // The note stands beside the list in the same column and starts hidden, so an empty board
    // needs it switched on.
    Widget empty = EmptyNote(refs.empty, refs.nobody, icon).Hidden();
    // The content reference takes the whole column, so switching that one object shows or hides
    // the card, the list and the note together.
    return Column(Card(head), list, empty).Gap(theme::GAP_WIDE).Grow().Named(std::move(name)).Into(refs.content);
}

void RankRewardPopup(Ref<Object>& popup, Ref<Object>& list, Ref<ostras::Button>& close, std::string_view title,
                     std::string name) {
    // The "Rewards" column is made empty and given out through `list`, for the reward rows to be
    // added to.
    Popup(popup, RANKING_REWARD_WIDTH, Label(title, theme::POPUP_TITLE).AlignText(TextAlign::Center),
          Paragraph("Paid by mail at the turn of each week, to every ranked player.").AlignText(TextAlign::Center),
          Column().Gap(theme::GAP).Named("Rewards").Into(list),
          PrimaryButton(close, "OK", "check-mark").Named("Close rewards"))
        .Gap(theme::GAP_WIDE);
    // The popup reference is filled by the call above, so naming and hiding it must come after.
    popup->name = std::move(name);
    popup->SetActive(false);
}

/// The weekly rows, read and checked as the server reads them; a table that cannot be read leaves the popups empty.
void LoadWeeklyRewardTiers(RankingPanelUI& panel) {
    // One table holds the rows of both boards, so after this call either both tier lists are set
    // or, on a failed read, neither is touched.
    Result<WeeklyRewardTable> table = LoadWeeklyRewards(Content::Root());
    if (!table) {
        log::Warning("[Ranking] The weekly rewards could not be read: {}", table.error);
        return;
    }
    panel.arenaRewardTiers = RankingPanelUI::RewardTiersOf(table->arena);
    panel.crucibleRewardTiers = RankingPanelUI::RewardTiersOf(table->crucible);
}

} // namespace

void BuildRankingPanel(RankingPanelUI& panel) {
    Ref<TabStrip> tabs;
    Widget side = VerticalTabs(tabs, {{"Arena", "crossed-swords"},
                                      {"Crucible", "arena"},
                                      {"Stages", "castle"},
                                      {"Pantheon", "greek-temple"},
                                      {"Guild raid", "knight-banner"}})
                      .Width(RANKING_TAB_WIDTH);
    // The numbers follow the order of the list above, 0 for Arena to 4 for Guild raid, so moving
    // an entry there means moving its number here.
    panel.arenaTabButton = tabs->Tab(0);
    panel.crucibleTabButton = tabs->Tab(1);
    panel.stageTabButton = tabs->Tab(2);
    panel.pantheonTabButton = tabs->Tab(3);
    panel.guildRaidTabButton = tabs->Tab(4);
    // All five bodies stand in one row after the tabs, and the last four are hidden to match the
    // first tab. More than one shown at once would share the row.
    Widget boards =
        Row(Column(side, Spacer(), SecondaryButton(panel.closeButton2, "Close", "return-arrow").Named("Close"))
                .Width(RANKING_TAB_WIDTH),
            RankBoard("Arena board", "crossed-swords",
                      {"My Rank: Unranked", panel.arenaTabContent, panel.arenaMyRankText, nullptr,
                       panel.arenaListContainer, panel.arenaScrollRect, &panel.arenaWeeklyRewardButton,
                       panel.arenaEmptyNote, "No one holds an arena rating yet."}),
            RankBoard("Crucible board", "arena",
                      {"My Rank: Unranked", panel.crucibleTabContent, panel.crucibleMyRankText,
                       &panel.crucibleMyBestText, panel.crucibleListContainer, panel.crucibleScrollRect,
                       &panel.crucibleWeeklyRewardButton, panel.crucibleEmptyNote, "No one has a Crucible score yet."})
                .Hidden(),
            RankBoard("Stage board", "castle",
                      {"My Rank: Unranked", panel.stageTabContent, panel.stageMyRankText, &panel.stageMyBestText,
                       panel.stageListContainer, panel.stageScrollRect, nullptr, panel.stageEmptyNote,
                       "No one has felled a stage boss yet."})
                .Hidden(),
            RankBoard("Pantheon board", "greek-temple",
                      {"My Rank: Unranked", panel.pantheonTabContent, panel.pantheonMyRankText,
                       &panel.pantheonMyBestText, panel.pantheonListContainer, panel.pantheonScrollRect, nullptr,
                       panel.pantheonEmptyNote, "No one has climbed the pantheon yet."})
                .Hidden(),
            RankBoard("Guild raid board", "knight-banner",
                      {"My Guild: Unranked", panel.guildRaidTabContent, panel.guildRaidMyRankText,
                       &panel.guildRaidMyBestText, panel.guildRaidListContainer, panel.guildRaidScrollRect, nullptr,
                       panel.guildRaidEmptyNote, "No guild has fought the raid boss yet."})
                .Hidden());
    // Window fills panel.panel, so the name and the inactive state can only be set after it.
    Window(panel.panel, "Leaderboards", "laurels-trophy", panel.closeButton1,
           boards.Gap(theme::GAP_WIDE).AlignItems(Align::Stretch).Grow())
        .Place({0.5f, 0.5f}, RANKING_WINDOW);
    panel.panel->name = "Leaderboard window";
    panel.panel->SetActive(false);
    RankRewardPopup(panel.arenaRewardPopup, panel.arenaRewardListContainer, panel.closeArenaRewardButton,
                    "Arena weekly rewards", "Arena rewards");
    RankRewardPopup(panel.crucibleRewardPopup, panel.crucibleRewardListContainer, panel.closeCrucibleRewardButton,
                    "Crucible weekly rewards", "Crucible rewards");
    // Names of icons, one for each board, kept on the panel because a single player row template
    // serves several boards.
    panel.arenaScoreIcon = "trophy";
    panel.crucibleScoreIcon = "sword-brandish";
    panel.stageScoreIcon = "castle";
    panel.pantheonScoreIcon = "greek-temple";
    panel.guildRaidScoreIcon = "crowned-skull";
    // The functions themselves are stored, not rows: each call builds a new row in the container
    // it is given.
    panel.playerRowTemplate = RankPlayerRow;
    panel.guildRowTemplate = RankGuildRow;
    panel.rewardRowTemplate = RankRewardRow;
    LoadWeeklyRewardTiers(panel);
}

} // namespace ostras::screens
