/*
 * Builds the awakening tab in two halves, a rank card on the left and a scrolling list of stat
 * rows on the right, then puts an `AwakeningTabUI` on the content object. Every widget the tab
 * needs is first caught in a local `AwakeningParts`, because the component must not exist until
 * the layout does. The references are copied over while the content is inactive, and its former
 * active state is restored last. Stat names, icons and row references all share one stat index.
 */
#include "scenes/screens/progression/AwakeningTab.h"

#include <array>
#include <string>

#include "game/progression/AwakeningTabUI.h"
#include "game/stage/HoldButton.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr float AWAKENING_RANK_WIDTH = 34 * theme::GRID;
constexpr float AWAKENING_BONUS_WIDTH = 9 * theme::GRID;
constexpr float AWAKENING_COST_WIDTH = 13 * theme::GRID;
constexpr float AWAKENING_SWITCH_WIDTH = 10 * theme::GRID;
constexpr Vec4 AWAKENING_ROW_PADDING{theme::CARD_PADDING, theme::GRID, theme::CARD_PADDING, theme::GRID};
constexpr std::string_view STONE_ICON = "floating-crystal";
/// By stat index: attack, HP, armour pen, magic pen, defence, magic resist.
constexpr std::array<std::string_view, AwakeningSystem::STAT_COUNT> AWAKENING_STAT_ICONS{
    "crossed-swords", "heart-plus", "piercing-sword", "lightning-tear", "checked-shield", "magic-shield"};

/// What the tab is handed, gathered while the layout is built.
struct AwakeningParts {
    // Each reference is empty until the widget it belongs to is built, so nothing here may be
    // copied to the tab before the layout and the stat rows are complete.
    Ref<Text> rankText;
    Ref<Text> nextRankText;
    Ref<Text> nextRankRewardText;
    // Holds the whole next-rank block, and `maxRankGroup` the line that takes its place at the
    // last rank. They are caught as groups so that each can be switched with one call.
    Ref<Object> currentNextGroup;
    Ref<ostras::Button> rankUpButton;
    Ref<Text> rankUpCostText;
    Ref<Object> maxRankGroup;
    Ref<Text> maxRankText;
    Ref<ostras::Button> toggleWingsButton;
    Ref<ostras::Button> toggleCrownButton;
    Ref<Text> stoneCountText;
    std::array<AwakeningTabUI::StatRowRef, AwakeningSystem::STAT_COUNT> statRows{};
};

/// "AwakenMagicResist": a name a script can narrow a target by.
std::string AwakeningRowName(std::string_view stat) {
    // Only plain spaces are dropped and the letters keep their case, so "Magic Resist" gives
    // "AwakenMagicResist". An empty stat would give just "Awaken".
    std::string name = "Awaken";
    for (const char letter : stat)
        if (letter != ' ') name += letter;
    return name;
}

/// One stat: its name, its level out of the last, its bonus now and next, the stones of the next level and the
/// button that buys it.
Widget StatLine(AwakeningTabUI::StatRowRef& row, int statIndex) {
    // `statIndex` must lie from 0 to `STAT_COUNT` - 1, as neither lookup checks it. The same index
    // picks the icon below, so a change in the order of the stats has to be made in the icon table
    // too.
    const std::string_view name = AwakeningSystem::STAT_NAMES[static_cast<size_t>(statIndex)];
    // Only the name column grows. The bonus and cost columns have fixed widths, which keeps them
    // lined up from row to row however long the stat's name or its numbers are.
    return CardOf(Stack::Direction::Row,
                  {Icon(AWAKENING_STAT_ICONS[static_cast<size_t>(statIndex)], theme::ICON, theme::GOLD),
                   Column(Label(row.nameText, name, theme::STRONG).Named("StatName"),
                          Label(row.levelText, "Lv 0/200", theme::SMALL).Named("StatLevel"))
                       .Gap(2.0f)
                       .Justify(Align::Center)
                       .Grow(),
                   Label(row.currentStatText, "0.0%", theme::NUMBER)
                       .AlignText(TextAlign::Right)
                       .Named("StatCurrent")
                       .Width(AWAKENING_BONUS_WIDTH),
                   Label("→", theme::MUTED_TEXT),
                   Label(row.nextStatText, "0.0%", theme::NUMBER).Named("StatNext").Width(AWAKENING_BONUS_WIDTH),
                   Row(Icon(STONE_ICON, theme::ICON, theme::INFO), Label(row.costText, "0", theme::NUMBER).Grow())
                       .Gap(theme::GAP)
                       .Named("StatCost")
                       .Width(AWAKENING_COST_WIDTH),
                   SecondaryButton(row.upgradeButton, "Upgrade", "upgrade").Named("UpgradeButton")})
        .Gap(theme::GAP)
        .Pad(AWAKENING_ROW_PADDING)
        .Named(AwakeningRowName(name));
}

} // namespace

