/*
 * Builds the skills window and the pop-up that picks an equip slot, and fills the references
 * through which SkillPanelUI and SkillEquipPanelUI reach their texts, icons and buttons.
 * BuildSkillPanel is the way in: it sets three columns side by side, each made by its own helper,
 * hides the window, then builds the hidden pop-up and links it to the panel. The helpers write
 * references, starting texts and colours, and attach no click handlers of their own. The list
 * starts without rows; the panel is handed SkillRow, which makes one row for each call.
 */
#include "scenes/screens/skills/SkillPanel.h"

#include <string>

#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRect.h"
#include "game/skills/SkillEquipPanelUI.h"
#include "game/skills/SkillPanelUI.h"
#include "game/skills/SkillSlotUI.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

// The system card takes 30 grid units and the detail 50. The list between them has no width of its
// own and grows, so it gets what the window has left after these 80 and the gaps.
constexpr float SKILL_SYSTEM_WIDTH = 30 * theme::GRID;
constexpr float SKILL_DETAIL_WIDTH = 50 * theme::GRID;
constexpr float SKILL_LEVEL_WIDTH = 10 * theme::GRID;
constexpr float SKILL_DETAIL_ICON = 8 * theme::GRID;
constexpr float SKILL_CHECK = 20.0f;
// Four slots of 18 grid units take 72 of these 84, which leaves 12 for the pop-up's padding and
// the gaps between the slots. A wider slot needs a wider pop-up.
constexpr float EQUIP_POPUP_WIDTH = 84 * theme::GRID;
constexpr Vec2 EQUIP_SLOT{18 * theme::GRID, 13 * theme::GRID};
constexpr float EQUIP_SLOT_ICON = 5 * theme::GRID;

/// One row of the list: the skill's icon, its name over its kind, and its level, with the gold edge of the chosen row.
Object& SkillRow(Object& container) {
    // These stay empty until the row below is made, so the SkillSlotUI can be wired only after
    // that.
    Ref<ostras::Button> button;
    ListRowParts parts;
    Ref<Text> level;
    Ref<Object> edge;
    // The title, the kind and the level start blank, and the icon is a general one; a row tells
    // nothing of a skill until its parts are written through its SkillSlotUI.
    Widget row = ListRow(button, parts, "skills", "", "",
                         Label(level, "", theme::NUMBER).AlignText(TextAlign::Right).Width(SKILL_LEVEL_WIDTH),
                         SelectedEdge(edge))
                     .Named("Skill row");
    // The component sits on the row's own object, so whoever holds just the returned object can
    // reach the row's parts through it.
    auto& slot = row.Get().Add<SkillSlotUI>();
    slot.iconImage = parts.icon;
    slot.nameText = parts.title;
    slot.typeText = parts.subtitle;
    slot.levelText = level;
    slot.slotButton = button;
    slot.selectedHighlight = edge;
    // Both colours are handed over because the same row serves skills and passives.
    slot.iconColor = theme::GOLD;
    slot.passiveIconColor = theme::INFO;
    // The row joins the container last, when all of its references are in place.
    return AddTo(container, row);
}

/// One cost of the next level: the resource's icon, what is held over what it takes, and a tick once it is met.
Widget CostLine(std::string name, std::string_view icon, Color iconColor, Ref<Image>& iconOut, Ref<Text>& amount,
                Ref<Object>& check, Ref<Object>& slot) {
    // `slot` is the whole line and `check` the tick alone, so a cost can be hidden altogether or
    // merely lose its tick. The amount grows, which keeps the tick at the right end.
    return Row(Icon(iconOut, icon, theme::ICON, iconColor), Label(amount, "0 / 0", theme::NUMBER).Grow(),
               Icon("check-mark", SKILL_CHECK, theme::GOOD).Named("Check").Into(check))
        .Gap(theme::GAP)
        .Named(std::move(name))
        .Into(slot);
}

