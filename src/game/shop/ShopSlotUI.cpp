/*
 * Fills one shop tile from a shop entry and passes its button presses on to the callbacks given to
 * it. Setup copies the entry and callbacks first, because the currency look-ups and
 * RefreshQuantityUI read the copy, and then writes each widget that is present. Nothing here
 * changes a purchase count or a balance, so the tile shows new numbers only after another Setup.
 */
#include "game/shop/ShopSlotUI.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/NumberFormatter.h"
#include "game/items/ItemManager.h"
#include "game/shop/DivineSystem.h"

namespace ostras {

void ShopSlotUI::Setup(const ShopItemSO& entry, int32_t purchaseCount, bool canAfford,
                       std::function<void(int32_t)> onBuy, std::function<void()> onInfo) {
    _data = entry;
    _onBuy = std::move(onBuy);
    _onInfo = std::move(onInfo);
    // Scripts and look-ups find a tile by its entry's id.
    if (!entry.name.empty()) Owner().name = entry.name;
    WriteText(nameText, entry.itemName);
    WriteText(descriptionText, entry.description);
    if (iconImage) {
        iconImage->SetIcon(entry.icon);
        iconImage->color = entry.icon.empty() ? NO_ICON_TINT : WHITE;
    }

    // A limit of 0 or less means unlimited here: the label is hidden and the sold-out mark stays
    // off. With a limit of 5 and 7 purchases the label shows 0, not -2.
    const int32_t limit = DivineSystem::EffectiveMaxPurchases(&entry);
    if (limitText) {
        limitText->Owner().SetActive(limit > 0);
        if (limit > 0)
            limitText->SetText("Available: " + NumberFormatter::FormatComma(std::max(limit - purchaseCount, 0)));
    }

    const bool free = entry.price <= 0;
    WriteText(priceText, free ? std::string("FREE") : NumberFormatter::FormatComma(entry.price));
    // A free entry, or a currency without a picture, hides the whole icon object, so a tile set up
    // again does not keep showing its former currency.
    if (currencyIcon) {
        const std::string picture = free ? std::string() : CurrencyPicture();
        if (!picture.empty()) currencyIcon->SetIcon(picture);
        currencyIcon->color = CurrencyTint();
        currencyIcon->SetEnabled(!picture.empty());
        currencyIcon->Owner().SetActive(!picture.empty());
    }

    if (buyButton) {
        // Setup may run again on the same tile; without this, one press would call _onBuy once per
        // Setup.
        buyButton->OnClick.UnsubscribeAll(*this);
        buyButton->OnClick.Subscribe(this, [this] {
            if (_onBuy) _onBuy(1);
        });
        // The button stays pressable even when the price is unaffordable or the limit is reached;
        // colour and overlay only inform.
        buyButton->interactable = true;
    }
    if (priceText) priceText->color = canAfford ? AFFORDABLE_PRICE : UNAFFORDABLE_PRICE;
    RefreshQuantityUI();
    if (infoButton) {
        infoButton->OnClick.UnsubscribeAll(*this);
        infoButton->OnClick.Subscribe(this, [this] {
            if (_onInfo) _onInfo();
        });
    }
    if (soldOutOverlay) soldOutOverlay->SetActive(limit > 0 && purchaseCount >= limit);
}

void ShopSlotUI::RefreshQuantityUI() {
    // Only a positive price is written, so the "FREE" that Setup wrote stays.
    if (_data.price > 0) WriteText(priceText, NumberFormatter::FormatComma(_data.price));
    if (quantityText) {
        quantityText->Owner().SetActive(true);
        // A quantity of 0 or less reads "x1".
        quantityText->SetText("x" + NumberFormatter::FormatComma(std::max(_data.quantityPerPurchase, 1)));
    }
}

std::string ShopSlotUI::CurrencyPicture() const {
    switch (_data.currency) {
        case CurrencyType::Gold: return goldIcon;
        case CurrencyType::Diamond: return diamondIcon;
        case CurrencyType::Crystal: return crystalIcon;
        case CurrencyType::ArenaMedal: return arenaMedalIcon;
        case CurrencyType::Contribution: return contributionIcon;
        case CurrencyType::Item: {
            // An item price takes the item's own icon; a missing manager or unknown item gives an
            // empty name, which Setup treats as no picture.
            const ItemManager* items = ItemManager::Instance.Get();
            const ItemSO* item = items ? items->GetItem(_data.costItemId) : nullptr;
            return item ? item->icon : std::string();
        }
        default: return {};
    }
}

Color ShopSlotUI::CurrencyTint() const {
    switch (_data.currency) {
        case CurrencyType::Gold: return goldTint;
        case CurrencyType::Diamond: return diamondTint;
        case CurrencyType::Crystal: return crystalTint;
        case CurrencyType::ArenaMedal: return arenaMedalTint;
        case CurrencyType::Contribution: return contributionTint;
        case CurrencyType::Item: return itemTint;
        default: return WHITE;
    }
}

} // namespace ostras