AwakeningTabUI& BuildAwakeningTab(Object& content) {
    AwakeningParts refs;
    Ref<Object> rows;
    // Starts visible while the max-rank block below starts hidden, so the card opens with one of
    // the two.
    Widget next = Column(StatRow("Next rank", refs.nextRankText, ""),
                         Paragraph(refs.nextRankRewardText, "", theme::BODY).Named("NextReward"),
                         StatRow("Breakthrough", Row(Icon(STONE_ICON, theme::ICON, theme::INFO),
                                                     Label(refs.rankUpCostText, "0", theme::NUMBER))
                                                     .Gap(theme::GAP)),
                         PrimaryButton(refs.rankUpButton, "Break Through", "upgrade").Named("RankUpButton"))
                      .Gap(theme::GAP)
                      .Named("NextRank")
                      .Into(refs.currentNextGroup);
    Widget last = Column(Label(refs.maxRankText, "Max rank reached", theme::STRONG).Tint(theme::GOLD))
                      .Named("MaxRank")
                      .Hidden()
                      .Into(refs.maxRankGroup);
    // Both switches have a fixed width, so the button keeps its size when the caption changes from
    // "ON" to something longer or shorter.
    Widget cosmetics =
        Column(
            StatRow("Wings",
                    SecondaryButton(refs.toggleWingsButton, "ON").Named("WingsToggle").Width(AWAKENING_SWITCH_WIDTH)),
            StatRow("Crown",
                    SecondaryButton(refs.toggleCrownButton, "ON").Named("CrownToggle").Width(AWAKENING_SWITCH_WIDTH)))
            .Gap(theme::GAP);
    // The spacer takes up the free height, which pushes the stone count and the cosmetics to the
    // bottom of the card and keeps them there when the blocks above change height.
    Widget rank = Card(Row(Icon("sunbeams", theme::TITLE_ICON, theme::GOLD),
                           Label(refs.rankText, "Mortal", theme::TITLE).Named("RankName").Grow())
                           .Gap(theme::GAP)
                           .Named("Rank"),
                       Divider(), next, last, Spacer(),
                       StatRow("Awakening stones", Row(Icon(STONE_ICON, theme::ICON, theme::INFO),
                                                       Label(refs.stoneCountText, "0", theme::NUMBER))
                                                       .Gap(theme::GAP)
                                                       .Named("StoneCount")),
                       cosmetics)
                      .Gap(theme::GAP)
                      .Width(AWAKENING_RANK_WIDTH);
    // Binds `rows` to the list's container. The loop below dereferences it, so the list has to be
    // made first.
    Widget stats = Scroll(rows).Grow();
    AddTo(content, Row(rank, stats).Gap(theme::GAP_WIDE).AlignItems(Align::Stretch).Named("Awakening").Grow());
    for (int i = 0; i < AwakeningSystem::STAT_COUNT; ++i) {
        // Taken by reference so that `StatLine` fills the entry in `refs` itself; a copy would
        // leave `refs.statRows` empty when it is handed to the tab.
        AwakeningTabUI::StatRowRef& row = refs.statRows[static_cast<size_t>(i)];
        AddTo(*rows, StatLine(row, i));
        // `upgradeButton` is bound by `StatLine`, so this must follow it. The component goes on
        // the button's own object, where it makes a held press repeat.
        row.upgradeButton->Owner().Add<HoldButton>();
    }

    // The references go in before the tab wakes: a live content object would wake it as it is added.
    const bool shown = content.ActiveSelf();
    // Content that was already hidden has `shown` false and stays hidden at the end; content that
    // was visible goes off here and comes back on once the references are set.
    content.SetActive(false);
    auto& tab = content.Add<AwakeningTabUI>();
    tab.rankText = refs.rankText;
    tab.nextRankText = refs.nextRankText;
    tab.nextRankRewardText = refs.nextRankRewardText;
    tab.currentNextGroup = refs.currentNextGroup;
    tab.rankUpButton = refs.rankUpButton;
    tab.rankUpCostText = refs.rankUpCostText;
    tab.maxRankGroup = refs.maxRankGroup;
    tab.maxRankText = refs.maxRankText;
    tab.toggleWingsButton = refs.toggleWingsButton;
    // The tab gets the caption as well as the button, so it can rewrite the "ON" text without
    // searching for it. `LabelOf` needs the button to be built already.
    tab.toggleWingsLabel = LabelOf(refs.toggleWingsButton);
    tab.toggleCrownButton = refs.toggleCrownButton;
    tab.toggleCrownLabel = LabelOf(refs.toggleCrownButton);
    tab.stoneCountText = refs.stoneCountText;
    // Copies the entire array, so it has to come after the loop that fills the rows.
    tab.statRows = refs.statRows;
    // Must stay after the last assignment, as the tab can wake here and would find any later
    // reference still empty.
    content.SetActive(shown);
    return tab;
}

} // namespace ostras::screens
