#pragma once

#include "engine/scene/Component.h"

/// The battle pass window: a tab a pass, its points and days left, the free and premium tracks of reward nodes, the
/// premium purchase with its confirmation, and a preview of each track's summed rewards.
namespace ostras {

class BattlePassPanelUI : public Component {
public:
    /// Closes the window when it shows, else opens it; nothing without its window.
    void TogglePanel();
};

/// The preview of a pass's summed rewards, one row a track.
class BattlePassPreviewPanelUI : public Component {};

} // namespace ostras
