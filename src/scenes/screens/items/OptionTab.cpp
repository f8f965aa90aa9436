/*
 * Builds the tab of rolled options, with presets over a scrolling grid of slot cards, and the
 * pop-ups that belong to it. BuildOptionTab works from the inside out: the auto-reroll settings
 * come first, because the reroll window points to them, then the reroll window, because the tab
 * points to it. These two components sit on host objects of their own, switched off while their
 * references are filled, and the tab's component goes on the container passed in. OptionLine makes
 * the lines of both the slot cards and the reroll window.
 */
#include "scenes/screens/items/OptionTab.h"

#include <array>
#include <cstddef>
#include <string>

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "game/items/AutoRerollSettingUI.h"
#include "game/items/EquipOptionTabUI.h"
#include "game/items/EquipRerollPanelUI.h"
#include "game/items/OptionRowUI.h"
#include "rules/items/OptionTable.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

// Indexed by slot, in step with SlotCardUI::SlotNames() and EquipSlot, since OptionSlotCard uses
// one number for all three. A change of order in one of them would put an icon on the wrong card.
constexpr std::array<std::string_view, 6> OPTION_SLOT_ICONS{"broadsword", "visored-helm", "breastplate",
                                                            "boots",      "bracer",       "ring"};
constexpr float OPTION_ROW_HEIGHT = 46.0f;
constexpr float OPTION_TIER_WIDTH = 6 * theme::GRID;
constexpr float OPTION_LOCK = 20.0f;
constexpr float OPTION_PRESET_WIDTH = 12 * theme::GRID;
constexpr float OPTION_REROLL_WIDTH = 76 * theme::GRID;
constexpr float OPTION_FILTER_WIDTH = 96 * theme::GRID;
constexpr float OPTION_COUNT_WIDTH = 64 * theme::GRID;
constexpr float OPTION_PROGRESS_WIDTH = 56 * theme::GRID;
// Each pop-up that can open over another lies ten layers higher: the reroll window at +10, then
// the filters, the count and the progress at +40. A new step has to fit into this order to show
// above the one it is opened from.
constexpr int OPTION_REROLL_LAYER = theme::LAYER_WINDOW + 10;
constexpr int OPTION_FILTER_LAYER = theme::LAYER_WINDOW + 20;
constexpr int OPTION_COUNT_LAYER = theme::LAYER_WINDOW + 30;
constexpr int OPTION_PROGRESS_LAYER = theme::LAYER_WINDOW + 40;

/// A row that the whole of is one button, on a card's face: what a line of options is tapped as.
Widget OptionTappable(Widget row, Ref<ostras::Button>& out) {
    // The image is both the look of the row and what the button tints when pressed or disabled, so
    // it is made before the button and given to it as `face`.
    Image& face = row.Get().Add<Image>();
    face.color = theme::WELL;
    face.radius = theme::CONTROL_RADIUS;
    face.borderWidth = theme::BORDER;
    face.borderColor = theme::LINE;
    auto& button = row.Get().Add<ostras::Button>();
    button.face = face;
    button.pressedTint = theme::PRESSED_LIGHTER;
    button.disabledTint = theme::DISABLED;
    // A lower limit on both sides, so that a row cannot shrink below the size of a control that
    // can still be tapped.
    row.Rect().minimum = {theme::MIN_CONTROL, theme::MIN_CONTROL};
    out = button;
    return row;
}

/// One line: its tier, name, worth and lock, or the note that it was never rolled. Hands back its component.
Widget OptionLine(Ref<OptionRowUI>& out, std::string name) {
    // The component can be added only once the row's object exists, so the parts' references wait
    // in these locals until then.
    Ref<ostras::Button> rowButton;
    Ref<Text> tier;
    Ref<Text> attribute;
    Ref<Text> value;
    Ref<Image> lock;
    Ref<Object> filled;
    Ref<Object> empty;
    // Both states are built into the row, each as one object with its own reference, so that the
    // component can show one and hide the other. The lock inside the filled state starts hidden.
    Widget row =
        Row(Row(Label(tier, "", theme::BADGE).Width(OPTION_TIER_WIDTH).Named("Tier"),
                Label(attribute, "", theme::BODY).Grow().Named("Name"), Label(value, "", theme::NUMBER).Named("Value"),
                Icon(lock, "padlock", OPTION_LOCK, theme::GOLD).Named("Lock").Hidden())
                .Gap(theme::GAP)
                .Grow()
                .Named("Filled")
                .Into(filled),
            Label("Not rolled yet", theme::MUTED_TEXT).Grow().Named("Empty").Into(empty))
            .Height(OPTION_ROW_HEIGHT)
            .Pad({theme::CARD_PADDING, 0.0f, theme::CARD_PADDING, 0.0f})
            .Named(std::move(name));
    // The returned widget can be dropped, as `row` is a handle to the same object and already has
    // the button on it.
    OptionTappable(row, rowButton);
    auto& component = row.Get().Add<OptionRowUI>();
    component.rowButton = rowButton;
    component.tierText = tier;
    component.nameText = attribute;
    component.valueText = value;
    component.lockIcon = lock;
    component.filledState = filled;
    component.emptyState = empty;
    out = component;
    return row;
}

