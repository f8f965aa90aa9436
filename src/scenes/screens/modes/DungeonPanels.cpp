/*
 * Lays out the dungeon list window, the dungeon detail window and the two sweep pop-ups, and
 * stores references to their live parts in the two panel classes. BuildDungeonList and
 * BuildDungeonDetail are the entry points; the helpers above them each build one area and write
 * straight into the panel they are given. Row makers are stored as functions and called later,
 * once per row wanted. Texts that depend on the dungeon start blank or at a placeholder for the
 * panel to fill. Within a builder, a window or pop-up must be made before its reference is used.
 */
#include "scenes/screens/modes/DungeonPanels.h"

#include <vector>

#include "engine/ui/InputField.h"
#include "game/modes/dungeon/DungeonDetailUI.h"
#include "game/modes/dungeon/DungeonListUI.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr Vec2 LIST_WINDOW{84 * theme::GRID, 74 * theme::GRID};
// The side column takes 56 of these 128 grid steps, which leaves the showcase at most 72, less the
// gap and the window's own padding.
constexpr Vec2 DETAIL_WINDOW{128 * theme::GRID, 76 * theme::GRID};
constexpr float SIDE_WIDTH = 56 * theme::GRID;
constexpr float BACKDROP_ICON = 16 * theme::GRID;
constexpr float DUNGEON_REWARD_ICON = 4 * theme::GRID;
constexpr float QTY_FIELD_WIDTH = 12 * theme::GRID;
constexpr float STEP_BUTTON_WIDTH = 8 * theme::GRID;
constexpr float SWEEP_RESULT_WIDTH = 64 * theme::GRID;
/// Six digits are more runs than any stock of tickets pays for.
constexpr int QTY_DIGITS = 6;

/// One dungeon of the list: its icon, its name over its line.
Object& DungeonRow(Object& container) {
    Ref<ostras::Button> button;
    ListRowParts parts;
    Widget row = ListRow(button, parts, "dungeon-gate", "", "").Named("Dungeon row");
    // The checks cover a part that ListRow did not set. The names are given here because only the
    // row object is returned, and the title and line have to be found from it.
    if (parts.title) parts.title->Owner().name = "Title";
    if (parts.subtitle) parts.subtitle->Owner().name = "Description";
    return AddTo(container, row);
}

/// What one run of the shown floor pays of one item: its icon and the amount.
Object& PreviewRewardRow(Object& container) {
    // The icon starts as a generic gift and has no name of its own here, unlike the amount, so
    // code that swaps the picture cannot look for it under a name set in this row.
    Widget row = Card(Row(Icon("present", DUNGEON_REWARD_ICON, theme::GOLD),
                          Label("", theme::NUMBER).Tint(theme::GOLD).Grow().Named("Amount"))
                          .Gap(theme::GAP))
                     .Named("Reward");
    return AddTo(container, row);
}

/// What a sweep paid of one item: its icon, its id and the total.
Object& SweptRow(Object& container) {
    // The name grows and the amount does not, which keeps the totals at the right edge of the
    // card.
    Widget row = Card(Row(Icon("present", theme::ICON, theme::GOLD), Label("", theme::BODY).Grow().Named("Name"),
                          Label("", theme::NUMBER).Tint(theme::GOLD).Named("Amount"))
                          .Gap(theme::GAP))
                     .Named("Swept");
    return AddTo(container, row);
}

/// A ticket count with its item's icon, which the panel sets from the catalogue; both go for the Crucible.
Widget TicketCount(Ref<Image>& icon, Ref<Text>& count, std::string_view shown) {
    return Row(Icon(icon, shown, theme::ICON, theme::GOLD), Label(count, "0", theme::NUMBER)).Gap(theme::GRID / 2);
}

