/*
 * Builds the inventory window and the affinity dialog and leaves their components holding
 * references to the parts that change. BuildInventoryPanel puts three columns side by side, each
 * made by a function that writes its own fields of the panel; references to a framed piece travel
 * through a local InventoryPiece and are copied from there. The contents of the three detail tabs
 * are all made at once and then shown or hidden, while the grid's cells are left to a template
 * that the panel is given. The dialog is built after the window and handed to it last.
 */
#include "scenes/screens/items/InventoryPanel.h"

#include <array>
#include <string>
#include <string_view>

#include "engine/ui/InputField.h"
#include "engine/ui/UiRect.h"
#include "game/items/AffinityConvertPanelUI.h"
#include "game/items/InventoryPanelUI.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr float INVENTORY_TAB_WIDTH = 17 * theme::GRID;
constexpr float INVENTORY_DETAIL_WIDTH = 44 * theme::GRID;
constexpr int INVENTORY_COLUMNS = 6;
/// The piece at the head of the detail, and the pieces of the merge and of the affinity dialog.
constexpr float INVENTORY_DETAIL_CELL = 11 * theme::GRID;
constexpr float INVENTORY_MERGE_CELL = 10 * theme::GRID;
// Shared by the upgrade tab's count and the dialog's count field, so that both sit equally wide
// between their sign buttons.
constexpr float INVENTORY_COUNT_WIDTH = 8 * theme::GRID;
constexpr float INVENTORY_CONVERT_WIDTH = 70 * theme::GRID;
constexpr float INVENTORY_CELL_INSET = 6.0f;
constexpr float INVENTORY_BADGE_ICON = 18.0f;

struct InventorySlotTab {
    std::string_view label;
    std::string_view icon;
};

// Entry i belongs to `slotTabButtons[i]` and `slotTabHighlights[i]`. The length comes from
// SLOT_TABS: with too many entries here the code does not compile, but with too few the missing
// tabs silently get an empty label and icon.
constexpr std::array<InventorySlotTab, InventoryPanelUI::SLOT_TABS> INVENTORY_SLOT_TABS{{
    {"Weapon", "broadsword"},
    {"Helmet", "visored-helm"},
    {"Armor", "breastplate"},
    {"Boots", "boots"},
    {"Bracelet", "bracer"},
    {"Ring", "ring"},
}};

/// A square button of one sign, for a count.
Widget InventorySignButton(Ref<ostras::Button>& out, std::string_view sign) {
    return SecondaryButton(out, sign).Width(theme::CONTROL_HEIGHT);
}

/// Puts a part over a cell, at a corner, out of the cell's own layout.
void PutOnInventoryCell(Object& cell, Widget part) {
    part.Rect().ignoreLayout = true;
    AddTo(cell, part);
}

/// The parts of a framed piece that the panels draw again.
struct InventoryPiece {
    Ref<Image> frame;
    Ref<Image> icon;
    Ref<Text> grade;
    // The reforge level, in the top-right corner.
    Ref<Text> plus;
    // Set only when the cell is built with `withCount`; otherwise it refers to nothing and must
    // not be used.
    Ref<Text> count;
};

