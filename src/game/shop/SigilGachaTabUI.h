#pragma once

#include "engine/scene/Component.h"

/// The rune-shard summon's sub-tab of the summon panel: the six pins with their lock, the pity counter, the ticket
/// stock, the pulls of 1, 10 and 100, the rune picker, the result and the published odds.
namespace ostras {

class SigilGachaTabUI : public Component {};

} // namespace ostras
