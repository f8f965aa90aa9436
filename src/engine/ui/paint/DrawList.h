#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Color.h"
#include "engine/ui/paint/Rect.h"

namespace ostras {

class TextLayout;

/// An icon's number, from its name; 0 is no icon. Numbers last as long as the process.
using IconId = uint32_t;

/// The number of the icon drawn from "icons/NAME.svg" under the content root. The same name always gives the same
/// number, so a widget interns its icon once, when it is set.
IconId InternIcon(std::string_view name);
/// The name behind a number; empty for 0 or a number never handed out.
const std::string& IconName(IconId icon);

enum class Gradient : uint8_t {
    None,
    /// `color` at the top, `color2` at the bottom.
    Vertical,
    /// `color` at the left, `color2` at the right.
    Horizontal,
    /// `color` at the centre, `color2` at the edges' midpoints and beyond.
    Radial,
};

/// How much of a box a fill amount below 1 keeps.
enum class FillMethod : uint8_t {
    None,
    /// From the left edge: a bar.
    Horizontal,
    /// From the bottom edge up.
    Vertical,
    /// A sweep from twelve o'clock, clockwise: a cooldown wipe.
    Radial,
};

enum class TextureKind : uint8_t { None, Icon, Glyphs };

/// What a box samples: an icon, or a page of the glyph atlas (whose coverage tints the box's colour).
struct Texture {
    TextureKind kind = TextureKind::None;
    uint32_t id = 0;

    static constexpr Texture Icon(IconId icon) { return {icon ? TextureKind::Icon : TextureKind::None, icon}; }
    static constexpr Texture GlyphPage(uint32_t page) { return {TextureKind::Glyphs, page}; }
    bool operator==(const Texture&) const = default;
};

/// The one shape the interface is drawn with. A panel, a button, a bar and its fill, an icon, a cooldown wipe, a soft
/// shadow and every glyph are each one box; only the fields that differ from the defaults need naming.
struct Box {
    Rect rect;
    /// The corners' radius, in pixels; clamped to half the shorter side.
    float radius = 0.0f;
    /// The fill, or the tint that a texture is multiplied by, or the gradient's first stop.
    Color color = WHITE;
    Color color2 = WHITE;
    Gradient gradient = Gradient::None;
    /// A border drawn inside the rectangle; none at width 0.
    float borderWidth = 0.0f;
    Color borderColor = CLEAR;
    /// Blurs the edge over this many pixels, outward and inward, for shadows and glows.
    float softness = 0.0f;
    Texture texture;
    /// The part of the texture stretched over the rectangle, in 0..1.
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;
    float opacity = 1.0f;
};

/// How a laid-out text is drawn: colours are not part of its layout, so changing them costs no layout.
struct TextPaint {
    /// For glyphs that markup gave no colour of their own; markup colours keep this colour's alpha.
    Color color = WHITE;
    /// Drawn behind the glyphs when the layout was made with an outline width.
    Color outlineColor = BLACK;
    float opacity = 1.0f;
};

/// A frame's 2D drawing, in screen pixels from the top-left corner, back to front in the order of submission. The
/// interface fills it each frame and the painter draws it. Clear keeps the memory, so that a steady frame allocates
/// nothing; boxes that lie wholly outside the current clip, or are fully transparent, are dropped on the way in.
class DrawList {
public:
    /// Clips()[0] is this: the whole screen, whatever its size.
    static constexpr Rect NO_CLIP{-1.0e9f, -1.0e9f, 2.0e9f, 2.0e9f};

    DrawList() { Clear(); }

    /// Starts a frame.
    void Clear();
    void Add(const Box& box);
    /// The glyphs of a layout whose area's top-left corner is at `origin`, snapped to whole pixels so that they stay
    /// sharp; outlines first, so that no outline covers a neighbouring glyph.
    void AddText(const TextLayout& layout, Vec2 origin, const TextPaint& paint = {});

    /// Narrows drawing to a rectangle, within the current one, until the matching PopClip.
    void PushClip(const Rect& clip);
    void PopClip();
    const Rect& CurrentClip() const { return _clips[_clipStack.back()]; }

    const std::vector<Box>& Boxes() const { return _boxes; }
    /// The index into Clips() of the rectangle that a box is drawn within.
    uint32_t ClipOf(size_t box) const { return _clipOfBox[box]; }
    const std::vector<Rect>& Clips() const { return _clips; }
    /// Boxes dropped since Clear because nothing of them would show.
    int Culled() const { return _culled; }

private:
    std::vector<Box> _boxes;
    std::vector<uint32_t> _clipOfBox;
    std::vector<Rect> _clips;
    std::vector<uint32_t> _clipStack;
    int _culled = 0;
};

} // namespace ostras