/// A piece on a face framed in its tier's edge, with a glow under its icon and its grade, reforge and count in the
/// corners: the look of the grid's cells, for a piece that is shown rather than tapped.
Widget InventoryPieceCell(InventoryPiece& parts, float side, std::string name, bool withCount = false) {
    Widget cell = Blank(std::move(name)).Size({side, side});
    Object& object = cell.Get();
    Image& face = object.Add<Image>();
    // The card's colour moved a twentieth of the way to the muted one, so that the face stands out
    // slightly from a card it lies on.
    face.color = Lerp(theme::CARD, theme::MUTED, 0.05f);
    face.radius = theme::CONTROL_RADIUS;
    face.borderWidth = theme::ITEM_BORDER;
    face.borderColor = theme::MUTED;
    face.touchable = false;
    parts.frame = face;

    // The glow is inset by the border's width and its corner radius is smaller by the same amount,
    // so its corners follow the inner edge of the border.
    Widget glow = Blank("Glow").Fill(theme::ITEM_BORDER);
    Image& glowImage = glow.Get().Add<Image>();
    glowImage.gradient = Gradient::Radial;
    glowImage.radius = theme::CONTROL_RADIUS - theme::ITEM_BORDER;
    // Clear to begin with, so a cell without a piece shows no glow.
    glowImage.color = CLEAR;
    glowImage.touchable = false;
    // Added before the icon and the texts, so that it is drawn beneath them.
    PutOnInventoryCell(object, glow);

    // The icon scales with the cell: 6.6 grid units in the detail's cell of 11, and 6 in the
    // merge's cell of 10.
    const float iconSide = side * 0.6f;
    PutOnInventoryCell(object, Icon(parts.icon, "broadsword", iconSide).Place({0.5f, 0.5f}, {iconSide, iconSide}));
    PutOnInventoryCell(
        object,
        Label(parts.grade, "", theme::BADGE).Fit({0.0f, 0.0f}, {0.0f, 0.0f}, {INVENTORY_CELL_INSET + 2.0f, 4.0f}));
    // The anchor is the right edge, so the negative x offset pulls the text inwards and a longer
    // text grows to the left.
    PutOnInventoryCell(
        object, Label(parts.plus, "", theme::BADGE).Fit({1.0f, 0.0f}, {1.0f, 0.0f}, {-INVENTORY_CELL_INSET, 4.0f}));
    // The merge source is the one caller that asks for a count. The detail's piece, the merge
    // result and both sides of the dialog do without it.
    if (withCount)
        PutOnInventoryCell(
            object,
            Label(parts.count, "", theme::BADGE).Fit({1.0f, 1.0f}, {1.0f, 1.0f}, {-INVENTORY_CELL_INSET, -4.0f}));
    return cell;
}

/// One stack of the grid: the kit's item cell, its parts named as the panel finds them, with a mark while the
/// stack's piece is worn.
Object& InventoryGridItem(Object& container) {
    Ref<ItemCellView> view;
    Widget cell = ItemCell(view, {}).Named("Stack");
    Object& object = cell.Get();
    // The cell's parts in the order the kit makes them: glow, icon, grade, bonus, count, ring.
    constexpr std::array<std::string_view, 4> PARTS{"Icon", "GradeText", "LevelText", "QuantityText"};
    // Child 0 is the glow, so PARTS[i] names child i + 1: "Icon" goes to child 1 and
    // "QuantityText" to child 4, while the glow and the ring keep the names they have. The check
    // on ChildCount stops the loop at a cell with fewer parts. If the kit made its parts in
    // another order, the names would land on the wrong ones without an error.
    for (int i = 0; i < static_cast<int>(PARTS.size()) && i + 1 < object.ChildCount(); ++i)
        object.Child(i + 1).name = PARTS[i];
    // Appended after the kit's parts, so it does not shift the indices used above. It starts
    // hidden, as a new stack is not marked as worn until the panel says so.
    PutOnInventoryCell(object, Icon("check-mark", INVENTORY_BADGE_ICON, theme::GOOD)
                                   .Named("EquippedBadge")
                                   .Place({0.0f, 1.0f}, {INVENTORY_BADGE_ICON, INVENTORY_BADGE_ICON}, {0.0f, 1.0f},
                                          {INVENTORY_CELL_INSET, -INVENTORY_CELL_INSET})
                                   .Hidden());
    return AddTo(container, cell);
}

