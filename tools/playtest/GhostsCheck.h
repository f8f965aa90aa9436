#pragma once

namespace ostras::playtest {

/// Five arena opponents on a battle arena, one of each weapon, for a look at their bodies, alive and idle with no hero
/// about: a divine and a godslayer sword, a divine and a godslayer staff, and the scythe; the godslayer ones fully
/// awakened (glow, aura, halo and dark crown). Scripts load "GhostsCheck"; the game never does.
void BuildGhostsCheck();

} // namespace ostras::playtest
