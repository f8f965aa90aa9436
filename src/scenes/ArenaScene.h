#pragma once

/// An arena battle: the hero and the ghost of another player's build face each other across a small walled ring of
/// its own look, with the battle's controller, its overlay, the opponent's name plate and the result panel. The hero
/// is rebuilt from the record when the battle starts, and nothing is saved until the map has restored itself.
namespace ostras {

/// Metres from the middle to each wall: room to circle, too little to run out the clock; both fighters stand well
/// within the ghost's reach of 20 m.
inline constexpr float ARENA_SCENE_RADIUS = 11.0f;

void BuildArenaScene();

} // namespace ostras