/// Down the left: a tab a slot, and the way to the collection at the foot.
Widget InventorySlotTabs(InventoryPanelUI& panel) {
    Widget tabs = Column().Gap(theme::GAP).Named("Slot tabs");
    // One index picks the button, the highlight and the text, so tab 0 reads "Weapon" and its
    // object is named "Weapon tab".
    for (int i = 0; i < InventoryPanelUI::SLOT_TABS; ++i) {
        Widget tab = SecondaryButton(panel.slotTabButtons[i], INVENTORY_SLOT_TABS[i].label, INVENTORY_SLOT_TABS[i].icon)
                         .Named(std::string(INVENTORY_SLOT_TABS[i].label) + " tab")
                         .Justify(Align::Start);
        AddTo(tab.Get(), SelectedEdge(panel.slotTabHighlights[i]));
        AddTo(tabs.Get(), tab);
    }
    // The spacer takes the height left between the tabs and the collection button.
    return Column(tabs, Spacer(), SecondaryButton(panel.collectionButton, "Collection", "trophy").Named("Collection"))
        .Width(INVENTORY_TAB_WIDTH)
        .Named("Slots");
}

// The middle column: the scrolling stacks of the chosen slot, and a hidden note for a slot that
// has none.
Widget InventoryStackGrid(InventoryPanelUI& panel) {
    // The grid is built empty. The panel makes its cells by calling this function with
    // `gridParent` as the container, so a change to the look of a stack belongs in
    // InventoryGridItem.
    panel.gridItemTemplate = InventoryGridItem;
    Widget grid = Scroll(CellGrid(panel.gridParent, INVENTORY_COLUMNS).Named("Stacks")).Grow().Named("Stack grid");
    Widget empty =
        EmptyNote(panel.gridEmptyNote, "No pieces for this slot yet. Bosses and summons bring them.", "knapsack")
            .Hidden();
    return Column(grid, empty).Grow().Named("Grid");
}

/// The piece chosen: its frame, its name and what kind it is.
Widget InventoryDetailHead(InventoryPanelUI& panel) {
    // InventoryPieceCell fills this local set, and the four references the panel draws are then
    // copied out of it. No count is asked for, so `piece.count` is left alone.
    InventoryPiece piece;
    Widget cell = InventoryPieceCell(piece, INVENTORY_DETAIL_CELL, "Piece");
    panel.detailFrame = piece.frame;
    panel.detailIcon = piece.icon;
    panel.detailGrade = piece.grade;
    panel.detailReforgeLevel = piece.plus;
    // Label fills `detailName` while this statement runs, which is why its overflow can be set
    // only afterwards.
    Widget words = Column(Label(panel.detailName, "", theme::HEADING).Tint(theme::GOLD).Named("DetailName"),
                          Label(panel.detailType, "", theme::SMALL).Named("DetailType"))
                       .Gap(2.0f)
                       .Grow();
    // A long name shrinks into the head rather than lose its end.
    panel.detailName->style.overflow = TextOverflow::Shrink;
    return Card(Row(cell, words, IconButton(panel.closeDetailButton, "cancel").Named("Close detail"))
                    .Gap(theme::CARD_PADDING)
                    .AlignItems(Align::Start))
        .Named("Detail head");
}

// One button of the detail's tab row, with its selected edge handed back as `highlight`. The
// object's name gets "Show" in front, so the tab "Equip" becomes "ShowEquip" and is not confused
// with the "Equip" button inside that tab.
Widget InventoryDetailTab(Ref<ostras::Button>& button, Ref<Object>& highlight, std::string_view label) {
    // The same width each, whatever their words.
    Widget tab = SecondaryButton(button, label).Named("Show" + std::string(label)).Width(0.0f).Grow();
    AddTo(tab.Get(), SelectedEdge(highlight));
    return tab;
}

// One step of the set bonus. The fixed widths of the first two texts keep the three lines in
// columns, and the description takes what is left. `index` counts from zero and serves only the
// name: 0 gives "Set step 1".
Widget InventorySetBonusLine(SetBonusRow& row, int index) {
    return Row(Label(row.stepText, "", theme::STRONG).Width(11 * theme::GRID),
               Label(row.tierText, "", theme::NUMBER).Width(5 * theme::GRID),
               Paragraph(row.descText, "", theme::SMALL).Grow())
        .Gap(theme::GAP)
        .AlignItems(Align::Start)
        .Named("Set step " + std::to_string(index + 1))
        .Into(row.root);
}

