#pragma once

namespace ostras::playtest {

/// The pantheon's gods in their bodies on a battle arena, for a look at their figures: Ares, Freyja with her staff,
/// Freyja again after her change (spear and wings), Persephone and Themis, alive and idle with no hero about.
void BuildGodsCheck();

} // namespace ostras::playtest
