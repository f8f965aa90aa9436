/*
 * Builds the rune-shard sub-tab: six pins at the left, a side column with tickets, pity and pulls
 * at the right, and three pop-ups that start switched off. Widgets that exist once are bound to
 * fields of SigilGachaTabUI, while rows that repeat are made by template functions and recognised
 * by the names of their parts. BuildSigilTab hands over the icons and templates, builds the
 * pop-ups, then adds the content to the area and records it as the root.
 */
#include "scenes/screens/shop/SigilTab.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/shop/SigilGachaTabUI.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/items/RunePanel.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr float SIGIL_SIDE_WIDTH = 34 * theme::GRID;
constexpr float SIGIL_PIN_HEIGHT = 11 * theme::GRID;
constexpr float SIGIL_COST_WIDTH = 10 * theme::GRID;
constexpr float SIGIL_POPUP_LIST = 46 * theme::GRID;
constexpr float SIGIL_PICKER_WIDTH = 96 * theme::GRID;
constexpr std::string_view SIGIL_TICKET_ICON = "wax-seal";
// Serves twice: as the first picture of each pin and list row, and as the fallbackIcon given to
// the tab.
constexpr std::string_view SIGIL_FALLBACK_ICON = "rune-stone";

/// A row of a picker or result list: the rune's picture named "Icon", its name and a second line.
Object& SigilRuneRow(Object& container) {
    // The button reference is local and ends with this call, so code that needs the button must
    // get it from the returned row.
    Ref<ostras::Button> button;
    ListRowParts parts;
    Widget row = ListRow(button, parts, std::string(SIGIL_FALLBACK_ICON), "", "").Named("Sigil rune row");
    // Each part is checked because a row may come without it. The icon's name is the constant
    // ROW_ICON shared with the tab class, so both sides agree on it; "RuneName" and "Gain" are
    // plain text and must be kept in step by hand.
    if (parts.icon) parts.icon->Owner().name = std::string(SigilGachaTabUI::ROW_ICON);
    if (parts.title) parts.title->Owner().name = "RuneName";
    if (parts.subtitle) parts.subtitle->Owner().name = "Gain";
    return AddTo(container, row);
}

/// A row of the odds: the shards of a tier at the left, its chance at the right.
Object& SigilOddsRow(Object& container) {
    // The growing label at the left takes the spare width, which lines the chances up at the right
    // edge of every row.
    Widget row = Row(Label("", theme::STRONG).Grow().Named("Shards"),
                     Label("", theme::NUMBER).Tint(theme::GOLD).AlignText(TextAlign::Right).Named("Chance"))
                     .Gap(theme::GAP)
                     .Pad({theme::CARD_PADDING, theme::GAP / 2, theme::CARD_PADDING, theme::GAP / 2})
                     .Height(6 * theme::GRID)
                     .Named("Sigil odds row");
    return AddTo(container, row);
}

/// A pin: its rune, tapped to change it, with the lock that shows on the locked one and the control that locks it.
Widget SigilPin(SigilGachaTabUI& tab, size_t slot) {
    // Slots count from 0 and object names from 1: slot 0 gives "Pin1", "Lock1", "LockMarker1" and
    // "PinSlot1". The slot must lie within the tab's pin arrays, which are indexed without a
    // check.
    const std::string number = std::to_string(slot + 1);
    ListRowParts parts;
    Widget marker =
        Icon("padlock", theme::ICON, theme::GOLD).Named("LockMarker" + number).Into(tab.pinLockMarkers[slot]);
    // Lets a tap on the padlock reach the pin beneath it, which would otherwise have a dead spot.
    marker.Get().Get<Image>()->touchable = false;
    Widget pin = ListRow(tab.pinButtons[slot], parts, std::string(SIGIL_FALLBACK_ICON), "-", "Tap to change", marker)
                     .Grow()
                     .Named("Pin" + number);
    // ListRow fills the parts while building the row, so they can be copied to the tab only after
    // it.
    tab.pinLabels[slot] = parts.title;
    tab.pinIcons[slot] = parts.icon;
    // Stands beside the row and not inside it, so locking a pin does not also count as a tap to
    // change its rune.
    Widget lock = IconButton(tab.pinLockButtons[slot], "padlock-open").Named("Lock" + number);
    return Row(pin, lock).Gap(theme::GAP).Height(SIGIL_PIN_HEIGHT).Named("PinSlot" + number);
}

// Even slots go left and odd ones right, so the pins read across in order: 1 and 2, then 3 and 4,
// then 5 and 6.
Widget SigilPins(SigilGachaTabUI& tab) {
    Widget left = Column(SigilPin(tab, 0), SigilPin(tab, 2), SigilPin(tab, 4)).Gap(theme::GAP).Grow();
    Widget right = Column(SigilPin(tab, 1), SigilPin(tab, 3), SigilPin(tab, 5)).Gap(theme::GAP).Grow();
    return Card(Label("Pinned runes", theme::HEADING),
                Paragraph("Every pull lands on one of your six pins. Every tenth goes to the locked one.").Wrap(),
                Row(left, right).Gap(theme::GAP).Grow())
        .Gap(theme::GAP)
        .Grow()
        .Named("Sigil pins");
}

