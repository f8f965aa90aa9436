#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "rules/guild/GuildRecords.h"
#include "rules/items/ShopAssets.h"

/// The guild window's Shop tab: goods sold for the player's guild contribution, on the shop's own tiles. The server
/// prices, limits and grants every purchase, one unit a press, and answers with what it granted and the contribution
/// left; the tab checks only that the cached contribution covers the price before it asks. Its purchases count
/// towards the same per-period limits as the shop's, through the scene's shop panel, which also reads their counts.
namespace ostras {

class GuildPanelUI;
class Object;
class ShopPanelUI;
class ShopSlotUI;
class Text;

class GuildShopTabUI : public Component {
public:
    using BuyBody = GuildShopBuyBody;
    using BuyResponse = GuildShopBuyResponse;

    static constexpr std::string_view BUY_PATH = "/shop/buy";
    static constexpr double REQUEST_TIMEOUT = 20.0;

    /// The guild window, whose information box shows the tab's messages; without one they are logged.
    Ref<GuildPanelUI> root;
    /// What the tab sells, in its order; left empty, the guild tables' shop.
    std::vector<ShopItemSO> items;
    Ref<Object> slotContent;
    /// Makes one tile under the slot parent.
    std::function<ShopSlotUI&(Object& parent)> slotTemplate;
    Ref<Text> balanceText;
    /// Looked up in the scene, inactive ones included, each time the tab shows while none is set.
    Ref<ShopPanelUI> shopPanel;

    void Redraw();
    /// A tile's buy press: one unit of the entry at `index`, whatever the tile offers.
    void Buy(int32_t index);
    bool IsBuying() const { return _buying; }
    /// The entries the tab draws.
    const std::vector<ShopItemSO>& Entries() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine PurchaseRoutine(ShopItemSO entry);
    void Inform(const std::string& message) const;
    int32_t Balance() const;

    std::vector<Ref<ShopSlotUI>> _slots;
    bool _buying = false;
};

} // namespace ostras
