#include <string>
#include <string_view>
#include <vector>

#include "game/frame/net/Settlement.h"
#include "game/items/ItemManager.h"
#include "game/modes/dungeon/DungeonGameManager.h"
#include "game/modes/dungeon/DungeonProgress.h"

namespace ostras {
namespace {

/// Lowers the stock of a ticket to what the server says is left; a reply that reports more changes nothing.
void LowerTickets(ItemManager& items, const std::string& ticketId, int64_t left) {
    if (ticketId.empty()) return;
    const int64_t over = items.GetQuantity(ticketId) - left;
    if (over > 0) items.SpendItem(ticketId, over);
}

bool IsWallet(std::string_view itemId) {
    return itemId == "gold" || itemId == "diamond" || itemId == "crystal";
}

} // namespace

std::string DungeonGameManager::FindRewardIcon(const DungeonSO* dungeonData, std::string_view itemId) {
    if (!dungeonData) return {};
    for (const DungeonReward& reward : dungeonData->rewards)
        if (reward.itemId == itemId) return reward.icon;
    return {};
}

void DungeonGameManager::MirrorRunResponse(const DungeonSO* dungeonData, const DungeonRunResponse& resp,
                                           std::vector<GrantedReward>* into) {
    Ref<ItemManager> items = ItemManager::Instance;
    if (!items) return;
    if (dungeonData) LowerTickets(*items, dungeonData->ticketItemId, resp.ticketsLeft);
    LowerTickets(*items, std::string(UNIVERSAL_DUNGEON_TICKET_ID), resp.universalTicketsLeft);
    // The balances are the server's, with what was earned since the settlement's upload carried onto them.
    Settlement::ApplyBalances(resp.gold, resp.diamond, resp.crystal, "Dungeon run");
    for (const GrantedItem& granted : resp.granted) {
        if (granted.itemId.empty()) continue;
        if (!IsWallet(granted.itemId)) items->AddItem(granted.itemId, granted.quantity);
        if (into)
            into->push_back({.itemId = granted.itemId,
                             .icon = FindRewardIcon(dungeonData, granted.itemId),
                             .amount = granted.quantity});
    }
    if (dungeonData && !dungeonData->dungeonId.empty())
        DungeonProgress::SetProgress(dungeonData->dungeonId, resp.cleared);
}

} // namespace ostras