/// The skill system: its level and tier, the way to the next breakthrough, what the tier gives, and what the next
/// level costs, over the button that buys it.
Widget SystemCard(SkillPanelUI& panel) {
    Widget level = Row(Label(panel.systemLevelText, "Lv. 1", theme::HEADING).Named("SystemLevel").Grow(),
                       Label("Tier", theme::MUTED_TEXT),
                       Label(panel.tierText, "E", theme::HEADING).Tint(theme::GOLD).Named("Tier"))
                       .Gap(theme::GAP);
    Widget bonus = Column(Label("Tier bonus", theme::SMALL),
                          Paragraph(panel.tierBonusText, "No bonus", theme::BODY).Named("TierBonus"))
                       .Gap(4.0f);
    // The two lines differ just in what is passed to CostLine. The four references of a call must
    // belong to the same cost, or one cost's amount would stand beside the other's tick.
    Widget costs = Column(Label("Next level costs", theme::SMALL),
                          CostLine("FragmentCost", "tied-scroll", theme::GOLD, panel.fragmentCostIcon,
                                   panel.fragmentCostAmountText, panel.fragmentCostCheck, panel.fragmentCostSlot),
                          CostLine("BookCost", "spell-book", theme::INFO, panel.bookCostIcon, panel.bookCostAmountText,
                                   panel.bookCostCheck, panel.bookCostSlot))
                       .Gap(theme::GAP);
    panel.costShortColor = theme::BAD;
    panel.costMetColor = theme::TEXT;
    // The spacer takes up the spare height, so the costs and the button stay at the foot of the
    // card whether the tier bonus is one line or several.
    return Card(Row(Icon("upgrade", theme::TITLE_ICON, theme::GOLD), Label("Skill system", theme::STRONG).Grow())
                    .Gap(theme::GAP),
                level, Bar(panel.upgradeProgressBar, 0.0f).Named("TierProgress"),
                Label(panel.nextTierText, "", theme::SMALL).Named("NextTier"), Divider(), bonus, Spacer(), costs,
                SecondaryButton(panel.upgradeSystemButton, "Level up", "upgrade")
                    .Named("LevelUpSystem")
                    .Sound(UISoundType::Upgrade))
        .Gap(theme::GAP)
        .Width(SKILL_SYSTEM_WIDTH)
        .Named("Skill system");
}

/// The weapon tabs over the weapon's rows, and its points beside the reset under them.
Widget SkillList(SkillPanelUI& panel) {
    Ref<TabStrip> tabs;
    Widget strip = HorizontalTabs(tabs, {{"Sword", "broadsword"}, {"Staff", "wizard-staff"}, {"Scythe", "scythe"}});
    // Buttons and labels are appended in tab order: 0 is Sword, 1 Staff, 2 Scythe. The two lists
    // share an index as long as each tab carries a ControlLook. Since they are appended, a panel
    // is to be built once; a second build would leave six buttons for three tabs.
    for (int i = 0; i < tabs->Count(); ++i) {
        panel.weaponTabButtons.push_back(tabs->Tab(i));
        if (ControlLook* look = tabs->Tab(i)->Owner().Get<ControlLook>()) panel.weaponTabLabels.push_back(look->label);
    }
    // This is the function and not a finished row: each call builds a new row in the container it
    // is given.
    panel.skillSlotTemplate = SkillRow;
    // Scroll fills skillListParent, the object inside the scroll view that the rows belong in. The
    // ScrollView itself sits on the outer object and is fetched from there on the next line.
    Widget list = Scroll(panel.skillListParent).Grow().Named("SkillList");
    panel.skillListScroll = list.Get().Get<ScrollView>();
    // The note starts hidden and lies outside the scroll view, so clearing the rows does not
    // remove it.
    Widget empty = EmptyNote(panel.listEmptyNote, "No skills to learn here yet.", "skills").Hidden();
    Widget points = Row(Icon("star-swirl", theme::ICON, theme::GOLD),
                        Label(panel.skillPointsText, "Sword SP: 0", theme::STRONG).Named("SkillPoints").Grow(),
                        SecondaryButton(panel.resetSkillsButton, "Reset skills", "clockwise-rotation").Named("Reset"))
                        .Gap(theme::GAP);
    return Column(strip, list, empty, points).Gap(theme::GAP).Grow().Named("Skills of the weapon");
}

