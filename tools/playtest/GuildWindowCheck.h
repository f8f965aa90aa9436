#pragma once

/// The guild window's joined view over the play scene, drawn from a guild of eight whose master is the player,
/// without the server; two buttons beside it show the join requests and the notice editor with their own examples.
namespace ostras::playtest {

void BuildGuildWindowCheck();

} // namespace ostras::playtest
