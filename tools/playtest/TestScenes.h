#pragma once

/// The scenes that only play scripts load, by name with `scene NAME`: they are no part of the game a player gets.
namespace ostras::playtest {

void RegisterTestScenes();

} // namespace ostras::playtest
