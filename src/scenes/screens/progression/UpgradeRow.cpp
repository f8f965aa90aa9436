/*
 * Builds one row for buying a stat's levels: the layout first fills local references, which are
 * then copied into the row's CharacterStatRowUI. Name, level, values and cost start with empty or
 * zero texts, to be written through that component.
 */
#include "scenes/screens/progression/UpgradeRow.h"

#include "game/progression/CharacterStatRowUI.h"
#include "game/stage/HoldButton.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

// Values and cost have fixed widths and the name column takes up the rest, so the figures line up
// from row to row whatever the length of a name.
constexpr float UPGRADE_VALUE_WIDTH = 10 * theme::GRID;
constexpr float UPGRADE_COST_WIDTH = 11 * theme::GRID;
constexpr Vec4 UPGRADE_ROW_PADDING{theme::CARD_PADDING, theme::GRID, theme::CARD_PADDING, theme::GRID};

} // namespace

Object& UpgradeRow(Object& container) {
    Ref<Image> icon;
    Ref<Text> name;
    Ref<Text> level;
    Ref<Text> current;
    Ref<Text> next;
    Ref<Text> cost;
    Ref<ostras::Button> button;
    Widget row =
        CardOf(
            Stack::Direction::Row,
            {Icon(icon, "upgrade", theme::TITLE_ICON, theme::GOLD),
             Column(Label(name, "", theme::STRONG).Named("StatName"),
                    Label(level, "Lv.0", theme::SMALL).Named("StatLevel"))
                 .Gap(2.0f)
                 .Justify(Align::Center)
                 .Grow(),
             Column(Label(current, "0", theme::NUMBER).AlignText(TextAlign::Right).Named("StatCurrent"),
                    Label(next, "", theme::SMALL).Tint(theme::GOOD).AlignText(TextAlign::Right).Named("StatNext"))
                 .Gap(2.0f)
                 .Justify(Align::Center)
                 .Width(UPGRADE_VALUE_WIDTH),
             Row(Icon("two-coins", theme::ICON, theme::GOLD), Label(cost, "0", theme::NUMBER).Named("StatCost").Grow())
                 .Gap(theme::GAP)
                 .Width(UPGRADE_COST_WIDTH),
             SecondaryButton(button, "Upgrade", "upgrade").Named("UpgradeButton")})
            .Gap(theme::GAP)
            .Pad(UPGRADE_ROW_PADDING)
            .Named("Upgrade row");
    // Has to follow the layout, since the references are empty until the builders above have run.
    auto& ui = row.Get().Add<CharacterStatRowUI>();
    ui.statIcon = icon;
    ui.statNameText = name;
    ui.levelText = level;
    ui.currentValueText = current;
    ui.nextValueText = next;
    ui.costText = cost;
    ui.upgradeButton = button;
    // Goes on the button's own object and not on the row, so holding is tied to the button rather
    // than the whole card.
    button->Owner().Add<HoldButton>();
    return AddTo(container, row);
}

} // namespace ostras::screens
