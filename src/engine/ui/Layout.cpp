/*
 * Sizes and places a tree of rectangles, working through the whole tree for x and width before it
 * touches y and height. For one axis, Measure climbs from the leaves and leaves each wanted length
 * in `_measured`; Arrange then descends from the root, turning those lengths into positions in
 * `_area`. The order matters: Arrange reads the `_measured` of the same axis, and the height pass
 * of Measure reads the `_area.width` that the width pass has settled. Both passes choose a
 * parent's rule in the same order: stack, then grid, then plain anchors.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Object.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/paint/TextLayout.h"

namespace ostras {
namespace {

float& Start(Rect& rect, int axis) {
    return axis == 0 ? rect.x : rect.y;
}

float& Length(Rect& rect, int axis) {
    return axis == 0 ? rect.width : rect.height;
}

float PaddingBefore(const Vec4& padding, int axis) {
    return axis == 0 ? padding.x : padding.y;
}

float PaddingAround(const Vec4& padding, int axis) {
    return axis == 0 ? padding.x + padding.z : padding.y + padding.w;
}

/// The children that a row, column or grid places: active, with a rectangle, and not opted out.
template <class Visit>
void ForLaidOut(Object& object, Visit visit) {
    for (int i = 0; i < object.ChildCount(); ++i) {
        Object& child = object.Child(i);
        if (!child.ActiveSelf() || child.IsDoomed()) continue;
        UiRect* rect = child.Get<UiRect>();
        if (rect && !rect->ignoreLayout) visit(child, *rect);
    }
}

float Offset(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

} // namespace

// Each column but the last is followed by a gap, so one extra gap is added to the inner width
// before dividing. With cells of 96 and gaps of 8, an inner width of 400 gives 408 / 104, so 3
// columns, and 408 gives exactly 4. It is never below 1 when the count is worked out, so callers
// can divide by it even when the grid is narrower than a cell.
int Grid::ColumnsFor(float width) const {
    if (columns > 0) return columns;
    const float inner = width - padding.x - padding.z;
    return std::max(1, static_cast<int>(std::floor((inner + spacing.x) / (cell.x + spacing.x))));
}

void UiLayout::Run(Object& root, const Rect& area) {
    UiRect* rect = root.Get<UiRect>();
    if (!rect) return;
    // The root takes the area it is given, whatever it measures; nothing else places it, and
    // Arrange starts from this.
    rect->_area = area;
    for (int axis = 0; axis < 2; ++axis) {
        Measure(root, axis);
        Arrange(root, axis);
    }
}

// Stores the length `object` wants on this axis and returns it. For height, the widths must
// already be arranged.
float UiLayout::Measure(Object& object, int axis) {
    UiRect* rect = object.Get<UiRect>();
    float content = 0.0f;
    int count = 0;
    float sum = 0.0f;
    float most = 0.0f;
    // Every active child is measured, since its own children need their sizes whoever places it.
    for (int i = 0; i < object.ChildCount(); ++i) {
        Object& child = object.Child(i);
        if (child.ActiveSelf() && !child.IsDoomed()) Measure(child, axis);
    }
    if (!rect) return 0.0f;

    const UiRect::Parts& parts = rect->ObjectParts();
    if (const Stack* stack = parts.stack) {
        ForLaidOut(object, [&](Object&, UiRect& child) {
            ++count;
            sum += child._measured[axis];
            most = std::max(most, child._measured[axis]);
        });
        // Gaps lie only between children: lengths of 40, 60 and 20 with a spacing of 8 need 120 +
        // 16 = 136. The clamp keeps an empty stack from counting a gap of -1.
        const float along = sum + stack->spacing * static_cast<float>(std::max(0, count - 1));
        content = (axis == stack->Axis() ? along : most) + PaddingAround(stack->padding, axis);
    } else if (const Grid* grid = parts.grid) {
        ForLaidOut(object, [&](Object&, UiRect&) { ++count; });
        // While widths are measured the grid has no width yet, so without a fixed `columns` it
        // asks for all its children on one line. Five cells of 96 with gaps of 8 ask for 512
        // across; if the grid is then given 400, the height pass finds 3 columns, rounds up to 2
        // lines and asks for 200. The lower bound of 1 avoids a division by zero when there are no
        // children.
        const int columns =
            axis == 0 ? std::max(1, grid->columns > 0 ? grid->columns : count) : grid->ColumnsFor(rect->_area.width);
        const int lines = axis == 0 ? std::min(count, columns) : (count + columns - 1) / columns;
        const float cell = axis == 0 ? grid->cell.x : grid->cell.y;
        const float gap = axis == 0 ? grid->spacing.x : grid->spacing.y;
        content = static_cast<float>(lines) * cell + gap * static_cast<float>(std::max(0, lines - 1)) +
                  PaddingAround(grid->padding, axis);
    } else {
        // A plain parent holds its children where their anchors say; it needs what they need, plus their margins.
        ForLaidOut(object, [&](Object&, UiRect& child) {
            // Offsets count as margins only when the two anchors differ: offsets of 10 and -10 add
            // 20 to what the child needs.
            const bool stretched = Offset(child.anchorMin, axis) != Offset(child.anchorMax, axis);
            const float margins = stretched ? Offset(child.offsetMin, axis) - Offset(child.offsetMax, axis) : 0.0f;
            content = std::max(content, child._measured[axis] + margins);
        });
    }
    for (LayoutContent* source : parts.contents)
        content = std::max(content, source->PreferredLength(axis, axis == 1 ? rect->_area.width : UNBOUNDED));

    const bool fit = axis == 0 ? rect->fitWidth : rect->fitHeight;
    // A negative `preferred` means none is set, and a fitted axis ignores it in favour of the
    // content. The minimum comes last, so it wins over both: content of 136 with a minimum of 150
    // gives 150.
    float length = !fit && Offset(rect->preferred, axis) >= 0.0f ? Offset(rect->preferred, axis) : content;
    length = std::max(length, Offset(rect->minimum, axis));
    rect->_measured[axis] = length;
    return length;
}

void UiLayout::Place(Object& child, int axis, float start, float length) {
    UiRect* rect = child.Get<UiRect>();
    Start(rect->_area, axis) = start;
    // Insets larger than the parent would give a negative length; it becomes 0 instead.
    Length(rect->_area, axis) = std::max(0.0f, length);
}

// Relies on the object's own `_area` being set for this axis, by Run for the root and by the
// parent's Place for the others. It places the children first and descends into them at the end.
void UiLayout::Arrange(Object& object, int axis) {
    UiRect* rect = object.Get<UiRect>();
    if (!rect) return;
    Rect& area = rect->_area;
    const float start = Start(area, axis);
    const float length = Length(area, axis);

    // Anchored children: those of a plain parent, and those that opted out of a layout.
    const UiRect::Parts& parts = rect->ObjectParts();
    const Stack* stack = parts.stack;
    const Grid* grid = stack ? nullptr : parts.grid;
    for (int i = 0; i < object.ChildCount(); ++i) {
        Object& child = object.Child(i);
        UiRect* placed = child.Get<UiRect>();
        if (!placed || !child.ActiveSelf() || child.IsDoomed() || ((stack || grid) && !placed->ignoreLayout)) continue;
        const float anchorMin = Offset(placed->anchorMin, axis);
        const float anchorMax = Offset(placed->anchorMax, axis);
        // In a parent that starts at 100 and is 400 long, anchors of 0 and 1 with offsets of 10
        // and -10 give 110 to 490.
        float low = start + anchorMin * length + Offset(placed->offsetMin, axis);
        float high = start + anchorMax * length + Offset(placed->offsetMax, axis);
        const bool fit = axis == 0 ? placed->fitWidth : placed->fitHeight;
        if (fit && anchorMin == anchorMax) {
            // Keeps its pivot where its offsets put it.
            const float pivot = Offset(placed->pivot, axis);
            // If the offsets give 100 to 140 and the pivot is 0.5, the fixed point is 120; a
            // measured length of 80 then spans 80 to 160.
            const float at = low + pivot * (high - low);
            low = at - pivot * placed->_measured[axis];
            high = low + placed->_measured[axis];
        }
        Place(child, axis, low, high - low);
    }

    if (stack) {
        const float innerStart = start + PaddingBefore(stack->padding, axis);
        const float innerLength = length - PaddingAround(stack->padding, axis);
        if (axis == stack->Axis()) {
            int count = 0;
            float total = 0.0f, shares = 0.0f, shrinkable = 0.0f;
            ForLaidOut(object, [&](Object&, UiRect& child) {
                ++count;
                total += child._measured[axis];
                const float share = Offset(child.grow, axis);
                shares += share;
                // What the growing children can give up before they reach their minimum. It is not
                // negative, since Measure never stores less than the minimum.
                if (share > 0.0f) shrinkable += child._measured[axis] - Offset(child.minimum, axis);
            });
            const float spare = innerLength - total - stack->spacing * static_cast<float>(std::max(0, count - 1));
            float cursor = innerStart;
            // Only room that no child will take is spent here; `Stretch` behaves as `Start` along
            // the line.
            if (spare > 0.0f && shares == 0.0f) {
                if (stack->justify == Align::Center) cursor += spare * 0.5f;
                if (stack->justify == Align::End) cursor += spare;
            }
            ForLaidOut(object, [&](Object& child, UiRect& childRect) {
                float size = childRect._measured[axis];
                const float share = Offset(childRect.grow, axis);
                // A spare 90 between shares of 1 and 2 is split 30 and 60.
                if (share > 0.0f && spare > 0.0f) size += spare * share / shares;
                // When room is short, only growing children shrink, each in proportion to what it
                // has above its minimum. Short by 30, children of 100 and 80 with minimums of 40
                // and 60 lose 22.5 and 7.5. The shortage is capped at `shrinkable`, so they stop
                // at their minimum and the line overflows beyond that.
                if (share > 0.0f && spare < 0.0f && shrinkable > 0.0f)
                    size -= std::min(-spare, shrinkable) * (size - Offset(childRect.minimum, axis)) / shrinkable;
                Place(child, axis, cursor, size);
                cursor += size + stack->spacing;
            });
        } else {
            ForLaidOut(object, [&](Object& child, UiRect& childRect) {
                // A share of growth on the cross axis fills the line for that child alone,
                // whatever `align` says.
                if (stack->align == Align::Stretch || Offset(childRect.grow, axis) > 0.0f) {
                    Place(child, axis, innerStart, innerLength);
                    return;
                }
                const float size = childRect._measured[axis];
                float at = innerStart;
                if (stack->align == Align::Center) at += (innerLength - size) * 0.5f;
                if (stack->align == Align::End) at += innerLength - size;
                Place(child, axis, at, size);
            });
        }
    } else if (grid) {
        // The width is settled before either axis reaches this line, so both passes get the same
        // column count. With 3 columns, index 4 lands in column 1 and row 1.
        const int columns = grid->ColumnsFor(area.width);
        const float cell = axis == 0 ? grid->cell.x : grid->cell.y;
        const float gap = axis == 0 ? grid->spacing.x : grid->spacing.y;
        const float innerStart = start + PaddingBefore(grid->padding, axis);
        int index = 0;
        ForLaidOut(object, [&](Object& child, UiRect&) {
            const int line = axis == 0 ? index % columns : index / columns;
            Place(child, axis, innerStart + static_cast<float>(line) * (cell + gap), cell);
            ++index;
        });
    }

    for (int i = 0; i < object.ChildCount(); ++i) {
        Object& child = object.Child(i);
        if (child.ActiveSelf() && !child.IsDoomed()) Arrange(child, axis);
    }
}

} // namespace ostras
