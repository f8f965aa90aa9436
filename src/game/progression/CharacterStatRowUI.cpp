/*
 * Fills one upgrade row's widgets from the values handed in and rebinds its button, passing over
 * any widget that is missing.
 */
#include "game/progression/CharacterStatRowUI.h"

#include <string>

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/NumberFormatter.h"

namespace ostras {

void CharacterStatRowUI::Setup(std::string_view name, std::string_view icon, int level, float current, float next,
                               int64_t cost, bool canAfford, bool maxed, std::function<void()> onUpgrade) {
    if (statIcon && !icon.empty()) {
        statIcon->SetIcon(icon);
        statIcon->color = WHITE;
    }
    if (statNameText) statNameText->SetText(name);
    // Named after its stat ("UpgradeArmorPen"), so that a script or a look-up finds one stat's row among the six.
    std::string rowName = "Upgrade";
    for (const char letter : name)
        if (letter != ' ') rowName += letter;
    // The owner is renamed on each call, with only spaces dropped: "Magic Resist" gives
    // "UpgradeMagicResist".
    Owner().name = std::move(rowName);
    if (levelText) levelText->SetText("Lv." + std::to_string(level));
    if (currentValueText) currentValueText->SetText(NumberFormatter::Format(current));
    if (nextValueText) nextValueText->SetText(maxed ? std::string("MAX") : "→ " + NumberFormatter::Format(next));
    if (costText) {
        costText->SetText(maxed ? std::string("MAX") : NumberFormatter::Format(cost));
        costText->color = canAfford ? affordableColor : shortColor;
    }
    if (upgradeButton) {
        // Setup runs again on the same row, so the earlier handler goes first; otherwise one press
        // would run `onUpgrade` once for each past call. An empty `onUpgrade` leaves the button
        // with no handler from this row.
        upgradeButton->OnClick.UnsubscribeAll(*this);
        if (onUpgrade) upgradeButton->OnClick.Subscribe(this, std::move(onUpgrade));
        upgradeButton->interactable = canAfford && !maxed;
    }
}

} // namespace ostras
