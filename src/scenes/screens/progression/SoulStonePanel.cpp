/*
 * Builds the soul stone's widget for the play screen, its window, and the drop-rate sheet whose
 * button sits in the window. Small builders return one card each and fill their own fields of the
 * shared DivineSoulStoneUI as they go; BuildSoulStonePanel puts the cards together and hides the
 * window and the sheet. The sheet's numbers are read from the rule tables at build time, while
 * level, experience and soul counts get starting texts here.
 */
#include "scenes/screens/progression/SoulStonePanel.h"

#include <string>

#include "base/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/progression/DivineSoulStone.h"
#include "game/progression/DivineSoulStoneUI.h"
#include "rules/items/RuneTable.h"
#include "rules/progression/SoulConvert.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

// In grid units, the side column takes 52 of the window's 110, and the stone card grows into what
// gaps and padding leave of the other 58.
constexpr Vec2 SOUL_STONE_WINDOW{110 * theme::GRID, 70 * theme::GRID};
constexpr float SOUL_STONE_ART = 16 * theme::GRID;
constexpr float SOUL_STEP_BUTTON = 8 * theme::GRID;
constexpr float SOUL_COUNT_FIELD = 12 * theme::GRID;
constexpr float SOUL_SIDE_WIDTH = 52 * theme::GRID;
/// As wide as the clock above it.
constexpr float SOUL_WIDGET_WIDTH = 35 * theme::GRID;

Widget StoneCard(DivineSoulStoneUI& stone) {
    return Card(Row(Icon("floating-crystal", SOUL_STONE_ART, theme::INFO)).Justify(Align::Center),
                Label(stone.levelText, "Lv. 1", theme::TITLE).AlignText(TextAlign::Center).Named("StoneLevel"),
                Label("Experience", theme::SMALL),
                Bar(stone.expBar, stone.expText, 0.0f, "0 / 9", theme::INFO).Named("StoneExp"),
                Row(Icon("soul", theme::ICON, theme::GOLD),
                    Label(stone.soulCountText, "0", theme::NUMBER).Grow().Named("SoulCount"))
                    .Gap(theme::GAP),
                Spacer(),
                Paragraph("Every soul fed to the stone gives it experience and turns into relic shards.").Wrap())
        .Gap(theme::GAP)
        .Grow()
        .Named("Stone");
}

// The amount buttons and the field are handed to `stone` unwired: no click handler and no limit on
// the amount is set here.
Widget FeedCard(DivineSoulStoneUI& stone) {
    // Four buttons of 8 and a field of 12 make 44 grid units, which with four half gaps have to
    // fit the side column's 52 less the card's padding.
    Widget picker = Row(SecondaryButton(stone.amountMinButton, "Min").Width(SOUL_STEP_BUTTON).Named("Min"),
                        SecondaryButton(stone.amountMinusButton, "−").Width(SOUL_STEP_BUTTON).Named("Minus"),
                        TextField(stone.amountInput, "1", "1").Width(SOUL_COUNT_FIELD).Named("SoulAmount"),
                        SecondaryButton(stone.amountPlusButton, "+").Width(SOUL_STEP_BUTTON).Named("Plus"),
                        SecondaryButton(stone.amountMaxButton, "Max").Width(SOUL_STEP_BUTTON).Named("Max"))
                        .Gap(theme::GAP / 2)
                        .Justify(Align::Center)
                        .Named("Amount");
    // Starts empty and hidden, so writing a note is not enough: the text must also be shown.
    Widget note = Paragraph(stone.amountNoteText, "", theme::SMALL).Wrap().Named("AmountNote").Hidden();
    return Card(Label("Feed souls", theme::LABEL), picker, note, Spacer(),
                Row(SecondaryButton(stone.dropRateButton, "Drop rates", "rolling-dices").Named("DropRatesButton"),
                    PrimaryButton(stone.consumeButton, "Feed", "soul").Grow().Named("Feed"))
                    .Gap(theme::GAP))
        .Gap(theme::GAP)
        .Grow()
        .Named("FeedCard");
}