// The card of one equipment slot: its name with the Reroll button, an info line and four option
// lines. `slot` must be from 0 to 5, because it indexes the icons without a check and is cast to
// EquipSlot for the object's name.
Widget OptionSlotCard(SlotCardUI& card, size_t slot) {
    Ref<Text> name;
    Ref<Text> info;
    std::array<Widget, 4> lines{OptionLine(card.optionRows[0], "Line1"), OptionLine(card.optionRows[1], "Line2"),
                                OptionLine(card.optionRows[2], "Line3"), OptionLine(card.optionRows[3], "Line4")};
    // A small base width that grows makes the two cards of a row share the width evenly, whatever
    // the length of their texts.
    Widget made = Card(Row(Icon(OPTION_SLOT_ICONS[slot], theme::ICON, theme::GOLD),
                           Label(name, SlotCardUI::SlotNames()[slot], theme::STRONG).Grow(),
                           SecondaryButton(card.rerollButton, "Reroll", "rolling-dices").Named("Reroll")),
                       Label(info, "", theme::SMALL).Named("Info"), lines[0], lines[1], lines[2], lines[3])
                      .Width(theme::GRID)
                      .Grow()
                      .Named(std::string(EnumName(static_cast<EquipSlot>(slot))) + "Card");
    card.slotNameText = name;
    card.infoText = info;
    return made;
}

Widget OptionPresetButton(PresetButtonUI& preset, int index) {
    Ref<Text> label;
    Ref<Text> count;
    Ref<Object> mark;
    // Created with an empty text, because the number and the count below take the place of the
    // button's own label. The name counts from one, so index 0 gives "Preset1".
    Widget button =
        SecondaryButton(preset.button, "").Width(OPTION_PRESET_WIDTH).Named("Preset" + std::to_string(index + 1));
    // The face's own label gives way to the number and the count.
    if (ControlLook* look = LookOf(preset.button); look && look->label) look->label->Owner().SetActive(false);
    AddTo(button.Get(), Label(label, std::to_string(index + 1), theme::LABEL).Named("Number"));
    AddTo(button.Get(), Label(count, "", theme::SMALL).Named("Count"));
    AddTo(button.Get(), SelectedEdge(mark));
    preset.label = label;
    preset.countLabel = count;
    preset.activeMark = mark;
    return button;
}

/// The reroll window of a slot; its component sits on a host that stays active, with the window under it.
EquipRerollPanelUI& BuildOptionRerollWindow(AutoRerollSettingUI& settings) {
    Object& host = Object::Create("OptionReroll");
    // Off before the component is added, and on again at the end, so that the component does not
    // become active while its references are still empty.
    host.SetActive(false);
    auto& panel = host.Add<EquipRerollPanelUI>();
    Ref<Text> title;
    Ref<Text> available;
    Ref<Text> cost;
    Ref<Text> stones;
    Ref<Image> stoneIcon;
    Widget framed =
        PopupOf(panel.panel, OPTION_REROLL_LAYER, OPTION_REROLL_WIDTH,
                {Row(Icon("rolling-dices", theme::TITLE_ICON, theme::GOLD),
                     Label(title, "Reroll", theme::POPUP_TITLE).Grow().Named("Title"), CloseButton(panel.closeButton)),
                 Row(Column(OptionLine(panel.currentRows[0], "Line1"), OptionLine(panel.currentRows[1], "Line2"),
                            OptionLine(panel.currentRows[2], "Line3"), OptionLine(panel.currentRows[3], "Line4"))
                         .Gap(theme::GAP)
                         .Grow(),
                     Card(Label("Can roll", theme::STRONG), Paragraph(available, "").Named("Available"))
                         .Width(26 * theme::GRID))
                     .Gap(theme::GAP_WIDE)
                     .AlignItems(Align::Start),
                 Card(StatRow("Price per roll", Row(Icon("rolling-dices", theme::ICON, theme::GOLD),
                                                    Label(cost, "10", theme::NUMBER).Named("Cost"))),
                      StatRow("Reroll stones", Row(Icon(stoneIcon, "rolling-dices", theme::ICON, theme::INFO),
                                                   Label(stones, "0", theme::NUMBER).Named("Stones")))),
                 Row(SecondaryButton(panel.autoRerollButton, "Auto reroll", "dice-target").Grow(),
                     PrimaryButton(panel.rerollButton, "Reroll", "rolling-dices").Grow())
                     .Gap(theme::GAP_WIDE),
                 Busy(panel.busyVeil, "Rolling…")});
    framed.Named("RerollFrame");
    // The title, the texts and the icon were caught in locals while the pop-up was made; the
    // buttons, the rows and the veil went straight into the panel's fields.
    panel.titleText = title;
    panel.availableOptionsText = available;
    panel.rerollCostText = cost;
    panel.rerollStoneCountText = stones;
    panel.rerollStoneIcon = stoneIcon;
    // The settings must exist before this window, which is why BuildOptionTab makes them first.
    panel.autoRerollSettingPanel = &settings;
    panel.panel->name = "RerollWindow";
    // The window goes off and then the host goes on: the component stays active while its window
    // is hidden, and opening it takes no more than activating `panel.panel`.
    panel.panel->SetActive(false);
    host.SetActive(true);
    return panel;
}

