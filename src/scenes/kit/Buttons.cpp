/*
 * Builds the kit's buttons and keeps their colours in step with their state. A builder makes an
 * object, lets MakeControl give it a face, a row and a ControlLook, then adds the button, icon and
 * words, filling the look's references as it goes. Apply colours only the parts it finds, so
 * SetFaces is called again once more parts exist. From then on LateUpdate watches the control and
 * repaints on a change.
 */
#include "scenes/kit/Buttons.h"

namespace ostras::kit {
namespace {

// Weighs the channels by how bright they look to the eye: pure green gives 0.59 and counts as
// bright, pure red gives 0.3 and does not.
bool IsBright(Color color) {
    return 0.3f * color.r + 0.59f * color.g + 0.11f * color.b > 0.5f;
}

} // namespace

// Keeps copies of both faces and repaints at once, in whichever state the control is in now.
void ControlLook::SetFaces(const theme::ControlFace& normal, const theme::ControlFace& selected) {
    _normal = normal;
    _selectedFace = selected;
    Apply();
}

void ControlLook::SetLabel(std::string_view text) {
    if (label) label->SetText(text);
}

// Each part is optional, so this may run on a control that is only half built; a part added later
// needs another call to get its colours.
void ControlLook::Apply() {
    const theme::ControlFace& shown = _selected ? _selectedFace : _normal;
    if (face) {
        face->color = shown.top;
        face->color2 = shown.bottom;
        face->gradient = shown.top == shown.bottom ? Gradient::None : Gradient::Vertical;
        // A fully transparent edge means no border at all, so the width goes to zero with it.
        face->borderWidth = shown.edge.a > 0.0f ? theme::BORDER : 0.0f;
        face->borderColor = shown.edge;
    }
    if (label) label->color = shown.ink;
    if (icon) icon->color = shown.ink;
    if (UiRect* rect = knob.Get()) {
        // The inset changes sign with the side, so the knob rests the same distance inside
        // whichever end it is at.
        const float side = _selected ? 1.0f : 0.0f;
        rect->Place({side, 0.5f}, rect->preferred, {side, 0.5f},
                    {_selected ? -theme::KNOB_INSET : theme::KNOB_INSET, 0});
        if (auto* image = rect->Owner().Get<Image>()) image->color = shown.ink;
    }
    // A bright face darkens under a finger and a dark one lightens, so that the press shows on
    // both. Only the top colour is judged, even on a gradient.
    const Color pressed = IsBright(shown.top) ? theme::PRESSED_DARKER : theme::PRESSED_LIGHTER;
    if (button) button->pressedTint = pressed;
    if (toggle) toggle->pressedTint = pressed;
}

// Reads the control's state instead of being told of it. Only this method changes the selected
// state, so a toggle that starts on shows its normal face until the first call. A plain button has
// neither toggle nor field and never counts as selected.
void ControlLook::LateUpdate() {
    const bool selected = (toggle && toggle->IsOn()) || (field && field->IsEditing());
    if (selected != _selected) {
        _selected = selected;
        Apply();
    }
    // The control tints its face; the words and the icon on it dim with it.
    const bool dimmed = (button && !button->IsInteractable()) || (toggle && !toggle->IsInteractable()) ||
                        (field && !field->IsInteractable());
    if (dimmed == _dimmed) return;
    _dimmed = dimmed;
    // White is the neutral tint: it gives the words and icon their full ink back.
    const Color tint = dimmed ? theme::DISABLED : WHITE;
    if (label) label->SetStateTint(tint);
    if (icon) icon->SetStateTint(tint);
}

// Does nothing when the reference is empty or the button has no look.
void SetLabel(const Ref<ostras::Button>& button, std::string_view text) {
    if (ControlLook* look = LookOf(button)) look->SetLabel(text);
}

// An empty reference is accepted too and gives an empty one back.
Ref<Text> LabelOf(const Ref<ostras::Button>& button) {
    ControlLook* look = LookOf(button);
    return look ? look->label : Ref<Text>();
}

namespace detail {

// The object must already have a UiRect, which is used straight away. Both faces start the same,
// so a control looks alike in either state until SetFaces is given two different ones.
ControlLook& MakeControl(Object& object, const theme::ControlFace& face) {
    UiRect& rect = *object.Get<UiRect>();
    rect.preferred.y = theme::CONTROL_HEIGHT;
    rect.minimum = {theme::MIN_CONTROL, theme::MIN_CONTROL};
    auto& background = object.Add<Image>();
    background.radius = theme::CONTROL_RADIUS;
    auto& row = object.Add<Stack>();
    row.direction = Stack::Direction::Row;
    row.spacing = theme::GAP;
    row.padding = {theme::CONTROL_PADDING, 0.0f, theme::CONTROL_PADDING, 0.0f};
    row.align = Align::Center;
    row.justify = Align::Center;
    auto& look = object.Add<ControlLook>();
    look.face = background;
    look.SetFaces(face, face);
    return look;
}

} // namespace detail

namespace {

ControlLook& MakeButton(Object& object, Ref<ostras::Button>& out, const theme::ControlFace& face) {
    ControlLook& look = detail::MakeControl(object, face);
    auto& button = object.Add<ostras::Button>();
    button.face = look.face;
    button.disabledTint = theme::DISABLED;
    look.button = button;
    // MakeControl painted before there was a button; this call gives the button its pressed tint.
    look.SetFaces(face, face);
    out = button;
    return look;
}

/// A square button, for an icon or a sign.
ControlLook& MakeSquare(Object& object, Ref<ostras::Button>& out) {
    ControlLook& look = MakeButton(object, out, theme::SECONDARY_FACE);
    object.Get<UiRect>()->preferred.x = theme::CONTROL_HEIGHT;
    // The side padding of a wide button would eat into the little width a square has for its sign.
    object.Get<Stack>()->padding = {0.0f, 0.0f, 0.0f, 0.0f};
    return look;
}

} // namespace

Widget FacedButton(Ref<ostras::Button>& out, const theme::ControlFace& face, std::string_view label,
                   std::string_view icon) {
    Object& object = detail::Make(std::string(label));
    ControlLook& look = MakeButton(object, out, face);
    if (!icon.empty()) AddTo(object, Icon(look.icon, icon, theme::ICON, face.ink));
    Widget text = Label(look.label, label, theme::LABEL).AlignText(TextAlign::Center);
    // Alone, the label may take the whole face and shrink into it; beside an icon the two stay centred together.
    if (icon.empty()) text.Grow();
    look.label->style.overflow = TextOverflow::Shrink;
    AddTo(object, text);
    // The label now exists, so this call paints it in the face's ink.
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
    ControlLook& look = MakeSquare(object, out);
    // The ink is given to the icon directly, as no SetFaces call follows here.
    AddTo(object, Icon(look.icon, icon, theme::ICON, theme::SECONDARY_FACE.ink));
    return Widget(object);
}

Widget TileButton(Ref<ostras::Button>& out, std::string_view label, std::string_view icon) {
    Object& object = detail::Make(std::string(label));
    ControlLook& look = MakeButton(object, out, theme::SECONDARY_FACE);
    object.Get<UiRect>()->Size({theme::TILE_WIDTH, theme::TILE_HEIGHT});
    // The row that MakeControl made is turned into a column, with tighter gaps to fit an icon over
    // a word.
    auto& column = *object.Get<Stack>();
    column.direction = Stack::Direction::Column;
    column.spacing = 2.0f;
    column.padding = {4.0f, 0.0f, 4.0f, 0.0f};
    AddTo(object, Icon(look.icon, icon, theme::TILE_ICON));
    AddTo(object, Label(look.label, label, theme::TILE_LABEL).AlignText(TextAlign::Center));
    // Neither the icon nor the label was given the face's ink when made; this colours both.
    look.SetFaces(theme::SECONDARY_FACE, theme::SECONDARY_FACE);
    // A tile opens a panel of the menus.
    return Widget(object).Sound(UISoundType::PanelOpen);
}

Widget CloseButton(Ref<ostras::Button>& out) {
    // The × of the type, which reads as "close" better than any drawing.
    Object& object = detail::Make("Close");
    ControlLook& look = MakeSquare(object, out);
    AddTo(object, Label(look.label, "×", theme::CLOSE_SIGN).AlignText(TextAlign::Center));
    look.SetFaces(theme::SECONDARY_FACE, theme::SECONDARY_FACE);
    return Widget(object).BindKey(Key::Escape).Sound(UISoundType::PanelClose);
}

} // namespace ostras::kit
