/*
 * Assembles the hero window: a strip of tabs, one content object per tab, and the pop-ups for a
 * worn piece, the stats sheet and the titles. Small builders each make one part and bind it
 * straight into `CharacterPanelUI`, using slot and tab numbers as indexes into its arrays.
 * `BuildCharacterPanel` runs them in a fixed order: tabs and padlocks, then the contents, then the
 * window that holds them, then the pop-ups. Lists of unknown length are left empty with a row
 * template beside them. The window and the two pop-ups made here start inactive.
 */
#include "scenes/screens/progression/CharacterPanel.h"

#include <string>

#include "engine/ui/UiRect.h"
#include "game/progression/AttributePanelUI.h"
#include "game/progression/AwakeningTabUI.h"
#include "game/progression/CharacterPanelUI.h"
#include "game/progression/SkinTabUI.h"
#include "game/progression/TitlePanelUI.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/items/OptionTab.h"
#include "scenes/screens/items/RunePanel.h"
#include "scenes/screens/progression/AttributeTab.h"
#include "scenes/screens/progression/AwakeningTab.h"
#include "scenes/screens/progression/SkinTab.h"
#include "scenes/screens/progression/TitlePanel.h"
#include "scenes/screens/progression/UpgradeRow.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr float HERO_TAB_WIDTH = 22 * theme::GRID;
constexpr float HERO_COLUMN_WIDTH = 44 * theme::GRID;
// Three slots stand in a row of the hero column: 3 × 13 = 39 of its 44 grid steps, which leaves 5
// for the two gaps between them. A larger slot needs a wider column.
constexpr float HERO_SLOT = 13 * theme::GRID;
constexpr float HERO_SLOT_INSET = 6.0f;
constexpr float HERO_DETAIL_WIDTH = 60 * theme::GRID;
constexpr float HERO_SHEET_WIDTH = 70 * theme::GRID;
constexpr float HERO_SHEET_HEIGHT = 56 * theme::GRID;
// On the stats sheet the value and cap columns take 14 + 16 = 30 of the 70 grid steps, and the
// stat's name gets what remains after gaps and padding.
constexpr float HERO_CAP_WIDTH = 16 * theme::GRID;
constexpr float HERO_VALUE_WIDTH = 14 * theme::GRID;
constexpr float HERO_TITLE_BUTTON_WIDTH = 22 * theme::GRID;
constexpr float HERO_LOCK = 20.0f;

/// What an empty slot shows, by slot.
constexpr std::array<std::string_view, EQUIP_SLOT_COUNT> SLOT_SILHOUETTES{"broadsword", "visored-helm", "chest-armor",
                                                                          "leg-armor",  "bracer",       "ring"};
// Shares its order with `SLOT_SILHOUETTES` and with the panel's slot arrays: index 0 is the weapon
// and 5 the ring. The names also become object names, so changing one changes both the caption and
// the name of its cell.
constexpr std::array<std::string_view, EQUIP_SLOT_COUNT> SLOT_NAMES{"Weapon", "Helmet",   "Armor",
                                                                    "Boots",  "Bracelet", "Ring"};

/// A square of the theme's cell look: a face that takes the finger, and over it the frame that the panel draws in
/// the colours of the piece's tier.
Widget HeroCellFace(std::string name, float side, Ref<ostras::Button>& button, Ref<Image>& frame) {
    // A fixed square. The caller adds icons and labels to the returned cell, so they come after
    // the frame among its children.
    Widget cell = Blank(std::move(name)).Size({side, side});
    Object& object = cell.Get();
    auto& face = object.Add<Image>();
    face.color = theme::CARD;
    face.radius = theme::CONTROL_RADIUS;
    face.borderWidth = theme::ITEM_BORDER;
    face.borderColor = theme::LINE;
    auto& press = object.Add<ostras::Button>();
    // Ties the button to the image just made, so the pressed and disabled tints act on the cell's
    // own face.
    press.face = face;
    press.pressedTint = theme::PRESSED_LIGHTER;
    press.disabledTint = theme::DISABLED;
    button = press;
    Widget glow = Blank("Frame").Fill();
    auto& edge = glow.Get().Add<Image>();
    edge.gradient = Gradient::Radial;
    edge.radius = theme::CONTROL_RADIUS;
    edge.borderWidth = theme::ITEM_BORDER;
    // The frame starts fully clear in both gradient colours and the border, so a cell shows no
    // tier until the panel colours it.
    edge.color = edge.color2 = edge.borderColor = CLEAR;
    // The frame covers the entire cell. If it took touches, they would stop here instead of
    // reaching the button on the face below.
    edge.touchable = false;
    frame = edge;
    AddTo(object, glow);
    return cell;
}

