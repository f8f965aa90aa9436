#pragma once

#include <string>
#include <string_view>

#include "base/Color.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/paint/TextLayout.h"

/// A text on screen. Literal unless `style.markup` is set; sizes are in canvas units and laid out at the screen's
/// own pixel size, so glyphs stay sharp at any window size. Setting the text it already shows costs nothing.
namespace ostras {

class Text : public Graphic, public LayoutContent {
public:
    TextStyle style;
    Color outlineColor = BLACK;

    Text() { touchable = false; }

    void SetText(std::string_view text);
    const std::string& Get() const { return _text; }

    /// The layout as last drawn, in screen pixels.
    const TextLayout& Layout() const { return _layout; }
    /// How often the text has been laid out, for tests and the benchmark.
    int LayoutCount() const { return _layouts; }

    float PreferredLength(int axis, float breadth) override;
    void Paint(DrawList& list, const Rect& area, float scale, float opacity) override;

private:
    TextStyle Scaled(float scale) const;

    std::string _text;
    TextLayout _layout;
    int _layouts = 0;

    struct Measured {
        std::string text;
        TextStyle style;
        float breadth = -1.0f;
        float scale = 0.0f;
        Vec2 size;
        bool valid = false;
    };
    Measured _measured[2];
};

/// Writes into a text that a panel may not have been given: an unset or destroyed one is left alone.
void WriteText(const Ref<Text>& text, std::string_view words);
/// The same, and tints it.
void WriteText(const Ref<Text>& text, std::string_view words, Color color);

} // namespace ostras