Widget SigilPullRow(Ref<ostras::Button>& button, Ref<Text>& cost, std::string_view label, bool primary,
                    std::string name) {
    Widget press =
        primary ? PrimaryButton(button, label, "rolling-dices") : SecondaryButton(button, label, "rolling-dices");
    // The fixed price width makes the three pull buttons end at the same edge, however long their
    // costs are.
    Widget price = Row(Icon(SIGIL_TICKET_ICON, theme::ICON, theme::GOLD), Label(cost, "", theme::NUMBER))
                       .Gap(4.0f)
                       .Width(SIGIL_COST_WIDTH);
    return Row(press.Grow(), price).Gap(theme::GAP).Named(std::move(name));
}

Widget SigilSide(SigilGachaTabUI& tab) {
    // The bar runs from 0 to PITY_INTERVAL, taken from the system's own constant so that a full
    // bar keeps its meaning if the interval changes.
    Widget pity = SliderBar(tab.pityProgress, 0.0f, 0.0f, static_cast<float>(SigilGachaSystem::PITY_INTERVAL))
                      .Named("PityProgress");
    // The slider is used only as a display: players cannot drag it, and it moves in whole pulls.
    tab.pityProgress->interactable = false;
    tab.pityProgress->wholeNumbers = true;
    return Card(StatRow("Tickets", Row(Icon(SIGIL_TICKET_ICON, theme::ICON, theme::GOLD),
                                       Label(tab.ticketCountText, "0", theme::NUMBER).Named("SigilTickets"))
                                       .Gap(4.0f)),
                StatRow("Locked rune", tab.lockedTypeText), StatRow("Pulls until pity", tab.pityCountText), pity,
                Spacer(), SigilPullRow(tab.pull1Button, tab.pull1CostText, "Summon 1", false, "SigilPull1"),
                SigilPullRow(tab.pull10Button, tab.pull10CostText, "Summon 10", true, "SigilPull10"),
                SigilPullRow(tab.pull100Button, tab.pull100CostText, "Summon 100", false, "SigilPull100"),
                SecondaryButton(tab.oddsButton, "Odds", "info").Named("SigilOdds"))
        .Gap(theme::GAP)
        .Width(SIGIL_SIDE_WIDTH)
        .Named("Sigil side");
}

// Two columns of 43 steps take 86 of the 96 across, leaving 10 for the gap and padding; a wider
// cell needs a wider pop-up.
void SigilPicker(SigilGachaTabUI& tab) {
    Popup(tab.pickerPanel, SIGIL_PICKER_WIDTH,
          Row(Label("Choose a rune", theme::POPUP_TITLE).Grow(), CloseButton(tab.pickerCloseButton)),
          Scroll(CellGrid(tab.pickerListParent, 2, {43 * theme::GRID, 7 * theme::GRID}))
              .Height(SIGIL_POPUP_LIST)
              .Named("SigilPickerList"));
    tab.pickerPanel->name = "SigilPicker";
    tab.pickerPanel->SetActive(false);
}

void SigilResult(SigilGachaTabUI& tab) {
    Widget list = Scroll(tab.resultListParent).Height(SIGIL_POPUP_LIST).Named("SigilResultList");
    Popup(tab.resultPanel, theme::DIALOG_WIDTH,
          Row(Label(tab.resultHeadlineText, "", theme::POPUP_TITLE).Grow().Named("SigilHeadline"),
              CloseButton(tab.resultCloseButton)),
          StatRow("Shards", Label(tab.resultTotalText, "", theme::NUMBER).Tint(theme::GOLD).Named("SigilTotal")), list,
          PrimaryButton(tab.pullAgainButton, "Summon again", "rolling-dices").Named("SigilPullAgain"));
    tab.resultPanel->name = "SigilResult";
    tab.resultPanel->SetActive(false);
}

// Unlike the other two lists this one does not scroll, so the window grows with the number of rows
// added to oddsListParent.
void SigilOdds(SigilGachaTabUI& tab) {
    Popup(tab.oddsPanel, theme::DIALOG_WIDTH,
          Row(Label("Odds of a pull", theme::POPUP_TITLE).Grow(), CloseButton(tab.oddsCloseButton)),
          Paragraph("Each pull gives shards of one pinned rune, at these chances.").Wrap(),
          Column().Into(tab.oddsListParent).Named("SigilOddsList"));
    tab.oddsPanel->name = "SigilOddsWindow";
    tab.oddsPanel->SetActive(false);
}

} // namespace

// The picker and the result list share one row template, so a change to SigilRuneRow shows in
// both.
void BuildSigilTab(SigilGachaTabUI& sigil, Object& area) {
    sigil.runeIcons = RuneIconNames();
    sigil.fallbackIcon = std::string(SIGIL_FALLBACK_ICON);
    sigil.pickerEntryTemplate = SigilRuneRow;
    sigil.resultRowTemplate = SigilRuneRow;
    sigil.oddsRowTemplate = SigilOddsRow;
    SigilPicker(sigil);
    SigilResult(sigil);
    SigilOdds(sigil);
    // AddTo returns the object now in `area`, and that one is named and kept as the root. The
    // pop-ups are not part of it, so hiding the root does not by itself switch them off.
    Object& content =
        AddTo(area, Row(SigilPins(sigil), SigilSide(sigil)).Gap(theme::GAP_WIDE).AlignItems(Align::Stretch).Fill());
    content.name = "SigilTab";
    sigil.root = content;
}

} // namespace ostras::screens