/// One piece worn: its picture in its tier's frame, its grade in the corner, its reforge level in the other, and the
/// slot's name under it.
Widget EquipSlotCell(CharacterPanelUI& panel, int slot) {
    // Slot 0 becomes "WeaponSlot". The call binds the slot's button and frame in the panel's
    // arrays, so `slot` must lie from 0 to `EQUIP_SLOT_COUNT` - 1.
    Widget cell = HeroCellFace(std::string(SLOT_NAMES[slot]) + "Slot", HERO_SLOT, panel.equipSlotButtons[slot],
                               panel.equipSlotFrames[slot]);
    Object& object = cell.Get();
    // Half the cell, so 6.5 grid steps for a slot of 13. The icon is centred at 0.45 of the
    // height, a little above the middle, to leave room for the slot's name at the bottom.
    const float iconSide = HERO_SLOT * 0.5f;
    AddTo(object, Icon(panel.equipSlotIcons[slot], SLOT_SILHOUETTES[slot], iconSide, theme::MUTED)
                      .Place({0.5f, 0.45f}, {iconSide, iconSide}));
    // The grade holds to the top left and the reforge level to the top right. With an inset of 6
    // the offsets are 8 and 4 for the grade, and -6 and 4 for the reforge level, where the minus
    // moves it inwards from the right edge.
    AddTo(object, Label(panel.equipSlotGrades[slot], {}, theme::BADGE)
                      .Named("Grade")
                      .Fit({0.0f, 0.0f}, {0.0f, 0.0f}, {HERO_SLOT_INSET + 2.0f, HERO_SLOT_INSET - 2.0f}));
    AddTo(object, Label(panel.equipSlotReforges[slot], {}, theme::BADGE)
                      .Named("Reforge")
                      .Fit({1.0f, 0.0f}, {1.0f, 0.0f}, {-HERO_SLOT_INSET, HERO_SLOT_INSET - 2.0f}));
    AddTo(object, Label(SLOT_NAMES[slot], theme::SMALL)
                      .AlignText(TextAlign::Center)
                      .Fit({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -HERO_SLOT_INSET}));
    return cell;
}

/// The hero: name, worn title, power and gold, over the six pieces and the ways to the stats and the titles.
Widget HeroColumn(CharacterPanelUI& panel) {
    // The worn title is the one label here with markup switched on, so its text can carry its own
    // styling; the hero's name is shown as it is.
    Widget name = Column(Label(panel.characterName, "", theme::HEADING).Named("HeroName"),
                         Label(panel.characterTitleText, "", theme::STRONG).Markup().Named("HeroTitle"))
                      .Gap(2.0f)
                      .Grow();
    Widget power = Row(Icon("muscle-up", theme::ICON, theme::GOLD), Label("Power", theme::MUTED_TEXT).Grow(),
                       Label(panel.divinePowerText, "0", theme::NUMBER).Tint(theme::GOLD).Named("Power"))
                       .Gap(theme::GAP);
    // Slots 0 to 2 (weapon, helmet, armor) form the upper row and 3 to 5 (boots, bracelet, ring)
    // the lower one. The indexes are written out, so a seventh slot would not appear by itself.
    Widget slots = Column(Row(EquipSlotCell(panel, 0), EquipSlotCell(panel, 1), EquipSlotCell(panel, 2))
                              .Gap(theme::GAP)
                              .Justify(Align::Center),
                          Row(EquipSlotCell(panel, 3), EquipSlotCell(panel, 4), EquipSlotCell(panel, 5))
                              .Gap(theme::GAP)
                              .Justify(Align::Center))
                       .Gap(theme::GAP)
                       .Named("Equipped");
    // The spacer between the slots and the last button keeps "All stats" at the bottom of the
    // column whatever the window's height.
    return Column(Card(Row(Icon("knight-banner", theme::TITLE_ICON, theme::GOLD), name,
                           SecondaryButton(panel.titleButton, "Titles", "laurels-trophy")
                               .Named("Titles")
                               .Width(HERO_TITLE_BUTTON_WIDTH))
                           .Gap(theme::GAP),
                       Divider(), power)
                      .Gap(theme::GAP),
                  slots, Spacer(), SecondaryButton(panel.showStatsButton, "All stats", "histogram").Named("All stats"))
        .Gap(theme::GAP_WIDE)
        .Width(HERO_COLUMN_WIDTH)
        .Named("Hero");
}