// The chosen piece's stat, special effect and set bonus, over the Convert and Equip buttons. Alone
// among the three tab contents it is not hidden when built, so it is the one in view at first.
Widget InventoryEquipTab(InventoryPanelUI& panel) {
    Widget special = Column(Label(panel.detailSpecialName, "", theme::STRONG).Tint(theme::INFO).Named("SpecialName"),
                            Paragraph(panel.detailSpecialDesc, "", theme::SMALL).Named("SpecialDesc"))
                         .Gap(2.0f);
    // The title and its three lines share one object, so that they can be shown or hidden together
    // through `setBonusGroup`.
    Widget set =
        Column(Label(panel.setBonusTitle, "", theme::STRONG).Tint(theme::GOLD).Named("SetTitle"),
               InventorySetBonusLine(panel.setBonusRows[0], 0), InventorySetBonusLine(panel.setBonusRows[1], 1),
               InventorySetBonusLine(panel.setBonusRows[2], 2))
            .Gap(4.0f)
            .Named("Set bonus")
            .Into(panel.setBonusGroup);
    // These colours are not applied here. The panel gets them as values, which keeps the choice
    // from the theme in the layout.
    panel.setBonusActiveColor = theme::TEXT;
    panel.setBonusInactiveColor = theme::MUTED.WithAlpha(0.6f);
    Widget buttons =
        Row(SecondaryButton(panel.convertOpenButton, "Convert", "card-exchange").Named("Convert").Grow(),
            PrimaryButton(panel.equipButton, "EQUIP", "check-mark").Named("Equip").Sound(UISoundType::Equip).Grow())
            .Gap(theme::GAP);
    // LabelOf needs a finished button, so this has to follow the row in which PrimaryButton fills
    // `equipButton`.
    panel.equipButtonText = LabelOf(panel.equipButton);
    return Column(Card(Label(panel.detailStat, "", theme::NUMBER).Named("DetailStat"), special, Divider(), set)
                      .Gap(theme::GAP)
                      .Grow(),
                  buttons)
        .Gap(theme::GAP)
        .Grow()
        .Named("Equip tab")
        .Into(panel.equipTabContent);
}

// The chosen piece's level, its stat now and after the next step, the rate, the stones and the
// pity line, with the Reforge button below. The texts start empty and are filled through the
// panel's references.
Widget InventoryReforgeTab(InventoryPanelUI& panel) {
    Widget stones =
        Row(Icon("stone-block", theme::ICON, theme::GOLD), Label("Reforge stones", theme::MUTED_TEXT).Grow(),
            Label(panel.reforgeMaterialText, "", theme::NUMBER).Named("ReforgeStones"))
            .Gap(theme::GAP);
    // The spacer pushes the result line to the foot of the card. That line starts hidden, as there
    // is no result before the first try.
    Widget card = Card(Label(panel.reforgeLevel, "", theme::STRONG).Named("ReforgeLevel"),
                       Label(panel.reforgeCurrentStat, "", theme::NUMBER).Named("CurrentStat"),
                       Label(panel.reforgeNextStat, "", theme::NUMBER).Tint(theme::GOOD).Named("NextStat"), Divider(),
                       Label(panel.reforgeRate, "", theme::NUMBER).Named("ReforgeRate"), stones,
                       Paragraph(panel.reforgePityText, "", theme::SMALL).Named("Pity"), Spacer(),
                       Label(panel.reforgeResultText, "", theme::HEADING)
                           .AlignText(TextAlign::Center)
                           .Named("ReforgeResult")
                           .Hidden())
                      .Gap(theme::GAP)
                      .Grow();
    // Two of these fields hold the same BAD colour, for a shortage of stones and for a failure;
    // they are separate so that one can change without the other.
    panel.plainColor = theme::TEXT;
    panel.reforgeShortColor = theme::BAD;
    panel.failColor = theme::BAD;
    panel.successColor = theme::GOOD;
    panel.workingColor = theme::GOLD;
    panel.idleColor = theme::MUTED;
    // Into records the object before Hidden switches it off, and the tab is brought into view
    // later through `reforgeTabContent`.
    return Column(card,
                  PrimaryButton(panel.reforgeButton, "Reforge", "anvil").Named("Reforge").Sound(UISoundType::Upgrade))
        .Gap(theme::GAP)
        .Grow()
        .Named("Reforge tab")
        .Into(panel.reforgeTabContent)
        .Hidden();
}

