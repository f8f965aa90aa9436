/*
 * Draws one package and hands a click on its button to whoever showed it. Show keeps the purchase
 * callback only for a buyable package. That stored callback then doubles as the mark of
 * buyability, which both the click and SetBusy test.
 */
#include "game/shop/DivinePackageSlotUI.h"

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/NumberFormatter.h"

namespace ostras {

void DivinePackageSlotUI::OnCreate() {
    if (buyButton)
        buyButton->OnClick.Subscribe(this, [this] {
            if (_onBuy) _onBuy();
        });
}

void DivinePackageSlotUI::Show(std::string_view packageName, std::string_view description, std::string_view preview,
                               int64_t crystalPrice, State state, std::function<void()> onBuy) {
    _onBuy = state == State::Buyable ? std::move(onBuy) : std::function<void()>();
    if (packageNameText) packageNameText->SetText(packageName);
    if (descriptionText) descriptionText->SetText(description);
    if (priceText) priceText->SetText(NumberFormatter::Format(crystalPrice));
    if (previewImage) {
        if (!preview.empty()) previewImage->SetIcon(preview);
        // Hidden without an icon, so the picture of a tier shown earlier does not linger on the
        // reused slot.
        previewImage->Owner().SetActive(!preview.empty());
    }
    if (availabilityText) availabilityText->SetText(state == State::Purchased ? "0/1" : "1/1");
    if (buyButton) buyButton->interactable = state == State::Buyable;
    const std::string& words = state == State::Locked      ? lockedText
                               : state == State::Purchased ? purchasedText
                                                           : buyText;
    if (buyButtonLabel) buyButtonLabel->SetText(words);
}

// With no callback stored the button is left alone, so the end of a purchase cannot enable a
// locked or purchased package.
void DivinePackageSlotUI::SetBusy(bool busy) {
    if (_onBuy && buyButton) buyButton->interactable = !busy;
}

} // namespace ostras
