/*
 * Flattens the live interface into one list in painting order and answers from it what a player
 * could find, see or touch. Capture walks the canvases from back to front, Collect records each
 * drawn object with the opacity and clipping it ends up with, and the objects able to hide others
 * are then noted. The queries build on one another: Showing filters Match through Shows, which
 * asks Cover. Text and colours are still read from the live objects when a query runs, so a
 * capture fits only the moment it was taken.
 */
#include "tools/playtest/Screen.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <cxxabi.h>
#include <fmt/format.h>

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"

namespace ostras::playtest {
namespace {

/// A hider must be at least this opaque: a dimmed backdrop hides the screen behind its window.
constexpr float HIDING_ALPHA = 0.5f;
/// Rectangles that meet within this many pixels are taken to touch, not to overlap.
constexpr float TOUCHING = 0.5f;

// The slack applies to each side: an outer span from 10 to 110 still contains one from 9.6 to
// 110.4, but not one from 9.4.
bool Contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x - TOUCHING && inner.y >= outer.y - TOUCHING &&
           inner.Right() <= outer.Right() + TOUCHING && inner.Bottom() <= outer.Bottom() + TOUCHING;
}

bool Within(const Object& object, const Object& ancestor) {
    return &object == &ancestor || object.IsChildOf(ancestor);
}

/// The names of a target above its last part, each found further up than the one after it. A shown text may carry
/// the nearest name itself (`Cost/"4,000"` is the text named Cost), since a layout names the labels it fills.
bool UnderAncestors(const Object& object, const std::vector<std::string>& ancestors, bool text) {
    // Names may skip levels. For the ancestors Shop and Row, a button at Shop/List/Row/Buy
    // matches: Row is its parent, List is passed over, and Shop follows.
    const Object* at = text ? &object : object.Parent();
    for (auto name = ancestors.rbegin(); name != ancestors.rend(); ++name) {
        while (at && at->name != *name) at = at->Parent();
        if (!at) return false;
        // Moving up before the next name keeps one object from standing for two names.
        at = at->Parent();
    }
    return true;
}

} // namespace

Screen Screen::Capture() {
    Screen screen;
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : World::FindAll<Canvas>())
        if (canvas->IsActiveAndEnabled()) canvases.push_back(canvas);
    // The lowest order is painted first and so lies at the back; equal orders fall back on
    // EnabledOrder, which keeps the list the same from one capture to the next.
    std::ranges::sort(canvases, [](const Canvas* a, const Canvas* b) {
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->EnabledOrder() < b->EnabledOrder();
    });
    for (Canvas* canvas : canvases) screen.Collect(canvas->Owner(), 1.0f, true);
    screen._cover.assign(screen._items.size(), UNKNOWN);
    // Filled in painting order, so the list is ascending, which the binary search in Cover relies
    // on. An object with nothing visible on screen can hide nothing.
    for (const Painted& item : screen._items)
        if (!item.visible.IsEmpty() && Hides(*item.object, item.opacity)) screen._hiders.push_back(item.order);
    return screen;
}

// As the interface paints: what is inactive, doomed or has no rectangle is not drawn, and neither is what is under it.
void Screen::Collect(Object& object, float opacity, bool blocks) {
    if (!object.ActiveSelf() || object.IsDoomed()) return;
    const UiRect* rect = object.Get<UiRect>();
    if (!rect || !rect->Shown()) return;
    if (const auto* group = object.Get<OpacityGroup>()) {
        // Opacity multiplies down the tree: a group at 0.5 inside one at 0.8 gives 0.4. Once a
        // group stops blocking touches, no group further down can turn that back on.
        opacity *= group->opacity;
        blocks = blocks && group->blocksTouches;
    }
    const Vec2 size = Input::ScreenSize();
    const Rect shown = rect->ScreenArea().Intersection(rect->ScreenClip()).Intersection({0.0f, 0.0f, size.x, size.y});
    // Recorded even when the visible part is empty, so Match can still find what is scrolled or
    // clipped away. The order equals the index in the list, and Cover uses it as one.
    _items.push_back({.object = &object,
                      .area = rect->ScreenArea(),
                      .clip = rect->ScreenClip(),
                      .visible = shown,
                      .opacity = opacity,
                      .blocks = blocks,
                      .order = static_cast<int>(_items.size())});
    // Children come after their parent, and later siblings after earlier ones, so a higher order
    // means painted on top.
    for (int i = 0; i < object.ChildCount(); ++i) Collect(object.Child(i), opacity, blocks);
}