// One line of the upgrade's price. `group` is the whole row and `amount` only its number, so a
// stone that is not needed can disappear together with its icon and name.
Widget InventoryStoneNeed(Ref<Object>& group, Ref<Text>& amount, std::string_view icon, Color color,
                          std::string_view name, std::string objectName) {
    // The amount's name is built from `objectName` before the last Named moves the string away, as
    // the calls of a chain run from left to right. "Reforge stone cost" gives a number named
    // "Reforge stone cost need".
    return Row(Icon(icon, theme::ICON, color), Label(name, theme::MUTED_TEXT).Grow(),
               Label(amount, "", theme::NUMBER).Named(objectName + " need"))
        .Gap(theme::GAP)
        .Named(std::move(objectName))
        .Into(group);
}

Widget InventoryUpgradeTab(InventoryPanelUI& panel) {
    InventoryPiece source;
    // The source is built with its count, in the bottom-right corner. The result below has none,
    // so `result.count` stays unset and is not copied.
    Widget from = InventoryPieceCell(source, INVENTORY_MERGE_CELL, "Merge source", true);
    panel.upgradeSourceFrame = source.frame;
    panel.upgradeSourceIcon = source.icon;
    panel.upgradeSourceGrade = source.grade;
    panel.upgradeSourceReforge = source.plus;
    panel.upgradeSourceQty = source.count;
    InventoryPiece result;
    Widget to = InventoryPieceCell(result, INVENTORY_MERGE_CELL, "Merge result");
    panel.upgradeResultFrame = result.frame;
    panel.upgradeResultIcon = result.icon;
    panel.upgradeResultGrade = result.grade;
    panel.upgradeResultReforge = result.plus;
    // The arrow sits in the same inner row as the result, so hiding `upgradeResultGroup` removes
    // both and leaves the source by itself, centred.
    Widget merge = Row(from, Row(Icon("play-button", theme::ICON, theme::GOLD), to)
                                 .Gap(theme::GAP_WIDE)
                                 .Named("Merge into")
                                 .Into(panel.upgradeResultGroup))
                       .Gap(theme::GAP_WIDE)
                       .Justify(Align::Center);
    // The count is a label, changed by the four buttons around it, whereas the dialog has a field
    // to type in. Its fixed width keeps the buttons from shifting when the number goes from, say,
    // 9 to 10.
    Widget count = Row(SecondaryButton(panel.upgradeMinButton, "Min").Named("UpgradeFewest"),
                       InventorySignButton(panel.upgradeMinusButton, "−").Named("UpgradeFewer"),
                       Label(panel.upgradeCountText, "1", theme::HEADING)
                           .AlignText(TextAlign::Center)
                           .Width(INVENTORY_COUNT_WIDTH)
                           .Named("UpgradeCount"),
                       InventorySignButton(panel.upgradePlusButton, "+").Named("UpgradeMore"),
                       SecondaryButton(panel.upgradeMaxButton, "Max").Named("UpgradeMost"))
                       .Gap(theme::GAP)
                       .Justify(Align::Center);
    Widget card =
        Card(merge,
             InventoryStoneNeed(panel.upgradeMat1Group, panel.upgradeMat1Text, "stone-block", theme::GOLD,
                                "Reforge stones", "Reforge stone cost"),
             InventoryStoneNeed(panel.upgradeMat2Group, panel.upgradeMat2Text, "crystal-shine", theme::INFO,
                                "Refined stones", "Refined stone cost"),
             count,
             Label(panel.upgradeResultMsg, "", theme::STRONG).AlignText(TextAlign::Center).Named("UpgradeMessage"))
            .Gap(theme::GAP)
            .Grow();
    Widget buttons = Row(SecondaryButton(panel.upgradeAllButton, "Upgrade all", "cubes").Named("Upgrade all").Grow(),
                         PrimaryButton(panel.upgradeButton, "Upgrade", "upgrade")
                             .Named("Upgrade")
                             .Sound(UISoundType::Upgrade)
                             .Grow())
                         .Gap(theme::GAP);
    return Column(card, buttons).Gap(theme::GAP).Grow().Named("Upgrade tab").Into(panel.upgradeTabContent).Hidden();
}

