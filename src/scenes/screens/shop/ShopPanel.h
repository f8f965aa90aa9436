#pragma once

namespace ostras {
class GachaBulkPanelUI;
class GachaTabUI;
class ShopPanelUI;
class SigilGachaTabUI;
} // namespace ostras

namespace ostras::screens {

/// The shop's window, hidden until opened, with the summon panel in its last tab.
void BuildShopPanel(ShopPanelUI& shop, GachaTabUI& gacha, GachaBulkPanelUI& bulk, SigilGachaTabUI& sigil);

} // namespace ostras::screens
