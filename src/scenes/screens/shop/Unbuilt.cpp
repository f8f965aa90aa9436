// The layouts of the shop, summons, battle passes and membership that are not built yet. Each block goes when its
// layout is built; the file goes when it is empty.
#include "scenes/screens/shop/BattlePassPanel.h"
#include "scenes/screens/shop/DivinePanel.h"
#include "scenes/screens/shop/GachaTab.h"
#include "scenes/screens/shop/ShopPanel.h"

namespace ostras::screens {

// shop-ui
void BuildShopPanel(ShopPanelUI&, GachaTabUI&, GachaBulkPanelUI&, SigilGachaTabUI&) {}

// gacha-ui
void BuildGachaTab(GachaTabUI&, GachaBulkPanelUI&, SigilGachaTabUI&, Object&) {}

// pass
void BuildBattlePassPanel(BattlePassPanelUI&, BattlePassPreviewPanelUI&) {}

// divine
void BuildDivinePanel(DivinePanelUI&) {}
void BuildDivineBadge(DivineBadgeUI&, DivinePanelUI&, Object&) {}

} // namespace ostras::screens