/// The six gold upgrades, in a list the panel fills.
Widget UpgradeColumn(CharacterPanelUI& panel) {
    // No rows are made here. The panel gets the function that makes one and, through
    // `upgradeListParent`, the container to put them in.
    panel.upgradeRowTemplate = UpgradeRow;
    return Card(Row(Icon("two-coins", theme::ICON, theme::GOLD), Label("Gold upgrades", theme::STRONG).Grow())
                    .Gap(theme::GAP),
                Scroll(panel.upgradeListParent).Grow().Named("Upgrades"))
        .Gap(theme::GAP)
        .Grow()
        .Named("Gold upgrades");
}

/// A tab's content object, empty for its layout to fill, hidden until its tab is chosen.
Widget TabContent(CharacterPanelUI& panel, int tab, std::string name) {
    // Being hidden matters to the builders that fill it: the attribute and awakening tabs put back
    // the active state they find, so they leave the content hidden.
    return Column().Grow().Named(std::move(name)).Into(panel.tabContents[tab]).Hidden();
}

/// A padlock over a tab's right end while its feature is shut.
void LockTab(CharacterPanelUI& panel, int tab) {
    // The padlock becomes a child of the tab's button, so there is nothing to do for an index
    // without one.
    if (!panel.tabButtons[tab]) return;
    Widget lock = Icon("padlock", HERO_LOCK, theme::MUTED)
                      .Named("Locked")
                      .Into(panel.tabLockedOverlays[tab])
                      .Place({1.0f, 0.5f}, {HERO_LOCK, HERO_LOCK}, {1.0f, 0.5f}, {-theme::GAP_WIDE, 0.0f})
                      .Hidden();
    // Takes the padlock out of the button's own layout. Otherwise it would be lined up with the
    // icon and caption and lose its place at the right end.
    lock.Rect().ignoreLayout = true;
    AddTo(panel.tabButtons[tab]->Owner(), lock);
}

/// A piece worn, in full: its picture and frame, its name and grade, its reforge level and its main stat.
void EquipDetail(CharacterPanelUI& panel) {
    // `HeroCellFace` always makes a button, but this picture is only for looking at. The reference
    // is kept just long enough to switch the button off.
    Ref<ostras::Button> pictureButton;
    Widget picture = HeroCellFace("Picture", theme::ITEM_CELL, pictureButton, panel.equipDetailFrame);
    pictureButton->interactable = false;
    const float iconSide = theme::ITEM_CELL * 0.6f;
    AddTo(picture.Get(), Icon(panel.equipDetailIcon, "broadsword", iconSide).Place({0.5f, 0.5f}, {iconSide, iconSide}));
    Popup(panel.equipDetailPopup, HERO_DETAIL_WIDTH,
          Row(picture, Column(Label(panel.equipDetailName, "", theme::POPUP_TITLE).Named("PieceName"),
                              Label(panel.equipDetailGrade, "", theme::STRONG).Named("PieceGrade"),
                              Label(panel.equipDetailReforge, "", theme::MUTED_TEXT).Named("PieceReforge"))
                           .Gap(4.0f)
                           .Grow())
              .Gap(theme::GAP_WIDE),
          Card(Label(panel.equipDetailStat, "", theme::STRONG).Named("PieceStat")),
          Row(Spacer(), SecondaryButton(panel.equipDetailCloseButton, "Close").BindKey(Key::Escape)));
    // `Popup` binds `equipDetailPopup`, so the name and the inactive state can only be set after
    // it. The detail stays closed until a piece is chosen.
    panel.equipDetailPopup->name = "PieceDetail";
    panel.equipDetailPopup->SetActive(false);
}

/// One line of the stats sheet.
Object& StatsRow(Object& container) {
    Ref<Text> name;
    Ref<Text> value;
    Ref<Text> cap;
    Widget row = Row(Label(name, "", theme::BODY).Grow(),
                     Label(value, "", theme::NUMBER).AlignText(TextAlign::Right).Width(HERO_VALUE_WIDTH),
                     Label(cap, "", theme::SMALL).AlignText(TextAlign::Right).Width(HERO_CAP_WIDTH))
                     .Gap(theme::GAP)
                     .Pad({theme::GAP, 2.0f, theme::GAP, 2.0f})
                     .Named("Stat row");
    // The row's view gets its three references before `AddTo` puts the row into the list, so it is
    // complete when it joins a container that may be live.
    auto& view = row.Get().Add<StatsDetailRowUI>();
    view.nameText = name;
    view.valueText = value;
    view.capText = cap;
    return AddTo(container, row);
}

