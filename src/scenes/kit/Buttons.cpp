#include "scenes/kit/Buttons.h"

namespace ostras::kit {
namespace {

bool IsBright(Color color) {
    return 0.3f * color.r + 0.59f * color.g + 0.11f * color.b > 0.5f;
}

} // namespace

void ButtonLook::SetFaces(const theme::ControlFace& normal, const theme::ControlFace& selected) {
    _normal = normal;
    _selectedFace = selected;
    Apply();
}

void ButtonLook::SetSelected(bool selected) {
    if (selected == _selected) return;
    _selected = selected;
    Apply();
}

void ButtonLook::SetLabel(std::string_view text) {
    if (label) label->SetText(text);
}

void ButtonLook::Apply() {
    const theme::ControlFace& shown = _selected ? _selectedFace : _normal;
    if (face) {
        face->color = shown.top;
        face->color2 = shown.bottom;
        face->gradient = shown.top == shown.bottom ? Gradient::None : Gradient::Vertical;
        face->borderWidth = shown.edge.a > 0.0f ? theme::BORDER : 0.0f;
        face->borderColor = shown.edge;
    }
    if (label) label->color = shown.ink;
    if (icon) icon->color = shown.ink;
    if (button) button->pressedTint = IsBright(shown.top) ? theme::PRESSED_DARKER : theme::PRESSED_LIGHTER;
}

void ButtonLook::LateUpdate() {
    // The button tints its face; the words and the icon on it dim with it.
    const bool dimmed = button && !button->IsInteractable();
    if (dimmed == _dimmed) return;
    _dimmed = dimmed;
    const Color tint = dimmed ? theme::DISABLED : WHITE;
    if (label) label->SetStateTint(tint);
    if (icon) icon->SetStateTint(tint);
}

namespace {

/// The parts every kit button has: a face, the button on it and its look, laid out as a centred row.
ButtonLook& MakeButton(Object& object, Ref<ostras::Button>& out, const theme::ControlFace& face) {
    UiRect& rect = *object.Get<UiRect>();
    rect.preferred.y = theme::CONTROL_HEIGHT;
    rect.minimum = {theme::MIN_CONTROL, theme::MIN_CONTROL};
    auto& background = object.Add<Image>();
    background.radius = theme::CONTROL_RADIUS;
    auto& button = object.Add<ostras::Button>();
    button.face = background;
    button.disabledTint = theme::DISABLED;
    auto& row = object.Add<Stack>();
    row.direction = Stack::Direction::Row;
    row.spacing = theme::GAP;
    row.padding = {theme::CONTROL_PADDING, 0.0f, theme::CONTROL_PADDING, 0.0f};
    row.align = Align::Center;
    row.justify = Align::Center;
    auto& look = object.Add<ButtonLook>();
    look.button = button;
    look.face = background;
    look.SetFaces(face, face);
    out = button;
    return look;
}

} // namespace

Widget FacedButton(Ref<ostras::Button>& out, const theme::ControlFace& face, std::string_view label,
                   std::string_view icon) {
    Object& object = detail::Make(std::string(label));
    ButtonLook& look = MakeButton(object, out, face);
    if (!icon.empty()) AddTo(object, Icon(look.icon, icon, theme::ICON, face.ink));
    Widget text = Label(look.label, label, theme::LABEL).AlignText(TextAlign::Center);
    // Alone, the label may take the whole face and shrink into it; beside an icon the two stay centred together.
    if (icon.empty()) text.Grow();
    text.Get().Get<Text>()->style.overflow = TextOverflow::Shrink;
    AddTo(object, text);
    look.SetFaces(face, face);
    return Widget(object);
}

Widget PrimaryButton(Ref<ostras::Button>& out, std::string_view label, std::string_view icon) {
    return FacedButton(out, theme::PRIMARY_FACE, label, icon);
}

Widget SecondaryButton(Ref<ostras::Button>& out, std::string_view label, std::string_view icon) {
    return FacedButton(out, theme::SECONDARY_FACE, label, icon);
}

Widget DangerButton(Ref<ostras::Button>& out, std::string_view label, std::string_view icon) {
    return FacedButton(out, theme::DANGER_FACE, label, icon);
}

Widget IconButton(Ref<ostras::Button>& out, std::string_view icon) {
    Object& object = detail::Make(std::string(icon));
    ButtonLook& look = MakeButton(object, out, theme::SECONDARY_FACE);
    object.Get<UiRect>()->preferred.x = theme::CONTROL_HEIGHT;
    object.Get<Stack>()->padding = {0.0f, 0.0f, 0.0f, 0.0f};
    AddTo(object, Icon(look.icon, icon, theme::ICON, theme::SECONDARY_FACE.ink));
    return Widget(object);
}

Widget TileButton(Ref<ostras::Button>& out, std::string_view label, std::string_view icon) {
    Object& object = detail::Make(std::string(label));
    ButtonLook& look = MakeButton(object, out, theme::SECONDARY_FACE);
    object.Get<UiRect>()->Size({theme::TILE_WIDTH, theme::TILE_HEIGHT});
    auto& column = *object.Get<Stack>();
    column.direction = Stack::Direction::Column;
    column.spacing = 2.0f;
    column.padding = {4.0f, 0.0f, 4.0f, 0.0f};
    AddTo(object, Icon(look.icon, icon, theme::TILE_ICON));
    AddTo(object, Label(look.label, label, theme::TILE_LABEL).AlignText(TextAlign::Center));
    look.SetFaces(theme::SECONDARY_FACE, theme::OUTLINED_FACE);
    return Widget(object);
}

Widget CloseButton(Ref<ostras::Button>& out) {
    // The × of the type, which reads as "close" better than any drawing.
    Object& object = detail::Make("Close");
    ButtonLook& look = MakeButton(object, out, theme::SECONDARY_FACE);
    object.Get<UiRect>()->preferred.x = theme::CONTROL_HEIGHT;
    object.Get<Stack>()->padding = {0.0f, 0.0f, 0.0f, 0.0f};
    AddTo(object,
          Label(look.label, "×", {FontFace::Bold, theme::TITLE.size, theme::TEXT}).AlignText(TextAlign::Center));
    look.SetFaces(theme::SECONDARY_FACE, theme::SECONDARY_FACE);
    return Widget(object).BindKey(Key::Escape);
}

ButtonLook* LookOf(const Ref<ostras::Button>& button) {
    return button ? button->Owner().Get<ButtonLook>() : nullptr;
}

void SetLabel(const Ref<ostras::Button>& button, std::string_view text) {
    if (ButtonLook* look = LookOf(button)) look->SetLabel(text);
}

} // namespace ostras::kit
