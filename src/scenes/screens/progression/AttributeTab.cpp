#include "scenes/screens/progression/AttributeTab.h"

#include "game/progression/AttributePanelUI.h"
#include "game/stage/HoldButton.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr float ATTRIBUTE_VALUE_WIDTH = 17 * theme::GRID;
constexpr float ATTRIBUTE_COST_WIDTH = 10 * theme::GRID;
constexpr Vec4 ATTRIBUTE_ROW_PADDING{theme::CARD_PADDING, theme::GRID, theme::CARD_PADDING, theme::GRID};

/// One attribute: its name, its bonus now and after the next level, its cost in points and the button, each part
/// named as the tab looks for it.
Object& AttributeRow(Object& container) {
    Ref<ostras::Button> upgrade;
    Widget row =
        CardOf(Stack::Direction::Row,
               {Icon("star-formation", theme::ICON, theme::GOLD), Label("", theme::STRONG).Named("AttrName").Grow(),
                Label("", theme::NUMBER).Named("AttrCurrent").Width(ATTRIBUTE_VALUE_WIDTH),
                Label("", theme::NUMBER).Tint(theme::GOOD).Named("AttrNext").Width(ATTRIBUTE_VALUE_WIDTH),
                Label("", theme::SMALL).Named("AttrCost").Width(ATTRIBUTE_COST_WIDTH),
                SecondaryButton(upgrade, "Upgrade", "upgrade").Named("UpgradeButton")})
            .Gap(theme::GAP_WIDE)
            .Pad(ATTRIBUTE_ROW_PADDING)
            .Named("Attribute row");
    upgrade->Owner().Add<HoldButton>();
    return AddTo(container, row);
}

} // namespace

AttributePanelUI& BuildAttributeTab(Object& content) {
    Ref<Text> points;
    Ref<ostras::Button> reset;
    Ref<Object> rows;
    AddTo(content, Column(Row(Icon("star-formation", theme::TITLE_ICON, theme::GOLD),
                              Label(points, "Available Points: 0", theme::HEADING).Named("AvailablePoints").Grow(),
                              SecondaryButton(reset, "Reset", "anticlockwise-rotation").Named("ResetButton"))
                              .Gap(theme::GAP),
                          Scroll(rows).Grow())
                       .Gap(theme::GAP)
                       .Named("Attributes")
                       .Grow());
    // The references go in before the tab wakes: a live content object would wake it as it is added.
    const bool shown = content.ActiveSelf();
    content.SetActive(false);
    auto& panel = content.Add<AttributePanelUI>();
    panel.availablePointsText = points;
    panel.resetButton = reset;
    panel.rowContainer = rows;
    panel.rowTemplate = AttributeRow;
    content.SetActive(shown);
    return panel;
}

} // namespace ostras::screens
