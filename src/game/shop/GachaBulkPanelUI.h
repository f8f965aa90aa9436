#pragma once

#include "engine/scene/Component.h"

/// The dialog that chooses the number of pulls of a bulk summon, from 300 up to what the diamonds on hand pay for.
namespace ostras {

class GachaBulkPanelUI : public Component {};

} // namespace ostras