// The right column: the chosen piece's detail laid over a note for when none is chosen.
Widget InventoryDetail(InventoryPanelUI& panel) {
    // Highlights 0, 1 and 2 stand for Equip, Reforge and Upgrade; code that lights them by index
    // has to keep this order.
    Widget tabs = Row(InventoryDetailTab(panel.equipTabButton, panel.detailTabHighlights[0], "Equip"),
                      InventoryDetailTab(panel.reforgeTabButton, panel.detailTabHighlights[1], "Reforge"),
                      InventoryDetailTab(panel.upgradeTabButton, panel.detailTabHighlights[2], "Upgrade"))
                      .Gap(theme::GAP)
                      .Named("Detail tabs");
    // All three contents share this column and each grows to fill it, so only one should be active
    // at a time; two would divide the height between them. The detail as a whole starts hidden,
    // which leaves the note in view.
    Widget detail = Column(tabs, InventoryDetailHead(panel), InventoryEquipTab(panel), InventoryReforgeTab(panel),
                           InventoryUpgradeTab(panel))
                        .Gap(theme::GAP)
                        .Grow()
                        .Named("Detail")
                        .Into(panel.detailPanel)
                        .Hidden();
    // EmptyNote asks for a reference, but the panel does not need one: showing the detail is
    // enough to cover the note.
    Ref<Object> note;
    Widget empty =
        Card(EmptyNote(note, "Tap a piece to wear, reforge or upgrade it.", "knapsack")).Grow().Named("None");
    // The note lies under the detail, which covers it while a piece is chosen.
    Widget column = Blank("Detail column").Width(INVENTORY_DETAIL_WIDTH);
    // The order of these two calls matters: the part added later is drawn on top, so swapping them
    // would put the note over the detail.
    AddTo(column.Get(), empty.Fill());
    AddTo(column.Get(), detail.Fill());
    return column;
}

/// One side of the affinity dialog: the piece, its name and grade, and for the piece given how many are owned.
Widget AffinityDialogSide(InventoryPiece& piece, Ref<Text>& name, Ref<Text>& grade, Ref<Text>* owned,
                          std::string objectName) {
    Widget cell = InventoryPieceCell(piece, INVENTORY_MERGE_CELL, objectName + " piece");
    Widget words = Column(Label(name, "", theme::STRONG).AlignText(TextAlign::Center).Named(objectName + " name"),
                          Label(grade, "", theme::NUMBER).AlignText(TextAlign::Center).Named(objectName + " grade"))
                       .Gap(2.0f);
    // A null `owned`, as passed for the "Got" side, leaves this line out.
    if (owned) AddTo(words.Get(), Label(*owned, "", theme::SMALL).AlignText(TextAlign::Center).Named("Owned"));
    return Column(Row(cell).Justify(Align::Center), words).Gap(theme::GAP).Grow().Named(std::move(objectName));
}

