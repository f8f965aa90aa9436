#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/paint/Rect.h"
#include "tools/playtest/Script.h"

/// What the last painted frame shows, read the way a player reads it: every interface object that was drawn, back
/// to front, with where it is, what of it is inside its clip and the screen, how faded it is, and whether something
/// opaque was drawn over all of it. The runner finds its targets here and `look` judges the layout from it. A capture
/// holds raw pointers, so it lives within one command.
namespace ostras {
class Component;
class Object;
class Text;
} // namespace ostras

namespace ostras::playtest {

struct Painted {
    Object* object = nullptr;
    /// In screen pixels, as drawn.
    Rect area;
    Rect clip;
    /// The part of the area inside its clip and the screen; empty when none of it is.
    Rect visible;
    /// What the opacity groups above it leave, 0..1.
    float opacity = 1.0f;
    /// Its graphics take touches (no group above it lets them through).
    bool blocks = true;
    /// Its place in the drawing: a higher one is drawn later, over it.
    int order = 0;
};

class Screen {
public:
    /// Reads the frame that was painted last.
    static Screen Capture();

    /// Back to front.
    const std::vector<Painted>& Items() const { return _items; }
    /// Everything drawn that a target names, shown or not; those under another match are left out, so that a
    /// button named "Play" and the "Play" on it are one match.
    std::vector<const Painted*> Match(const Target& target) const;
    /// The matches that show.
    std::vector<const Painted*> Showing(const Target& target) const;
    const Painted* Find(const Object& object) const;

    /// Something opaque, not its own, drawn over all of what shows of it (of a text, over its lines); null when there
    /// is none.
    const Painted* Cover(const Painted& item) const;
    bool Covered(const Painted& item) const { return Cover(item) != nullptr; }
    /// Some of it is on screen, not faded out and not covered.
    bool Shows(const Painted& item) const;

    /// The texts that show, one a line, for a report of what is on screen.
    std::string DescribeTexts(std::string_view indent) const;
    /// The controls and texts that show, with their names, paths and places, one a line.
    std::string DescribeInterface() const;

private:
    void Collect(Object& object, float opacity, bool blocks);

    std::vector<Painted> _items;
    /// Found when first asked, since few items ever are: the cover's order, NOT_COVERED, or UNKNOWN.
    mutable std::vector<int> _cover;
    static constexpr int UNKNOWN = -2;
    static constexpr int NOT_COVERED = -1;
    /// The items that hide what they are drawn over.
    std::vector<int> _hiders;
};

/// "Canvas/Window/Close": the names from the root down.
std::string PathOf(const Object& object);
/// The class of a component, without its namespace: "Button".
std::string KindOf(const Component& component);
/// The first active control (a component that takes fingers) on this object or above it, which a finger that lands
/// on the object reaches.
Component* ControlOf(Object* object);
/// Whether a control would act on a finger: not disabled here or by a group above it.
bool IsInteractable(const Component& control);
/// The enabled text on an object that has something to say, or null.
const Text* TextOn(const Object& object);
/// A text as shown, without its markup.
std::string ShownText(const Text& text);
/// Where a text's lines are drawn, inside its clip and the screen; what shows of any other item.
Rect InkOf(const Painted& item);
/// A text quoted as a script would write it.
std::string Quoted(std::string_view text);
/// Something opaque enough to hide what it is drawn over.
bool Hides(const Object& object, float opacity);
/// Draws anything, or takes touches, so that whatever lies under it suffers.
bool Matters(const Painted& item);
/// Below this an opacity group has faded its content out.
inline constexpr float FADED = 0.01f;

} // namespace ostras::playtest
