#pragma once

/// An arena battle against a fixed opponent, started as the arena window starts one: "ArenaCheck" hands the scene
/// a battle and stands up the arena scene. The game itself enters through its arena window; scripts come in here.
namespace ostras::playtest {

void BuildArenaCheck();

} // namespace ostras::playtest
