/*
 * Lays out the skins tab as two cards side by side, a scrolling grid and a hidden preview. No cell
 * is made while the tab is built: SkinCell is handed to SkinTabUI as a template, and a cell
 * appears when that template is called with a container. The builders store references to the
 * parts in SkinTabUI and SkinSlotUI for use after the build.
 */
#include "scenes/screens/progression/SkinTab.h"

#include "game/progression/SkinTabUI.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr float SKIN_PREVIEW = 20 * theme::GRID;
constexpr float SKIN_PREVIEW_WIDTH = 44 * theme::GRID;
constexpr float SKIN_BADGE = 22.0f;
constexpr float SKIN_INSET = 6.0f;

/// One skin: its icon in a cell, with a tick while it is worn.
Object& SkinCell(Object& container) {
    Widget cell = Blank("Skin").Size({theme::ITEM_CELL, theme::ITEM_CELL});
    auto& face = cell.Get().Add<Image>();
    face.color = theme::CARD;
    face.radius = theme::CONTROL_RADIUS;
    face.borderWidth = theme::ITEM_BORDER;
    face.borderColor = theme::LINE;
    auto& button = cell.Get().Add<ostras::Button>();
    button.face = face;
    button.pressedTint = theme::PRESSED_LIGHTER;
    auto& slot = cell.Get().Add<SkinSlotUI>();
    slot.button = button;
    // The picture takes 0.6 of the cell's side, so a cell of 100 would hold one of 60 with 20 free
    // on each side.
    const float iconSide = theme::ITEM_CELL * 0.6f;
    AddTo(cell.Get(), Icon(slot.icon, "cape", iconSide, theme::GOLD).Place({0.5f, 0.5f}, {iconSide, iconSide}));
    // Pinned to a corner of the cell and pushed 6 inwards on both axes. It starts hidden, so a new
    // cell shows no tick until the badge is turned on.
    Widget badge = Icon("check-mark", SKIN_BADGE, theme::GOOD)
                       .Named("Worn")
                       .Into(slot.equippedBadge)
                       .Place({1.0f, 0.0f}, {SKIN_BADGE, SKIN_BADGE}, {1.0f, 0.0f}, {-SKIN_INSET, SKIN_INSET})
                       .Hidden();
    AddTo(cell.Get(), badge);
    return AddTo(container, cell);
}

} // namespace

SkinTabUI& BuildSkinTab(Object& content) {
    auto& tab = content.Add<SkinTabUI>();
    tab.slotTemplate = SkinCell;
    // PrimaryButton fills this while the preview card is built, so it can be read only after that
    // statement.
    Ref<ostras::Button> equip;
    Widget list =
        Card(Row(Icon("cape", theme::ICON, theme::GOLD), Label("Skins", theme::STRONG).Grow()).Gap(theme::GAP),
             Paragraph("Tap a skin to see it. A skin you own can be worn."),
             Scroll(CellGrid(tab.slotContainer)).Grow().Named("SkinCells"))
            .Gap(theme::GAP)
            .Grow()
            .Named("Skin list");
    Widget shown =
        Card(Row(Spacer(), Icon(tab.previewImage, "cape", SKIN_PREVIEW, theme::GOLD).Named("PreviewPicture"), Spacer()),
             Label(tab.skinNameText, "", theme::HEADING).AlignText(TextAlign::Center).Named("SkinName"),
             Paragraph(tab.specialEffectText, "").AlignText(TextAlign::Center).Named("SkinEffect"), Spacer(),
             Row(SecondaryButton(tab.cancelButton, "Close").Named("ClosePreview").Grow(),
                 PrimaryButton(equip, "Equip", "check-mark").Named("EquipSkin").Grow())
                 .Gap(theme::GAP))
            .Gap(theme::GAP)
            .Width(SKIN_PREVIEW_WIDTH)
            .Named("Skin preview")
            .Into(tab.previewRoot)
            .Hidden();
    tab.equipButton = equip;
    // Gives the tab direct hold of the button's words. If the button has no look, the reference is
    // left as it was.
    if (ControlLook* look = LookOf(equip)) tab.equipButtonLabel = look->label;
    AddTo(content, Row(list, shown).Gap(theme::GAP_WIDE).AlignItems(Align::Stretch).Grow());
    return tab;
}

} // namespace ostras::screens
