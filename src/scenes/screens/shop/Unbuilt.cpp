// The layouts of the shop, summons, battle passes and membership that are not built yet. Each block goes when its
// layout is built; the file goes when it is empty.
#include "scenes/screens/shop/DivinePanel.h"

namespace ostras::screens {

// divine
void BuildDivinePanel(DivinePanelUI&) {}
void BuildDivineBadge(DivineBadgeUI&, DivinePanelUI&, Object&) {}

} // namespace ostras::screens
