/*
 * Lays out the arena window with its two tabs and the two quick battle pop-ups, and fills the
 * fields of ArenaPanelUI as it goes. The tab strip comes first because its buttons are stored
 * apart, then the window, then the pop-ups, which are trees of their own. Rows are not made here:
 * the panel and the history component receive row functions, which build a row under the container
 * they are given. Each of the three roots wakes when it is placed and is turned off straight
 * after, so nothing shows until the panel is opened.
 */
#include "scenes/screens/arena/ArenaPanel.h"

#include <vector>

#include "engine/ui/Text.h"
#include "game/arena/ArenaPanelUI.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

// The size of the framed panel, not of the modal root, whose scrim still covers the screen. The
// profile takes 40 of the 140 units of width, and the opponents grow into what padding and gap
// leave.
constexpr Vec2 ARENA_WINDOW{140 * theme::GRID, 80 * theme::GRID};
constexpr float ARENA_PROFILE_WIDTH = 40 * theme::GRID;
constexpr float ARENA_TIER_ICON = 8 * theme::GRID;
constexpr float ARENA_ROW_TIER_ICON = 5 * theme::GRID;
// Rows are laid out one by one and know nothing of each other, so fixed widths are what keep their
// figures in line down the list.
constexpr float ARENA_ROW_RATING = 10 * theme::GRID;
constexpr float ARENA_ROW_COST = 9 * theme::GRID;
// Fixed for the same reason as in the opponent rows; the column with the name and damage takes the
// rest.
constexpr float ARENA_HISTORY_RESULT = 9 * theme::GRID;
constexpr float ARENA_HISTORY_RATING = 26 * theme::GRID;
constexpr float ARENA_HISTORY_TIME = 16 * theme::GRID;
constexpr float ARENA_REFRESH_NOTE = 16 * theme::GRID;

/// One opponent: tier, name and level, rating, what a challenge costs and the challenge itself.
Object& ArenaOpponentRow(Object& container) {
    // The component that needs these parts sits on the row, which exists only after its parts do,
    // so they wait in local Refs.
    Ref<Image> icon;
    Ref<Text> name;
    Ref<Text> level;
    Ref<Text> weapon;
    Ref<Text> tier;
    Ref<Text> rating;
    Ref<Text> cost;
    Ref<ostras::Button> challenge;
    Widget row =
        CardOf(Stack::Direction::Row,
               {Icon(icon, "broken-shield", ARENA_ROW_TIER_ICON, theme::GOLD),
                Column(Label(name, "", theme::STRONG).Named("OpponentName"),
                       Row(Label(level, "", theme::SMALL).Named("OpponentLevel"),
                           Label(weapon, "", theme::SMALL).Named("OpponentWeapon"),
                           Label(tier, "", theme::SMALL).Named("OpponentTier"))
                           .Gap(theme::GAP))
                    .Gap(2.0f)
                    .Grow(),
                Column(Label("Rating", theme::SMALL), Label(rating, "", theme::NUMBER).Named("OpponentRating"))
                    .Gap(2.0f)
                    .Width(ARENA_ROW_RATING),
                Row(Icon("ticket", theme::ICON, theme::INFO), Label(cost, "", theme::NUMBER).Named("TicketCost"))
                    .Gap(theme::GAP / 2)
                    .Width(ARENA_ROW_COST),
                SecondaryButton(challenge, "Challenge", "crossed-swords").Named("Challenge")})
            .Gap(theme::GAP_WIDE)
            .Named("Opponent row");
    // Added and filled while the row is still asleep on the workbench. If the container is live,
    // AddTo wakes the row at once, so a field set after that would come too late for the
    // component's waking.
    auto& ui = row.Get().Add<ArenaOpponentRowUI>();
    ui.rankIcon = icon;
    ui.nameText = name;
    ui.levelText = level;
    ui.weaponText = weapon;
    ui.rankText = tier;
    ui.ratingText = rating;
    ui.ticketCostText = cost;
    ui.challengeButton = challenge;
    return AddTo(container, row);
}

/// One past battle, its parts named as the history fills them.
Object& ArenaHistoryRow(Object& container) {
    // No component or Ref ties these labels to their data, so the object names are the link.
    // Rename one only together with the code that looks it up.
    Widget row =
        CardOf(Stack::Direction::Row,
               {Label("", theme::STRONG).Named("ResultText").Width(ARENA_HISTORY_RESULT),
                Column(Label("", theme::STRONG).Named("OpponentName"), Label("", theme::SMALL).Named("DamageText"))
                    .Gap(2.0f)
                    .Grow(),
                Column(Label("", theme::NUMBER).Named("RatingText"),
                       Label("", theme::SMALL).Tint(theme::GOLD).Named("RewardText"))
                    .Gap(2.0f)
                    .Width(ARENA_HISTORY_RATING),
                Label("", theme::SMALL).Named("TimeText").Width(ARENA_HISTORY_TIME)})
            .Gap(theme::GAP_WIDE)
            .Named("History row");
    return AddTo(container, row);
}

