#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "base/Math.h"
#include "engine/ui/paint/TextAtlas.h"

namespace ostras {

struct TextStyle;

/// The faces the interface is set in: Inter for the body, in four weights, and Linux Libertine Bold for titles.
enum class FontFace : uint8_t { Regular, Medium, SemiBold, Bold, Title };
inline constexpr int FONT_FACE_COUNT = 5;

/// The face that markup's <b> switches to.
constexpr FontFace BoldOf(FontFace face) {
    return face == FontFace::Title ? FontFace::Title : FontFace::Bold;
}

/// A face's vertical measures at one size, in pixels.
struct FontMetrics {
    /// From the baseline up to the top of the tallest letters, and down to the bottom of the deepest.
    float ascender = 0.0f;
    float descender = 0.0f;
    /// From one baseline to the next at a line spacing of 1.
    float lineHeight = 0.0f;
};

/// One glyph of shaped text, at the pen position that the glyphs before it leave.
struct ShapedGlyph {
    uint32_t glyph = 0;
    /// The byte offset, in the text given to Shape, of the characters it shows.
    uint32_t cluster = 0;
    float advance = 0.0f;
    Vec2 offset;
};

/// Where a glyph's picture is in the atlas, and how it sits on the pen: `left` pixels right of the pen and `top`
/// pixels above the baseline.
struct GlyphImage {
    TextAtlas::Spot spot;
    int left = 0;
    int top = 0;
};

/// The fonts, the shaper and the glyph atlas. Everything here runs on the CPU, so text measures the same with and
/// without a display. FreeType and HarfBuzz stay behind this class.
class TextFonts {
public:
    /// The folders of the faces' packages, then the usual font folders, searched below in that order.
    static std::vector<std::filesystem::path> DefaultFolders();
    /// Opens every face. A missing or unreadable font file is one error line, naming the files and the packages that
    /// install them, and no fonts.
    static std::unique_ptr<TextFonts> Open(const std::vector<std::filesystem::path>& folders = DefaultFolders());
    ~TextFonts();
    TextFonts(const TextFonts&) = delete;
    TextFonts& operator=(const TextFonts&) = delete;

    /// Sizes are taken to a quarter pixel, so that slightly different sizes share their glyphs.
    static float QuantizeSize(float size);

    FontMetrics Metrics(FontFace face, float size) const;
    /// Shapes `length` bytes of UTF-8 from `start` in `text`, which is the context around them, and appends the
    /// glyphs. Bytes that are no UTF-8 come out as the replacement glyph.
    void Shape(FontFace face, float size, std::string_view text, size_t start, size_t length,
               std::vector<ShapedGlyph>& glyphs);
    /// The glyph for one character, as a shaper would give it alone.
    ShapedGlyph GlyphOf(FontFace face, float size, char32_t character);
    /// The glyph's picture, drawn into the atlas the first time it is asked for; with an outline width, the picture
    /// of the glyph grown by that much all round.
    const GlyphImage& Rasterize(FontFace face, float size, uint32_t glyph, float outline = 0.0f);

    TextAtlas& Atlas() { return _atlas; }

    /// Tells this set of fonts from any other, so that a layout knows what it was made with.
    uint64_t Serial() const { return _serial; }

    /// What a text needs at most `maxWidth` (unbounded by default) in this style, without keeping a layout; it
    /// reuses one scratch layout, so it allocates nothing once warm.
    Vec2 Measure(std::string_view text, const TextStyle& style, float maxWidth);

private:
    struct Library;

    TextFonts();

    std::unique_ptr<Library> _library;
    TextAtlas _atlas;
    uint64_t _serial = 0;
};

} // namespace ostras
