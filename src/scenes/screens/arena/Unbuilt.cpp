// What the arena's layouts will be; each block goes when its layout is built.

#include "scenes/screens/arena/ArenaPanel.h"
#include "scenes/screens/arena/RankingPanel.h"

namespace ostras::screens {

// arena-ui
void BuildArenaPanel(ArenaPanelUI& /*panel*/) {}

// ranking
void BuildRankingPanel(RankingPanelUI& /*panel*/) {}

} // namespace ostras::screens