// Finds the first single hider painted later that contains all that is seen of the item, and
// remembers the answer for the next call. Two hiders that each cover one half do not count. What
// lies under the item in the tree is part of it, so a button is not covered by its own background.
const Painted* Screen::Cover(const Painted& item) const {
    int& cover = _cover[item.order];
    if (cover == UNKNOWN) {
        cover = NOT_COVERED;
        const Rect seen = InkOf(item);
        for (auto hider = std::ranges::upper_bound(_hiders, item.order); hider != _hiders.end(); ++hider) {
            const Painted& over = _items[*hider];
            if (!Within(*over.object, *item.object) && Contains(over.visible, seen)) {
                cover = *hider;
                break;
            }
        }
    }
    return cover == NOT_COVERED ? nullptr : &_items[cover];
}

bool Screen::Shows(const Painted& item) const {
    return !item.visible.IsEmpty() && item.opacity > FADED && !Covered(item);
}

// Looks at names and words only, not at whether the item can be seen. Texts match when they
// contain the words, until one says exactly those words.
std::vector<const Painted*> Screen::Match(const Target& target) const {
    std::vector<const Painted*> matches;
    bool exact = false;
    for (const Painted& item : _items) {
        const Object& object = *item.object;
        bool same = false;
        if (target.text) {
            const Text* text = TextOn(object);
            if (!text) continue;
            const std::string shown = ShownText(*text);
            if (shown.find(target.last) == std::string::npos) continue;
            same = shown == target.last;
        } else if (object.name != target.last) {
            continue;
        }
        // Checked before the exact match below, so an exact text under other ancestors does not
        // push out the candidates here.
        if (!UnderAncestors(object, target.ancestors, target.text)) continue;
        // A text that says exactly this wins over those that only contain it.
        if (target.text && same && !exact) {
            matches.clear();
            exact = true;
        }
        // For "Play", the texts "Play again", "Play" and "Play now" go like this: the first is
        // kept, the second clears the list and is kept, and the third is dropped because it is not
        // exact.
        if (!target.text || same == exact) matches.push_back(&item);
    }
    // Of matches nested in one another only the outermost stays, so a Row inside a Row counts
    // once.
    std::erase_if(matches, [&](const Painted* match) {
        return std::ranges::any_of(
            matches, [&](const Painted* other) { return other != match && match->object->IsChildOf(*other->object); });
    });
    return matches;
}

std::vector<const Painted*> Screen::Showing(const Target& target) const {
    // Visibility is asked last, so a hidden text that says exactly the words still displaces a
    // visible one that merely contains them.
    std::vector<const Painted*> showing = Match(target);
    std::erase_if(showing, [this](const Painted* item) { return !Shows(*item); });
    return showing;
}

const Painted* Screen::Find(const Object& object) const {
    // An object is listed twice if its canvas sits under another canvas; searching from the end
    // returns the entry painted last.
    for (auto item = _items.rbegin(); item != _items.rend(); ++item)
        if (item->object == &object) return &*item;
    return nullptr;
}

std::string Screen::DescribeTexts(std::string_view indent) const {
    std::string described;
    for (const Painted& item : _items)
        if (const Text* text = TextOn(*item.object); text && Shows(item))
            described += fmt::format("{}{}  {}\n", indent, Quoted(ShownText(*text)), PathOf(*item.object));
    return described.empty() ? fmt::format("{}no text\n", indent) : described;
}

std::string Screen::DescribeInterface() const {
    std::string described;
    // Positions are printed in interface units, not pixels: at a scale of 2, an area starting at
    // pixel 200 is shown at 100.
    const float scale = Ui::Scale();
    for (const Painted& item : _items) {
        if (!Shows(item)) continue;
        const Object& object = *item.object;
        for (int i = 0; i < object.ComponentCount(); ++i) {
            Component& component = object.ComponentAt(i);
            if (!component.IsActiveAndEnabled() || !dynamic_cast<PointerTarget*>(&component)) continue;
            const Rect& area = item.area;
            described += fmt::format("{}  {}  at {:.0f},{:.0f} {:.0f}×{:.0f}{}\n", KindOf(component), PathOf(object),
                                     area.x / scale, area.y / scale, area.width / scale, area.height / scale,
                                     IsInteractable(component) ? "" : "  disabled");
        }
        if (const Text* text = TextOn(object))
            described += fmt::format("Text  {}  {}\n", PathOf(object), Quoted(ShownText(*text)));
    }
    return described;
}

