#pragma once

#include "base/Math.h"

namespace ostras {
class GachaBulkPanelUI;
class GachaTabUI;
class Object;
class ShopPanelUI;
class ShopSlotUI;
class SigilGachaTabUI;
} // namespace ostras

namespace ostras::screens {

/// The shop's window, hidden until opened, with the summon panel in its last tab.
void BuildShopPanel(ShopPanelUI& shop, GachaTabUI& gacha, GachaBulkPanelUI& bulk, SigilGachaTabUI& sigil);
/// The size of one entry's tile, the cell of a grid of them.
inline constexpr Vec2 SHOP_TILE_SIZE{192.0f, 280.0f};
/// One entry's tile under `grid`, as the shop's grid and the guild shop's show it.
ShopSlotUI& ShopTile(Object& grid);

} // namespace ostras::screens
