#pragma once

#include <string>
#include <string_view>

#include "base/Math.h"

/// The plain widgets that the runner's own check scenes are built from, so that they depend on the engine alone and
/// not on the kit: a backdrop canvas with a panel that stacks its rows, a line of text, and a button with a label.
namespace ostras {
class Button;
class Object;
class Text;
} // namespace ostras

namespace ostras::playtest {

/// A check button's size, in canvas units.
inline constexpr Vec2 CHECK_BUTTON{200.0f, 56.0f};

/// A canvas named "Canvas" with a fitted panel "Panel" in its middle; the panel.
Object& AddCheckPanel();
Text& AddCheckText(Object& parent, std::string name, std::string_view says, float size = 20.0f);
Button& AddCheckButton(Object& parent, std::string name, std::string_view label);
/// A row of the panel: its children side by side.
Object& AddCheckRow(Object& parent, std::string name);

} // namespace ostras::playtest
