#pragma once

namespace ostras::playtest {

/// The pantheon's gods and the boss dungeons' own bosses in their bodies on a battle arena, for a look at their
/// figures, alive and idle with no hero about: in front Ares, Freyja with her staff, Freyja again after her change
/// (spear and wings), Persephone and Themis; behind them Hermes, Skadi, the Archive Keeper and the Sanctum Keeper.
/// Scripts load "GodsCheck"; the game never does.
void BuildGodsCheck();

/// An empty battle arena with the camera on a point two metres in, where a row of bodies stands to be looked at.
void BuildOnlookersArena();

} // namespace ostras::playtest
