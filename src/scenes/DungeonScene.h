#pragma once

#include <string_view>

namespace ostras {

/// A dungeon run: the walled arena in the look of the dungeon the detail panel chose, the one hero rig at its south
/// spawn under the follow camera, the stick and buttons under the thumbs, the run controller with the overlay and
/// the result screen, and the world canvas the enemies' bars and the damage numbers are drawn on.
void BuildDungeonScene();

} // namespace ostras
