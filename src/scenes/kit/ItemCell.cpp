/*
 * Builds an item cell once and lets it be filled again and again. The builder stacks the face,
 * glow, icon, corner texts and selection ring, and stores a reference to each in the view
 * component. Showing a look then only recolours and rewrites those parts, so a list can reuse a
 * cell without rebuilding it.
 */
#include "scenes/kit/ItemCell.h"

#include "base/Format.h"

namespace ostras::kit {
namespace {

/// Inside the border, where the corner texts sit.
constexpr float INSET = 6.0f;

} // namespace

// Writes every part, even with an empty text, so nothing of the previous item stays on a reused
// cell. Parts that are missing are passed over.
void ItemCellView::Show(const ItemLook& look) {
    _look = look;
    if (_face) {
        _face->color = Lerp(theme::CARD, look.rarity, 0.05f);
        _face->borderColor = look.rarity;
    }
    if (_glow) {
        _glow->color = look.rarity.WithAlpha(0.3f);
        _glow->color2 = look.rarity.WithAlpha(0.03f);
    }
    if (_icon) {
        _icon->SetIcon(look.icon);
        _icon->color = look.rarity;
    }
    if (_grade) {
        _grade->SetText(look.grade);
        _grade->color = look.rarity;
    }
    // A bonus of 0 or less shows nothing, but a count is hidden only when absent: a count of 0
    // shows "×0".
    if (_plus) _plus->SetText(look.plus > 0 ? "+" + format::Number(look.plus, "N0") : std::string());
    if (_count) _count->SetText(look.count ? "×" + format::Number(*look.count, "N0") : std::string());
}

// Touches this cell alone; whoever owns the list clears the ring of the one selected before. The
// ring's active state is the only record of the selection, and Show leaves it as it is.
void ItemCellView::SetSelected(bool selected) {
    if (_ring) _ring->SetActive(selected);
}

bool ItemCellView::Selected() const {
    return _ring && _ring->ActiveSelf();
}

Widget ItemCell(Ref<ItemCellView>& out, const ItemLook& look) {
    Widget cell = Blank("Item").Size({theme::ITEM_CELL, theme::ITEM_CELL});
    Object& object = cell.Get();
    cell.Rect().minimum = {theme::MIN_CONTROL, theme::MIN_CONTROL};
    auto& view = object.Add<ItemCellView>();

    auto& face = object.Add<Image>();
    face.radius = theme::CONTROL_RADIUS;
    face.borderWidth = theme::ITEM_BORDER;
    auto& button = object.Add<ostras::Button>();
    button.face = face;
    button.pressedTint = theme::PRESSED_LIGHTER;
    button.disabledTint = theme::DISABLED;
    view.button = button;
    view._face = face;

    Widget glow = Blank("Glow").Fill(theme::ITEM_BORDER);
    auto& glowImage = glow.Get().Add<Image>();
    glowImage.gradient = Gradient::Radial;
    // The glow lies 2 inside the edge, so its radius is 10 - 2 = 8 to keep its corners parallel to
    // the border's. The ring does the reverse: 4 outside, radius 14.
    glowImage.radius = theme::CONTROL_RADIUS - theme::ITEM_BORDER;
    glowImage.touchable = false;
    view._glow = glowImage;
    AddTo(object, glow);

    const float iconSide = theme::ITEM_CELL * 0.6f;
    AddTo(object, Icon(view._icon, look.icon, iconSide).Place({0.5f, 0.5f}, {iconSide, iconSide}));
    AddTo(object, Label(view._grade, {}, theme::BADGE).Fit({0.0f, 0.0f}, {0.0f, 0.0f}, {INSET + 2.0f, INSET - 2.0f}));
    AddTo(object, Label(view._plus, {}, theme::BADGE).Fit({1.0f, 0.0f}, {1.0f, 0.0f}, {-INSET, INSET - 2.0f}));
    AddTo(object, Label(view._count, {}, theme::BADGE).Fit({1.0f, 1.0f}, {1.0f, 1.0f}, {-INSET, -INSET + 2.0f}));

    Widget ring = Blank("Selected").Fill(-theme::RING_REACH);
    auto& ringImage = ring.Get().Add<Image>();
    ringImage.color = CLEAR;
    ringImage.borderWidth = theme::ITEM_BORDER;
    ringImage.borderColor = theme::GOLD;
    ringImage.radius = theme::CONTROL_RADIUS + theme::RING_REACH;
    ringImage.touchable = false;
    ring.Hidden().Into(view._ring);
    AddTo(object, ring);

    // Must follow the building of the parts, as Show skips those not yet set.
    view.Show(look);
    out = view;
    return cell;
}

} // namespace ostras::kit