/// The player's standing: tier, place, rating and the way to the next tier, the daily tickets and quick battles.
Widget ArenaProfileCard(ArenaPanelUI& panel) {
    Widget tier = Row(Icon(panel.rankTierIcon, "broken-shield", ARENA_TIER_ICON, theme::GOLD),
                      Column(Label(panel.rankTierText, "", theme::HEADING).Named("RankTier"),
                             Label(panel.actualRankText, "No Rank", theme::MUTED_TEXT).Named("ActualRank"))
                          .Gap(2.0f)
                          .Grow())
                      .Gap(theme::GAP_WIDE);
    // The name belongs to the column, so finding it gives the caption and the bar together. The
    // bar starts empty, at 0.0 with 0/0 on it.
    Widget progress = Column(Label("To the next tier", theme::SMALL),
                             Bar(panel.rankProgressBar, panel.rankProgressText, 0.0f, "0/0", theme::GOLD))
                          .Gap(theme::GAP / 2)
                          .Named("RankProgress");
    // The spacer takes the height left over and pushes the two buttons to the far end of the card.
    // There is height to spare because the row in BuildArenaPanel stretches the card to its own
    // height.
    return Card(tier, Divider(), StatRow("Rating", panel.ratingText, "0"), progress,
                StatRow("Daily tickets", panel.dailyTicketText, "0/5"), Spacer(),
                SecondaryButton(panel.quickBattleButton, "Quick battle", "lightning-helix").Named("QuickBattle"),
                SecondaryButton(panel.leaderboardButton, "Leaderboard", "laurels-trophy").Named("Leaderboard"))
        .Gap(theme::GAP)
        .Width(ARENA_PROFILE_WIDTH)
        .Named("Profile");
}

/// The opponents on offer, their refresh, and the word of warning under them.
Widget OpponentColumn(ArenaPanelUI& panel) {
    // The function itself is stored, not a row to copy, so each call makes a new row with its own
    // component and Refs.
    panel.opponentRowTemplate = ArenaOpponentRow;
    // The fixed width keeps the refresh button still when the note beside it changes, say from
    // Free to a price.
    Widget refresh = Row(Column(Label(panel.refreshCostText, "Free", theme::NUMBER).Named("RefreshCost"),
                                Label(panel.refreshCountText, "0/7", theme::SMALL).Named("RefreshCount"))
                             .Gap(2.0f)
                             .Width(ARENA_REFRESH_NOTE),
                         SecondaryButton(panel.refreshButton, "Refresh", "clockwise-rotation").Named("Refresh"))
                         .Gap(theme::GAP);
    // The list alone grows in height, so the heading stays above it and the warning below it
    // however many rows there are. The Ref goes to the column inside the scroll view, where rows
    // belong, while Grow and the name apply to the view around it. MakeWindow subscribes to the
    // header's closeButton, not to closeButton2.
    return Column(Row(Label("Opponents", theme::LABEL).Grow(), refresh).Gap(theme::GAP),
                  Scroll(panel.opponentContainer).Grow().Named("OpponentList"),
                  Row(Label(panel.warningText, "", theme::SMALL).Named("Warning").Grow(),
                      SecondaryButton(panel.closeButton2, "Close").Named("Close")))
        .Gap(theme::GAP)
        .Grow()
        .Named("Opponents");
}

Widget ArenaHistoryTab(ArenaPanelUI& panel) {
    Ref<Object> content;
    Ref<Object> rows;
    Ref<Object> empty;
    Widget tab = Column(Scroll(rows).Grow().Named("HistoryList"),
                        EmptyNote(empty, "No battle history yet.", "backward-time").Hidden())
                     .Gap(theme::GAP)
                     .Grow()
                     .Named("HistoryTab")
                     .Into(content);
    // Sits on the tab's own object, so it sleeps for as long as the tab is hidden.
    auto& history = tab.Get().Add<ArenaHistoryUI>();
    history.rowContainer = rows;
    history.historyRowTemplate = ArenaHistoryRow;
    history.emptyNote = empty;
    // The note is hidden and the whole tab is still on the inactive workbench, so the search has
    // to include inactive objects. If it finds no text, emptyText stays as it was.
    if (Text* words = empty->GetInChildren<Text>(true)) history.emptyText = words;
    panel.historyTabContent = content;
    return tab;
}

