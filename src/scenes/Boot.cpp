/*
 * Lays out a title screen as a single layer: the backdrop, a centred column of emblem, name,
 * ornament and status line, and the version in a corner. The two helpers each set a radial
 * gradient on a surface's image and return a widget for the layer to hold.
 */
#include "scenes/Boot.h"

#include <fmt/format.h>

#include "engine/services/Device.h"
#include "scenes/kit/Kit.h"

namespace ostras {
namespace {

using namespace kit;

/// The backdrop, lit a little behind the title.
Widget Backdrop() {
    Widget backdrop = Surface(theme::BACKDROP).Fill().Named("Backdrop");
    Image& image = *backdrop.Get().Get<Image>();
    image.gradient = Gradient::Radial;
    image.color = theme::BACKDROP_GLOW;
    // The outer colour matches the one the surface was made with, so the glow melts into the
    // backdrop without a visible edge.
    image.color2 = theme::BACKDROP;
    return backdrop;
}

/// A gold hairline that fades out either way from a gem.
Widget Ornament() {
    Widget line = Surface(theme::GOLD).Place({0.5f, 0.5f}, {theme::ORNAMENT_WIDTH, theme::BORDER * 2}).Named("Line");
    Image& image = *line.Get().Get<Image>();
    image.gradient = Gradient::Radial;
    // The outer colour is the same gold at zero opacity, so the ends fade out without shifting in
    // hue.
    image.color2 = theme::GOLD.WithAlpha(0.0f);
    Widget ornament = Blank("Ornament").Size({theme::ORNAMENT_WIDTH, theme::ORNAMENT_GEM});
    AddTo(ornament.Get(), line);
    AddTo(ornament.Get(), Icon("cut-diamond", theme::ORNAMENT_GEM, theme::GOLD)
                              .Place({0.5f, 0.5f}, {theme::ORNAMENT_GEM, theme::ORNAMENT_GEM}));
    return ornament;
}

} // namespace

void BuildBoot() {
    // Empty until Layer fills it, so the screen can be named only afterwards.
    Ref<Object> screen;
    Layer(screen, theme::LAYER_SCREEN, Backdrop(),
          Column(Icon("crossed-swords", theme::EMBLEM, theme::GOLD).Named("Emblem"),
                 Label("Vharic Ostras", theme::GAME_NAME).Named("Name"), Ornament(),
                 Label("The adventure is being prepared.", theme::MUTED_TEXT).Named("Status"))
              .AlignItems(Align::Center)
              .Gap(theme::GAP_WIDE)
              .Fit({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -3 * theme::GRID})
              .Named("Title"),
          Label(fmt::format("Version {}", BuildVersion()), theme::SMALL)
              .Named("Version")
              .Fit({1.0f, 1.0f}, {1.0f, 1.0f}, {-theme::WINDOW_PADDING, -2 * theme::GRID}));
    screen->name = "Boot";
}

} // namespace ostras