/// The chosen row: its icon, name, level and kind, what it does, its value now and after the next level, what it
/// still needs, and its buttons; or, with none chosen, a word on how to choose.
Widget SkillDetail(SkillPanelUI& panel) {
    Widget head = Row(Icon(panel.skillDetailIcon, "skills", SKILL_DETAIL_ICON, theme::GOLD),
                      Column(Label(panel.skillDetailName, "", theme::HEADING).Named("SkillName"),
                             Label(panel.skillDetailLevel, "", theme::NUMBER).Tint(theme::GOLD).Named("SkillLevel"),
                             Label(panel.skillDetailTags, "", theme::SMALL).Named("SkillTags"))
                          .Gap(2.0f)
                          .Grow())
                      .Gap(theme::CARD_PADDING);
    panel.detailIconColor = theme::GOLD;
    Widget stats =
        Row(Paragraph(panel.skillDetailCurrentStats, "", theme::BODY).Named("CurrentStats").Grow(),
            Paragraph(panel.skillDetailNextStats, "", theme::BODY).Tint(theme::GOOD).Named("NextStats").Grow())
            .Gap(theme::GAP_WIDE)
            .AlignItems(Align::Start);
    Widget buttons = Row(SecondaryButton(panel.equipSkillButton, "Equip", "check-mark")
                             .Named("Equip")
                             .Sound(UISoundType::Equip)
                             .Grow(),
                         PrimaryButton(panel.upgradeSkillButton, "Upgrade", "upgrade")
                             .Named("Upgrade")
                             .Sound(UISoundType::Upgrade)
                             .Grow())
                         .Gap(theme::GAP);
    // The labels exist only once the buttons above are made. The cost text is the upgrade button's
    // own label, so writing a cost there replaces the word "Upgrade".
    panel.equipSkillButtonText = LabelOf(panel.equipSkillButton);
    panel.skillUpgradeCostText = LabelOf(panel.upgradeSkillButton);
    // The detail starts hidden and the card for no choice starts visible. Both grow, so whichever
    // is shown alone fills the column; with both shown they would split its height.
    Widget detail =
        Card(head, Paragraph(panel.skillDetailDescription, "", theme::MUTED_TEXT).Named("SkillDescription"), Divider(),
             stats, Spacer(),
             Paragraph(panel.skillRequirementText, "", theme::SMALL).Tint(theme::BAD).Named("Requirement"), buttons)
            .Gap(theme::GAP)
            .Grow()
            .Named("Skill detail")
            .Into(panel.skillDetailPanel)
            .Hidden();
    // The inner note's reference is not kept. The panel gets the card around it instead, so that
    // hiding detailEmptyNote takes the card's frame away too.
    Ref<Object> note;
    Widget empty = Card(EmptyNote(note, "Choose a skill or a passive to see what it does.", "skills"))
                       .Grow()
                       .Named("No skill chosen")
                       .Into(panel.detailEmptyNote);
    return Column(detail, empty).Width(SKILL_DETAIL_WIDTH).Named("Detail");
}

