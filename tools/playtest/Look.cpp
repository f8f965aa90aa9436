/*
 * Turns a painted screen into sentences about what a player would see wrong. LookFaults first runs
 * a pass over the texts, which gathers the visible ink of each and compares it pair by pair, then
 * a pass over the controls; both append to one list. Rectangles stay in screen pixels, and only a
 * control's reported position and size are divided by Ui::Scale(). The checks for what lies in
 * front use an item's `order` as its index in Items(), with later items drawn on top.
 */
#include "tools/playtest/Look.h"

#include <fmt/format.h>

#include "engine/scene/Object.h"
#include "engine/ui/Input.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/hero/combat/DamagePopup.h"

namespace ostras::playtest {
namespace {

/// Overlaps of less than this many pixels either way are rounding, not faults.
constexpr float SLACK = 1.0f;

// Each edge may stick out by up to SLACK: on a 1280 px wide screen a right edge at 1280.8 still
// counts as inside, one at 1281.5 does not.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - SLACK && inner.y >= outer.y - SLACK && inner.Right() <= outer.Right() + SLACK &&
           inner.Bottom() <= outer.Bottom() + SLACK;
}

// Both sides of the common part must exceed SLACK, so two lines that share a strip 200 px wide but
// 0.5 px high do not meet.
bool Meet(const Rect& a, const Rect& b) {
    const Rect common = a.Intersection(b);
    return common.width > SLACK && common.height > SLACK;
}

Rect ScreenRect() {
    const Vec2 size = Input::ScreenSize();
    return {0.0f, 0.0f, size.x, size.y};
}

/// A damage number floats up through whatever stands there for a moment: that is what it is for, not a fault.
bool Floats(const Object& object) {
    return object.GetInParent<DamagePopup>() != nullptr;
}

std::string Named(const Painted& item) {
    if (const Text* text = TextOn(*item.object))
        return fmt::format("{} ({})", Quoted(ShownText(*text)), PathOf(*item.object));
    return PathOf(*item.object);
}

/// A text as it is drawn: where its lines are, inside its clip.
struct Lines {
    const Painted* item;
    const Text* text;
    Rect ink;
};

/// Something opaque drawn after `back` and before `front`, not part of `back`, hides their common part.
bool HiddenBetween(const Screen& screen, const Painted& back, const Painted& front, const Rect& common) {
    // Both ends are left out, so neither text can count as hiding itself.
    for (int order = back.order + 1; order < front.order; ++order) {
        const Painted& between = screen.Items()[order];
        if (between.object->IsChildOf(*back.object)) continue;
        // One item has to cover the whole common part by itself; two that each cover half of it do
        // not count.
        if (Hides(*between.object, between.opacity) && Inside(common, between.visible)) return true;
    }
    return false;
}

void JudgeTexts(const Screen& screen, std::vector<std::string>& faults) {
    std::vector<Lines> shown;
    for (const Painted& item : screen.Items()) {
        const Text* text = TextOn(*item.object);
        if (!text || item.opacity <= FADED) continue;
        // The layout's bounds are relative to the item's area, so they are moved to the screen
        // before the clip cuts them. A text scrolled wholly out of its clip ends up empty and is
        // skipped.
        const Rect ink = text->Layout().Bounds().Translated(item.area.Position()).Intersection(item.clip);
        if (ink.IsEmpty()) continue;
        // A text off the screen gets this one fault and stays out of `shown`, so it is not
        // compared with other texts.
        if (!Inside(ink, ScreenRect())) {
            faults.push_back(fmt::format("{} runs off the screen", Named(item)));
            continue;
        }
        if (screen.Covered(item)) continue;
        if (text->Layout().Overflowed())
            faults.push_back(
                fmt::format("{} does not fit its box: {}", Named(item),
                            text->style.overflow == TextOverflow::Clip ? "it is clipped" : "it is cut short"));
        shown.push_back({&item, text, ink});
    }
    // Starting at back + 1 takes each pair once. `shown` keeps the drawing order, so `front` is
    // the later drawn of the two, as HiddenBetween expects.
    for (size_t back = 0; back < shown.size(); ++back)
        for (size_t front = back + 1; front < shown.size(); ++front) {
            const Rect common = shown[back].ink.Intersection(shown[front].ink);
            if (!Meet(shown[back].ink, shown[front].ink)) continue;
            if (Floats(*shown[back].item->object) || Floats(*shown[front].item->object)) continue;
            if (HiddenBetween(screen, *shown[back].item, *shown[front].item, common)) continue;
            faults.push_back(fmt::format("{} and {} overlap", Named(*shown[back].item), Named(*shown[front].item)));
        }
}

void JudgeControl(const Screen& screen, const Painted& item, const Component& control,
                  std::vector<std::string>& faults) {
    // Where it is, since the cells of a grid share a name.
    const Vec2 at = item.area.Position() / Ui::Scale();
    const std::string name = fmt::format("{} {} at {:.0f},{:.0f}", KindOf(control), Named(item), at.x, at.y);
    const Rect inClip = item.area.Intersection(item.clip);
    // The clipped area is judged, so a button scrolled partly out of its list is not blamed for
    // the part that its clip cuts away.
    if (!Inside(inClip, ScreenRect())) {
        faults.push_back(fmt::format("{} is {}off the screen", name, item.visible.IsEmpty() ? "" : "partly "));
        return;
    }
    if (screen.Covered(item)) return;
    const Vec2 size = item.area.Size() / Ui::Scale();
    // One short side is enough, and it is measured in canvas units: at a scale of 1.5, a control
    // of 90×60 pixels is 60×40 and gets reported.
    if (size.x < SMALLEST_CONTROL || size.y < SMALLEST_CONTROL)
        faults.push_back(
            fmt::format("{} is {:.0f}×{:.0f}: under {:.0f} px for a finger", name, size.x, size.y, SMALLEST_CONTROL));
    // Stops at the first item in the way, so a control under several others yields one overlap
    // line.
    for (size_t order = item.order + 1; order < screen.Items().size(); ++order) {
        const Painted& front = screen.Items()[order];
        // A button's own label and icon are painted after it and must not count as covering it.
        if (front.object == item.object || front.object->IsChildOf(*item.object)) continue;
        if (!Matters(front) || !Meet(front.visible, item.visible)) continue;
        faults.push_back(fmt::format("{} is overlapped by {}", name, Named(front)));
        return;
    }
}

} // namespace

std::vector<std::string> LookFaults(const Screen& screen) {
    std::vector<std::string> faults;
    JudgeTexts(screen, faults);
    for (const Painted& item : screen.Items()) {
        if (item.opacity <= FADED || item.area.Intersection(item.clip).IsEmpty()) continue;
        const Object& object = *item.object;
        for (int i = 0; i < object.ComponentCount(); ++i) {
            const Component& component = object.ComponentAt(i);
            // Whatever implements PointerTarget is a control, whatever its class; a switched-off
            // one is passed over and the search goes on.
            if (!component.IsActiveAndEnabled() || !dynamic_cast<const PointerTarget*>(&component)) continue;
            JudgeControl(screen, item, component, faults);
            // An object with several pointer targets is judged once per painted item, under the
            // first active one.
            break;
        }
    }
    return faults;
}

} // namespace ostras::playtest
