#pragma once

/// An arena battle against a fixed opponent, started as the arena window starts one: "ArenaCheck" hands the scene
/// a battle and stands up the arena scene. The game itself enters through its arena window; scripts come in here.
/// "ArenaCheck" meets a Divine sword, "ArenaCheckStaff" a Godslayer staff and "ArenaCheckScythe" a Godslayer scythe.
namespace ostras::playtest {

void BuildArenaCheck();
void BuildArenaCheckStaff();
void BuildArenaCheckScythe();

} // namespace ostras::playtest
