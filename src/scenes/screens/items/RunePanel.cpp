/*
 * Builds the rune tab as one object carrying a RunePanelUI, and leaves that component with
 * references to the buttons, labels and containers it drives. BuildRuneTab is the way in: it hands
 * over icon names and row templates, builds the shard pop-up, then joins four cards into two
 * columns. The kit helpers write what they create into the panel's fields passed to them, so code
 * that reads such a field has to run after the call that fills it. List rows and effect entries
 * are not created here; the panel receives functions that make them.
 */
#include "scenes/screens/items/RunePanel.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "game/items/RunePanelUI.h"
#include "game/items/RuneSystem.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

// Icons are centred in their frames, so the margin is half the difference of the two sides: (10 −
// 6) / 2 = 2 GRID in a slot, (7 − 4.5) / 2 = 1.25 in a row, (11 − 7) / 2 = 2 in the detail. Change
// a pair together to keep it.
constexpr float RUNE_SLOT = 10 * theme::GRID;
constexpr float RUNE_SLOT_ICON = 6 * theme::GRID;
constexpr float RUNE_ROW_FRAME = 7 * theme::GRID;
constexpr float RUNE_ROW_ICON = 4.5f * theme::GRID;
constexpr float RUNE_DETAIL_FRAME = 11 * theme::GRID;
constexpr float RUNE_DETAIL_ICON = 7 * theme::GRID;
constexpr float RUNE_SIDE_WIDTH = 50 * theme::GRID;

/// By rune type − 1.
constexpr std::array<std::string_view, RuneTable::RUNE_TYPE_COUNT> RUNE_ICONS{
    "pierced-heart",       "running-ninja", "fist",          "arrow-scope",    "mighty-force",   "armor-punch",
    "lightning-frequency", "shield",        "magic-shield",  "overdrive",      "broken-skull",   "sun-radiations",
    "dragon-head",         "winged-emblem", "broken-shield", "sword-brandish", "rolling-energy", "relic-blade",
    "crystal-wand",        "curvy-knife",   "scythe",        "bleeding-wound", "cursed-star",    "heart-plus",
    "vampire-dracula",     "wizard-staff"};
// Shown in a slot without a rune. It is an icon name like those above but stands outside the
// table, so it belongs to no rune type.
constexpr std::string_view EMPTY_RUNE_SLOT = "rune-stone";

/// A square of `side` holding a frame in a rune's rarity colour, with the rune's icon in its middle: a slot, a
/// row's, the detail's.
Widget RuneFrame(std::string name, float side, float iconSide) {
    // The holder has no image of its own: the border is on the child "Frame" and the picture on
    // the child "Icon". FramePart finds them by these names, so renaming one here means changing
    // its lookups too.
    Widget holder = Blank(std::move(name)).Size({side, side});
    Widget frame = Blank("Frame").Fill();
    auto& image = frame.Get().Add<Image>();
    image.radius = theme::CONTROL_RADIUS;
    image.borderWidth = theme::ITEM_BORDER;
    image.color = theme::WELL;
    image.borderColor = theme::LINE;
    // Added before the icon, so that the filled face lies behind the picture and does not cover
    // it.
    AddTo(holder.Get(), frame);
    // Starts without an icon name, since the rune to show is not known while the layout is built.
    Widget icon = Icon("", iconSide).Named("Icon").Place({0.5f, 0.5f}, {iconSide, iconSide});
    // Ignores touches, so a tap on the picture goes to what lies behind it.
    icon.Get().Get<Image>()->touchable = false;
    AddTo(holder.Get(), icon);
    return holder;
}

// Fetches one of the two images RuneFrame makes, "Frame" or "Icon". An unknown name gives null, so
// a caller that dereferences the result has to check it first, as RuneSlot does.
Image* FramePart(const Widget& holder, std::string_view name) {
    Object* part = holder.Get().Find(name);
    return part != nullptr ? part->Get<Image>() : nullptr;
}