// Lays out the dialog in which pieces of one affinity are exchanged for the other: both sides, the
// count, the cost with a message, and the buttons. With its rule of two for one, getting 3 pieces
// costs 6.
void BuildAffinityDialog(AffinityConvertPanelUI& convert) {
    InventoryPiece source;
    InventoryPiece result;
    Widget sides =
        Row(AffinityDialogSide(source, convert.sourceName, convert.sourceGrade, &convert.sourceQuantity, "Given"),
            Icon("play-button", theme::TITLE_ICON, theme::GOLD),
            AffinityDialogSide(result, convert.resultName, convert.resultGrade, nullptr, "Got"))
            .Gap(theme::GAP_WIDE);
    // Names, grades and the owned quantity went straight into `convert` while the sides were made;
    // only frames and icons come by way of the local pieces. The cells' corner texts stay empty,
    // as the grade is written under each piece.
    convert.sourceFrame = source.frame;
    convert.sourceIcon = source.icon;
    convert.resultFrame = result.frame;
    convert.resultIcon = result.icon;
    Widget field = TextField(convert.countInput, "1", "1").Width(INVENTORY_COUNT_WIDTH).Named("Convert count");
    // TextField must have filled `countInput` before it is set up here. Six characters hold at
    // most 999999, which fits easily in a 32-bit integer.
    convert.countInput->contentType = InputField::ContentType::Integer;
    convert.countInput->characterLimit = 6;
    Widget count = Row(SecondaryButton(convert.minButton, "Min").Named("ConvertFewest"),
                       InventorySignButton(convert.minusButton, "−").Named("ConvertFewer"), field,
                       InventorySignButton(convert.plusButton, "+").Named("ConvertMore"),
                       SecondaryButton(convert.maxButton, "Max").Named("ConvertMost"))
                       .Gap(theme::GAP)
                       .Justify(Align::Center);
    // The spacer pushes the message to the right end, so cost and message share one line.
    Widget cost =
        Row(Label("Pieces given", theme::MUTED_TEXT), Label(convert.costText, "", theme::NUMBER).Named("Cost"),
            Spacer(), Label(convert.messageText, "", theme::STRONG).Named("Convert message"))
            .Gap(theme::GAP);
    convert.plainColor = theme::TEXT;
    convert.failColor = theme::BAD;
    Popup(convert.panel, INVENTORY_CONVERT_WIDTH, Label("Change affinity", theme::POPUP_TITLE),
          Paragraph("Two pieces of one affinity make one of the other, at the same grade."), sides, count, cost,
          Row(Spacer(), SecondaryButton(convert.cancelButton, "Cancel").BindKey(Key::Escape).Sound(UISoundType::Cancel),
              PrimaryButton(convert.confirmButton, "Convert", "card-exchange")
                  .Named("ConfirmConvert")
                  .BindKey(Key::Enter)));
    // Popup fills `convert.panel`, so the name and the hidden state can be set only after it.
    convert.panel->name = "Affinity dialog";
    convert.panel->SetActive(false);
}

} // namespace

void BuildInventoryPanel(InventoryPanelUI& panel, AffinityConvertPanelUI& convert) {
    // The three columns are made as arguments of Row, and C++ does not fix the order in which
    // arguments are evaluated. That does no harm as long as each function writes only its own
    // fields of the panel and reads none that another one sets.
    Window(panel.inventoryPanel, "Inventory", "knapsack", panel.closeButton2,
           Header(WalletChip(panel.diamondText, "cut-diamond", "0", theme::INFO).Named("Diamonds")),
           Row(InventorySlotTabs(panel), InventoryStackGrid(panel), InventoryDetail(panel))
               .Gap(theme::GAP_WIDE)
               .AlignItems(Align::Stretch)
               .Grow())
        .Named("Inventory");
    // Set through the reference that Window has just filled, so these lines cannot move above it.
    panel.inventoryPanel->name = "Inventory window";
    panel.inventoryPanel->SetActive(false);
    BuildAffinityDialog(convert);
    panel.convertPanel = convert;
}

} // namespace ostras::screens
