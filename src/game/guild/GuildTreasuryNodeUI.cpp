/*
 * Draws one treasury node from its record, or hides itself when given none. The click handler is
 * subscribed once, at creation, and reads the stored callback and index at the press, so each Bind
 * points the same button at the node now drawn.
 */
#include "game/guild/GuildTreasuryNodeUI.h"

#include <utility>

#include "base/Format.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/items/ItemManager.h"
#include "rules/guild/GuildRecords.h"
#include "rules/items/ItemSO.h"

namespace ostras {

namespace {

void ShowNodePart(const Ref<Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

} // namespace

void GuildTreasuryNodeUI::OnCreate() {
    if (claimButton)
        claimButton->OnClick.Subscribe(this, [this] {
            if (_onClaim) _onClaim(_claimIndex);
        });
}

void GuildTreasuryNodeUI::Bind(const GuildTreasuryNodeInfo* info, std::function<void(int)> onClaim) {
    // Stored before the null test, so a hidden node does not hold on to an earlier callback.
    _onClaim = std::move(onClaim);
    if (!info) {
        Owner().SetActive(false);
        return;
    }
    Owner().SetActive(true);
    _claimIndex = info->index;
    if (thresholdText) thresholdText->SetText(format::Fill("{0:N0} pts", {info->threshold}));

    const Ref<ItemManager> stock = ItemManager::Instance;
    for (size_t i = 0; i < giftSlots.size(); ++i) {
        const GiftSlot& slot = giftSlots[i];
        // With three slots and two gifts, the third slot is hidden.
        const bool shown = i < info->gifts.size();
        ShowNodePart(slot.root, shown);
        if (!shown) continue;
        const GuildTreasuryGift& gift = info->gifts[i];
        if (slot.quantityText) slot.quantityText->SetText(format::Fill(quantityFormat, {gift.quantity}));
        if (Image* icon = slot.icon.Get()) {
            const ItemSO* item = stock ? stock->GetItem(gift.itemId) : nullptr;
            icon->SetIcon(item ? item->icon : "");
            // With no stock, an unknown item or an item without an icon, the image is turned off.
            icon->SetEnabled(item != nullptr && !item->icon.empty());
        }
    }

    ShowNodePart(lockedMarker, !info->unlocked);
    ShowNodePart(claimedMarker, info->claimed);
    // A claimed node shows only its claimed marker, even if it was unlocked before the player
    // joined.
    ShowNodePart(notYoursMarker, info->unlockedBeforeJoin && !info->claimed);
    ShowNodePart(claimableGlow, info->claimable);
    if (notYoursText) notYoursText->SetText(notYoursMessage);
    if (Button* button = claimButton.Get()) {
        // The button stays visible on every bound node; only whether it can be pressed changes.
        button->Owner().SetActive(true);
        button->interactable = info->claimable;
    }
    if (OpacityGroup* dim = dimGroup.Get()) dim->opacity = info->claimable || info->claimed ? 1.0f : dimAlpha;
}

} // namespace ostras