/// Makes a widget tappable as a whole, on a face of the list's rows.
void MakeTappable(Object& object) {
    // Adds an Image and a Button to the object, so call it once per object. The image comes first
    // because the button needs it as the face it tints.
    auto& face = object.Add<Image>();
    face.color = theme::ROW_FACE.top;
    face.borderColor = theme::ROW_FACE.edge;
    face.borderWidth = theme::BORDER;
    face.radius = theme::CONTROL_RADIUS;
    auto& button = object.Add<ostras::Button>();
    button.face = face;
    button.pressedTint = theme::PRESSED_LIGHTER;
    button.disabledTint = theme::DISABLED;
}

/// A slot cell: tapped, it picks the rune in it.
Widget RuneSlot(int index) {
    // The index counts from 0 but the name from 1: index 0 gives "RuneSlot1" and index 5 gives
    // "RuneSlot6".
    Widget slot = RuneFrame("RuneSlot" + std::to_string(index + 1), RUNE_SLOT, RUNE_SLOT_ICON);
    auto& button = slot.Get().Add<ostras::Button>();
    // The button sits on the holder, which has no image, so its pressed tint is pointed at the
    // child frame instead.
    if (Image* face = FramePart(slot, "Frame")) button.face = *face;
    button.pressedTint = theme::PRESSED_LIGHTER;
    // Keeps a tight row from squeezing the slot below the smallest size meant for a control.
    slot.Rect().minimum = {theme::MIN_CONTROL, theme::MIN_CONTROL};
    return slot;
}

/// One owned rune: its framed icon, its name and level over its rarity, the equipped badge and its shards.
Object& RuneListRow(Object& container) {
    // The icon and word share one named parent, so the badge can be shown or hidden as a unit.
    Widget badge = Row(Icon("check-mark", 18.0f, theme::GOOD), Label("Equipped", theme::SMALL).Tint(theme::GOOD))
                       .Gap(4.0f)
                       .Named("EquipBadge");
    Widget shards = Column(Label("Shards", theme::SMALL).AlignText(TextAlign::Right),
                           Label("0", theme::NUMBER).AlignText(TextAlign::Right).Named("Count"))
                        .Gap(2.0f)
                        .Width(10 * theme::GRID);
    // Takes the width left between the icon and the badge and shards, which pushes those two to
    // the right edge.
    Widget words = Column(Label("", theme::STRONG).Named("Name"), Label("", theme::SMALL).Named("Rarity"))
                       .Gap(2.0f)
                       .Justify(Align::Center)
                       .Grow();
    // The height is the frame plus one GAP, which is exactly what the GAP / 2 pads above and below
    // use up, so the 7 GRID frame fits without being squeezed.
    Widget row = Row(RuneFrame("Rune icon", RUNE_ROW_FRAME, RUNE_ROW_ICON), words, badge, shards)
                     .Gap(theme::CARD_PADDING)
                     .Pad({theme::GAP, theme::GAP / 2, theme::CARD_PADDING, theme::GAP / 2})
                     .Height(RUNE_ROW_FRAME + theme::GAP)
                     .Named("RuneRow");
    MakeTappable(row.Get());
    // Returns the object placed in the container, so whoever calls the template can fill in the
    // named parts, which start out blank or with sample text.
    return AddTo(container, row);
}

/// What one equipped rune gives: its icon, its name and level, and its effect.
Object& RuneEffectEntry(Object& container) {
    // Has the same "Name" label as a list row, but a "Description" in place of "Rarity", so code
    // that fills one kind of row does not fit the other unchanged.
    Widget words =
        Column(Label("", theme::STRONG).Named("Name"), Label("", theme::SMALL).Tint(theme::GOOD).Named("Description"))
            .Gap(2.0f)
            .Justify(Align::Center)
            .Grow();
    Widget entry = Row(RuneFrame("Rune icon", 6 * theme::GRID, 4 * theme::GRID), words)
                       .Gap(theme::GAP)
                       .Pad({theme::GAP, theme::GAP / 2, theme::GAP, theme::GAP / 2})
                       .Height(7 * theme::GRID)
                       .Named("RuneEffect");
    MakeTappable(entry.Get());
    return AddTo(container, entry);
}

