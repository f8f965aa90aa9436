/*
 * Projects the anchored children of a canvas to the screen and orders them by depth. `Create`
 * makes the canvas, `Add` gives it children that start out of sight, and `Place` runs as the late
 * step: it stores the result in each anchor, moves the child's rectangle and then sorts the
 * siblings. A `WorldBar` is such a child with a second image inside, whose fill amount shows the
 * value.
 */
#include "engine/render/WorldCanvas.h"

#include <algorithm>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"

namespace ostras {

Vec3 WorldAnchor::WorldPoint() const {
    // The offset is added as it is, so it does not turn with the followed object.
    return follow ? follow->Position() + offset : position;
}

WorldCanvas& WorldCanvas::Create(std::string name, int sortOrder) {
    Object& root = Object::Create(std::move(name));
    // Clipped to the screen, so that what is put out of sight is dropped before it is drawn.
    root.Add<UiRect>().clipChildren = true;
    root.Add<Canvas>().sortOrder = sortOrder;
    return root.Add<WorldCanvas>();
}

Object& WorldCanvas::Add(std::string name, Vec2 size, Vec2 pivot) {
    Object& child = Object::Create(std::move(name), &Owner());
    child.Add<UiRect>().Place({0.0f, 0.0f}, size, pivot, {OUT_OF_SIGHT, OUT_OF_SIGHT});
    child.Add<WorldAnchor>();
    return child;
}

void WorldCanvas::Place() {
    const Camera* camera = Camera::Main();
    const CameraView view = camera ? camera->View(Input::ScreenSize()) : CameraView{};
    const float scale = Ui::Scale();

    struct Placed {
        int layer;
        float depth;
        int index;
        Object* object;
    };
    std::vector<Placed> order;
    Object& root = Owner();
    for (int index = 0; index < root.ChildCount(); ++index) {
        Object& child = root.Child(index);
        WorldAnchor* anchor = child.Get<WorldAnchor>();
        UiRect* rect = child.Get<UiRect>();
        // Children without an anchor or a rectangle are not moved. They share layer 0 and one
        // depth, so they keep their order among themselves and come before all the anchored ones.
        if (!anchor || !rect) {
            order.push_back({0, 0.0f, index, &child});
            continue;
        }
        const ScreenPoint point = camera ? view.ToScreen(anchor->WorldPoint()) : ScreenPoint{};
        // Only depth is tested. A point ahead of the camera but off to one side counts as in view
        // and gets its true position, where the clipping of the canvas hides it.
        anchor->_inView = point.depth >= view.nearClip && point.depth <= view.farClip;
        anchor->_depth = point.depth;
        // Screen pixels become canvas units: at a scale of 2, a point at (600, 400) with a
        // `screenOffset` of (0, -20) goes to (300, 180).
        anchor->_canvasPoint =
            anchor->_inView ? point.position / scale + anchor->screenOffset : Vec2(OUT_OF_SIGHT, OUT_OF_SIGHT);
        // The larger value wins on each axis: a preferred size of 40 by 10 with offsets spanning
        // 60 by 8 gives 60 by 10.
        const Vec2 size = glm::max(rect->preferred, rect->offsetMax - rect->offsetMin);
        rect->Place({0.0f, 0.0f}, glm::max(size, Vec2(0.0f)), rect->pivot, anchor->_canvasPoint);
        order.push_back({anchor->alwaysOnTop ? 2 : 1, point.depth, index, &child});
    }
    // Farther first, so that nearer ones are drawn over them and take touches first.
    std::ranges::sort(order, [](const Placed& a, const Placed& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.depth != b.depth) return a.depth > b.depth;
        // The sort is not stable, so without this tie-break things at equal depth could swap
        // places from one frame to the next.
        return a.index < b.index;
    });
    // Done after the loop above, since moving a child there would change what `Child(index)`
    // returns. Filling the places from 0 up leaves those already set undisturbed.
    for (size_t index = 0; index < order.size(); ++index) order[index].object->SetSiblingIndex(static_cast<int>(index));
}

void WorldBar::SetFill(float fraction) {
    if (fill) fill->fillAmount = Clamp01(fraction);
}

float WorldBar::Fill() const {
    return fill ? fill->fillAmount : 0.0f;
}

WorldBar& WorldBar::Create(WorldCanvas& canvas, std::string name, Ref<Object> follow, Vec3 offset, Vec2 size,
                           Color color) {
    Object& bar = canvas.Add(std::move(name), size);
    auto* anchor = bar.Get<WorldAnchor>();
    anchor->follow = follow;
    anchor->offset = offset;
    auto& trackImage = bar.Add<Image>();
    trackImage.color = Color::Hex(0x07080d, 0.85f);
    trackImage.radius = size.y * 0.5f;
    trackImage.borderWidth = 1.0f;
    trackImage.borderColor = BLACK.WithAlpha(0.9f);
    trackImage.touchable = false;

    Object& inner = Object::Create("Fill", &bar);
    inner.Add<UiRect>().Fill(1.0f);
    auto& fillImage = inner.Add<Image>();
    fillImage.color = color;
    // One less than the track's radius, to follow its border: a bar 8 units high has 4 outside and
    // 3 inside. The maximum keeps a bar under 2 units high from getting a negative radius.
    fillImage.radius = std::max(0.0f, size.y * 0.5f - 1.0f);
    fillImage.fill = FillMethod::Horizontal;
    fillImage.touchable = false;

    auto& worldBar = bar.Add<WorldBar>();
    worldBar.track = &trackImage;
    worldBar.fill = &fillImage;
    return worldBar;
}

} // namespace ostras
