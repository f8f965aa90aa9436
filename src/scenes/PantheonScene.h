#pragma once

#include <string_view>

/// A pantheon run: the god of the chosen floor alone in an arena of its own look, small enough that its walls
/// matter, against the one hero rig with its stock and equipment, the run controller, its overlay and its result
/// panel. The hero is restored from the record when the run starts.
namespace ostras {

inline constexpr std::string_view PANTHEON_SCENE = "PantheonScene";
/// Metres from the middle to each wall: a god has little room to run from, and the hero little to kite in.
inline constexpr float PANTHEON_ARENA_RADIUS = 9.0f;

void BuildPantheonScene();

} // namespace ostras
