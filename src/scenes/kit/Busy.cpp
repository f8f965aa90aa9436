/*
 * Draws the waiting ring and the veil that carries it. WaitIndicator sets the dots on a circle and
 * lists them in a Spinner, whose Update recolours them from the clock: no dot moves, only the
 * brightness travels. Busy puts that ring over a line of text on a dark cover.
 */
#include "scenes/kit/Busy.h"

#include <cmath>

#include "engine/scene/Time.h"

namespace ostras::kit {
namespace {

constexpr int DOTS = 8;

} // namespace

void Spinner::Update() {
    // The remainder is taken in double, before the cast to float, so the fraction stays fine
    // however large the clock has grown.
    const double turn = std::fmod(Time::PreciseRealNow(), theme::SPINNER_TURN) / theme::SPINNER_TURN;
    const float lead = static_cast<float>(turn) * static_cast<float>(dots.size());
    for (size_t i = 0; i < dots.size(); ++i) {
        if (!dots[i]) continue;
        // The leading dot is bright and those behind it fade.
        const float behind = Repeat(lead - static_cast<float>(i), static_cast<float>(dots.size()));
        // With 8 dots and a lead of 2.5, dot 2 is 0.5 behind and gets alpha 0.95, while dot 3
        // wraps to 7.5 behind and gets 0.20.
        dots[i]->color = theme::GOLD.WithAlpha(Lerp(1.0f, 0.15f, behind / static_cast<float>(dots.size())));
    }
}

Widget WaitIndicator(float size) {
    Widget ring = Blank("Wait").Size({size, size});
    auto& spinner = ring.Get().Add<Spinner>();
    const float dot = size / 5;
    for (int i = 0; i < DOTS; ++i) {
        const float angle = 2 * PI * static_cast<float>(i) / DOTS;
        // Dot 0 lands at (0.5, 0.1) and dot 2 at (0.9, 0.5).
        const Vec2 at{0.5f + 0.4f * std::sin(angle), 0.5f - 0.4f * std::cos(angle)};
        Widget piece = Blank("Dot").Place(at, {dot, dot});
        auto& image = piece.Get().Add<Image>();
        image.radius = dot / 2;
        image.touchable = false;
        spinner.dots.emplace_back(image);
        AddTo(ring.Get(), piece);
    }
    return ring;
}

Widget Busy(Ref<Object>& veil, std::string_view text) {
    Widget cover = Column(WaitIndicator(), Label(text, theme::MUTED_TEXT))
                       .Named("Busy")
                       .AlignItems(Align::Center)
                       .Justify(Align::Center)
                       .Gap(theme::GAP_WIDE)
                       .Fill();
    cover.Rect().ignoreLayout = true;
    // Unlike the dots, the shade stays touchable, which is what stops fingers from reaching the
    // panel.
    auto& shade = cover.Get().Add<Image>();
    shade.color = theme::WINDOW_BOTTOM.WithAlpha(0.92f);
    shade.radius = theme::CONTROL_RADIUS;
    return cover.Hidden().Into(veil);
}

} // namespace ostras::kit