/// Min, minus, the count, plus and max: the picker of how many levels or units.
Widget RuneSlots(RunePanelUI& panel) {
    // Builds the six slots in order of index. The panel gets a reference to their row and not to
    // single slots, so their order in the row and their names are what tell them apart.
    Widget slots = Row(RuneSlot(0), RuneSlot(1), RuneSlot(2), RuneSlot(3), RuneSlot(4), RuneSlot(5))
                       .Gap(theme::GAP)
                       .Named("RuneSlots");
    panel.equipSlotContainer = slots.Get();
    return Card(Label("Equipped relics", theme::LABEL), slots).Gap(theme::GAP).Named("EquippedRelics");
}

// The scroll area and the empty note are siblings in the card. Both are built here whatever the
// player owns, and the panel holds references to the scroll content and the note to switch between
// them.
Widget RuneList(RunePanelUI& panel) {
    Widget list = Scroll(panel.scrollContent).Grow().Named("RelicList");
    Widget empty =
        EmptyNote(panel.emptyNote, "No relics yet. Feed divine souls to the soul stone to find some.", "rune-stone");
    return Card(Label("Your relics", theme::LABEL), list, empty).Gap(theme::GAP).Grow().Named("YourRelics");
}

// Fills the detail fields of the panel and returns the card hidden, since no rune is chosen at the
// start.
Widget RuneDetail(RunePanelUI& panel) {
    Widget frame = RuneFrame("Relic icon", RUNE_DETAIL_FRAME, RUNE_DETAIL_ICON);
    // Keeps direct references to the two images, so the panel can recolour the border and change
    // the picture without a search by name.
    panel.detailFrame = FramePart(frame, "Frame");
    panel.detailIcon = FramePart(frame, "Icon");
    Widget head = Row(frame,
                      Column(Label(panel.detailName, "", theme::HEADING).Named("RuneName"),
                             Label(panel.detailLevel, "", theme::NUMBER).Named("RuneLevel"),
                             Label(panel.detailRarity, "", theme::STRONG).Named("RuneRarity"))
                          .Gap(2.0f)
                          .Grow(),
                      IconButton(panel.detailCloseButton, "cancel").Named("CloseDetail"))
                      .Gap(theme::CARD_PADDING)
                      .AlignItems(Align::Start);
    Widget effect = Label(panel.detailDescription, "", theme::STRONG).Tint(theme::GOOD).Named("RuneEffect");
    Widget picker = CountPicker(panel.qtyMinButton, panel.qtyMinusButton, panel.qtyInput, panel.qtyPlusButton,
                                panel.qtyMaxButton, "UpgradeCount");
    Widget buttons = Row(SecondaryButton(panel.equipButton, "Equip", "rune-stone").Grow().Named("EquipRelic"),
                         PrimaryButton(panel.upgradeButton, "Upgrade", "upgrade").Grow().Named("UpgradeRelic"))
                         .Gap(theme::GAP);
    // Must follow the row above: the two button fields are empty until SecondaryButton and
    // PrimaryButton fill them. The labels are kept so the panel can change the words.
    panel.equipButtonLabel = LabelOf(panel.equipButton);
    panel.upgradeButtonLabel = LabelOf(panel.upgradeButton);
    Widget dismantle = SecondaryButton(panel.openDismantleButton, "Convert shards", "anvil").Named("ConvertShards");
    // C++ does not fix the order in which these arguments are evaluated, so none of them may read
    // a field that another one fills.
    return Card(head, effect, StatRow("Shards", panel.detailShards), picker, StatRow("Cost", panel.detailUpgradeCost),
                buttons, dismantle)
        .Gap(theme::GAP)
        .Named("RelicDetail")
        .Into(panel.detailPanel)
        .Hidden();
}