// Both pop-ups stand at the dialog layer as roots of their own, above the window. Turning the
// window off therefore does not turn them off.
void ArenaQuickBattlePopups(ArenaPanelUI& panel) {
    Popup(panel.quickBattlePanel, theme::DIALOG_WIDTH,
          Row(Label("Quick battle", theme::POPUP_TITLE).Grow(), CloseButton(panel.quickBattleCloseButton)),
          Paragraph("Each battle spends one ticket, daily tickets first, and the server settles it at once, without a "
                    "fight."),
          CountPicker(panel.quickBattleMinButton, panel.quickBattleMinusButton, panel.quickBattleCountInput,
                      panel.quickBattlePlusButton, panel.quickBattleMaxButton, "QuickBattleCount"),
          Row(Label("Reward", theme::LABEL), Spacer(), Icon("medal", theme::ICON, theme::GOLD),
              Label(panel.quickBattleRewardPreview, "x60", theme::NUMBER).Named("QuickBattleReward"))
              .Gap(theme::GAP),
          Row(Spacer(), SecondaryButton(panel.quickBattleCancelButton, "Cancel").Named("QuickBattleCancel"),
              PrimaryButton(panel.quickBattleStartButton, "Start", "crossed-swords").Named("QuickBattleStart"))
              .Gap(theme::GAP))
        .Named("Quick battle");
    // Named above reached only the frame that Popup returns. The root would otherwise keep the
    // name Popup, the same for both, so it is renamed through the panel's Ref.
    panel.quickBattlePanel->name = "Quick battle pop-up";
    // Popup has already woken the tree, so it is put away here. The Ref is empty before that call,
    // so this cannot move ahead of it.
    panel.quickBattlePanel->SetActive(false);

    // Shows the outcome of a quick battle. Its text grows beside the medal and wraps within the
    // card, so a longer result makes the pop-up taller and not wider.
    Popup(panel.quickBattleResultPanel, theme::DIALOG_WIDTH, Label("Quick battle", theme::POPUP_TITLE),
          Card(Row(Icon("medal", ARENA_ROW_TIER_ICON, theme::GOLD),
                   Paragraph(panel.quickBattleResultText, "", theme::STRONG).Named("QuickBattleResult").Grow())
                   .Gap(theme::GAP_WIDE)
                   .AlignItems(Align::Center)),
          Row(Spacer(), PrimaryButton(panel.quickBattleConfirmButton, "OK", "check-mark").Named("QuickBattleOk")))
        .Named("Quick battle result");
    panel.quickBattleResultPanel->name = "Quick battle result pop-up";
    panel.quickBattleResultPanel->SetActive(false);
}

} // namespace

void BuildArenaPanel(ArenaPanelUI& panel) {
    // Pairs a tier's name with the name of its icon, from Champion down to Iron. Iron's icon is
    // also the one that the profile card and the opponent rows start with.
    panel.tierIconEntries = {
        {"Champion", "laurels-trophy"}, {"Grandmaster", "imperial-crown"}, {"Master", "crown"},    {"Diamond", "gems"},
        {"Emerald", "gem-pendant"},     {"Platinum", "checked-shield"},    {"Gold", "star-medal"}, {"Silver", "medal"},
        {"Bronze", "shield"},           {"Iron", "broken-shield"}};
    Ref<TabStrip> tabs;
    Widget strip = HorizontalTabs(tabs, {{"Arena", "crossed-swords"}, {"History", "backward-time"}});
    // Tabs are counted from 0 in the order of the list above: Arena is 0 and History is 1. A
    // change to that order has to be made here as well.
    panel.arenaTabButton = tabs->Tab(0);
    panel.historyTabButton = tabs->Tab(1);
    // Header parts are sorted out by type and go between the title and the close button; the other
    // parts follow each other down the body. The history tab starts hidden, so the arena tab is
    // the one seen first. Place acts on the returned frame and gives it a fixed size in the
    // middle, where it would otherwise fill the screen less its margin.
    Window(panel.panel, "Arena", "crossed-swords", panel.closeButton,
           Header(WalletChip(panel.medalText, "medal", "0").Named("Medals"),
                  WalletChip(panel.arenaTicketText, "ticket", "0", theme::INFO).Named("Tickets")),
           strip,
           Row(ArenaProfileCard(panel), OpponentColumn(panel))
               .Gap(theme::GAP_WIDE)
               .AlignItems(Align::Stretch)
               .Grow()
               .Named("ArenaTab")
               .Into(panel.arenaTabContent),
           ArenaHistoryTab(panel).Hidden(), Busy(panel.loadingOverlay))
        .Place({0.5f, 0.5f}, ARENA_WINDOW);
    // The root was named after the window's title, Arena, and gets a name here that sets it apart
    // from the tab. The Ref is filled by the Window call, so both lines have to follow it.
    panel.panel->name = "Arena window";
    panel.panel->SetActive(false);
    ArenaQuickBattlePopups(panel);
}

} // namespace ostras::screens