/// One attribute filter: its name and a switch.
Ref<Toggle> OptionAttributeFilter(Object& parent, const std::string& label) {
    // Called through `attrToggleTemplate`, with the column of attributes as the parent. The row is
    // added here, and the switch handed back is how the caller reads the choice.
    Ref<Toggle> toggle;
    AddTo(parent, Row(Label(label, theme::BODY).Grow(), Switch(toggle)).Named(label).Gap(theme::GAP));
    return toggle;
}

// One tier filter. The tier's name makes both the label in brackets and the object's name, and its
// number picks the label's colour from OptionTable, so the filter matches the colour that table
// gives the tier.
Widget OptionTierFilter(Ref<Toggle>& toggle, OptionTier tier) {
    const std::string name(EnumName(tier));
    return Row(Label("[" + name + "]", theme::STRONG).Tint(OptionTable::GetTierColor(static_cast<int>(tier))).Grow(),
               Switch(toggle))
        .Named("Tier" + name)
        .Gap(theme::GAP);
}

/// The three steps of the auto reroll, each a pop-up over the one before; their component on a host that stays
/// active.
AutoRerollSettingUI& BuildOptionAutoReroll() {
    Object& host = Object::Create("AutoReroll");
    // As with the reroll window, the host stays off until the references of all three pop-ups are
    // set.
    host.SetActive(false);
    auto& settings = host.Add<AutoRerollSettingUI>();
    // The component itself says which tiers can be chosen. Switch i goes with `tiers[i]`, so the
    // list needs at least six entries, and its order decides what each switch means.
    const auto& tiers = AutoRerollSettingUI::SelectableTiers();
    Ref<Object> attributes;
    PopupOf(
        settings.settingPanel, OPTION_FILTER_LAYER, OPTION_FILTER_WIDTH,
        {Row(Icon("dice-target", theme::TITLE_ICON, theme::GOLD), Label("Auto reroll", theme::POPUP_TITLE).Grow(),
             CloseButton(settings.closeSettingButton)),
         Paragraph("Stop when every unlocked line has one of the chosen attributes at one of the chosen tiers."),
         Row(Card(Label("Attributes", theme::STRONG), Column().Gap(4.0f).Into(attributes).Named("Attributes")).Grow(),
             Card(Label("Tiers", theme::STRONG), Column(OptionTierFilter(settings.tierToggles[0], tiers[0]),
                                                        OptionTierFilter(settings.tierToggles[1], tiers[1]),
                                                        OptionTierFilter(settings.tierToggles[2], tiers[2]),
                                                        OptionTierFilter(settings.tierToggles[3], tiers[3]),
                                                        OptionTierFilter(settings.tierToggles[4], tiers[4]),
                                                        OptionTierFilter(settings.tierToggles[5], tiers[5]))
                                                     .Gap(4.0f))
                 .Grow())
             .Gap(theme::GAP_WIDE)
             .AlignItems(Align::Start),
         Row(Spacer(), PrimaryButton(settings.nextToCountButton, "Next").Width(20 * theme::GRID))})
        .Named("AutoRerollFilters");
    settings.settingPanel->name = "AutoRerollFilters";
    // The column of attributes is still empty here. The component gets it together with the
    // function that makes one row, while the six tier switches are fixed and made above.
    settings.attrToggleParent = attributes;
    settings.attrToggleTemplate = OptionAttributeFilter;

    // Holds the field until it is set up below; PopupOf must run first, as the field is made among
    // its arguments.
    Ref<InputField> count;
    PopupOf(settings.countPanel, OPTION_COUNT_LAYER, OPTION_COUNT_WIDTH,
            {Row(Label("Reroll count", theme::POPUP_TITLE).Grow(), CloseButton(settings.closeCountButton)),
             Paragraph(settings.descriptionText, "").Named("Description"),
             Row(SecondaryButton(settings.minButton, "Min").Width(12 * theme::GRID),
                 TextField(count, "Rolls", "1").Grow().Named("Count"),
                 SecondaryButton(settings.maxButton, "Max").Width(12 * theme::GRID))
                 .Gap(theme::GAP),
             Card(StatRow("Stones / price", Row(Icon(settings.costIcon, "rolling-dices", theme::ICON, theme::INFO),
                                                Label(settings.costText, "0/0", theme::NUMBER).Named("Price")))),
             Row(SecondaryButton(settings.cancelButton, "Cancel").Grow(),
                 PrimaryButton(settings.startButton, "Start").Grow())
                 .Gap(theme::GAP_WIDE)})
        .Named("AutoRerollCount");
    count->contentType = InputField::ContentType::Integer;
    // Nine characters hold at most 999999999, which is below 2147483647, the largest 32-bit signed
    // integer; a tenth digit could go past it.
    count->characterLimit = 9;
    settings.countInput = count;
    settings.countPanel->name = "AutoRerollCount";

    // The last step, shown over the other two. Closing it and stopping the rolls are separate
    // buttons, each with a reference of its own.
    PopupOf(settings.progressPanel, OPTION_PROGRESS_LAYER, OPTION_PROGRESS_WIDTH,
            {Row(Icon("dice-target", theme::TITLE_ICON, theme::GOLD), Label("Auto reroll", theme::POPUP_TITLE).Grow(),
                 CloseButton(settings.closeProgressButton)),
             Label(settings.progressText, "", theme::HEADING).AlignText(TextAlign::Center).Named("Progress"),
             Paragraph(settings.stopNoteText, "").AlignText(TextAlign::Center).Named("StopNote"),
             Row(Spacer(), DangerButton(settings.stopButton, "Stop").Width(20 * theme::GRID), Spacer())})
        .Named("AutoRerollProgress");
    settings.progressPanel->name = "AutoRerollProgress";
    // All three pop-ups are switched off before the host is switched on, so the component becomes
    // active with none of them open.
    for (Ref<Object>* panel : {&settings.settingPanel, &settings.countPanel, &settings.progressPanel})
        (*panel)->SetActive(false);
    host.SetActive(true);
    return settings;
}

} // namespace

