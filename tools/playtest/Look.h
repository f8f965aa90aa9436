#pragma once

#include <string>
#include <vector>

#include "tools/playtest/Screen.h"

/// What `look` finds wrong with a screen, as a player would see it: a text that does not fit its box or runs off the
/// screen, two texts drawn over each other, and a control that is off screen, partly hidden by something in front
/// that is not its own, or smaller than a fingertip. Whatever is faded out, scrolled away or wholly behind something
/// opaque (a screen behind a dimmed window) is not judged: the player does not see it.
namespace ostras::playtest {

/// A control's shorter side may not be under this, in canvas units (pixels at 1280×720).
inline constexpr float SMALLEST_CONTROL = 44.0f;

/// One line a fault, in the order of drawing; none when the screen is sound.
std::vector<std::string> LookFaults(const Screen& screen);

} // namespace ostras::playtest
