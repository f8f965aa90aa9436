#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "rules/shop/SummonOdds.h"

/// The dialog that chooses the number of pulls of a bulk summon, from 300 up to what the diamonds on hand pay for
/// (10,000 at most). Short of 300 pulls' worth it says so and cannot confirm.
namespace ostras {

class Button;
class InputField;
class Object;
class Text;

class GachaBulkPanelUI : public Component {
public:
    static constexpr int32_t MIN_PULLS = SummonOdds::BULK_MIN_PULLS;
    static constexpr int32_t MAX_PULLS = SummonOdds::MAX_PULLS;
    static constexpr std::string_view NOT_ENOUGH = "Not enough diamonds";

    Ref<Object> panelRoot;
    Ref<Button> closeButton;
    Ref<Button> cancelButton;
    Ref<Button> minButton;
    Ref<Button> minusButton;
    /// Takes digits only.
    Ref<InputField> amountInput;
    Ref<Button> plusButton;
    Ref<Button> maxButton;
    int32_t step = 300;
    Ref<Text> costText;
    Ref<Text> maxInfoText;
    Ref<Button> confirmButton;

    /// Shows the dialog at 300 pulls; `onConfirm` receives the count the player confirms.
    void Open(int32_t costPerPull, int64_t diamondOnHand, std::function<void(int32_t)> onConfirm);
    void Close();
    bool IsOpen() const;
    int32_t Value() const { return _value; }
    int32_t Max() const { return _max; }
    /// What a typed number becomes: the whole text read as a 64-bit number (300 when it is none), capped at the
    /// largest 32-bit one, then kept within 300.._max.
    void SetTypedText(std::string_view text);
    void Confirm();

private:
    void OnStart() override;

    void SetValue(int64_t value);
    void Redraw();
    bool Short() const { return _max < MIN_PULLS; }

    int32_t _costPerPull = 1;
    int32_t _max = 0;
    int32_t _value = MIN_PULLS;
    std::function<void(int32_t)> _onConfirm;
};

} // namespace ostras
