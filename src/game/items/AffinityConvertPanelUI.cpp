/*
 * Runs the dialog that turns pieces of one affinity into the opposite one. Open stores the stack
 * and a callback, and every change of the count ends in Refresh, which redraws the whole dialog
 * from `_stack` and `_count`. The inventory decides whether a conversion is allowed and carries it
 * out; the dialog only shows its reason or its result. After a conversion the callback runs first,
 * then the count is fitted to what is left.
 */
#include "game/items/AffinityConvertPanelUI.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/items/EquipmentVisualConfig.h"
#include "game/items/InventoryManager.h"
#include "rules/items/EquipmentTables.h"

namespace ostras {
namespace {

/// The name of a piece of one affinity: the art's, else the affinity's and the slot's ("Divine Helmet").
std::string ConvertPieceName(EquipmentVisualConfig* visuals, const EquipStack& stack, WeaponAffinity affinity) {
    // Without visuals, or when they give no name, the name is built from the enum names.
    std::string name;
    if (visuals) name = visuals->GetItemName(stack.slot, stack.grade.tier, affinity, stack.weaponType);
    if (name.empty()) name = fmt::format("{} {}", EnumName(affinity), EnumName(stack.slot));
    return name;
}

void PutConvertIcon(const Ref<Image>& image, const std::string& icon) {
    // An empty icon name leaves the image as it is.
    if (!image || icon.empty()) return;
    image->SetIcon(icon);
    image->color = WHITE;
}

// The frame's colours go to the image's border and to its direct children named "Glow"; deeper
// ones are not searched.
void PutConvertFrame(const Ref<Image>& image, const std::optional<TierFrame>& frame) {
    if (!image || !frame) return;
    image->borderColor = frame->edge;
    for (int i = 0; i < image->Owner().ChildCount(); ++i) {
        Object& child = image->Owner().Child(i);
        if (child.name != "Glow") continue;
        if (Image* glow = child.Get<Image>()) {
            glow->color = frame->glow;
            // The second colour keeps a tenth of the glow's alpha: 0.5 becomes 0.05.
            glow->color2 = frame->glow.WithAlpha(frame->glow.a * 0.1f);
        }
    }
}

} // namespace

bool AffinityConvertPanelUI::IsOpen() const {
    return panel && panel->ActiveSelf();
}

// Half the pieces, rounded down: 7 give 3. It never falls below 1, so a single piece still shows a
// count of 1, and the inventory's block reason decides about the confirm button.
int AffinityConvertPanelUI::LargestCount() const {
    if (!_stack) return 1;
    return std::max(1, _stack->quantity / 2);
}

// Runs at the first Open and once only, as a second round would make each press act twice. Buttons
// must be assigned before then, or they stay unwired.
void AffinityConvertPanelUI::EnsureWired() {
    if (_wired) return;
    _wired = true;
    auto wire = [this](const Ref<Button>& button, auto action) {
        if (button) button->OnClick.Subscribe(this, action);
    };
    wire(minButton, [this] {
        _count = 1;
        Refresh();
    });
    wire(minusButton, [this] { SetCount(_count - 1); });
    wire(plusButton, [this] { SetCount(_count + 1); });
    wire(maxButton, [this] { SetCount(LargestCount()); });
    wire(confirmButton, [this] { OnConfirm(); });
    wire(cancelButton, [this] { Close(); });
    if (countInput) countInput->OnEndEdit.Subscribe(this, [this](const std::string& text) { OnCountTyped(text); });
}

// A null stack or a weapon is turned away before anything is stored, so a dialog already open
// keeps its piece.
void AffinityConvertPanelUI::Open(std::shared_ptr<EquipStack> stack, std::function<void()> done) {
    if (!stack) return;
    if (stack->slot == EquipSlot::Weapon) {
        log::Warning("[Convert] Open() called for {}, which cannot be converted. Ignored.", EnumName(stack->slot));
        return;
    }
    _stack = std::move(stack);
    _done = std::move(done);
    _count = 1;
    EnsureWired();
    if (panel) {
        panel->SetActive(true);
        panel->BringToFront();
    }
    Refresh();
}

void AffinityConvertPanelUI::Close() {
    // Letting go of the stack also makes Refresh and OnConfirm do nothing until the next Open.
    _stack.reset();
    _done = nullptr;
    if (panel) panel->SetActive(false);
}

void AffinityConvertPanelUI::SetCount(int count) {
    // With 9 pieces the range is 1 to 4: a typed 12 becomes 4, and minus at 1 gives 0, which
    // becomes 1 again.
    _count = count <= 0 ? 1 : std::min(count, LargestCount());
    Refresh();
}

void AffinityConvertPanelUI::OnCountTyped(const std::string& text) {
    if (const std::optional<int> typed = ParseInteger<int>(text)) {
        SetCount(*typed);
    } else {
        // Text that is no number leaves the count alone; Refresh writes the old figure back over
        // it.
        Refresh();
    }
}

void AffinityConvertPanelUI::Refresh() {
    if (!_stack) return;
    const EquipStack& stack = *_stack;
    // The opposite is taken from the normalized affinity, and both sides of the dialog use these
    // two values instead of the stack's raw one.
    const WeaponAffinity from = EquipAffinityRules::Normalize(stack.affinity);
    const WeaponAffinity to = EquipAffinityRules::Opposite(from);
    EquipmentVisualConfig* visuals = EquipmentVisualConfig::Instance.Get();
    if (visuals) {
        PutConvertIcon(sourceIcon, visuals->GetItemIcon(stack.slot, stack.grade.tier, from, stack.weaponType));
        PutConvertIcon(resultIcon, visuals->GetItemIcon(stack.slot, stack.grade.tier, to, stack.weaponType));
        const std::optional<TierFrame> frame = visuals->GetTierFrame(stack.grade.tier);
        PutConvertFrame(sourceFrame, frame);
        PutConvertFrame(resultFrame, frame);
    }
    WriteText(sourceName, ConvertPieceName(visuals, stack, from));
    WriteText(resultName, ConvertPieceName(visuals, stack, to));
    WriteText(sourceGrade, stack.grade.Name(), stack.TierColor());
    WriteText(resultGrade, stack.grade.Name(), stack.TierColor());
    WriteText(sourceQuantity, fmt::format("Owned: {}", stack.quantity));

    const std::string count = std::to_string(_count);
    // Written only when it differs, and without raising the field's own events, so a redraw cannot
    // start another change of count.
    if (countInput && countInput->Get() != count) countInput->SetTextWithoutNotify(count);
    const int largest = LargestCount();
    SetUsable(minButton, _count > 1);
    SetUsable(minusButton, _count > 1);
    SetUsable(plusButton, _count < largest);
    SetUsable(maxButton, _count < largest);
    WriteText(costText, fmt::format("x{}", InventoryManager::ConvertSourceCost(_count)));

    InventoryManager* inventory = InventoryManager::Instance.Get();
    // Asked at every redraw, because the answer may depend on the count as well as on the stack.
    const std::optional<std::string> reason = inventory ? inventory->GetConvertBlockReason(_stack, _count)
                                                        : std::optional<std::string>("Inventory unavailable");
    SetUsable(confirmButton, !reason);
    if (reason) {
        WriteText(messageText, *reason, failColor);
    } else {
        WriteText(messageText, fmt::format("x{}", _count), plainColor);
    }
}

void AffinityConvertPanelUI::OnConfirm() {
    InventoryManager* inventory = InventoryManager::Instance.Get();
    if (!_stack || !inventory) return;
    // Asked again at the press, since the inventory may have changed after the last redraw.
    if (const std::optional<std::string> reason = inventory->GetConvertBlockReason(_stack, _count)) {
        WriteText(messageText, *reason, failColor);
        return;
    }
    if (!inventory->ConvertAffinity(_stack, _count)) {
        // Returns without a Refresh, which would write over this message.
        WriteText(messageText, "Conversion failed", failColor);
        return;
    }
    // The owner hears of the change before the dialog redraws. If 4 pieces are left and the count
    // was 5, SetCount then lowers it to 2.
    if (_done) _done();
    // The stack now holds fewer pieces, and the dialog stays open for more.
    SetCount(_count);
}

} // namespace ostras
