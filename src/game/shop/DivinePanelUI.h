#pragma once

#include "engine/scene/Component.h"

/// The membership ladder's window: the ten tiers paged one at a time, the player's tier and points, the viewed
/// tier's threshold and benefits, the claim of the next tier, and the viewed tier's one-time package.
namespace ostras {

class DivinePanelUI : public Component {};

/// A small widget of the play screen: the claimed tier, which opens the ladder's window, and from tier 9 on the way
/// to the membership's web page.
class DivineBadgeUI : public Component {};

} // namespace ostras