// The sheet has a fixed height and scrolls inside it, so the number of stats does not change the
// size of the pop-up. Its lines come from `StatsRow`, handed over as the template.
void StatsSheet(CharacterPanelUI& panel) {
    panel.statsRowTemplate = StatsRow;
    Popup(panel.statsDetailPanel, HERO_SHEET_WIDTH, Label("All stats", theme::POPUP_TITLE),
          Scroll(panel.statsListParent).Height(HERO_SHEET_HEIGHT).Named("Stats"),
          Row(Spacer(), SecondaryButton(panel.closeStatsButton, "Close").BindKey(Key::Escape)));
    panel.statsDetailPanel->name = "StatsSheet";
    panel.statsDetailPanel->SetActive(false);
}

} // namespace

void BuildCharacterPanel(CharacterPanelUI& panel, TitlePanelUI& titles) {
    Ref<TabStrip> tabs;
    // The order of these entries gives the tab numbers, so it must match the `TAB_` constants that
    // index `tabContents`, and their number must match `TAB_COUNT`.
    Widget side = VerticalTabs(tabs, {{"Hero", "knight-banner"},
                                      {"Attributes", "histogram"},
                                      {"Awakening", "spiked-halo"},
                                      {"Options", "lightning-helix"},
                                      {"Runes", "rune-stone"},
                                      {"Skins", "cape"}})
                      .Width(HERO_TAB_WIDTH);
    for (int tab = 0; tab < CharacterPanelUI::TAB_COUNT; ++tab) {
        panel.tabButtons[tab] = tabs->Tab(tab);
        // Only a tab tied to a feature gets a padlock; for the others the entry in
        // `tabLockedOverlays` is left unset.
        if (CharacterPanelUI::TabFeature(tab)) LockTab(panel, tab);
    }

    using Tab = CharacterPanelUI;
    // The one content object that is not hidden, so the window opens on the hero tab.
    Widget hero = Row(HeroColumn(panel), UpgradeColumn(panel))
                      .Gap(theme::GAP_WIDE)
                      .AlignItems(Align::Stretch)
                      .Grow()
                      .Named("Hero tab")
                      .Into(panel.tabContents[Tab::TAB_HERO]);
    Widget attributes = TabContent(panel, Tab::TAB_ATTRIBUTES, "Attributes tab");
    BuildAttributeTab(attributes.Get());
    Widget awakening = TabContent(panel, Tab::TAB_AWAKENING, "Awakening tab");
    // The awakening and skin tabs are kept in the panel; what the other builders return is not
    // needed here.
    panel.awakeningTab = BuildAwakeningTab(awakening.Get());
    Widget options = TabContent(panel, Tab::TAB_OPTIONS, "Options tab");
    BuildOptionTab(options.Get());
    Widget runes = TabContent(panel, Tab::TAB_RUNES, "Runes tab");
    BuildRuneTab(runes.Get());
    Widget skins = TabContent(panel, Tab::TAB_SKINS, "Skins tab");
    panel.skinTab = BuildSkinTab(skins.Get());

    // All six contents share one row beside the tab strip. Each is set to grow, so whichever is
    // shown fills the space, and two shown together would split it.
    Window(panel.characterPanel, "Hero", "knight-banner", panel.closeButton,
           Header(WalletChip(panel.goldText, "two-coins", "0").Named("Gold")),
           Row(Column(side, Spacer()).Width(HERO_TAB_WIDTH), hero, attributes, awakening, options, runes, skins)
               .Gap(theme::GAP_WIDE)
               .AlignItems(Align::Stretch)
               .Grow())
        .Named("Hero panel");
    panel.characterPanel->name = "HeroWindow";
    panel.characterPanel->SetActive(false);
    // The detail and the sheet are pop-ups of their own and not children of the window's row, so
    // they take no space from the tabs.
    EquipDetail(panel);
    StatsSheet(panel);
    BuildTitlePanel(titles);
    panel.titlePanelUI = titles;
}

} // namespace ostras::screens
