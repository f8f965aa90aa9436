/*
 * Builds the pieces of the title as loose widgets: each function styles one and returns it for the
 * caller to add to a screen, and no state is kept between calls.
 */
#include "scenes/screens/frame/Title.h"

#include <fmt/format.h>

#include "engine/services/Device.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

Widget TitleBackdrop() {
    Widget backdrop = Surface(theme::BACKDROP).Fill().Named("Backdrop");
    Image& image = *backdrop.Get().Get<Image>();
    image.gradient = Gradient::Radial;
    // In a radial gradient the first colour lies in the middle and the second at the rim, so the
    // glow melts into the plain backdrop.
    image.color = theme::BACKDROP_GLOW;
    image.color2 = theme::BACKDROP;
    return backdrop;
}

Widget Emblem() {
    return Icon("crossed-swords", theme::EMBLEM, theme::GOLD).Named("Emblem");
}

Widget GameName() {
    Ref<Text> name;
    Widget label = Label(name, "Vharic Ostras", theme::GAME_NAME).AlignText(TextAlign::Center).Named("Name");
    name->style.overflow = TextOverflow::Shrink;
    return label;
}

Widget Ornament() {
    Widget line = Surface(theme::GOLD).Place({0.5f, 0.5f}, {theme::ORNAMENT_WIDTH, theme::BORDER * 2}).Named("Line");
    Image& image = *line.Get().Get<Image>();
    image.gradient = Gradient::Radial;
    // The same gold at zero alpha ends the line, so it fades without shifting hue.
    image.color2 = theme::GOLD.WithAlpha(0.0f);
    Widget ornament = Blank("Ornament").Size({theme::ORNAMENT_WIDTH, theme::ORNAMENT_GEM});
    AddTo(ornament.Get(), line);
    AddTo(ornament.Get(), Icon("cut-diamond", theme::ORNAMENT_GEM, theme::GOLD)
                              .Place({0.5f, 0.5f}, {theme::ORNAMENT_GEM, theme::ORNAMENT_GEM}));
    return ornament;
}

Widget VersionLine() {
    return Label(fmt::format("Version {}", BuildVersion()), theme::SMALL)
        .Named("Version")
        .Fit({1.0f, 1.0f}, {1.0f, 1.0f}, {-theme::WINDOW_PADDING, -2 * theme::GRID});
}

Widget Medallion(Ref<Image>& icon, std::string_view name) {
    // The icon is drawn at twice the title size, and the wide gap is the room left around it; half
    // of this side as the radius turns the square into a circle.
    const float side = 2 * theme::TITLE_ICON + theme::GAP_WIDE;
    Widget medallion = Blank("Medallion").Size({side, side});
    Image& face = medallion.Get().Add<Image>();
    face.color = theme::WELL;
    face.radius = side / 2;
    face.borderWidth = theme::WINDOW_EDGE;
    face.borderColor = theme::WINDOW_EDGE_COLOR;
    face.touchable = false;
    AddTo(medallion.Get(), Icon(icon, name, 2 * theme::TITLE_ICON, theme::GOLD).Fill(theme::GRID));
    return medallion;
}

} // namespace ostras::screens
