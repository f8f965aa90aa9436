/*
 * Builds the shop's summon panel: a row of sub-tab buttons and the diamond balance over three
 * contents that fill the same space, with three pop-ups that start switched off. The small helpers
 * return widgets, and the builders bind those widgets to the fields of GachaTabUI and
 * GachaBulkPanelUI, through which amounts, icons and visibility can be changed afterwards.
 * BuildGachaTab runs last and ties everything together: sub-tabs, contents and pop-ups first, then
 * the panel goes into the shop's area, then the rune-shard content is filled. A field may be
 * dereferenced only after the call that binds it, which fixes the order of many lines below.
 */
#include "scenes/screens/shop/GachaTab.h"

#include <array>
#include <string>
#include <string_view>

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiRect.h"
#include "game/shop/GachaBulkPanelUI.h"
#include "game/shop/GachaTabUI.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/shop/SigilTab.h"

namespace ostras::screens {

using namespace kit;

namespace {

// Widths in whole steps of the theme's grid, so the panel rescales with it; the few plain numbers
// further down do not follow the grid.
constexpr float SUMMON_TYPE_WIDTH = 20 * theme::GRID;
constexpr float SUMMON_TARGET_WIDTH = 28 * theme::GRID;
constexpr float SUMMON_BUTTON_WIDTH = 22 * theme::GRID;
constexpr float SUMMON_BOX = 10 * theme::GRID;
constexpr float SUMMON_BOX_ICON = 6 * theme::GRID;
// The width and the list height are chosen against the cell of 11 steps: nine cells take 99 of the
// 104 steps across and four rows take 44 of the 46 down, before gaps and padding. Change one and
// check the others.
constexpr float SUMMON_RESULT_WIDTH = 104 * theme::GRID;
constexpr float SUMMON_RESULT_LIST = 46 * theme::GRID;
constexpr float SUMMON_RESULT_CELL = 11 * theme::GRID;
constexpr float SUMMON_CELL_INSET = 6.0f;
constexpr float SUMMON_AGAIN_WIDTH = 40 * theme::GRID;
constexpr float SUMMON_ODDS_WIDTH = 72 * theme::GRID;
constexpr float SUMMON_COST_ICON = 18.0f;
constexpr std::string_view SUMMON_DIAMOND_ICON = "cut-diamond";
constexpr std::string_view SUMMON_TICKET_ICON = "dice-target";
// One colour for the tickets wherever the panel shows them.
constexpr Color SUMMON_TICKET_TINT = theme::GOLD;

// Both members are views that own no text. The tables below fill them from string literals, which
// live as long as the program; a view of a temporary string would dangle.
struct SummonChoice {
    std::string_view label;
    std::string_view icon;
};

/// By summon type, All..Boots.
constexpr std::array<SummonChoice, GachaTabUI::SUMMON_TYPES> SUMMON_TYPE_CHOICES{{
    {"All", "crossed-swords"},
    {"Weapon", "broadsword"},
    {"Helmet", "visored-helm"},
    {"Bracelet", "bracer"},
    {"Ring", "ring"},
    {"Armor", "breastplate"},
    {"Boots", "boots"},
}};

/// By weapon kind of the targeted summon.
constexpr std::array<SummonChoice, GachaTabUI::TARGETED_TYPES> SUMMON_TARGET_CHOICES{{
    {"Divine Sword", "winged-sword"},
    {"Divine Staff", "wizard-staff"},
    {"Godslayer Sword", "broadsword"},
    {"Godslayer Scythe", "scythe"},
    {"Godslayer Staff", "sparkling-sabre"},
}};

// Entry i names the row bound to probTierTexts[i], so the order must match the order in which the
// odds are written. More names than ODDS_TIERS do not compile, while fewer would leave empty names
// at the end.
constexpr std::array<std::string_view, GachaTabUI::ODDS_TIERS> SUMMON_ODDS_TIERS{"D", "C", "B", "A", "S", "SS"};

/// A button down the side of a sub-tab, with the gold edge that marks it chosen.
Widget SummonChoiceButton(Ref<ostras::Button>& button, Ref<Object>& highlight, const SummonChoice& choice) {
    // The object's name is made from the label, so the choice "Weapon" becomes "Weapon summon";
    // changing a label renames the object too.
    Widget made = SecondaryButton(button, choice.label, choice.icon)
                      .Named(std::string(choice.label) + " summon")
                      .Justify(Align::Start);
    // The edge is a child of the button, so it moves and hides with it, while the highlight
    // reference lets it be switched on its own.
    AddTo(made.Get(), SelectedEdge(highlight));
    return made;
}

/// What a summon costs, under its button: the currency's icon and the amount.
Widget SummonCost(Ref<Text>& cost, std::string_view icon, std::string_view name, Color tint = theme::INFO) {
    // The "0" only stands until a real cost is written through the reference. The default tint
    // suits diamonds; ticket costs must pass their own.
    return Row(Icon(icon, SUMMON_COST_ICON, tint), Label(cost, "0", theme::NUMBER).Named(std::string(name)))
        .Gap(4.0f)
        .Justify(Align::Center);
}

/// A summon button over its cost.
Widget SummonAction(Widget button, Widget cost) {
    // The fixed width keeps the buttons of a row equally wide, whatever their label or the length
    // of the cost beneath.
    return Column(button, cost).Gap(4.0f).Width(SUMMON_BUTTON_WIDTH);
}

// Makes one button of the top row. Zero width with Grow makes the sub-tabs share the free space
// evenly instead of by label length, so "Rune Shards" gets no more than "Targeted".
Widget SummonSubTab(Ref<ostras::Button>& button, Ref<Object>& highlight, std::string_view label,
                    std::string_view icon) {
    Widget tab = SecondaryButton(button, label, icon).Named(std::string(label) + " tab").Width(0.0f).Grow();
    AddTo(tab.Get(), SelectedEdge(highlight));
    return tab;
}

/// The summon level and its experience, with the way to the odds.
Widget SummonLevelCard(GachaTabUI& gacha) {
    Widget level = Label(gacha.summonLevelText, "Lv.1", theme::HEADING).Markup().Named("SummonLevel");
    // The spacer takes the free width, which holds the level at the left and pushes the experience
    // and the odds button to the right edge.
    return Card(Row(Icon("upgrade", theme::TITLE_ICON, theme::GOLD),
                    Column(Label("Summon level", theme::SMALL), level).Gap(2.0f), Spacer(),
                    Label(gacha.summonExpText, "", theme::NUMBER).Named("SummonExp"),
                    IconButton(gacha.probInfoButton, "pie-chart").Named("SummonOdds")))
        .Named("Summon level card");
}

/// The milestone bonus of the chosen type: the box it comes in, in its tier's colour, and how far it is.
Widget SummonMilestoneCard(GachaTabUI& gacha) {
    Widget box = Blank("Bonus box").Size({SUMMON_BOX, SUMMON_BOX});
    Image& frame = box.Get().Add<Image>();
    frame.radius = theme::CONTROL_RADIUS;
    frame.borderWidth = theme::ITEM_BORDER;
    // The fill is clear so that only the border shows. Its colour is not set here: it is left to
    // whoever holds bonusRewardFrame.
    frame.color = CLEAR;
    frame.touchable = false;
    gacha.bonusRewardFrame = frame;
    AddTo(box.Get(), Icon(gacha.bonusRewardIcon, "chest", SUMMON_BOX_ICON)
                         .Named("BonusIcon")
                         .Place({0.5f, 0.5f}, {SUMMON_BOX_ICON, SUMMON_BOX_ICON}));
    // Names the same picture the icon above starts with, so change the two together or the box
    // will switch pictures.
    gacha.bonusRewardBoxSprite = "chest";
    Widget words = Column(Row(Label("Milestone bonus", theme::STRONG).Grow(),
                              Label(gacha.bonusLevelText, "Lv.0", theme::NUMBER).Tint(theme::GOLD).Named("BonusLevel"))
                              .Gap(theme::GAP),
                          Label(gacha.bonusRewardText, "", theme::LABEL).Named("BonusReward"),
                          Row(Label("Summons", theme::SMALL).Grow(),
                              Label(gacha.bonusProgressText, "0/0", theme::NUMBER).Named("BonusProgress"))
                              .Gap(theme::GAP))
                       .Gap(4.0f)
                       .Grow();
    return Card(Row(box, words).Gap(theme::CARD_PADDING)).Named("Milestone card");
}

// Lays out the equipment summons: the types down the left, and beside them the level, the
// milestone and the actions. The whole row is bound to standardTabContent, so the sub-tab can be
// shown or hidden as one object.
Widget StandardSummon(GachaTabUI& gacha) {
    Widget types = Column().Gap(theme::GAP).Width(SUMMON_TYPE_WIDTH).Named("Summon types");
    // The index is the summon type and ties the table to both arrays: i = 2 is "Helmet", bound to
    // typeButtons[2] and typeHighlights[2]. Reordering the table changes which type each button
    // stands for.
    for (size_t i = 0; i < SUMMON_TYPE_CHOICES.size(); ++i)
        AddTo(types.Get(), SummonChoiceButton(gacha.typeButtons[i], gacha.typeHighlights[i], SUMMON_TYPE_CHOICES[i]));
    Widget free = SummonAction(
        SecondaryButton(gacha.freeButton, "Free", "present").Named("FreeSummon"),
        Row(Label("Today", theme::SMALL), Label(gacha.freeCountText, "0/2", theme::NUMBER).Named("FreeCount"))
            .Gap(4.0f)
            .Justify(Align::Center));
    // The spacer after the free summon leaves it alone at the left and moves the other three to
    // the right. Aligning to the start keeps the button tops level even if the lines beneath
    // differ in height.
    Widget actions =
        Row(free, Spacer(),
            SummonAction(SecondaryButton(gacha.summonMoreButton, "Bulk", "stack").Named("BulkSummon"),
                         Label("300 and more", theme::SMALL).AlignText(TextAlign::Center)),
            SummonAction(SecondaryButton(gacha.summon100Button, "Summon ×100", "card-draw").Named("Summon100"),
                         SummonCost(gacha.summon100CostText, SUMMON_DIAMOND_ICON, "Summon100Cost")),
            SummonAction(PrimaryButton(gacha.summon300Button, "Summon ×300", "card-draw").Named("Summon300"),
                         SummonCost(gacha.summon300CostText, SUMMON_DIAMOND_ICON, "Summon300Cost")))
            .Gap(theme::GAP)
            .AlignItems(Align::Start)
            .Sound(UISoundType::Gacha);
    // The spacer absorbs the spare height, so the actions stay at the bottom while the two cards
    // stay at the top.
    Widget side = Column(SummonLevelCard(gacha), SummonMilestoneCard(gacha), Spacer(), actions)
                      .Gap(theme::GAP)
                      .Grow()
                      .Named("Standard summon detail");
    return Row(types, side)
        .Gap(theme::GAP_WIDE)
        .AlignItems(Align::Stretch)
        .Named("Standard summon")
        .Into(gacha.standardTabContent);
}

// Mirrors StandardSummon with weapon kinds in place of types and tickets in place of diamonds. It
// has no free or bulk summon, so its actions begin with the spacer and all sit at the right.
Widget TargetedSummon(GachaTabUI& gacha) {
    Widget kinds = Column().Gap(theme::GAP).Width(SUMMON_TARGET_WIDTH).Named("Targeted kinds");
    // As with the summon types, position is identity: i = 3 is "Godslayer Scythe" and binds
    // targetedTypeButtons[3] and targetedTypeHighlights[3].
    for (size_t i = 0; i < SUMMON_TARGET_CHOICES.size(); ++i)
        AddTo(kinds.Get(), SummonChoiceButton(gacha.targetedTypeButtons[i], gacha.targetedTypeHighlights[i],
                                              SUMMON_TARGET_CHOICES[i]));
    Widget tickets = Card(Row(Icon(SUMMON_TICKET_ICON, theme::TITLE_ICON, SUMMON_TICKET_TINT),
                              Column(Label("Targeted summon tickets", theme::STRONG),
                                     Paragraph("Every piece summoned is a weapon of the chosen kind.", theme::SMALL))
                                  .Gap(2.0f)
                                  .Grow(),
                              Label(gacha.targetedTicketCountText, "0", theme::NUMBER).Named("TargetedTickets"))
                              .Gap(theme::CARD_PADDING))
                         .Named("Ticket card");
    Widget actions =
        Row(Spacer(),
            SummonAction(
                SecondaryButton(gacha.targetedSummon1Button, "Summon ×10", "dice-target").Named("Targeted10"),
                SummonCost(gacha.targetedSummon1CostText, SUMMON_TICKET_ICON, "Targeted10Cost", SUMMON_TICKET_TINT)),
            SummonAction(
                SecondaryButton(gacha.targetedSummon100Button, "Summon ×100", "dice-target").Named("Targeted100"),
                SummonCost(gacha.targetedSummon100CostText, SUMMON_TICKET_ICON, "Targeted100Cost", SUMMON_TICKET_TINT)),
            SummonAction(
                PrimaryButton(gacha.targetedSummon300Button, "Summon ×300", "dice-target").Named("Targeted300"),
                SummonCost(gacha.targetedSummon300CostText, SUMMON_TICKET_ICON, "Targeted300Cost", SUMMON_TICKET_TINT)))
            .Gap(theme::GAP)
            .Sound(UISoundType::Gacha);
    return Row(kinds, Column(tickets, Spacer(), actions).Gap(theme::GAP).Grow())
        .Gap(theme::GAP_WIDE)
        .AlignItems(Align::Stretch)
        .Named("Targeted summon")
        .Into(gacha.targetedTabContent);
}

/// One piece of a result: its frame, its icon, its grade at the top-left and, grouped, its count at the bottom-right.
Object& SummonResultCell(Object& container) {
    // Makes one blank cell and binds no fields, as many cells can exist at once. The parts are
    // told apart by their names "Icon", "Grade" and "Quantity", so renaming one breaks any lookup
    // by that name.
    Widget cell = Blank("Result").Size({SUMMON_RESULT_CELL, SUMMON_RESULT_CELL});
    Image& face = cell.Get().Add<Image>();
    face.radius = theme::CONTROL_RADIUS;
    face.borderWidth = theme::ITEM_BORDER;
    face.borderColor = theme::MUTED;
    face.color = theme::CARD;
    face.touchable = false;
    // Six tenths of the cell, 6.6 of its 11 grid steps, which leaves a margin around the picture
    // for the labels in the corners.
    const float iconSide = SUMMON_RESULT_CELL * 0.6f;
    // The two labels are pinned to opposite corners, so their offsets have opposite signs to point
    // inwards: the grade moves 8 right and 4 down, the count 6 left and 4 up. The count starts
    // hidden, for a piece that stands alone.
    for (Widget part :
         {Icon("broadsword", iconSide).Named("Icon").Place({0.5f, 0.5f}, {iconSide, iconSide}),
          Label("", theme::BADGE).Named("Grade").Fit({0.0f, 0.0f}, {0.0f, 0.0f}, {SUMMON_CELL_INSET + 2.0f, 4.0f}),
          Label("", theme::BADGE)
              .Named("Quantity")
              .Fit({1.0f, 1.0f}, {1.0f, 1.0f}, {-SUMMON_CELL_INSET, -4.0f})
              .Hidden()}) {
        // Keeps the parts out of automatic layout, so that the anchors set above decide where they
        // sit and they may overlap.
        part.Rect().ignoreLayout = true;
        AddTo(cell.Get(), part);
    }
    return AddTo(container, cell);
}

void SummonResultPopup(GachaTabUI& gacha) {
    // Hands over the function itself and makes no cell yet; cells are created when it is called
    // with their container.
    gacha.resultCellTemplate = SummonResultCell;
    // The list has a fixed height inside a scroll, so a large result scrolls instead of stretching
    // the pop-up off the screen.
    Widget list = Scroll(CellGrid(gacha.resultListParent, 0, {SUMMON_RESULT_CELL, SUMMON_RESULT_CELL}).Named("Results"))
                      .Height(SUMMON_RESULT_LIST)
                      .Named("Result list");
    Widget again = SecondaryButton(gacha.summonAgainButton, "Summon again", "cycle")
                       .Named("SummonAgain")
                       .Width(SUMMON_AGAIN_WIDTH);
    // The button's own label doubles as the cost text, so writing to summonAgainCostText replaces
    // the words "Summon again". The look is found through the button just bound, and if there is
    // none the cost text stays unset.
    ControlLook* look = LookOf(gacha.summonAgainButton);
    if (look) gacha.summonAgainCostText = look->label;
    Popup(gacha.resultPopup, SUMMON_RESULT_WIDTH, Label("Summon results", theme::POPUP_TITLE), list,
          Row(Spacer(), again.Sound(UISoundType::Gacha),
              PrimaryButton(gacha.confirmButton, "OK", "check-mark").Named("ResultsOK").BindKey(Key::Enter)));
    // Popup has bound resultPopup by now, so it can be named and switched off; moved above that
    // call, these lines would go through an unset reference.
    gacha.resultPopup->name = "Summon results pop-up";
    gacha.resultPopup->SetActive(false);
}

// Puts the tier odds and the grade level odds side by side under a stepper for the summon level.
// The percentages are placeholders until the bound texts are written.
void SummonOddsPopup(GachaTabUI& gacha) {
    Widget tiers = Card(Label("Tier", theme::STRONG)).Gap(4.0f).Grow().Named("Tier odds");
    for (size_t i = 0; i < SUMMON_ODDS_TIERS.size(); ++i)
        AddTo(tiers.Get(), StatRow(SUMMON_ODDS_TIERS[i], gacha.probTierTexts[i], "0.000%"));
    Widget levels = Card(Label("Grade level", theme::STRONG)).Gap(4.0f).Grow().Named("Grade level odds");
    // The number of rows follows the array in GachaTabUI, so no table needs to match it. Indices
    // start at 0 and labels at 1: probSubTexts[0] is "Level 1".
    for (size_t j = 0; j < gacha.probSubTexts.size(); ++j)
        AddTo(levels.Get(), StatRow("Level " + std::to_string(j + 1), gacha.probSubTexts[j], "0%"));
    Widget level =
        Row(IconButton(gacha.probPrevButton, "previous-button").Named("OddsPrevious"),
            Label(gacha.probLevelText, "Lv.1", theme::HEADING).AlignText(TextAlign::Center).Named("OddsLevel").Grow(),
            IconButton(gacha.probNextButton, "next-button").Named("OddsNext"))
            .Gap(theme::GAP);
    Popup(gacha.probPanel, SUMMON_ODDS_WIDTH,
          Row(Label("Summon odds", theme::POPUP_TITLE).Grow(), CloseButton(gacha.closeProbButton).Named("CloseOdds"))
              .Gap(theme::GAP),
          level, Row(tiers, levels).Gap(theme::GAP).AlignItems(Align::Stretch),
          Paragraph("Each summon level has its own odds; passes raise the level you summon at."));
    gacha.probPanel->name = "Summon odds pop-up";
    gacha.probPanel->SetActive(false);
}

// Builds the dialog for a chosen amount, binding to GachaBulkPanelUI and not to the tab. The
// buttons around the field only get references here; the limits they step between are not set in
// this function.
void SummonBulkPopup(GachaBulkPanelUI& bulk) {
    Widget amount = Row(SecondaryButton(bulk.minButton, "Min").Named("BulkMin"),
                        SecondaryButton(bulk.minusButton, "−").Width(theme::CONTROL_HEIGHT).Named("BulkLess"),
                        TextField(bulk.amountInput, "300", "300").Grow().Named("BulkAmount"),
                        SecondaryButton(bulk.plusButton, "+").Width(theme::CONTROL_HEIGHT).Named("BulkMore"),
                        SecondaryButton(bulk.maxButton, "Max").Named("BulkMax"))
                        .Gap(theme::GAP);
    // The field exists only once TextField above has bound it. The integer type keeps letters and
    // fractions out but sets no lower or upper bound.
    bulk.amountInput->contentType = InputField::ContentType::Integer;
    Widget cost = StatRow("Cost", Row(Icon(SUMMON_DIAMOND_ICON, SUMMON_COST_ICON, theme::INFO),
                                      Label(bulk.costText, "0", theme::NUMBER).Named("BulkCost"))
                                      .Gap(4.0f));
    Popup(bulk.panelRoot, theme::DIALOG_WIDTH,
          Row(Label("Bulk summon", theme::POPUP_TITLE).Grow(), CloseButton(bulk.closeButton).Named("CloseBulk"))
              .Gap(theme::GAP),
          Paragraph("Summon 300 or more at once; the pieces arrive grouped by grade."), amount,
          Card(cost, Label(bulk.maxInfoText, "", theme::SMALL).Named("BulkMax")),
          Row(Spacer(), SecondaryButton(bulk.cancelButton, "Cancel").Sound(UISoundType::Cancel).Named("BulkCancel"),
              PrimaryButton(bulk.confirmButton, "Summon", "card-draw").Sound(UISoundType::Gacha).Named("BulkConfirm")));
    bulk.panelRoot->name = "Bulk summon pop-up";
    bulk.panelRoot->SetActive(false);
}

} // namespace

// Expects `area` to be in place already, and binds gacha, bulk and sigil in one pass.
void BuildGachaTab(GachaTabUI& gacha, GachaBulkPanelUI& bulk, SigilGachaTabUI& sigil, Object& area) {
    Widget tabs = Row(SummonSubTab(gacha.standardTabButton, gacha.tabHighlights[0], "Equipment", "card-random"),
                      SummonSubTab(gacha.targetedTabButton, gacha.tabHighlights[1], "Targeted", "dice-target"),
                      SummonSubTab(gacha.sigilTabButton, gacha.tabHighlights[2], "Rune Shards", "rune-stone"),
                      WalletChip(gacha.diamondText, SUMMON_DIAMOND_ICON, "0", theme::INFO).Named("Summon diamonds"))
                      .Gap(theme::GAP)
                      .Named("Summon tabs");
    // A plain container with no row or column: each content fills it completely, so they lie on
    // top of one another and only one should be shown at a time. The equipment summons start
    // visible, matching tabHighlights[0].
    Widget contents = Blank("Summon contents").Grow();
    AddTo(contents.Get(), StandardSummon(gacha).Fill());
    AddTo(contents.Get(), TargetedSummon(gacha).Fill().Hidden());
    // Only an empty holder for now; its reference is needed by the last step, which fills it.
    AddTo(contents.Get(), Blank("Rune shard summon").Fill().Hidden().Into(gacha.sigilTabContent));
    Widget panel = Column(tabs, contents).Gap(theme::GAP_WIDE).Fill().Named("Summon panel");
    // The watch sits on the panel's own object, not on gacha, and so is tied to this panel being
    // shown or hidden.
    panel.Get().Add<GachaTabShownWatch>().panel = gacha;
    gacha.bulkPanel = bulk;
    SummonResultPopup(gacha);
    SummonOddsPopup(gacha);
    SummonBulkPopup(bulk);
    AddTo(area, panel);
    // Comes after the panel is added to `area`, so the rune-shard layout is built into a holder
    // that already has its place there. The check guards the dereference.
    if (gacha.sigilTabContent) BuildSigilTab(sigil, *gacha.sigilTabContent);
}

} // namespace ostras::screens
