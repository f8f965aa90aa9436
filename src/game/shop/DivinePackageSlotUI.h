#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// A membership tier's one-time package in the ladder's window: its name, what it holds, its picture and price in
/// crystals, whether it is still to be had, and the button that buys it, which works only while it can be bought.
namespace ostras {

class Button;
class Image;
class Text;

class DivinePackageSlotUI : public Component {
public:
    enum class State : int32_t { Locked = 0, Buyable = 1, Purchased = 2 };

    Ref<Text> packageNameText;
    Ref<Text> descriptionText;
    Ref<Image> previewImage;
    Ref<Text> priceText;
    Ref<Text> availabilityText;
    Ref<Button> buyButton;
    Ref<Text> buyButtonLabel;

    std::string buyText = "Buy";
    std::string purchasedText = "Purchased";
    std::string lockedText = "Locked";

    /// `preview` is an icon name, empty for none; `onBuy` is kept only while the package can be bought.
    void Show(std::string_view packageName, std::string_view description, std::string_view preview,
              int64_t crystalPrice, State state, std::function<void()> onBuy);
    /// While a purchase is under way, a buyable package's button waits.
    void SetBusy(bool busy);

private:
    void OnCreate() override;

    std::function<void()> _onBuy;
};

} // namespace ostras
