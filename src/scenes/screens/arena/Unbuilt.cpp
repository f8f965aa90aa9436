// What the arena's layouts will be; each block goes when its layout is built.

#include "scenes/screens/arena/RankingPanel.h"

namespace ostras::screens {

// ranking
void BuildRankingPanel(RankingPanelUI& /*panel*/) {}

} // namespace ostras::screens