// Builds the tab into `container` and returns its component. The container gets that component
// directly, so it should be an object that does not carry one yet.
EquipOptionTabUI& BuildOptionTab(Object& container) {
    AutoRerollSettingUI& settings = BuildOptionAutoReroll();
    EquipRerollPanelUI& reroll = BuildOptionRerollWindow(settings);

    // The tab's component sits on its content, so that it redraws each time the hero panel shows the tab; it starts
    // after this, with its references set.
    auto& tab = container.Add<EquipOptionTabUI>();
    tab.rerollPanel = &reroll;
    // Button i is wired to `presetButtons[i]` and shows i + 1, so the five presets read 1 to 5.
    // The spacer pushes them to the right end of the row.
    Widget presets = Row(Icon("rolling-dices", theme::ICON, theme::GOLD), Label("Presets", theme::STRONG), Spacer(),
                         OptionPresetButton(tab.presetButtons[0], 0), OptionPresetButton(tab.presetButtons[1], 1),
                         OptionPresetButton(tab.presetButtons[2], 2), OptionPresetButton(tab.presetButtons[3], 3),
                         OptionPresetButton(tab.presetButtons[4], 4))
                         .Gap(theme::GAP)
                         .Named("Presets");
    // Two cards a row, so that the longest names ("Godslayer Dmg Resistance") fit beside their worth.
    auto cards = [&tab](size_t left) {
        // `left` is the slot of the left card and the right card takes the next one: `cards(2)`
        // makes slots 2 and 3, with the breastplate and the boots. It can be 4 at most, since
        // `left + 1` also has to be a valid slot.
        return Row(OptionSlotCard(tab.slotCards[left], left), OptionSlotCard(tab.slotCards[left + 1], left + 1))
            .Gap(theme::GAP_WIDE)
            .AlignItems(Align::Start);
    };
    // Steps of two, so that 0, 2 and 4 cover the slots 0 to 5 once each.
    Widget grid = Column(cards(0), cards(2), cards(4)).Gap(theme::GAP_WIDE);
    // Only the grid is inside the scroll, so the presets stay in place above it while the cards
    // move.
    AddTo(container, Column(presets, Scroll(grid).Grow()).Gap(theme::GAP_WIDE).Grow().Named("OptionTab"));
    return tab;
}

} // namespace ostras::screens
