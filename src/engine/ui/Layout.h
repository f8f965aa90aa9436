#pragma once

#include "base/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/paint/Rect.h"

/// Rows, columns and grids: components that place the children of their object, sized from their content.
namespace ostras {

class Object;
class UiRect;

enum class Align : uint8_t { Start, Center, End, Stretch };

/// Lays its children out one after another, across (a row) or down (a column). Children take their preferred size
/// along the line; what is left goes to those with a share of it (`UiRect::grow`), or is spent by `justify`.
class Stack : public Component {
public:
    enum class Direction : uint8_t { Row, Column };

    Direction direction = Direction::Column;
    float spacing = 8.0f;
    /// Left, top, right, bottom.
    Vec4 padding{0.0f, 0.0f, 0.0f, 0.0f};
    /// Across the line.
    Align align = Align::Stretch;
    /// Along the line, when nothing grows.
    Align justify = Align::Start;

    int Axis() const { return direction == Direction::Row ? 0 : 1; }
};

/// Lays its children out in cells of one size, row by row; as many columns as fit unless `columns` says.
class Grid : public Component {
public:
    Vec2 cell{96.0f, 96.0f};
    Vec2 spacing{8.0f, 8.0f};
    Vec4 padding{0.0f, 0.0f, 0.0f, 0.0f};
    int columns = 0;

    int ColumnsFor(float width) const;
};

/// Something whose size comes from what it shows, such as a text.
class LayoutContent {
public:
    /// The preferred length along `axis` (0 across, 1 down); `breadth` is the width already given when the height is
    /// asked for, or unbounded.
    virtual float PreferredLength(int axis, float breadth) = 0;

protected:
    ~LayoutContent() = default;
};

/// Lays out a tree of interface objects: widths first, from the leaves up and then from the root down, then
/// heights the same way, so that a wrapped text knows its width before it is asked its height.
class UiLayout {
public:
    static void Run(Object& root, const Rect& area);

private:
    static float Measure(Object& object, int axis);
    static void Arrange(Object& object, int axis);
    static void Place(Object& child, int axis, float start, float length);
};

} // namespace ostras
