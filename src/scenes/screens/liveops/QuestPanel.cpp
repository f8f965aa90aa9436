/*
 * Builds the quest window once and hands the panel what it needs to run it: references to tabs,
 * dots, texts, buttons and containers, plus two functions that make a quest row or a milestone
 * node on demand. BuildQuestPanel is the entry point; it makes the tab strip first, then a window
 * holding a daily and a weekly body, both from QuestPeriod. No quest data is read here and no
 * claim is handled. Rows and nodes return only their root object, so the names given to their
 * children are what tells the parts apart afterwards.
 */
#include "scenes/screens/liveops/QuestPanel.h"

#include "engine/ui/UiRect.h"
#include "game/liveops/QuestPanelUI.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr float QUEST_TAB_WIDTH = 22 * theme::GRID;
constexpr float QUEST_MILESTONE_WIDTH = 19 * theme::GRID;
constexpr float QUEST_CLAIM_WIDTH = 14 * theme::GRID;
// The reward column has a fixed width, so amounts of different lengths do not push the claim
// buttons out of line from row to row.
constexpr float QUEST_REWARD_WIDTH = 12 * theme::GRID;
constexpr float QUEST_CHECK = 22.0f;
// A fixed length lets equal progress fill the same distance in every quest's bar, however long the
// description above it is.
constexpr float QUEST_BAR_WIDTH = 24 * theme::GRID;

/// The look of a row or node whose fill the panel tints by its state: an outline that shows whatever the tint.
void QuestTintable(Widget& widget) {
    Image& face = widget.Get().Add<Image>();
    face.color = theme::CARD;
    face.radius = theme::CONTROL_RADIUS;
    face.borderWidth = theme::BORDER;
    face.borderColor = theme::LINE;
    // The plate is only a background. It takes no touches itself, because a claim button sits on
    // it and the quest rows lie in a scrolling list.
    face.touchable = false;
}

/// One quest: what it asks for, what to do and how far it is (a bar whose fill the panel sets), the diamonds it pays,
/// and its claim button or the word that it was.
Object& QuestRow(Object& container) {
    // These two references are local and end with the call. Code that fills a row must reach the
    // button and the bar through the returned object, so renaming "ClaimButton" or "ProgressBar"
    // can break it without a compile error.
    Ref<ostras::Button> claim;
    Ref<Image> fill;
    // The claim button and the "Claimed" label share one width, so showing one in place of the
    // other leaves the rest of the row where it was. The label starts hidden; the button does not.
    Widget row = Row(Icon("scroll-unfurled", theme::ICON, theme::GOLD).Named("QuestIcon"),
                     Column(Label("", theme::STRONG).Named("QuestDescription"),
                            Row(Bar(fill, 0.0f).Named("ProgressBar").Width(QUEST_BAR_WIDTH),
                                Label("", theme::SMALL).Named("ProgressText"))
                                .Gap(theme::GAP))
                         .Gap(4.0f)
                         .Grow(),
                     Row(Icon("cut-diamond", theme::ICON, theme::INFO), Label("", theme::NUMBER).Named("RewardText"))
                         .Width(QUEST_REWARD_WIDTH),
                     SecondaryButton(claim, "Claim").Named("ClaimButton").Width(QUEST_CLAIM_WIDTH),
                     Label("Claimed", theme::STRONG)
                         .Tint(theme::GOOD)
                         .AlignText(TextAlign::Center)
                         .Named("ClaimedLabel")
                         .Width(QUEST_CLAIM_WIDTH)
                         .Hidden())
                     .Gap(theme::GAP_WIDE)
                     .Pad({theme::CARD_PADDING, theme::GAP, theme::CARD_PADDING, theme::GAP})
                     .Named("QuestRow");
    QuestTintable(row);
    return AddTo(container, row);
}

/// One milestone: the points it needs, what it pays, its claim button, and a tick once claimed. The nodes share
/// the bar's width evenly.
Object& MilestoneNode(Object& bar) {
    Ref<ostras::Button> claim;
    // The width is the starting size and Grow lets the node take spare room. Equal starting widths
    // are what make the shares come out even.
    Widget node = Column(Row(Icon("open-treasure-chest", 28.0f, theme::GOLD).Named("RewardIcon"),
                             Column(Label("", theme::LABEL).Tint(theme::GOLD).Named("ThresholdText"),
                                    Label("", theme::SMALL).Named("QuantityText"))
                                 .Gap(0.0f)
                                 .Grow())
                             .Gap(theme::GAP),
                         SecondaryButton(claim, "Claim").Named("MilestoneClaimButton"))
                      .Gap(theme::GAP)
                      .Pad(theme::CARD_PADDING)
                      .Width(QUEST_MILESTONE_WIDTH)
                      .Grow()
                      .Named("MilestoneNode");
    QuestTintable(node);
    Widget tick = Icon("check-mark", QUEST_CHECK, theme::GOOD).Named("Checkmark").Hidden();
    UiRect& place = tick.Rect();
    // Without this the column would give the tick a slot of its own under the claim button instead
    // of letting it lie over the corner.
    place.ignoreLayout = true;
    // Anchored and pivoted at the top right corner. The offset goes left by one card padding and
    // down by the same, so the 22-unit tick sits just inside the edge.
    place.Place({1.0f, 0.0f}, {QUEST_CHECK, QUEST_CHECK}, {1.0f, 0.0f}, {-theme::CARD_PADDING, theme::CARD_PADDING});
    AddTo(node.Get(), tick);
    return AddTo(bar, node);
}

