#pragma once

/// The gods that move by the navigation mesh and the boss dungeons' own bosses, standing on the walled arena of the
/// fights away from the main map in front of the knight: Hermes, Skadi, the Archive Keeper and the Sanctum Keeper.
/// Scripts load "GodsCheck"; the game never does.
namespace ostras::playtest {

void BuildGodsCheck();

} // namespace ostras::playtest
