#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The leaderboard window: five tabs, each one board the server ranks (the arena's rating, the Crucible's damage,
/// the main stages, the pantheon's floors and the guild raid), the player's own place above each list, and the
/// weekly rewards of the arena and Crucible boards. It ranks nothing itself and loads a board each time its tab
/// shows.
namespace ostras {

class RankingPanelUI : public Component {
public:
    enum class RankTab { Arena = 0, Crucible = 1, Stage = 2, Pantheon = 3, GuildRaid = 4 };

    /// Shows the window on top, at the arena tab.
    void Open();
    void SwitchToCrucible();
    void Close();
};

} // namespace ostras