// Builds the left half of the detail window. The large icon is handed out as backgroundImage and
// drawn at 35% opacity, so that it stays behind the words in weight. The spacer at the end gathers
// everything at the top, and Grow takes the width that Side leaves.
Widget Showcase(DungeonDetailUI& panel) {
    Widget backdrop = Icon(panel.backgroundImage, "dungeon-gate", BACKDROP_ICON, theme::GOLD.WithAlpha(0.35f));
    Widget heading = Column(Label(panel.dungeonNameText, "", theme::HEADING).Named("Dungeon name"),
                            Label(panel.floorText, "", theme::STRONG).Tint(theme::GOLD).Named("Floor"))
                         .Gap(theme::GRID / 2);
    Widget boss = Column(Row(Icon("crowned-skull", theme::ICON, theme::BAD),
                             Label(panel.bossTitleText, "", theme::STRONG).Grow().Named("Boss title"))
                             .Gap(theme::GAP),
                         Paragraph(panel.bossDescriptionText, "").Named("Boss description"))
                      .Gap(theme::GAP);
    return Card(Row(backdrop).Justify(Align::Center), heading, Divider(), boss, Spacer())
        .Gap(theme::GAP_WIDE)
        .Grow()
        .Named("Showcase");
}

// Builds the damage milestones and the player's rank as two cards, each with its own group
// reference so that it can be shown or hidden as a whole. Neither is hidden here, so a dungeon
// without them depends on the panel to switch them off.
Widget CruciblePanels(DungeonDetailUI& panel) {
    Widget milestone = Card(Label("Damage milestones", theme::STRONG),
                            Label(panel.crucibleMilestoneText, "", theme::BODY).Named("Milestone"),
                            Label(panel.crucibleMilestoneProgressText, "", theme::SMALL).Named("Milestone progress"))
                           .Gap(theme::GAP)
                           .Named("Milestones")
                           .Into(panel.crucibleMilestoneGroup);
    // The full board, in the leaderboard window at the Crucible's tab.
    Widget board =
        SecondaryButton(panel.crucibleLeaderboardButton, "Leaderboard", "laurels-trophy").Named("Leaderboard");
    Widget rank = Card(Row(Icon("trophy", theme::ICON, theme::GOLD),
                           Label(panel.crucibleMyRankText, "", theme::STRONG).Grow().Named("My rank"))
                           .Gap(theme::GAP),
                       Label(panel.crucibleMyBestText, "", theme::BODY).Named("My best"), board)
                      .Gap(theme::GAP)
                      .Named("Rank")
                      .Into(panel.crucibleRankGroup);
    return Column(milestone, rank).Gap(theme::GAP);
}

// Builds the fixed-width right half: rewards, Crucible cards, then the actions. The spacer before
// the actions keeps them at the bottom, whether or not the Crucible cards are showing. "Back" here
// is backButtonLeft; the window's own close button is backButtonRight, so the panel has two ways
// out to wire.
Widget Side(DungeonDetailUI& panel) {
    Widget rewards =
        Column(Label("Rewards per run", theme::STRONG), Row().Gap(theme::GAP).Named("Rewards").Into(panel.rewardParent))
            .Gap(theme::GAP);
    Widget actions = Row(SecondaryButton(panel.backButtonLeft, "Back", "return-arrow").Named("Back"), Spacer(),
                         SecondaryButton(panel.sweepButton, "Sweep", "clockwise-rotation").Named("Sweep"),
                         PrimaryButton(panel.enterButton, "Enter", "play-button").Named("Enter"))
                         .Gap(theme::GAP);
    return Column(rewards, CruciblePanels(panel), Spacer(), actions)
        .Gap(theme::GAP_WIDE)
        .Width(SIDE_WIDTH)
        .Named("Side");
}

