/*
 * Gives a rectangle its placement, its order among siblings and a cached view of its object's
 * components. Placement calls only store anchors, offsets and sizes, which the layout later turns
 * into an area. Painting stamps the rectangle, and Shown reads that stamp.
 */
#include "engine/ui/UiRect.h"

#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"

namespace ostras {

bool UiRect::Shown() const {
    // The stamp starts at -1 and the frame count at 0, so a rectangle that was never painted does
    // not match.
    return _paintedFrame == Ui::PaintedFrames() && !Owner().IsDoomed();
}

UiRect& UiRect::Fill(float margin) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    offsetMin = {margin, margin};
    // Negative because offsets are added to the far corner: a margin of 8 in a parent 200 wide
    // spans 8 to 192.
    offsetMax = {-margin, -margin};
    return *this;
}

UiRect& UiRect::Place(Vec2 anchor, Vec2 size, Vec2 pivot, Vec2 offset) {
    anchorMin = anchorMax = anchor;
    this->pivot = pivot;
    // A size of 100 by 40 with its pivot at 1,1 and an offset of -10,-10 gives offsets of -110,-50
    // and -10,-10.
    offsetMin = offset - pivot * size;
    offsetMax = offset + (Vec2(1.0f) - pivot) * size;
    preferred = size;
    return *this;
}

void UiRect::RaiseOverSiblings() {
    const Object* parent = Owner().Parent();
    if (!parent) return;
    int highest = drawOrder;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        const Object& sibling = parent->Child(i);
        if (&sibling == &Owner()) continue;
        // Equal orders are beaten too, as a later sibling would otherwise be drawn over this one.
        // From 0, siblings at 0 and 3 lead to 1 and then 4; one already highest stays as it is.
        if (const UiRect* rect = sibling.Get<UiRect>(); rect && rect->drawOrder >= highest)
            highest = rect->drawOrder + 1;
    }
    drawOrder = highest;
}

const UiRect::Parts& UiRect::ObjectParts() {
    const Object& object = Owner();
    const int count = object.ComponentCount();
    bool same = std::cmp_equal(_parts.components.size(), count);
    // Ids are compared in order, so the kept pointers are used only while they still belong to the
    // same components.
    for (int i = 0; same && i < count; ++i) same = _parts.components[i] == object.ComponentAt(i).InstanceId();
    if (same) return _parts;

    _parts.components.clear();
    _parts.stack = nullptr;
    _parts.grid = nullptr;
    _parts.group = nullptr;
    _parts.contents.clear();
    _parts.graphics.clear();
    for (int i = 0; i < count; ++i) {
        Component& component = object.ComponentAt(i);
        _parts.components.push_back(component.InstanceId());
        // The first stack, grid and group count, while contents and graphics are all gathered in
        // component order, which is also the order the graphics are painted in.
        if (!_parts.stack) _parts.stack = dynamic_cast<Stack*>(&component);
        if (!_parts.grid) _parts.grid = dynamic_cast<Grid*>(&component);
        if (!_parts.group) _parts.group = dynamic_cast<OpacityGroup*>(&component);
        if (auto* content = dynamic_cast<LayoutContent*>(&component)) _parts.contents.push_back(content);
        if (auto* graphic = dynamic_cast<Graphic*>(&component)) _parts.graphics.push_back(graphic);
    }
    return _parts;
}

} // namespace ostras
