/*
 * Builds the Pantheon window: a scrolling list of floors on the left and the chosen floor's
 * details on the right. BuildPantheonPanel first gives the panel its data and three row makers,
 * then lays out the window, with PantheonFloorList and PantheonFloorDetail storing the containers
 * and texts the panel fills. Floor rows carry a component that holds their parts, while mechanic
 * lines and reward cells return a bare object. The window ends up inactive.
 */
#include "scenes/screens/modes/PantheonPanel.h"

#include "engine/ui/Image.h"
#include "game/modes/pantheon/PantheonLibrary.h"
#include "game/modes/pantheon/PantheonPanelUI.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

// The floor list takes 44 of the 124 grid steps across, so the details get at most 80, less the
// gap and the window's padding.
constexpr Vec2 PANTHEON_WINDOW{124 * theme::GRID, 76 * theme::GRID};
constexpr float PANTHEON_FLOOR_LIST_WIDTH = 44 * theme::GRID;
constexpr float PANTHEON_REWARD_CELL = 11 * theme::GRID;
constexpr float PANTHEON_REWARD_ICON = 5 * theme::GRID;

/// One floor of the tower: the god's avatar, name and floor, with a lock while it is out of reach and a tick once
/// it is cleared.
Object& PantheonFloorRow(Object& container) {
    Ref<ostras::Button> button;
    ListRowParts parts;
    Ref<Object> locked;
    Ref<Object> cleared;
    Ref<Object> chosen;
    // The padlock, tick and selection edge are all made for every row, and none is hidden here.
    // The row's component gets a reference to each, so it can switch them as the floor's state
    // changes.
    Widget row = ListRow(button, parts, "greek-temple", "", "", Icon("padlock", theme::ICON, theme::MUTED).Into(locked),
                         Icon("check-mark", theme::ICON, theme::GOOD).Into(cleared), SelectedEdge(chosen))
                     .Named("Floor row");
    Object& made = AddTo(container, row);
    // The component goes on the object that AddTo returned, and its fields are copied from the
    // local references, which end with this call. A part left out here would be out of the
    // component's reach.
    auto& view = made.Add<PantheonBossButtonUI>();
    view.avatarImage = parts.icon;
    view.nameText = parts.title;
    view.floorText = parts.subtitle;
    view.lockedPanel = locked;
    view.clearedPanel = cleared;
    view.button = button;
    view.selectedEdge = chosen;
    locked->name = "Locked";
    cleared->name = "Cleared";
    return made;
}

/// One line on how the god fights.
Object& PantheonMechanicRow(Object& container) {
    // The paragraph grows to fill the line beside its icon. Only the row is named, so its text
    // cannot be found by a name given here.
    return AddTo(container, Row(Icon("crossed-swords", 18.0f, theme::GOLD), Paragraph("", theme::BODY).Grow())
                                .Gap(theme::GAP)
                                .Named("Mechanic"));
}

/// One reward: its icon over its count. The icon shows a gift until the panel knows the item's own.
Object& PantheonRewardCell(Object& container) {
    Widget cell = Card(Icon("present", PANTHEON_REWARD_ICON, theme::GOLD).Named("Icon"),
                       Label("", theme::NUMBER).AlignText(TextAlign::Center).Named("Amount"))
                      .Gap(4.0f)
                      .AlignItems(Align::Center)
                      .Width(PANTHEON_REWARD_CELL)
                      .Named("Reward");
    return AddTo(container, cell);
}

// The heading sits outside the Scroll, so it stays in place while the floors move beneath it.
Widget PantheonFloorList(PantheonPanelUI& panel) {
    return Column(Label("Floors", theme::STRONG), Scroll(panel.bossListContent).Grow())
        .Gap(theme::GAP)
        .Width(PANTHEON_FLOOR_LIST_WIDTH)
        .Named("Floors");
}

Widget PantheonFloorDetail(PantheonPanelUI& panel) {
    Widget head = Column(Label(panel.bossNameText, "", theme::HEADING).Named("God name"),
                         Label(panel.subtitleText, "", theme::SMALL).Tint(theme::GOLD).Named("God title"),
                         Paragraph(panel.loreText, "", theme::MUTED_TEXT).Named("Lore"),
                         Label(panel.recommendedText, "", theme::SMALL).Tint(theme::INFO).Named("Recommended"))
                      .Gap(4.0f);
    Widget mechanics = Column(Label("How it fights", theme::STRONG),
                              Column().Gap(4.0f).Named("Mechanics").Into(panel.mechanicsContent))
                           .Gap(theme::GAP);
    Widget rewards = Column(Label("First clear pays", theme::STRONG),
                            Row().Gap(theme::GAP).Named("Rewards").Into(panel.rewardsContent))
                         .Gap(theme::GAP);
    // The challenge button takes its first text from the panel's own challengeLabelReady, so that
    // must hold its wording before the window is built.
    Widget buttons = Row(Spacer(), SecondaryButton(panel.closeButton2, "Back").Width(18 * theme::GRID).Named("Back"),
                         PrimaryButton(panel.challengeButton, panel.challengeLabelReady, "crossed-swords")
                             .Width(24 * theme::GRID)
                             .Named("Challenge"))
                         .Gap(theme::GAP);
    // The label exists only once PrimaryButton has made the button, so this cannot move up. If the
    // button has no look, challengeButtonLabel is left as it was.
    if (ControlLook* look = LookOf(panel.challengeButton)) panel.challengeButtonLabel = look->label;
    // Only the floor's words scroll. The buttons are a separate child of the card, so a long lore
    // or mechanics text cannot push "Challenge" out of view.
    return Card(Scroll(Column(head, Divider(), mechanics, Divider(), rewards).Gap(theme::GAP_WIDE).Named("Floor words"))
                    .Grow(),
                buttons)
        .Gap(theme::GAP)
        .Grow()
        .Named("Floor")
        .Into(panel.detailPanel);
}

} // namespace

void BuildPantheonPanel(PantheonPanelUI& panel) {
    // The library is fetched once, at build time, so it has to be available before this runs; a
    // later change of the current library is not picked up here.
    panel.pantheonData = PantheonLibrary::Current();
    panel.bossButtonTemplate = PantheonFloorRow;
    panel.mechanicRowTemplate = PantheonMechanicRow;
    panel.rewardTemplate = PantheonRewardCell;
    // closeButton1 belongs to the window itself and closeButton2 is "Back" in the details, so both
    // need wiring to close it.
    Window(panel.panel, "Pantheon", "greek-temple", panel.closeButton1,
           Row(PantheonFloorList(panel), PantheonFloorDetail(panel))
               .Gap(theme::GAP_WIDE)
               .AlignItems(Align::Stretch)
               .Grow())
        .Place({0.5f, 0.5f}, PANTHEON_WINDOW);
    panel.panel->name = "Pantheon window";
    panel.panel->SetActive(false);
}

} // namespace ostras::screens
