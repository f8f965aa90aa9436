/*
 * Turns an image's look into one box for the draw list, scaling its lengths from canvas units to
 * screen pixels.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace ostras {

void Image::SetIcon(std::string_view name) {
    _icon = name.empty() ? 0 : InternIcon(name);
}

const std::string& Image::IconName() const {
    return ostras::IconName(_icon);
}

void Image::Paint(DrawList& list, const Rect& area, float scale, float opacity) {
    Rect rect = area;
    if (_icon) {
        // In an area of 200 by 100 at the origin with iconScale 0.5, the side is 50 and the icon
        // lies at (75, 25).
        const float side = std::min(area.width, area.height) * iconScale;
        rect = {area.Center().x - side * 0.5f, area.Center().y - side * 0.5f, side, side};
    }
    const Color tint = Tinted();
    list.Add({.rect = rect,
              .radius = radius * scale,
              .color = tint,
              .color2 = color2 * StateTint(),
              .gradient = gradient,
              .borderWidth = borderWidth * scale,
              .borderColor = borderColor,
              .softness = softness * scale,
              .texture = Texture::Icon(_icon),
              .fill = fill,
              .fillAmount = fillAmount,
              .opacity = opacity});
}

} // namespace ostras
