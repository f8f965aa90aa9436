/*
 * Builds the round controls of the play screen. Disc draws the faces, RoundButton adds a button
 * and an icon, and CooldownButton lays a shade and a counter over a RoundButton. StickPad only
 * draws its pad and knob; reading the finger and moving the knob are left to the holder of the
 * reference.
 */
#include "scenes/kit/Combat.h"

#include "scenes/kit/Buttons.h"

namespace ostras::kit {
namespace {

// A radius of half the diameter makes a circle only if the object is that wide and high: 96 across
// needs a radius of 48.
Image& Disc(Object& object, Color top, Color bottom, Color rim, float diameter, float rimWidth) {
    auto& disc = object.Add<Image>();
    disc.color = top;
    disc.color2 = bottom;
    disc.gradient = top == bottom ? Gradient::None : Gradient::Vertical;
    disc.radius = diameter / 2;
    disc.borderWidth = rimWidth;
    disc.borderColor = rim;
    return disc;
}

} // namespace

Widget RoundButton(Ref<ostras::Button>& out, Ref<Image>& icon, std::string_view iconName, float diameter) {
    Widget round = Blank(std::string(iconName)).Size({diameter, diameter});
    round.Rect().minimum = {theme::MIN_CONTROL, theme::MIN_CONTROL};
    Image& face = Disc(round.Get(), theme::DISC_TOP, theme::DISC_BOTTOM, theme::DISC_RIM, diameter, 2.0f);
    auto& button = round.Get().Add<ostras::Button>();
    button.face = face;
    button.pressedTint = theme::PRESSED_LIGHTER;
    button.disabledTint = theme::DISABLED;
    out = button;
    AddTo(round.Get(), Icon(icon, iconName, diameter * 0.55f, theme::TEXT).Place({0.5f, 0.5f}, {diameter, diameter}));
    // Place gives the icon a box as large as the disc, and this scale draws the picture smaller
    // inside it: 55 across on a disc of 100.
    icon->iconScale = 0.55f;
    return round;
}

Widget CooldownButton(Ref<ostras::Button>& out, Ref<Image>& icon, Ref<Image>& wipe, Ref<Text>& counter,
                      std::string_view iconName, float diameter) {
    Widget round = RoundButton(out, icon, iconName, diameter);
    Widget shade = Blank("Cooldown").Fill();
    Image& dark = shade.Get().Add<Image>();
    dark.color = theme::COOLDOWN_SHADE;
    dark.radius = diameter / 2;
    dark.fill = FillMethod::Radial;
    // Zero leaves the face unshaded until the caller sets a fraction through `wipe`.
    dark.fillAmount = 0.0f;
    // The wipe only darkens: a finger on it still presses the button under it.
    dark.touchable = false;
    wipe = dark;
    // The counter is a child of the shade, so hiding the shade hides the number with it.
    AddTo(shade.Get(), Label(counter, "", theme::COOLDOWN_COUNT).AlignText(TextAlign::Center).Fill());
    counter->style.outline = 1.5f;
    counter->outlineColor = theme::OUTLINE_DARK;
    AddTo(round.Get(), shade.Hidden());
    return round;
}

Widget StickPad(Ref<UiRect>& knob, float diameter, float knobDiameter) {
    Widget pad = Blank("Stick").Size({diameter, diameter});
    Disc(pad.Get(), theme::STICK_BASE, theme::STICK_BASE, theme::STICK_RIM, diameter, 2.0f);
    Widget thumb = Blank("Knob").Place({0.5f, 0.5f}, {knobDiameter, knobDiameter});
    Image& face =
        Disc(thumb.Get(), theme::STICK_KNOB_COLOR, theme::STICK_KNOB_COLOR.Scaled(0.82f), CLEAR, knobDiameter, 0.0f);
    // The knob takes no touch of its own, so it cannot keep a finger from the pad beneath it.
    face.touchable = false;
    knob = thumb.Rect();
    AddTo(pad.Get(), thumb);
    return pad;
}

} // namespace ostras::kit
