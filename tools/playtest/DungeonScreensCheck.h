#pragma once

/// The dungeon scene's overlay and result screen over a Vault arena with the hero and a boss, without a run: the
/// scene's own buttons end it as a victory, a defeat or a Crucible score.
namespace ostras::playtest {

void BuildDungeonScreensCheck();

} // namespace ostras::playtest
