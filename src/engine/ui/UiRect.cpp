#include "engine/ui/UiRect.h"

#include "engine/scene/Object.h"
#include "engine/ui/Ui.h"

namespace ostras {

bool UiRect::Shown() const {
    return _paintedFrame == Ui::PaintedFrames() && !Owner().IsDoomed();
}

UiRect& UiRect::Fill(float margin) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    offsetMin = {margin, margin};
    offsetMax = {-margin, -margin};
    return *this;
}

UiRect& UiRect::Place(Vec2 anchor, Vec2 size, Vec2 pivot, Vec2 offset) {
    anchorMin = anchorMax = anchor;
    this->pivot = pivot;
    offsetMin = offset - pivot * size;
    offsetMax = offset + (Vec2(1.0f) - pivot) * size;
    preferred = size;
    return *this;
}

} // namespace ostras