/// One equip slot: its number in the corner, the skill in it, and the gold edge of the slot chosen.
Widget EquipSlot(SkillEquipPanelUI& equip, int slot) {
    Ref<ostras::Button> button;
    // `slot` counts from zero and the player sees it from one: slot 0 is named "Slot1" and shows
    // "1", slot 3 is "Slot4" and shows "4".
    Widget tile = TileButton(button, "Empty", "skills").Named("Slot" + std::to_string(slot + 1)).Size(EQUIP_SLOT);
    Ref<Text> number;
    Widget badge = Label(number, std::to_string(slot + 1), theme::BADGE)
                       .Tint(theme::GOLD)
                       .Named("SlotNumber")
                       .Fit({0.0f, 0.0f}, {0.0f, 0.0f}, {theme::GAP, theme::GAP / 2});
    // Takes the number out of the tile's layout, so that it keeps the corner set by Fit and takes
    // no room from the icon and the name.
    badge.Rect().ignoreLayout = true;
    AddTo(tile.Get(), badge);
    Ref<Object> edge;
    AddTo(tile.Get(), SelectedEdge(edge));
    equip.slotButtons.push_back(button);
    equip.slotNumberTexts.push_back(number);
    equip.slotHighlights.push_back(edge);
    // The tile's own label and icon serve as the skill's name and picture, so a slot reads "Empty"
    // until they are rewritten.
    if (ControlLook* look = LookOf(button)) {
        equip.slotSkillNameTexts.push_back(look->label);
        equip.slotSkillIcons.push_back(look->icon);
        // Larger than a tile's, since the slot is the skill's picture.
        if (look->icon) look->icon->Owner().Get<UiRect>()->Size({EQUIP_SLOT_ICON, EQUIP_SLOT_ICON});
    }
    return tile.Grow();
}

// The pop-up that asks which slot takes the skill: the slots in a row over Cancel, on Escape, and
// the confirming button, on Enter.
Widget EquipPopup(SkillEquipPanelUI& equip) {
    Widget slots = Row(EquipSlot(equip, 0), EquipSlot(equip, 1), EquipSlot(equip, 2), EquipSlot(equip, 3))
                       .Gap(theme::GAP)
                       .Named("Slots");
    equip.emptySlotColor = theme::MUTED.WithAlpha(0.5f);
    equip.filledSlotColor = theme::GOLD;
    Widget popup = Popup(
        equip.panel, EQUIP_POPUP_WIDTH, Label(equip.titleText, "Equip Skill", theme::POPUP_TITLE).Named("EquipTitle"),
        Paragraph("Choose a slot. The skill in it now leaves it."), slots,
        Row(Spacer(), SecondaryButton(equip.cancelButton, "Cancel").BindKey(Key::Escape).Sound(UISoundType::Cancel),
            PrimaryButton(equip.confirmButton, "Equip here", "check-mark")
                .BindKey(Key::Enter)
                .Sound(UISoundType::Equip)));
    // Popup has filled `panel` by now; before that call there would be nothing to name or to hide.
    // The pop-up starts closed.
    equip.panel->name = "Equip slot pop-up";
    equip.panel->SetActive(false);
    return popup;
}

} // namespace

void BuildSkillPanel(SkillPanelUI& panel, SkillEquipPanelUI& equip) {
    // Window fills skillPanel and closeButton, and the helpers fill the rest while its arguments
    // are made. Stretch gives the three columns the same height, which the spacers in the two side
    // cards count on.
    Window(panel.skillPanel, "Skills", "skills", panel.closeButton,
           Header(WalletChip(panel.fragmentCountText, "tied-scroll", "0").Named("Fragments"),
                  WalletChip(panel.breakthroughBookCountText, "spell-book", "0", theme::INFO).Named("Books")),
           Row(SystemCard(panel), SkillList(panel), SkillDetail(panel))
               .Gap(theme::GAP_WIDE)
               .AlignItems(Align::Stretch)
               .Grow())
        .Named("Skills")
        .Sound(UISoundType::Skill);
    panel.skillPanel->name = "Skill window";
    panel.skillPanel->SetActive(false);
    // The returned widget can be dropped, since `equip` already holds the references to the pop-up
    // and its parts.
    EquipPopup(equip);
    // The one link between the two: it gives the skills window its way to the slot pop-up.
    panel.equipPanel = equip;
}

} // namespace ostras::screens
