/*
 * Measures a string for the layout and draws it, with a separate cache for each. Both paths size
 * the style through Scaled and work in pixels, but PreferredLength answers in canvas units.
 * Without fonts the text asks for no room and draws nothing.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Ui.h"

namespace ostras {

void Text::SetText(std::string_view text) {
    if (text != _text) _text = text;
}

void WriteText(const Ref<Text>& text, std::string_view words) {
    if (text) text->SetText(words);
}

void WriteText(const Ref<Text>& text, std::string_view words, Color color) {
    if (!text) return;
    text->SetText(words);
    text->color = color;
}

TextStyle Text::Scaled(float scale) const {
    TextStyle scaled = style;
    scaled.size *= scale;
    scaled.minSize *= scale;
    scaled.outline *= scale;
    return scaled;
}

float Text::PreferredLength(int axis, float breadth) {
    TextFonts* fonts = Ui::Fonts();
    if (!fonts || _text.empty()) return 0.0f;
    const float scale = Ui::Scale();
    // The width is measured without a limit, so a changed breadth never renews that cache entry.
    const float limit = axis == 0 ? UNBOUNDED : breadth;
    Measured& cached = _measured[axis];
    if (!cached.valid || cached.text != _text || cached.style != style || cached.breadth != limit ||
        cached.scale != scale) {
        // At scale 2 a breadth of 300 is measured as 600 pixels, and a height of 80 pixels comes
        // back as 40 units.
        cached = {_text, style, limit, scale, fonts->Measure(_text, Scaled(scale), limit * scale) / scale, true};
    }
    return axis == 0 ? cached.size.x : cached.size.y;
}

void Text::Paint(DrawList& list, const Rect& area, float scale, float opacity) {
    TextFonts* fonts = Ui::Fonts();
    if (!fonts) return;
    // Updated even for an empty text, so that Layout() does not keep the words shown before.
    if (_layout.Update(*fonts, _text, Scaled(scale), area.Size())) ++_layouts;
    if (_text.empty()) return;
    list.AddText(_layout, area.Position(), {.color = Tinted(), .outlineColor = outlineColor, .opacity = opacity});
}

} // namespace ostras
