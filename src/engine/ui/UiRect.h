#pragma once

#include <cstdint>
#include <vector>

#include "base/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/paint/Rect.h"

/// The rectangle of an interface object, in canvas units (the screen scaled to a height of 720) from the top-left.
///
/// Under a plain parent it is placed by anchors and offsets: its corners are the parent's rectangle at `anchorMin`
/// and `anchorMax` (0,0 the top-left, 1,1 the bottom-right), moved by `offsetMin` and `offsetMax`. Under a row,
/// column or grid the layout places it instead, from its preferred size, its minimum and its share of what is left.
namespace ostras {

class Graphic;
class Grid;
class LayoutContent;
class OpacityGroup;
class Stack;

class UiRect : public Component {
public:
    Vec2 anchorMin{0.0f, 0.0f};
    Vec2 anchorMax{1.0f, 1.0f};
    Vec2 offsetMin{0.0f, 0.0f};
    Vec2 offsetMax{0.0f, 0.0f};

    /// What a layout gives it: a preferred size per axis (below 0: from its content), a minimum, and a share of
    /// the space left over (across a row or column, any share stretches it to the full breadth).
    Vec2 preferred{-1.0f, -1.0f};
    Vec2 minimum{0.0f, 0.0f};
    Vec2 grow{0.0f, 0.0f};
    /// Placed by its anchors even under a layout (a badge on a cell, a backdrop behind a column).
    bool ignoreLayout = false;
    /// Under a plain parent, takes its content's size on that axis instead of its offsets' (a window around its
    /// column, a list's content).
    bool fitWidth = false;
    bool fitHeight = false;
    /// The point of itself, 0..1, that stays put when it fits its content.
    Vec2 pivot{0.5f, 0.5f};
    /// Draws and touches its children only inside itself.
    bool clipChildren = false;
    /// Moves its children when they are drawn and touched, but not when they are laid out: a scroll view's content.
    Vec2 childOffset{0.0f, 0.0f};
    /// Among its siblings, drawn and touched after those of a lower order, while a row, column or grid still places
    /// it by its place among them. Object::BringToFront moves it to the end of that place instead.
    int drawOrder = 0;

    /// Where it ended up at the last layout, in canvas units.
    const Rect& Area() const { return _area; }
    /// Where it was last drawn, in screen pixels, scrolling included, and the clip it was drawn within.
    const Rect& ScreenArea() const { return _screen; }
    const Rect& ScreenClip() const { return _clip; }
    /// Drawn in the last painted frame: active, under an active canvas, and not destroyed.
    bool Shown() const;

    // Placement under a plain parent.
    /// Fills the parent, less a margin on every side.
    UiRect& Fill(float margin = 0.0f);
    /// A fixed size whose `pivot` (0..1 of itself) sits at `anchor` of the parent, moved by `offset`.
    UiRect& Place(Vec2 anchor, Vec2 size, Vec2 pivot = {0.5f, 0.5f}, Vec2 offset = ZERO);
    UiRect& Size(Vec2 size) {
        preferred = size;
        return *this;
    }
    UiRect& Width(float width) {
        preferred.x = width;
        return *this;
    }
    UiRect& Height(float height) {
        preferred.y = height;
        return *this;
    }
    UiRect& Grow(float share = 1.0f) {
        grow = {share, share};
        return *this;
    }
    /// Drawn and touched over every sibling, keeping its place in their layout: a list row whose menu spills over
    /// the rows after it.
    void RaiseOverSiblings();

private:
    friend class UiLayout;
    friend class Ui;
    friend bool GroupsAllowInteraction(const Object& object);

    /// The parts of its object that the layout, the painter and the controls use. Looking them up on every object
    /// several times a frame was most of the cost of a long list, so they are found once and kept while the object's
    /// components are the same ones (instance ids are never reused). Like everything destroyed, a component counts
    /// until the end of the frame in which it was destroyed.
    struct Parts {
        std::vector<uint64_t> components;
        Stack* stack = nullptr;
        Grid* grid = nullptr;
        OpacityGroup* group = nullptr;
        std::vector<LayoutContent*> contents;
        std::vector<Graphic*> graphics;
    };
    const Parts& ObjectParts();

    Rect _area;
    Rect _screen;
    Rect _clip;
    int64_t _paintedFrame = -1;
    Vec2 _measured{0.0f, 0.0f};
    Parts _parts;
};

} // namespace ostras
