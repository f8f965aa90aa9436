/*
 * Turns a string, a style and an area into placed glyphs and the quads that draw them. Compute
 * runs the stages in order: runs from markup, shaping, line breaking, fitting, placing and, when
 * asked, rasterizing. The stages hand over through member vectors, and lines hold indices into the
 * shaped glyphs, so new shaping must be followed by new breaking and placing. Caret and OffsetAt
 * read the finished lines and convert between positions and byte offsets in the plain text, from
 * which markup is already gone.
 */
#include "engine/ui/paint/TextLayout.h"

#include <cmath>

namespace ostras {
namespace {

// Text that overruns its area by less than this still fits: the sums of advances are not exact.
constexpr float SLACK = 0.01f;
constexpr char32_t ELLIPSIS = U'\u2026';

// Brings a style's number into range. NaN has no nearest bound, so it gets the fallback.
float Sane(float value, float low, float high, float otherwise) {
    return std::isnan(value) ? otherwise : Clamp(value, low, high);
}

float Snap(float value) {
    return std::nearbyint(value);
}

} // namespace

bool TextLayout::Update(TextFonts& fonts, std::string_view text, const TextStyle& style, Vec2 area) {
    // The old quads can be kept because the atlas never moves a picture. The serial is compared as
    // well, since other fonts have another atlas.
    if (fonts.Serial() == _fontsSerial && area == _area && style == _style && text == _text) return false;
    _text.assign(text);
    _style = style;
    _area = area;
    _fontsSerial = fonts.Serial();
    Compute(fonts, true);
    return true;
}

void TextLayout::Compute(TextFonts& fonts, bool rasterize) {
    if (_style.markup) {
        ParseMarkup(_text, _plain, _runs);
    } else {
        _plain.assign(_text);
        _runs.assign(1, {.start = 0, .end = _plain.size()});
    }
    float size = TextFonts::QuantizeSize(Sane(_style.size, 1.0f, 512.0f, 16.0f));
    // The upper bound is the size itself, so shrinking can never enlarge the text.
    float minSize = TextFonts::QuantizeSize(Sane(_style.minSize, 1.0f, size, size));
    _overflowed = false;

    Shape(fonts, size);
    BreakLines();
    if (!Fits()) {
        if (_style.overflow == TextOverflow::Shrink) {
            // The largest quarter-pixel size that fits; fitting only gets easier as the size falls.
            int low = static_cast<int>(minSize * 4.0f);
            int high = static_cast<int>(size * 4.0f) - 1;
            int best = -1;
            while (low <= high) {
                int middle = (low + high) / 2;
                Shape(fonts, static_cast<float>(middle) / 4.0f);
                BreakLines();
                if (Fits()) {
                    best = middle;
                    low = middle + 1;
                } else {
                    high = middle - 1;
                }
            }
            if (best < 0) {
                // Nothing in the range fits, or the minimum equals the size and there was no
                // range, so the smallest size is cut with an ellipsis.
                Shape(fonts, minSize);
                BreakLines();
                EndWithEllipsis(fonts);
            } else if (best != static_cast<int>(_fontSize * 4.0f)) {
                // The search may end on a size that failed, which leaves that size's glyphs and
                // lines behind; the best one is then shaped again.
                Shape(fonts, static_cast<float>(best) / 4.0f);
                BreakLines();
            }
        } else if (_style.overflow == TextOverflow::Ellipsis) {
            EndWithEllipsis(fonts);
        } else {
            // The lines stay whole and run over the area; the flag is the only trace.
            _overflowed = true;
        }
    }
    Place();
    _glyphs.clear();
    _outlines.clear();
    if (rasterize) Rasterize(fonts);
}

// Shapes the runs at one size and notes where the paragraphs end. Line height comes from the
// style's own face, so bold runs do not change the spacing.
void TextLayout::Shape(TextFonts& fonts, float size) {
    _fontSize = size;
    _metrics = fonts.Metrics(_style.face, size);
    _lineHeight = _metrics.lineHeight;
    _lineStep = _lineHeight * Sane(_style.lineSpacing, 0.1f, 10.0f, 1.0f);
    _shaped.clear();
    _paragraphs.clear();
    _colors.clear();
    for (const MarkupRun& run : _runs) {
        FontFace face = run.bold ? BoldOf(_style.face) : _style.face;
        int16_t color = -1;
        // Colours are indexed by a 16-bit number, with -1 for none. Once the indices run out,
        // later runs go without a colour of their own and take the paint's.
        if (run.color && _colors.size() < static_cast<size_t>(INT16_MAX)) {
            _colors.push_back(*run.color);
            color = static_cast<int16_t>(_colors.size() - 1);
        }
        size_t at = run.start;
        while (at < run.end) {
            size_t lineBreak = _plain.find('\n', at);
            // With no line break left, find returns npos, and the minimum is the run's end.
            size_t end = std::min(lineBreak, run.end);
            _shapeScratch.clear();
            fonts.Shape(face, size, _plain, at, end - at, _shapeScratch);
            for (const ShapedGlyph& glyph : _shapeScratch)
                _shaped.push_back(
                    {.glyph = glyph, .face = face, .color = color, .space = _plain[glyph.cluster] == ' '});
            if (end < run.end) {
                // The newline itself is not shaped; its offset becomes the paragraph's textEnd.
                // For "ab\ncd", with one glyph a letter, the entries are {2, 2} and {4, 5}.
                _paragraphs.push_back({static_cast<uint32_t>(_shaped.size()), static_cast<uint32_t>(end)});
                ++end;
            }
            at = end;
        }
    }
    // Closes the last paragraph, which no newline ends. After a trailing newline it is empty and
    // still yields a line.
    _paragraphs.push_back({static_cast<uint32_t>(_shaped.size()), static_cast<uint32_t>(_plain.size())});
}

// Trailing spaces do not count, so they neither make a line overflow nor shift centred or
// right-aligned text.
float TextLayout::WidthOf(uint32_t first, uint32_t end) const {
    while (end > first && _shaped[end - 1].space) --end;
    float width = 0.0f;
    for (uint32_t i = first; i < end; ++i) width += _shaped[i].glyph.advance;
    return width;
}

void TextLayout::BreakLines() {
    _lines.clear();
    // Empty text has no lines at all; Caret and Place handle that case separately.
    if (_plain.empty()) return;
    uint32_t first = 0;
    uint32_t textStart = 0;
    for (const Paragraph& paragraph : _paragraphs) {
        BreakParagraph(first, paragraph.glyphEnd, textStart, paragraph.textEnd);
        first = paragraph.glyphEnd;
        // Steps over the newline.
        textStart = paragraph.textEnd + 1;
    }
}

// Fills lines greedily from the glyphs `first` to `end`. The loop tests at its foot, so an empty
// paragraph still gets one line. With glyphs 10 wide and a width of 50, "aaa bbb" overflows at the
// second b: the line goes back to the space, keeps "aaa" at width 30, and the next one starts at
// the first b.
void TextLayout::BreakParagraph(uint32_t first, uint32_t end, uint32_t textStart, uint32_t textEnd) {
    float maxWidth = _area.x;
    uint32_t at = first;
    do {
        uint32_t lineStart = at;
        uint32_t lineEnd = end;
        uint32_t next = end;
        uint32_t lastSpace = UINT32_MAX;
        float x = 0.0f;
        for (uint32_t i = lineStart; i < end; ++i) {
            const Shaped& shaped = _shaped[i];
            // A space never causes a break, it only marks a place for one; it may hang past the
            // edge because WidthOf ignores it.
            if (shaped.space) {
                lastSpace = i;
            } else if (_style.wrap && i > lineStart && x + shaped.glyph.advance > maxWidth + SLACK) {
                if (lastSpace != UINT32_MAX && lastSpace > lineStart) {
                    lineEnd = lastSpace;
                    next = lastSpace + 1;
                } else {
                    // A word longer than the line breaks between characters, never inside one.
                    uint32_t cut = i;
                    while (cut > lineStart + 1 && _shaped[cut].glyph.cluster == _shaped[cut - 1].glyph.cluster) --cut;
                    lineEnd = next = cut;
                }
                break;
            }
            x += shaped.glyph.advance;
        }
        while (next < end && _shaped[next].space) ++next;
        // The skipped spaces belong to this line's text, so after a wrap textEnd equals the next
        // line's textStart; after a newline the two are one byte apart. The first line takes its
        // start from the paragraph, which may have no glyphs to ask.
        _lines.push_back({.first = lineStart,
                          .end = lineEnd,
                          .width = WidthOf(lineStart, lineEnd),
                          .textStart = lineStart == first ? textStart : _shaped[lineStart].glyph.cluster,
                          .textEnd = next < end ? _shaped[next].glyph.cluster : textEnd});
        at = next;
    } while (at < end);
}

bool TextLayout::Fits() const {
    if (_lines.empty()) return true;
    // Spacing applies between lines, not after the last: three lines of height 20 with a step of
    // 24 need 68.
    float height = _lineHeight + static_cast<float>(_lines.size() - 1) * _lineStep;
    if (height > _area.y + SLACK) return false;
    return std::ranges::all_of(_lines, [this](const Line& line) { return line.width <= _area.x + SLACK; });
}

// Drops the lines that do not fit in height, then shortens lines to make room for the mark.
// Without wrapping, each line that is too wide gets its own mark.
void TextLayout::EndWithEllipsis(TextFonts& fonts) {
    _overflowed = true;
    size_t keep = _lines.size();
    if (!std::isinf(_area.y) && _lines.size() > 1) {
        // Counts the lines that fit below the first: for a height of 50 with line and step of 20,
        // room is 1 and two lines stay. The first line is kept even when it is too tall.
        float room = std::floor((_area.y - _lineHeight + SLACK) / _lineStep);
        keep = static_cast<size_t>(Clamp(room + 1.0f, 1.0f, static_cast<float>(_lines.size())));
    }
    bool cut = keep < _lines.size();
    _lines.resize(keep);
    for (size_t index = 0; index < _lines.size(); ++index) {
        Line& line = _lines[index];
        // The last kept line is marked even if it fits in width, when lines below it were dropped.
        if (line.width <= _area.x + SLACK && !(cut && index + 1 == _lines.size())) continue;
        Shaped mark{.face = _style.face};
        // The mark takes the face and colour of the line's last glyph, so that it matches the text
        // it follows.
        if (line.end > line.first) {
            mark.face = _shaped[line.end - 1].face;
            mark.color = _shaped[line.end - 1].color;
        }
        mark.glyph = fonts.GlyphOf(mark.face, _fontSize, ELLIPSIS);
        // Stands for no byte of the text, so that Caret and OffsetAt never take the mark for a
        // character.
        mark.glyph.cluster = UINT32_MAX;
        uint32_t end = line.end;
        float width = WidthOf(line.first, end);
        // For glyphs 10 wide, a mark 8 wide and an area of 45, a line of six shrinks to three:
        // four would need 48, three need 38. If nothing fits beside it, the mark stands alone,
        // even if it is too wide.
        while (end > line.first && width + mark.glyph.advance > _area.x + SLACK) {
            --end;
            while (end > line.first && _shaped[end].glyph.cluster == _shaped[end - 1].glyph.cluster) --end;
            width = WidthOf(line.first, end);
        }
        while (end > line.first && _shaped[end - 1].space) --end;
        line.end = end;
        line.width = width + mark.glyph.advance;
        line.ellipsis = true;
        line.ellipsisGlyph = mark;
        // Wrapped text that had to be cut ends there.
        if (_style.wrap) {
            _lines.resize(index + 1);
            break;
        }
    }
}

void TextLayout::Place() {
    _placed.clear();
    float blockHeight = _lines.empty() ? 0.0f : _lineHeight + static_cast<float>(_lines.size() - 1) * _lineStep;
    float widest = 0.0f;
    for (const Line& line : _lines) widest = std::max(widest, line.width);
    // An unbounded side is replaced by the text's own extent, because aligning within infinity
    // would give no usable position.
    float areaWidth = std::isinf(_area.x) ? widest : _area.x;
    float areaHeight = std::isinf(_area.y) ? blockHeight : _area.y;
    auto leftOf = [&](float width) {
        switch (_style.align) {
            case TextAlign::Center: return (areaWidth - width) * 0.5f;
            case TextAlign::Right: return areaWidth - width;
            case TextAlign::Left: break;
        }
        return 0.0f;
    };
    auto topOf = [&](float height) {
        switch (_style.verticalAlign) {
            case TextVerticalAlign::Middle: return (areaHeight - height) * 0.5f;
            case TextVerticalAlign::Bottom: return areaHeight - height;
            case TextVerticalAlign::Top: break;
        }
        return 0.0f;
    };
    float top = topOf(blockHeight);
    // A face's line gap, if it has one, is shared above and below the letters.
    float ascent = (_lineHeight - _metrics.ascender - _metrics.descender) * 0.5f + _metrics.ascender;
    float left = areaWidth;
    for (size_t index = 0; index < _lines.size(); ++index) {
        Line& line = _lines[index];
        line.left = leftOf(line.width);
        line.top = top + static_cast<float>(index) * _lineStep;
        left = std::min(left, line.left);
        float baseline = Snap(line.top + ascent);
        // The pen keeps its fraction and only the stored positions are rounded, so errors do not
        // add up: advances of 7.4 place glyphs at 0, 7 and 15.
        float pen = line.left;
        line.placedFirst = static_cast<uint32_t>(_placed.size());
        auto place = [&](const Shaped& shaped) {
            _placed.push_back({.glyph = shaped.glyph.glyph,
                               .face = shaped.face,
                               .color = shaped.color,
                               .cluster = shaped.glyph.cluster,
                               .line = static_cast<uint32_t>(index),
                               .pen = {Snap(pen + shaped.glyph.offset.x), baseline + Snap(shaped.glyph.offset.y)},
                               .advance = shaped.glyph.advance});
            pen += shaped.glyph.advance;
        };
        for (uint32_t i = line.first; i < line.end; ++i) place(_shaped[i]);
        if (line.ellipsis) place(line.ellipsisGlyph);
        line.placedEnd = static_cast<uint32_t>(_placed.size());
    }
    // Without lines, the bounds are an empty rectangle at the point that the alignment gives.
    _bounds = _lines.empty() ? Rect{leftOf(0.0f), topOf(0.0f), 0.0f, 0.0f} : Rect{left, top, widest, blockHeight};
    // One line high and aligned as text would be, so that the caret of an empty text already
    // stands in its place.
    _emptyCaret = {leftOf(0.0f), topOf(_lineHeight), 1.0f, _lineHeight};
}

// Makes the quads from the placed glyphs. The outline's picture has its own left and top, so the
// same pen position centres it around the glyph.
void TextLayout::Rasterize(TextFonts& fonts) {
    float outline = Sane(_style.outline, 0.0f, 16.0f, 0.0f);
    auto quad = [this](const Placed& placed, const GlyphImage& image) {
        // Turns atlas pixels into texture coordinates from 0 to 1.
        constexpr float TEXEL = 1.0f / static_cast<float>(TextAtlas::PAGE_SIZE);
        const AtlasRect& spot = image.spot.rect;
        return TextQuad{
            .rect = {placed.pen.x + static_cast<float>(image.left), placed.pen.y - static_cast<float>(image.top),
                     static_cast<float>(spot.width), static_cast<float>(spot.height)},
            .uv = {static_cast<float>(spot.x) * TEXEL, static_cast<float>(spot.y) * TEXEL,
                   static_cast<float>(spot.width) * TEXEL, static_cast<float>(spot.height) * TEXEL},
            .page = static_cast<uint32_t>(image.spot.page),
            .color = placed.color >= 0 ? _colors[placed.color] : WHITE,
            .ownColor = placed.color >= 0};
    };
    for (const Placed& placed : _placed) {
        const GlyphImage& image = fonts.Rasterize(placed.face, _fontSize, placed.glyph);
        // Spaces and glyphs that got no place in the atlas have an empty rectangle and make no
        // quad.
        if (!image.spot.rect.IsEmpty()) _glyphs.push_back(quad(placed, image));
        if (outline <= 0.0f) continue;
        const GlyphImage& around = fonts.Rasterize(placed.face, _fontSize, placed.glyph, outline);
        if (!around.spot.rect.IsEmpty()) _outlines.push_back(quad(placed, around));
    }
}

std::string TextLayout::LineText(int index) const {
    // An index out of range throws, a negative one too, since the cast makes it huge.
    const Line& line = _lines.at(static_cast<size_t>(index));
    size_t end = line.textEnd;
    // Where a line was cut or wrapped, the first glyph it leaves out marks the end of its shown
    // text. On a paragraph's last line that glyph lies beyond the newline, so the smaller offset
    // counts.
    if (line.end < _shaped.size()) end = std::min<size_t>(end, _shaped[line.end].glyph.cluster);
    while (end > line.textStart && _plain[end - 1] == ' ') --end;
    std::string text = _plain.substr(line.textStart, end - line.textStart);
    if (line.ellipsis) text += "\u2026";
    return text;
}

Rect TextLayout::Caret(size_t offset) const {
    if (_lines.empty()) return _emptyCaret;
    // Finds the last line that starts at or before the offset, so the offset where a line wrapped
    // shows at the start of the next.
    size_t index = 0;
    while (index + 1 < _lines.size() && _lines[index + 1].textStart <= offset) ++index;
    const Line& line = _lines[index];
    float x = line.left;
    bool found = false;
    for (uint32_t i = line.placedFirst; i < line.placedEnd && !found; ++i) {
        const Placed& placed = _placed[i];
        // The first glyph at or after the offset gives its left edge, so an offset inside a
        // multi-byte character lands before the following one. If there is none, the caret ends up
        // right of the last glyph.
        if (placed.cluster != UINT32_MAX && placed.cluster >= offset) {
            x = placed.pen.x;
            found = true;
        } else {
            x = placed.pen.x + placed.advance;
        }
    }
    return {Snap(x), line.top, 1.0f, _lineHeight};
}

size_t TextLayout::OffsetAt(Vec2 point) const {
    if (_lines.empty()) return 0;
    float row = std::floor((point.y - _lines.front().top) / _lineStep);
    // Points above or below the text count as on the first or last line.
    const Line& line = _lines[static_cast<size_t>(Clamp(row, 0.0f, static_cast<float>(_lines.size() - 1)))];
    for (uint32_t i = line.placedFirst; i < line.placedEnd; ++i) {
        const Placed& placed = _placed[i];
        // The middle of a glyph decides: with the pen at 20 and an advance of 10, x = 24 gives
        // this glyph's offset and x = 25 moves on to the next.
        if (placed.cluster != UINT32_MAX && point.x < placed.pen.x + placed.advance * 0.5f) return placed.cluster;
    }
    // Past the end of a line that wrapped: before the space it broke at, so that the caret stays on this line.
    bool wrapped = &line != &_lines.back() && line.textEnd == (&line + 1)->textStart;
    // For "aaa bbb" wrapped at the space, the first line's textEnd is 4 and this returns 3; offset
    // 4 would put the caret on the second line.
    if (wrapped && line.textEnd > line.textStart && _plain[line.textEnd - 1] == ' ') return line.textEnd - 1;
    return line.textEnd;
}

} // namespace ostras
