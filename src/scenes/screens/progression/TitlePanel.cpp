/*
 * Builds the pop-up list of titles. BuildTitlePanel leaves the scrolling container empty and hands
 * TitleRow over as the row template, so a row exists only once that template is called with a
 * container.
 */
#include "scenes/screens/progression/TitlePanel.h"

#include "game/progression/TitlePanelUI.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr float TITLE_LIST_WIDTH = 70 * theme::GRID;
constexpr float TITLE_LIST_HEIGHT = 50 * theme::GRID;
constexpr float TITLE_BUTTON_WIDTH = 22 * theme::GRID;

/// One title: its name in its colour over what earns it, and the button that wears it.
Object& TitleRow(Object& container) {
    // This reference stays local and no component holding references is put on the row, so the
    // names TitleText, DescText, EquipButton and EquipText are what marks its changing parts. Keep
    // them when restyling.
    Ref<ostras::Button> equip;
    Widget row =
        Row(Icon("laurels-trophy", theme::ICON, theme::GOLD),
            Column(Label("", theme::STRONG).Markup().Named("TitleText"), Label("", theme::SMALL).Named("DescText"))
                .Gap(2.0f)
                .Grow(),
            SecondaryButton(equip, "Equip").Named("EquipButton").Width(TITLE_BUTTON_WIDTH))
            .Gap(theme::GAP_WIDE)
            .Pad({theme::CARD_PADDING, theme::GAP, theme::CARD_PADDING, theme::GAP})
            .Named("Title row");
    Image& face = row.Get().Add<Image>();
    face.color = theme::CARD;
    face.radius = theme::CONTROL_RADIUS;
    face.borderWidth = theme::BORDER;
    face.borderColor = theme::LINE;
    // The background takes no touches itself; the Equip button is the row's one control.
    face.touchable = false;
    // The look and its label may both be missing, and then nothing is renamed.
    if (ControlLook* look = LookOf(equip))
        if (look->label) look->label->Owner().name = "EquipText";
    return AddTo(container, row);
}

} // namespace

void BuildTitlePanel(TitlePanelUI& titles) {
    titles.rowTemplate = TitleRow;
    Popup(titles.panel, TITLE_LIST_WIDTH, Label("Titles", theme::POPUP_TITLE),
          Paragraph("A title shows with your name. It adds no stats."),
          Scroll(titles.rowContainer).Height(TITLE_LIST_HEIGHT).Named("Title list"),
          Row(Spacer(), SecondaryButton(titles.closeButton, "Close").BindKey(Key::Escape)));
    titles.panel->name = "TitleList";
    titles.panel->SetActive(false);
}

} // namespace ostras::screens
