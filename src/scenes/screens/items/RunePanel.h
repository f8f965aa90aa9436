#pragma once

#include <string>
#include <vector>

#include "game/items/RuneSystem.h"

/// The runes tab of the hero panel: the six rune slots over the list of owned runes on the left, what the equipped
/// runes give beside it, and the chosen rune's detail on the right with its upgrade picker and the pop-up that
/// converts shards.
namespace ostras {
class Object;
class RunePanelUI;
} // namespace ostras

namespace ostras::screens {

/// Builds the tab's content to fill `container`, on an object of its own that carries the panel: showing and hiding
/// that object (or the container) is what opens and closes the tab. The panel is returned for the host to keep.
RunePanelUI& BuildRuneTab(Object& container);

/// The icon name of each rune type, by type − 1: the one set that the rune system, the tab and the soul stone show.
const std::vector<std::string>& RuneIconNames();
/// The same as the rune system's entries, for whoever puts the rune system in a scene.
std::vector<RuneIconEntry> RuneIconEntries();

} // namespace ostras::screens
