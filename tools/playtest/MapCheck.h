#pragma once

#include <string>

/// The main map of each place of the ladder, standing: the knight at the start with the place's enemies ahead of him
/// on the road and its boss beyond them, under the place's light, seen through the map's camera rig. Scripts load
/// "MapCheck0" to "MapCheck9"; the game never does.
namespace ostras::playtest {

void RegisterMapChecks();

} // namespace ostras::playtest