Widget BonusCard(DivineSoulStoneUI& stone) {
    return Card(Label("Stone bonuses", theme::LABEL),
                Paragraph(stone.statBonusText, "Level up to unlock bonuses", theme::BODY).Wrap().Named("StoneBonus"))
        .Gap(theme::GAP)
        .Named("Bonuses");
}

/// One line a rarity: its chance and the shards a roll gives.
Widget DropRateRow(const SoulRollRow& row) {
    const Color color = DivineSoulStone::GetRarityColor(static_cast<int>(row.rarity));
    // Bounds of 1 and 1 read "1 shard"; bounds of 2 and 5 read "2–5 shards".
    const std::string shards = row.minAmount == row.maxAmount
                                   ? format::Fill("{0} shard", {row.minAmount})
                                   : format::Fill("{0}–{1} shards", {row.minAmount, row.maxAmount});
    return Row(Label(RuneTable::GetRarityName(row.rarity), theme::STRONG).Tint(color).Grow(),
               Label(shards, theme::SMALL).Width(14 * theme::GRID),
               Label(format::Number(SoulConvertTable::Chance(row.rarity), "P1"), theme::NUMBER)
                   .AlignText(TextAlign::Right)
                   .Width(10 * theme::GRID))
        .Gap(theme::GAP)
        .Named(std::string(EnumName(row.rarity)) + " rate");
}

// The sheet takes the first four rows of the table by index, so ROWS must hold at least four, and
// a fifth would need its own line here. The experience and the relic count in the text are read
// from constants, so the wording follows a change in them.
void BuildDropRates(DivineSoulStoneUI& stone) {
    const auto& rows = SoulConvertTable::ROWS;
    Popup(stone.dropRatePanel, theme::DIALOG_WIDTH,
          Row(Label("Drop rates", theme::POPUP_TITLE).Grow(), CloseButton(stone.dropRateCloseButton)),
          Paragraph(format::Fill("Each soul gives {0} experience and rolls once. A roll lands on a rarity by the "
                                 "chances below, then on any of the {1} relics alike.",
                                 {SoulConvertTable::SOUL_EXP, RuneTable::RUNE_TYPE_COUNT}))
              .Wrap(),
          Card(DropRateRow(rows[0]), DropRateRow(rows[1]), DropRateRow(rows[2]), DropRateRow(rows[3])).Gap(theme::GAP));
    // Popup has to fill dropRatePanel before this line, which reads through it.
    stone.dropRatePanel->name = "DropRates";
    stone.dropRatePanel->SetActive(false);
}

} // namespace

void BuildSoulStonePanel(DivineSoulStoneUI& stone, Object& column) {
    // ListRow hands its inner texts and icon back through `parts`, so they can be read only once
    // it has run.
    ListRowParts parts;
    Widget souls = Row(Icon("soul", theme::ICON, theme::GOLD),
                       Label(stone.hudSoulCountText, "0", theme::NUMBER).Named("SoulBadge"))
                       .Gap(4.0f);
    Widget widget = ListRow(stone.hudOpenButton, parts, "floating-crystal", "Soul Stone", "Lv.1", souls)
                        .Width(SOUL_WIDGET_WIDTH)
                        .Named("SoulStone");
    stone.hudLevelText = parts.subtitle;
    if (parts.icon) parts.icon->color = theme::INFO;
    AddTo(column, widget);

    // C++ leaves open in which order the cards are built as arguments. It does not matter here,
    // since each writes different fields of `stone`; keep it so when adding a card.
    Window(stone.panel, "Soul Stone", "floating-crystal", stone.closeButton,
           Row(StoneCard(stone), Column(BonusCard(stone), FeedCard(stone)).Gap(theme::GAP).Width(SOUL_SIDE_WIDTH))
               .Gap(theme::GAP_WIDE)
               .AlignItems(Align::Stretch)
               .Grow(),
           Busy(stone.waitVeil, "Feeding the stone…"))
        .Place({0.5f, 0.5f}, SOUL_STONE_WINDOW);
    stone.panel->name = "SoulStoneWindow";
    stone.panel->SetActive(false);
    BuildDropRates(stone);
}

} // namespace ostras::screens
