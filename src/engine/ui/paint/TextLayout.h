#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Color.h"
#include "engine/ui/paint/Rect.h"
#include "engine/ui/paint/TextFonts.h"
#include "engine/ui/paint/TextMarkup.h"

namespace ostras {

/// An area's width or height that does not limit the text.
inline constexpr float UNBOUNDED = std::numeric_limits<float>::infinity();

enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVerticalAlign : uint8_t { Top, Middle, Bottom };

/// What happens to text that does not fit its area.
enum class TextOverflow : uint8_t {
    /// It is laid out whole and runs past the area, which the widget clips.
    Clip,
    /// The last line that fits ends in "…".
    Ellipsis,
    /// It gets smaller, down to `minSize`, and ends in "…" if it still does not fit.
    Shrink,
};

/// Everything about a text that changes where its glyphs go; colours are painted later and are not here.
struct TextStyle {
    FontFace face = FontFace::Regular;
    /// The em size in pixels.
    float size = 16.0f;
    /// The smallest that Shrink goes to: the interface prints nothing smaller.
    float minSize = 14.0f;
    /// A multiple of the face's own distance between baselines.
    float lineSpacing = 1.0f;
    /// The width of an outline around each glyph, in pixels; none at 0.
    float outline = 0.0f;
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    TextOverflow overflow = TextOverflow::Clip;
    /// Breaks lines at spaces, and inside a word that is longer than a line.
    bool wrap = true;
    /// Reads <color=#RRGGBB> and <b> tags; text is literal otherwise.
    bool markup = false;

    bool operator==(const TextStyle&) const = default;
};

/// One glyph's picture placed in a layout, relative to the top-left corner of its area.
struct TextQuad {
    Rect rect;
    /// In 0..1 of the atlas page.
    Rect uv;
    uint32_t page = 0;
    /// Markup's colour, when `ownColor`; otherwise the paint's colour is used.
    Color color = WHITE;
    bool ownColor = false;
};

/// A text laid out in an area: wrapped, aligned, shrunk or cut, and with its glyphs in the atlas. A text widget keeps
/// one and calls Update whenever anything may have changed: when nothing did, that is a comparison and no work.
class TextLayout {
public:
    /// Lays `text` out in an area of `area` pixels, either side of which may be UNBOUNDED. Says whether anything
    /// changed: false, having done nothing, when the text, style, area and fonts are those of the last call.
    bool Update(TextFonts& fonts, std::string_view text, const TextStyle& style, Vec2 area);

    /// The lines' extent: the widest line, and from the first line's top to the last line's bottom.
    Vec2 Size() const { return _bounds.Size(); }
    /// Where the lines are in the area, after alignment.
    const Rect& Bounds() const { return _bounds; }
    /// The size that the glyphs were set in, below the style's after shrinking.
    float FontSize() const { return _fontSize; }
    /// Part of the text is not shown: it runs out of the area, or was cut short with "…".
    bool Overflowed() const { return _overflowed; }
    int LineCount() const { return static_cast<int>(_lines.size()); }
    float LineHeight() const { return _lineHeight; }

    std::span<const TextQuad> Glyphs() const { return _glyphs; }
    /// The outline pictures, in the same order; empty without an outline.
    std::span<const TextQuad> Outlines() const { return _outlines; }

    /// What a line shows, with "…" if it was cut short: for a report of what is on screen.
    std::string LineText(int line) const;
    /// The text as shown, with markup's tags taken out. Offsets below are into this.
    const std::string& ShownText() const { return _plain; }
    /// The caret's place before the character at a byte offset (or at the end), one pixel wide and a line high.
    Rect Caret(size_t offset) const;
    /// The byte offset of the character boundary nearest a point in the area, for placing the caret by touch.
    size_t OffsetAt(Vec2 point) const;

private:
    friend class TextFonts;

    struct Shaped {
        ShapedGlyph glyph;
        FontFace face = FontFace::Regular;
        int16_t color = -1;
        bool space = false;
    };

    struct Paragraph {
        uint32_t glyphEnd = 0;
        /// The byte of its line break, or the end of the text.
        uint32_t textEnd = 0;
    };

    struct Line {
        uint32_t first = 0;
        uint32_t end = 0;
        float width = 0.0f;
        /// The bytes of the shown text that the line holds, with the spaces it was broken at.
        uint32_t textStart = 0;
        uint32_t textEnd = 0;
        bool ellipsis = false;
        Shaped ellipsisGlyph;
        float left = 0.0f;
        float top = 0.0f;
        uint32_t placedFirst = 0;
        uint32_t placedEnd = 0;
    };

    struct Placed {
        uint32_t glyph = 0;
        FontFace face = FontFace::Regular;
        int16_t color = -1;
        /// Of the character; UINT32_MAX for an added "…".
        uint32_t cluster = 0;
        uint32_t line = 0;
        Vec2 pen;
        float advance = 0.0f;
    };

    void Compute(TextFonts& fonts, bool rasterize);
    void Shape(TextFonts& fonts, float size);
    void BreakLines();
    void BreakParagraph(uint32_t first, uint32_t end, uint32_t textStart, uint32_t textEnd);
    float WidthOf(uint32_t first, uint32_t end) const;
    bool Fits() const;
    void EndWithEllipsis(TextFonts& fonts);
    void Place();
    void Rasterize(TextFonts& fonts);

    // The input, kept to tell a repeat.
    std::string _text;
    TextStyle _style;
    Vec2 _area{-1.0f, -1.0f};
    uint64_t _fontsSerial = 0;

    std::string _plain;
    std::vector<MarkupRun> _runs;
    std::vector<Color> _colors;
    std::vector<Shaped> _shaped;
    std::vector<ShapedGlyph> _shapeScratch;
    std::vector<Paragraph> _paragraphs;
    std::vector<Line> _lines;
    std::vector<Placed> _placed;
    std::vector<TextQuad> _glyphs;
    std::vector<TextQuad> _outlines;
    FontMetrics _metrics;
    float _fontSize = 0.0f;
    float _lineHeight = 0.0f;
    float _lineStep = 0.0f;
    Rect _bounds;
    Rect _emptyCaret;
    bool _overflowed = false;
};

} // namespace ostras
