/*
 * Collects a frame's boxes, each with the index of the clip it is drawn within, and gives icon
 * names their numbers. Add decides what is kept, and AddText sends its quads through Add, so
 * culling covers text as well. The clip stack holds indices into a list that grows until Clear, so
 * a box still finds its clip after PopClip. The icon table is shared by the whole process and
 * guarded by a mutex.
 */
#include "engine/ui/paint/DrawList.h"

#include <cmath>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "engine/ui/paint/TextLayout.h"

namespace ostras {
namespace {

struct IconTable {
    std::mutex mutex;
    // A deque, so that a name once handed out by reference never moves.
    std::deque<std::string> names{std::string()};
    std::unordered_map<std::string, IconId> ids;
};

IconTable& Icons() {
    static IconTable table;
    return table;
}

} // namespace

IconId InternIcon(std::string_view name) {
    if (name.empty()) return 0;
    IconTable& table = Icons();
    std::scoped_lock lock(table.mutex);
    // The table starts with the empty name at index 0, so the first real name gets 1. Size and
    // insertion share one lock, which keeps numbers and positions in step.
    auto [found, added] = table.ids.try_emplace(std::string(name), static_cast<IconId>(table.names.size()));
    if (added) table.names.emplace_back(name);
    return found->second;
}

const std::string& IconName(IconId icon) {
    IconTable& table = Icons();
    std::scoped_lock lock(table.mutex);
    return icon < table.names.size() ? table.names[icon] : table.names[0];
}

void DrawList::Clear() {
    _boxes.clear();
    _clipOfBox.clear();
    _clips.assign(1, NO_CLIP);
    _clipStack.assign(1, 0);
    _culled = 0;
}

void DrawList::Add(const Box& box) {
    // A soft edge reaches out by its softness; a shadow whose box is off screen may still show.
    Rect reach = box.rect.Inset(-std::max(0.0f, box.softness));
    bool visible =
        box.opacity > 0.0f && (box.color.a > 0.0f || (box.gradient != Gradient::None && box.color2.a > 0.0f) ||
                               (box.borderWidth > 0.0f && box.borderColor.a > 0.0f));
    if (!visible || box.rect.IsEmpty() || !reach.Overlaps(CurrentClip()) ||
        (box.fill != FillMethod::None && box.fillAmount <= 0.0f)) {
        ++_culled;
        return;
    }
    _boxes.push_back(box);
    _clipOfBox.push_back(_clipStack.back());
}

void DrawList::AddText(const TextLayout& layout, Vec2 origin, const TextPaint& paint) {
    Vec2 snapped{std::nearbyint(origin.x), std::nearbyint(origin.y)};
    auto add = [&](const TextQuad& quad, Color color) {
        Add({.rect = quad.rect.Translated(snapped),
             .color = color,
             .texture = Texture::GlyphPage(quad.page),
             .uv = quad.uv,
             .opacity = paint.opacity});
    };
    if (paint.outlineColor.a > 0.0f)
        for (const TextQuad& quad : layout.Outlines()) add(quad, paint.outlineColor);
    for (const TextQuad& quad : layout.Glyphs())
        add(quad, quad.ownColor ? quad.color.WithAlpha(quad.color.a * paint.color.a) : paint.color);
}

void DrawList::PushClip(const Rect& clip) {
    // Appended, not overwritten, because boxes already added refer to earlier clips by index.
    _clips.push_back(CurrentClip().Intersection(clip));
    _clipStack.push_back(static_cast<uint32_t>(_clips.size() - 1));
}

void DrawList::PopClip() {
    // The whole screen stays: an extra pop is a caller's slip, not a reason to draw nothing.
    if (_clipStack.size() > 1) _clipStack.pop_back();
}

} // namespace ostras
