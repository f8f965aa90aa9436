/*
 * Keeps the pull count of a bulk summon within what can be paid for. Open turns the diamonds on
 * hand into an upper limit, and from then on the buttons and the typed text change the count
 * through SetValue, which clamps it and calls Redraw to bring the field, the cost and the buttons
 * in line. Confirm closes the dialog and passes the count to the callback Open was given.
 */
#include "game/shop/GachaBulkPanelUI.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "base/Numbers.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/frame/NumberFormatter.h"

namespace ostras {
namespace {

void OnBulkPress(const Ref<Button>& button, Component* owner, std::function<void()> action) {
    if (button) button->OnClick.Subscribe(owner, std::move(action));
}

} // namespace

void GachaBulkPanelUI::OnStart() {
    OnBulkPress(closeButton, this, [this] { Close(); });
    OnBulkPress(cancelButton, this, [this] { Close(); });
    OnBulkPress(minButton, this, [this] { SetValue(MIN_PULLS); });
    OnBulkPress(maxButton, this, [this] { SetValue(std::max(_max, MIN_PULLS)); });
    // The sum is made in 64 bits, so a step cannot overflow before SetValue clamps it. With a
    // limit of 700 and a step of 300, plus goes from 300 to 600 and then to 700.
    OnBulkPress(minusButton, this, [this] { SetValue(int64_t{_value} - step); });
    OnBulkPress(plusButton, this, [this] { SetValue(int64_t{_value} + step); });
    OnBulkPress(confirmButton, this, [this] { Confirm(); });
    if (amountInput) {
        amountInput->contentType = InputField::ContentType::Integer;
        amountInput->OnEndEdit.Subscribe(this, [this](const std::string& text) { SetTypedText(text); });
    }
}

void GachaBulkPanelUI::Open(int32_t costPerPull, int64_t diamondOnHand, std::function<void(int32_t)> onConfirm) {
    _onConfirm = std::move(onConfirm);
    // A cost of at least 1 keeps the division below defined. At 10 diamonds a pull, 4,500 on hand
    // allow 450 pulls, while 2,000 allow 200 and leave the dialog short.
    _costPerPull = std::max(costPerPull, 1);
    _max = static_cast<int32_t>(std::clamp<int64_t>(diamondOnHand / _costPerPull, 0, MAX_PULLS));
    if (panelRoot) {
        panelRoot->SetActive(true);
        panelRoot->BringToFront();
    }
    _value = MIN_PULLS;
    Redraw();
}

void GachaBulkPanelUI::Close() {
    SetShown(panelRoot, false);
}

bool GachaBulkPanelUI::IsOpen() const {
    return panelRoot && panelRoot->ActiveInHierarchy();
}

void GachaBulkPanelUI::SetTypedText(std::string_view text) {
    const int64_t typed = ParseInteger<int64_t>(text).value_or(MIN_PULLS);
    SetValue(std::min<int64_t>(typed, std::numeric_limits<int32_t>::max()));
}

void GachaBulkPanelUI::SetValue(int64_t value) {
    value = std::max<int64_t>(value, MIN_PULLS);
    // A limit below the minimum is not applied, so the count stays at 300 or more and Redraw
    // disables the buttons instead.
    if (_max >= MIN_PULLS) value = std::min<int64_t>(value, _max);
    _value = SaturateCast<int32_t>(value);
    Redraw();
}

void GachaBulkPanelUI::Redraw() {
    // Written without notifying, so that correcting the field does not run the edit handler again.
    if (amountInput) amountInput->SetTextWithoutNotify(std::to_string(_value));
    WriteText(costText, NumberFormatter::FormatComma(SaturatingMul(int64_t{_value}, _costPerPull)));
    const bool isShort = Short();
    WriteText(maxInfoText, isShort ? std::string(NOT_ENOUGH) : "Max: " + NumberFormatter::FormatComma(_max));
    SetUsable(confirmButton, !isShort && _value >= MIN_PULLS);
    SetUsable(minusButton, !isShort && _value > MIN_PULLS);
    SetUsable(plusButton, !isShort && _value < _max);
    SetUsable(minButton, !isShort);
    SetUsable(maxButton, !isShort);
}

void GachaBulkPanelUI::Confirm() {
    if (Short()) return;
    Close();
    // Taken first, since the summon it starts may open this dialog again.
    const std::function<void(int32_t)> onConfirm = _onConfirm;
    if (onConfirm) onConfirm(_value);
}

} // namespace ostras