/// A tab's body: the points and claim-all, the milestones, and the quests.
Widget QuestPeriod(std::string name, Ref<Object>& body, Ref<Text>& points, Ref<ostras::Button>& claimAll,
                   Ref<Object>& milestones, Ref<Object>& list) {
    // The body, milestones and list parameters all have the type Ref<Object>&, so swapping two of
    // them at a call still compiles and sends rows into the wrong container.
    Widget pointsCard = Card(Row(Icon("star-medal", theme::TITLE_ICON, theme::GOLD),
                                 Label(points, "Points: 0", theme::HEADING).Named("Points"), Spacer(),
                                 PrimaryButton(claimAll, "Claim all", "check-mark").Named("ClaimAll"))
                                 .Gap(theme::GAP_WIDE));
    // The points card and milestones stay outside the Scroll, so they remain in view while the
    // quests move.
    return Column(pointsCard, Row().Into(milestones).Gap(theme::GAP).Named("Milestones"),
                  Scroll(list).Grow().Named("QuestList"))
        .Gap(theme::GAP_WIDE)
        .Grow()
        .Named(std::move(name))
        .Into(body);
}

} // namespace

void BuildQuestPanel(QuestPanelUI& panel) {
    Ref<TabStrip> tabs;
    Widget side = VerticalTabs(tabs, {{"Daily", "hourglass"}, {"Weekly", "calendar"}}).Width(QUEST_TAB_WIDTH);
    // Tab(0) and Tab(1) follow the order of the list given to VerticalTabs. The strip must exist
    // before this, and the buttons must be set before the red dots are put on their owners.
    panel.dailyTabButton = tabs->Tab(0);
    panel.weeklyTabButton = tabs->Tab(1);
    panel.dailyTabDot = RedDot(panel.dailyTabButton->Owner());
    panel.weeklyTabDot = RedDot(panel.weeklyTabButton->Owner());
    // The spacer under the tabs takes the height that Stretch gives the column. Only the weekly
    // body is hidden, so the window starts on the daily tab.
    Window(panel.panel, "Quests", "scroll-unfurled", panel.closeButton,
           Row(Column(side, Spacer()).Width(QUEST_TAB_WIDTH),
               QuestPeriod("Daily quests", panel.dailyTabContent, panel.dailyPointsText, panel.claimAllDailyButton,
                           panel.dailyMilestoneBar, panel.dailyQuestListContainer),
               QuestPeriod("Weekly quests", panel.weeklyTabContent, panel.weeklyPointsText, panel.claimAllWeeklyButton,
                           panel.weeklyMilestoneBar, panel.weeklyQuestListContainer)
                   .Hidden())
               .Gap(theme::GAP_WIDE)
               .AlignItems(Align::Stretch)
               .Grow(),
           Busy(panel.busyVeil, "Claiming…"))
        .Named("Quests");
    panel.panel->name = "Quest window";
    // Window has to run first, since it is what sets panel.panel. The window starts inactive and
    // has to be activated to be seen.
    panel.panel->SetActive(false);
    // Only the function is stored; no row is made until it is called with a container.
    panel.questRowTemplate = QuestRow;
    // What each quest asks for, drawn beside it.
    panel.questIcons = {
        {"d_login", "calendar"},
        {"w_login", "calendar"},
        {"d_shrine", "crystal-shrine"},
        {"d_loot", "open-treasure-chest"},
        {"w_loot", "open-treasure-chest"},
        {"d_gold_vault", "gold-bar"},
        {"w_gold_vault", "gold-bar"},
        {"d_hollow", "spell-book"},
        {"w_hollow", "spell-book"},
        {"d_abyssal", "anvil-impact"},
        {"w_abyssal", "anvil-impact"},
        {"d_ostra", "greek-temple"},
        {"w_ostra", "greek-temple"},
        {"d_crucible", "dungeon-gate"},
        {"w_crucible", "dungeon-gate"},
        {"d_upgrade", "upgrade"},
        {"w_upgrade", "anvil"},
        {"d_arena", "crossed-swords"},
        {"w_arena", "crossed-swords"},
        {"d_summon", "card-random"},
        {"w_summon", "card-random"},
        {"d_kill", "skull-crossed-bones"},
        {"w_kill", "skull-crossed-bones"},
    };
    panel.milestoneNodeTemplate = MilestoneNode;
}

} // namespace ostras::screens