// The list of effects grows and the card with it, so it takes the height the detail card leaves in
// the right column, and the whole column while that card is hidden.
Widget RuneEffects(RunePanelUI& panel) {
    Widget none =
        EmptyNote(panel.equippedEmptyNote, "No relic equipped. Pick one of yours and equip it.", "rune-stone");
    return Card(Label("Relic effects", theme::LABEL), Scroll(panel.equippedInfoContainer).Grow().Named("EffectsList"),
                none)
        .Gap(theme::GAP)
        .Grow()
        .Named("RelicEffects");
}

// Fills the panel's dismantle fields. Its count picker has buttons and an input of its own,
// separate from the upgrade picker's, so the two counts do not mix.
void BuildDismantlePopup(RunePanelUI& panel) {
    Widget targets = Row(SecondaryButton(panel.dismantleToEpicButton, "To Epic").Grow().Named("ToEpic"),
                         SecondaryButton(panel.dismantleToLegendButton, "To Legend").Grow().Named("ToLegend"))
                         .Gap(theme::GAP);
    Popup(panel.dismantlePopup, theme::DIALOG_WIDTH,
          Row(Label(panel.dismantleTitleText, "Dismantle", theme::POPUP_TITLE).Grow().Named("DismantleTitle"),
              CloseButton(panel.dismantleCloseButton)),
          Paragraph("Common and Rare shards melt down into Epic or Legend shards of the same relic.").Wrap(), targets,
          StatRow("Rate", panel.dismantleRateText), StatRow("Shards used", panel.dismantleCostText),
          CountPicker(panel.dismantleMinButton, panel.dismantleMinusButton, panel.dismantleQtyInput,
                      panel.dismantlePlusButton, panel.dismantleMaxButton, "DismantleCount"),
          PrimaryButton(panel.dismantleButton, "Dismantle", "anvil").Named("Dismantle"));
    // Only valid after Popup, which fills dismantlePopup. The pop-up is hidden last, once its
    // contents are in place.
    panel.dismantlePopup->name = "DismantlePopup";
    panel.dismantlePopup->SetActive(false);
}

} // namespace

// The list is made on the first call and lives until the program ends, so the returned reference
// stays valid and later calls cost nothing.
const std::vector<std::string>& RuneIconNames() {
    static const std::vector<std::string> names(RUNE_ICONS.begin(), RUNE_ICONS.end());
    return names;
}

std::vector<RuneIconEntry> RuneIconEntries() {
    std::vector<RuneIconEntry> entries;
    // Rune types start at 1 and the array at 0, hence i + 1: entry 0, "pierced-heart", goes to
    // type 1, and the last entry to type RUNE_TYPE_COUNT. Reordering the table changes which rune
    // gets which icon.
    for (size_t i = 0; i < RUNE_ICONS.size(); ++i)
        entries.push_back({.type = static_cast<RuneType>(i + 1), .icon = std::string(RUNE_ICONS[i])});
    return entries;
}

// The returned component belongs to the tab object, so the reference is good only as long as that
// object lives.
RunePanelUI& BuildRuneTab(Object& container) {
    Widget tab = Blank("RunesTab");
    auto& panel = tab.Get().Add<RunePanelUI>();
    panel.runeIcons = RuneIconNames();
    panel.emptySlotSprite = std::string(EMPTY_RUNE_SLOT);
    // The templates are functions, called with the container that is to receive the new row.
    panel.rowTemplate = RuneListRow;
    panel.equippedInfoTemplate = RuneEffectEntry;
    BuildDismantlePopup(panel);
    // The left column grows and the right one keeps RUNE_SIDE_WIDTH, so extra width goes to the
    // slots and the owned runes. Stretch gives both columns the full height.
    AddTo(tab.Get(), Row(Column(RuneSlots(panel), RuneList(panel)).Gap(theme::GAP).Grow(),
                         Column(RuneDetail(panel), RuneEffects(panel)).Gap(theme::GAP).Width(RUNE_SIDE_WIDTH))
                         .Gap(theme::GAP_WIDE)
                         .AlignItems(Align::Stretch)
                         .Named("RunesLayout")
                         .Fill());
    // Fills a plain container, and grows in a row or column.
    AddTo(container, tab.Fill().Grow());
    return panel;
}

} // namespace ostras::screens