void SweepPopup(DungeonDetailUI& panel) {
    Widget field = TextField(panel.sweepQtyInput, "1", "1").Width(QTY_FIELD_WIDTH).Named("Sweep runs");
    // TextField fills the reference, so the limits can be set only after it. Six characters hold
    // at most 999999, which fits an int, but zero or an empty field is not ruled out here.
    if (InputField* input = panel.sweepQtyInput.Get()) {
        input->contentType = InputField::ContentType::Integer;
        input->characterLimit = QTY_DIGITS;
    }
    // The button reference is taken by reference, so the panel's own field is filled rather than a
    // copy.
    auto step = [](Ref<ostras::Button>& button, std::string_view label, std::string name) {
        return SecondaryButton(button, label).Width(STEP_BUTTON_WIDTH).Named(std::move(name));
    };
    // Four steps of 8 and a field of 12 come to 44 grid steps plus four gaps, all of which has to
    // fit in the dialog's width.
    Widget runs =
        Row(step(panel.sweepMinButton, "Min", "Sweep min"), step(panel.sweepMinusButton, "−", "Sweep less"), field,
            step(panel.sweepPlusButton, "+", "Sweep more"), step(panel.sweepMaxButton, "Max", "Sweep max"))
            .Gap(theme::GAP)
            .Justify(Align::Center);
    Popup(panel.sweepPanel, theme::DIALOG_WIDTH, Label("Sweep", theme::POPUP_TITLE).AlignText(TextAlign::Center),
          Paragraph("Settle runs of your highest cleared floor without a fight.").AlignText(TextAlign::Center),
          Row(Label(panel.sweepFloorText, "", theme::STRONG).Grow().Named("Sweep floor"),
              Label(panel.sweepTicketText, "", theme::NUMBER).Named("Sweep tickets"))
              .Gap(theme::GAP),
          runs,
          Row(SecondaryButton(panel.sweepCancelButton, "Cancel").Grow().Named("Sweep cancel"),
              PrimaryButton(panel.sweepConfirmButton, "Sweep", "clockwise-rotation").Grow().Named("Sweep confirm"))
              .Gap(theme::GAP))
        .Gap(theme::GAP_WIDE);
    // Popup sets sweepPanel, so the name can be given only after it.
    panel.sweepPanel->name = "Sweep popup";
}

// Builds the pop-up that reports a finished sweep. Its title is blank and its reward column empty;
// SweptRow makes the lines that belong in that column.
void SweepResultPopup(DungeonDetailUI& panel) {
    Popup(panel.sweepResultPanel, SWEEP_RESULT_WIDTH,
          Label(panel.sweepResultTitle, "", theme::POPUP_TITLE).AlignText(TextAlign::Center).Named("Sweep title"),
          Column().Gap(theme::GAP).Named("Swept rewards").Into(panel.sweepRewardParent),
          PrimaryButton(panel.sweepResultCloseButton, "OK", "check-mark").Named("Sweep done"))
        .Gap(theme::GAP_WIDE);
    panel.sweepResultPanel->name = "Sweep result";
}

} // namespace

void BuildDungeonList(DungeonListUI& panel) {
    panel.rowTemplate = DungeonRow;
    // The list is given no rows here; listParent is the container that DungeonRow's rows go into.
    Window(panel.listPanel, "Dungeons", "dungeon-gate", panel.closeButton,
           Scroll(panel.listParent).Grow().Named("Dungeon list"))
        .Place({0.5f, 0.5f}, LIST_WINDOW);
    panel.listPanel->name = "Dungeon list window";
    panel.listPanel->SetActive(false);
}

void BuildDungeonDetail(DungeonDetailUI& panel) {
    panel.rewardRowTemplate = PreviewRewardRow;
    panel.sweepRewardRowTemplate = SweptRow;
    // Row's two arguments may be evaluated in either order. That does not matter as long as
    // Showcase and Side fill different fields and neither reads what the other sets.
    Window(
        panel.detailPanel, "Dungeon", "dungeon-gate", panel.backButtonRight,
        Header(
            TicketCount(panel.ticketIcon, panel.ticketCountText, "ticket").Named("OwnTickets"),
            TicketCount(panel.universalTicketIcon, panel.universalTicketCountText, "skeleton-key").Named("AllTickets")),
        Row(Showcase(panel), Side(panel)).Gap(theme::GAP_WIDE).AlignItems(Align::Stretch).Grow())
        .Place({0.5f, 0.5f}, DETAIL_WINDOW);
    // Finds the window's title by the name "Header", which is not set in this function. The ticket
    // counts are Texts passed through Header too, so this relies on the title being the first Text
    // met. If no such object is found, mainTitle keeps its earlier value.
    if (Object* header = panel.detailPanel->FindDeep("Header")) panel.mainTitle = header->GetInChildren<Text>(true);
    panel.detailPanel->name = "Dungeon window";
    panel.detailPanel->SetActive(false);
    SweepPopup(panel);
    SweepResultPopup(panel);
    // The two builders above do not hide their pop-ups, so it is done here, after both references
    // have been set.
    panel.sweepPanel->SetActive(false);
    panel.sweepResultPanel->SetActive(false);
}

} // namespace ostras::screens
