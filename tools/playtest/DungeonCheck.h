#pragma once

/// A dungeon run of each dungeon, started as the detail panel starts one: "DungeonCheck_gold_vault" and so on set
/// the run's hand-over to that dungeon's floor 1 and stand up the dungeon scene. The game itself enters through its
/// dungeon list; scripts come in here.
namespace ostras::playtest {

void RegisterDungeonChecks();

} // namespace ostras::playtest
