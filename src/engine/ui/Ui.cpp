/*
 * Drives each interface frame: input is dispatched in one engine phase, and layout and painting
 * follow in another. Refresh sorts the enabled canvases, lays each one out and walks its tree,
 * filling the draw list and the list of touchable areas in the same order. HitTest reads that
 * second list backwards, so its answers reflect the last Refresh. Canvases enter and leave a
 * shared list as they are enabled and disabled.
 */
#include "engine/ui/Ui.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/paint/TextFonts.h"

namespace ostras {
namespace {

std::unique_ptr<TextFonts>& OpenFonts() {
    static std::unique_ptr<TextFonts> fonts;
    return fonts;
}

std::vector<Ref<Canvas>>& EnabledCanvases() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

/// The children in the order they are drawn and touched: by draw order, and among equals as they stand. Empty
/// while none is raised, which is nearly always, so the plain order costs nothing.
std::vector<Object*> RaisedOrder(const Object& object) {
    // One child with an order other than 0, even a negative one, is enough to need sorting; a
    // child without a rectangle counts as 0.
    bool raised = false;
    for (int i = 0; i < object.ChildCount() && !raised; ++i) {
        const UiRect* rect = object.Child(i).Get<UiRect>();
        raised = rect && rect->drawOrder != 0;
    }
    std::vector<Object*> order;
    if (!raised) return order;
    // By draw order, then by place among the siblings, so that equals keep their order.
    std::vector<std::pair<int, int>> keys;
    keys.reserve(static_cast<size_t>(object.ChildCount()));
    for (int i = 0; i < object.ChildCount(); ++i) {
        const UiRect* rect = object.Child(i).Get<UiRect>();
        keys.emplace_back(rect ? rect->drawOrder : 0, i);
    }
    // Orders 0, 5, 0 give the pairs (0,0), (5,1), (0,2), which sort to the children 0, 2, 1.
    std::ranges::sort(keys);
    order.reserve(keys.size());
    for (const auto& [drawOrder, index] : keys) order.push_back(&object.Child(index));
    return order;
}

} // namespace

void Canvas::OnEnable() {
    static uint64_t enabled = 0;
    // Settles ties in sort order: among equals the canvas enabled last is painted last, so
    // enabling one again brings it to the front of them.
    _enabledAt = ++enabled;
    EnabledCanvases().emplace_back(this);
}

void Canvas::OnDisable() {
    std::erase_if(EnabledCanvases(), [this](const Ref<Canvas>& canvas) { return !canvas || canvas.Get() == this; });
}

void Ui::Launch(std::filesystem::path content) {
    _content = std::move(content);
    _launched = true;
    Engine::AddHook(FramePhase::Input, [] { Pointers::Dispatch(Input::BeginFrame()); });
    Engine::AddHook(FramePhase::Draw, [] { Refresh(); });
    Engine::AtShutdown([] { Shutdown(); });
}

TextFonts* Ui::Fonts() {
    auto& fonts = OpenFonts();
    // A failed opening is remembered, so later calls return null at once instead of trying again
    // each frame.
    if (!fonts && !_fontsFailed) {
        fonts = TextFonts::Open();
        _fontsFailed = !fonts;
    }
    return fonts.get();
}

float Ui::Scale() {
    const float height = Input::ScreenSize().y;
    // A screen 1080 high gives 1.5. Without a height the scale is 1, which keeps divisions by it,
    // as in CanvasSize, from dividing by zero.
    return height > 0.0f ? height / Canvas::REFERENCE_HEIGHT : 1.0f;
}

Vec2 Ui::CanvasSize() {
    return Input::ScreenSize() / Scale();
}

void Ui::Refresh() {
    auto& canvases = EnabledCanvases();
    // Must come before the sort, whose comparison dereferences every entry.
    std::erase_if(canvases, [](const Ref<Canvas>& canvas) { return !canvas; });
    std::ranges::sort(canvases, [](const Ref<Canvas>& a, const Ref<Canvas>& b) {
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->_enabledAt < b->_enabledAt;
    });
    _drawn.Clear();
    _touchables.clear();
    // Raised before painting, since Paint stamps each rectangle with this number and UiRect::Shown
    // compares the stamp with it.
    ++_paintedFrames;
    const Vec2 size = CanvasSize();
    for (const auto& canvas : canvases) {
        Object& root = canvas->Owner();
        if (!root.ActiveInHierarchy() || root.IsDoomed()) continue;
        // Layout comes first because Paint reads the areas it leaves behind.
        UiLayout::Run(root, {0.0f, 0.0f, size.x, size.y});
        Paint(root, ZERO, 1.0f, true);
    }
}

void Ui::Paint(Object& object, Vec2 offset, float opacity, bool blocks) {
    // Returning here drops the whole subtree, as does an object without a rectangle. The object's
    // own active flag is enough, since its ancestors were checked on the way down.
    if (!object.ActiveSelf() || object.IsDoomed()) return;
    UiRect* rect = object.Get<UiRect>();
    if (!rect) return;
    const UiRect::Parts& parts = rect->ObjectParts();
    if (const OpacityGroup* group = parts.group) {
        // Opacity multiplies down the tree, so 0.5 inside 0.5 draws at 0.25, and once a group
        // stops blocking touches nothing below it can block them again.
        opacity *= group->opacity;
        blocks = blocks && group->blocksTouches;
    }
    const float scale = Scale();
    const Rect& area = rect->Area();
    const Rect screen{(area.x + offset.x) * scale, (area.y + offset.y) * scale, area.width * scale,
                      area.height * scale};
    rect->_screen = screen;
    // Taken before the object pushes its own clip, which therefore bounds its children but not its
    // own graphics.
    rect->_clip = _drawn.CurrentClip();
    rect->_paintedFrame = _paintedFrames;
    // By index, so that the loop stays sound should a graphic's painting renew the list.
    for (size_t i = 0; i < parts.graphics.size(); ++i) {
        Graphic* graphic = parts.graphics[i];
        if (!graphic->IsEnabled()) continue;
        graphic->Paint(_drawn, screen, scale, opacity);
        // The clip is kept with the area so that a row scrolled out of its viewport cannot be hit
        // there.
        if (graphic->touchable && blocks) _touchables.push_back({&object, screen, _drawn.CurrentClip()});
    }
    if (rect->clipChildren) _drawn.PushClip(screen);
    // Offsets add up through nested scrolling, and this object's own childOffset moves only what
    // is below it.
    const Vec2 childOffset = offset + rect->childOffset;
    if (std::vector<Object*> raised = RaisedOrder(object); !raised.empty())
        for (Object* child : raised) Paint(*child, childOffset, opacity, blocks);
    else
        for (int i = 0; i < object.ChildCount(); ++i) Paint(object.Child(i), childOffset, opacity, blocks);
    if (rect->clipChildren) _drawn.PopClip();
}

Object* Ui::HitTest(Vec2 screen) {
    // The last one painted is in front, so the search runs from the end; entries whose object has
    // since been destroyed are passed over.
    for (auto it = _touchables.rbegin(); it != _touchables.rend(); ++it)
        if (it->object && it->area.Contains(screen) && it->clip.Contains(screen)) return it->object.Get();
    return nullptr;
}

void Ui::Shutdown() {
    _launched = false;
    _drawn.Clear();
    _touchables.clear();
    EnabledCanvases().clear();
    Pointers::Reset();
    Input::Reset();
}

} // namespace ostras
