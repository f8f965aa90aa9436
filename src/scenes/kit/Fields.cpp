/*
 * Builds the settings controls out of plain objects, images and labels. Each builder makes the
 * parts first, then adds the engine component that runs the control and hands it references to
 * those parts. The starting value goes in last and without notice, so building a page does not
 * look like a change by the player. The caller gets the widget to lay out and, through the
 * reference parameters, the components to read and subscribe to.
 */
#include "scenes/kit/Fields.h"

#include "scenes/kit/Buttons.h"

namespace ostras::kit {
namespace {

/// A control that shows itself by its own parts rather than by a face: the whole 48 high is its touch target.
Object& MakeTarget(std::string name, Vec2 size) {
    Object& object = detail::Make(std::move(name));
    auto& rect = *object.Get<UiRect>();
    rect.preferred = size;
    rect.minimum = {theme::MIN_CONTROL, theme::MIN_CONTROL};
    // The clear image is there to be touched, not seen. The visible parts laid over it are made
    // untouchable, so a touch on them falls to this object, which holds the control's component.
    object.Add<Image>().color = CLEAR;
    return object;
}

} // namespace

Widget Switch(Ref<Toggle>& out, bool on) {
    Object& object = MakeTarget("Switch", {theme::SWITCH.x, theme::CONTROL_HEIGHT});
    Widget track = Blank("Track").Place({0.5f, 0.5f}, theme::SWITCH);
    auto& trackFace = track.Get().Add<Image>();
    // Half the height, 15 of 30, rounds the ends of the track into half circles.
    trackFace.radius = theme::SWITCH.y / 2;
    trackFace.touchable = false;
    Widget knob = Blank("Knob").Size({theme::KNOB, theme::KNOB});
    auto& knobFace = knob.Get().Add<Image>();
    knobFace.radius = theme::KNOB / 2;
    knobFace.touchable = false;
    AddTo(track.Get(), knob);
    AddTo(object, track);

    auto& look = object.Add<ControlLook>();
    look.face = trackFace;
    look.knob = knob.Rect();
    auto& toggle = object.Add<Toggle>();
    toggle.face = trackFace;
    toggle.disabledTint = theme::DISABLED;
    toggle.SetIsOnWithoutNotify(on);
    // The look follows the toggle to choose between the off and on faces, so it needs this link as
    // well as the track and knob given above.
    look.toggle = toggle;
    look.SetFaces(theme::SWITCH_OFF_FACE, theme::SWITCH_ON_FACE);
    out = toggle;
    return Widget(object);
}

Widget SliderBar(Ref<Slider>& out, float value, float min, float max) {
    Object& object = MakeTarget("Slider", {-1.0f, theme::CONTROL_HEIGHT});
    Widget track = Blank("Track");
    UiRect& trackRect = track.Rect();
    // Anchored to both sides at mid height, the track stretches with the control, while the
    // offsets of 4 up and 4 down keep it 8 high.
    trackRect.anchorMin = {0.0f, 0.5f};
    trackRect.anchorMax = {1.0f, 0.5f};
    trackRect.offsetMin = {0.0f, -theme::SLIDER_TRACK / 2};
    trackRect.offsetMax = {0.0f, theme::SLIDER_TRACK / 2};
    auto& trackFace = track.Get().Add<Image>();
    trackFace.color = theme::TRACK;
    trackFace.radius = theme::SLIDER_TRACK / 2;
    trackFace.borderWidth = theme::BORDER;
    trackFace.borderColor = theme::LINE;
    trackFace.touchable = false;
    Widget fill = Blank("Fill");
    auto& fillFace = fill.Get().Add<Image>();
    fillFace.color = theme::PRIMARY_TOP;
    fillFace.color2 = theme::PRIMARY_BOTTOM;
    fillFace.gradient = Gradient::Vertical;
    fillFace.radius = theme::SLIDER_TRACK / 2;
    fillFace.touchable = false;
    AddTo(track.Get(), fill);
    AddTo(object, track);

    Widget handle = Blank("Handle").Place({0.0f, 0.5f}, {theme::SLIDER_HANDLE, theme::SLIDER_HANDLE});
    auto& handleFace = handle.Get().Add<Image>();
    handleFace.color = theme::TEXT;
    handleFace.radius = theme::SLIDER_HANDLE / 2;
    handleFace.borderWidth = 2.0f;
    handleFace.borderColor = theme::GOLD;
    handleFace.touchable = false;
    // A child of the control rather than of the track, added after it so that it lies on top.
    AddTo(object, handle);

    auto& slider = object.Add<Slider>();
    // The range and the parts are set before the value, so that the value is placed against the
    // final range and moves the real fill and handle.
    slider.min = min;
    slider.max = max;
    slider.fill = fillFace;
    slider.handle = handle.Rect();
    // The tints act on the handle alone. It is bright, so a press darkens it.
    slider.face = handleFace;
    slider.pressedTint = theme::PRESSED_DARKER;
    slider.disabledTint = theme::DISABLED;
    slider.SetValueWithoutNotify(value);
    out = slider;
    return Widget(object);
}

Widget TextField(Ref<InputField>& out, std::string_view placeholder, std::string_view text) {
    Object& object = detail::Make("Field");
    auto& rect = *object.Get<UiRect>();
    // The height is set but the width is left to the layout or to the caller, as the count picker
    // does with its own box.
    rect.preferred.y = theme::CONTROL_HEIGHT;
    rect.minimum = {theme::MIN_CONTROL, theme::MIN_CONTROL};
    auto& face = object.Add<Image>();
    face.radius = theme::CONTROL_RADIUS;

    Ref<Text> shown, hint;
    // The text and the placeholder get the same inset of 12 at each side, so typing starts just
    // where the hint stood.
    const float inset = theme::CARD_PADDING;
    Widget value = Label(shown, {}, theme::BODY).Fill();
    value.Rect().offsetMin = {inset, 0.0f};
    value.Rect().offsetMax = {-inset, 0.0f};
    Widget empty = Label(hint, placeholder, theme::MUTED_TEXT).Named("Placeholder").Fill();
    empty.Rect().offsetMin = {inset, 0.0f};
    empty.Rect().offsetMax = {-inset, 0.0f};
    AddTo(object, empty);
    AddTo(object, value);
    // The caret needs the text laid out whole on its line, and the field clips what runs past its edge.
    shown->style.overflow = TextOverflow::Clip;
    rect.clipChildren = true;

    auto& look = object.Add<ControlLook>();
    look.face = face;
    auto& field = object.Add<InputField>();
    field.text = shown;
    field.placeholder = hint;
    field.caretColor = theme::GOLD;
    // Comes after the text and placeholder are handed over, since the field shows its content
    // through them.
    field.SetTextWithoutNotify(text);
    look.field = field;
    look.SetFaces(theme::FIELD_FACE, theme::EDITING_FACE);
    out = field;
    return Widget(object);
}

// Lays out the controls and fills the five references, but attaches no handler. The caller
// subscribes to the buttons, changes the number in the field and keeps it within its limits. The
// box starts at "1", and its placeholder is also "1", so it still reads as 1 when emptied.
Widget CountPicker(Ref<ostras::Button>& min, Ref<ostras::Button>& minus, Ref<InputField>& field,
                   Ref<ostras::Button>& plus, Ref<ostras::Button>& max, std::string_view name) {
    // The buttons are 64 wide and the box 88. With four gaps of 4 the whole picker takes 4 * 64 +
    // 88 + 16 = 360, which its place in a layout must allow for.
    constexpr float STEP_BUTTON = 8 * theme::GRID;
    constexpr float COUNT_FIELD = 11 * theme::GRID;
    return Row(SecondaryButton(min, "Min").Width(STEP_BUTTON).Named("Min"),
               SecondaryButton(minus, "−").Width(STEP_BUTTON).Named("Minus"),
               TextField(field, "1", "1").Width(COUNT_FIELD).Named("CountField"),
               SecondaryButton(plus, "+").Width(STEP_BUTTON).Named("Plus"),
               SecondaryButton(max, "Max").Width(STEP_BUTTON).Named("Max"))
        .Gap(theme::GAP / 2)
        .Justify(Align::Center)
        .Named(std::string(name));
}

} // namespace ostras::kit
