#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "rules/items/ShopAssets.h"

/// One tile of a shop's grid: an entry's picture, name and words, how many it holds, what is left of its limit, its
/// price with the currency's picture, a buy button, an info button and the sold-out mark. It only draws the entry
/// and hands the presses to whoever set it up; the purchase itself checks whether it may be bought. The shop and the
/// guild shop build their tiles alike.
namespace ostras {

class Button;
class Image;
class Object;
class Text;

class ShopSlotUI : public Component {
public:
    /// The picture's tint when the entry has none.
    static constexpr Color NO_ICON_TINT{0.4f, 0.3f, 0.6f, 0.5f};
    static constexpr Color AFFORDABLE_PRICE{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color UNAFFORDABLE_PRICE{1.0f, 0.3f, 0.3f, 1.0f};

    Ref<Text> nameText;
    Ref<Text> descriptionText;
    Ref<Image> iconImage;
    Ref<Text> quantityText;
    Ref<Text> limitText;
    Ref<Button> buyButton;
    Ref<Image> currencyIcon;
    Ref<Text> priceText;
    // The currencies' pictures, names of content/icons.txt; an empty one shows no picture.
    std::string goldIcon;
    std::string diamondIcon;
    std::string crystalIcon;
    std::string arenaMedalIcon;
    std::string contributionIcon;
    // Their tints, the wallet's own, so that a currency has one colour wherever the shop shows it.
    Color goldTint = WHITE;
    Color diamondTint = WHITE;
    Color crystalTint = WHITE;
    Color arenaMedalTint = WHITE;
    Color contributionTint = WHITE;
    /// Of an item price's catalogue picture.
    Color itemTint = WHITE;
    /// May be absent: the guild shop's tiles have no detail to open.
    Ref<Button> infoButton;
    Ref<Object> soldOutOverlay;

    /// Draws `entry`, bought `purchaseCount` times in its period. `onBuy` receives the units a press buys; `onInfo`
    /// may be empty.
    void Setup(const ShopItemSO& entry, int32_t purchaseCount, bool canAfford, std::function<void(int32_t)> onBuy,
               std::function<void()> onInfo);
    void RefreshQuantityUI();
    const ShopItemSO& Entry() const { return _data; }

private:
    /// The picture of what the entry is paid in; empty for none.
    std::string CurrencyPicture() const;
    /// Its tint.
    Color CurrencyTint() const;

    ShopItemSO _data;
    std::function<void(int32_t)> _onBuy;
    std::function<void()> _onInfo;
};

} // namespace ostras