std::string PathOf(const Object& object) {
    std::string path = object.name;
    for (const Object* above = object.Parent(); above; above = above->Parent()) path = above->name + "/" + path;
    return path;
}

std::string KindOf(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free. If it
    // fails, the raw type name is used instead.
    const std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                                &std::free);
    std::string kind = status == 0 && demangled ? demangled.get() : mangled;
    if (const size_t colons = kind.rfind("::"); colons != std::string::npos) kind.erase(0, colons + 2);
    return kind;
}

// Climbs from the object to the nearest one with an active pointer target, so a touch on a
// button's label leads to the button. Disabled targets are passed over, and null gives null.
Component* ControlOf(Object* object) {
    for (; object; object = object->Parent())
        for (int i = 0; i < object->ComponentCount(); ++i) {
            Component& component = object->ComponentAt(i);
            if (component.IsActiveAndEnabled() && dynamic_cast<PointerTarget*>(&component)) return &component;
        }
    return nullptr;
}

bool IsInteractable(const Component& control) {
    if (const auto* button = dynamic_cast<const Button*>(&control)) return button->IsInteractable();
    if (const auto* toggle = dynamic_cast<const Toggle*>(&control)) return toggle->IsInteractable();
    if (const auto* slider = dynamic_cast<const Slider*>(&control)) return slider->IsInteractable();
    if (const auto* field = dynamic_cast<const InputField*>(&control)) return field->IsInteractable();
    // Other kinds of control have no state of their own to ask here, so one non-interactable group
    // on the control or anywhere above it disables them.
    for (const Object* at = &control.Owner(); at; at = at->Parent())
        if (const auto* group = at->Get<OpacityGroup>(); group && !group->interactable) return false;
    return true;
}

const Text* TextOn(const Object& object) {
    const Text* text = object.Get<Text>();
    return text && text->IsEnabled() && !text->Get().empty() ? text : nullptr;
}

std::string ShownText(const Text& text) {
    // While the layout holds no text, the text as set stands in for it.
    const std::string& shown = text.Layout().ShownText();
    return shown.empty() ? text.Get() : shown;
}

Rect InkOf(const Painted& item) {
    const Text* text = TextOn(*item.object);
    if (!text) return item.visible;
    // The layout's bounds are relative to the text's own area, so they are moved onto the screen
    // before clipping. Using the ink lets a wide label count as covered once its words are, even
    // if its blank margins stick out.
    const Rect ink = text->Layout().Bounds().Translated(item.area.Position()).Intersection(item.visible);
    return ink.IsEmpty() ? item.visible : ink;
}

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        // Line breaks become spaces, so that each text stays on one line of a listing.
        quoted += c == '\n' ? ' ' : c;
    }
    return quoted + '"';
}

bool Hides(const Object& object, float opacity) {
    for (int i = 0; i < object.ComponentCount(); ++i) {
        const auto* image = dynamic_cast<const Image*>(&object.ComponentAt(i));
        if (!image || !image->IsEnabled() || image->HasIcon()) continue;
        // A partly filled image leaves some of its rectangle unpainted, so it cannot be counted on
        // to hide what is behind.
        if (image->fill != FillMethod::None && image->fillAmount < 1.0f) continue;
        float alpha = image->color.a;
        // The fainter end of a gradient decides: from 0.9 to 0.4 counts as 0.4, which is too clear
        // to hide anything.
        if (image->gradient != Gradient::None) alpha = std::min(alpha, image->color2.a);
        if (alpha * opacity >= HIDING_ALPHA) return true;
    }
    return false;
}

bool Matters(const Painted& item) {
    const Object& object = *item.object;
    for (int i = 0; i < object.ComponentCount(); ++i) {
        const auto* graphic = dynamic_cast<const Graphic*>(&object.ComponentAt(i));
        if (!graphic || !graphic->IsEnabled()) continue;
        // Tested before text and colour, so a fully transparent or empty graphic still matters
        // when it can take a touch.
        if (graphic->touchable && item.blocks) return true;
        const auto* text = dynamic_cast<const Text*>(graphic);
        if (text && text->Get().empty()) continue;
        if (graphic->color.a * item.opacity > FADED) return true;
    }
    return false;
}

} // namespace ostras::playtest
