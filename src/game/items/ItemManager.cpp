/*
 * Holds the stock as a list of id and amount pairs and sends what is granted to where it is kept:
 * wallet currencies to the hero, equipment to InventoryManager, the rest to the stock. AddItem and
 * SpendItem change an entry, then SyncToSystem passes the new amount or a trigger to the system
 * that depends on that id, and OnInventoryChanged is raised last. Monthly passes follow the server
 * instead: a refresh fetches the list and ApplyPassState rewrites the stock from it. FromSaveData
 * refills the stock and runs the same syncs for each id.
 */
#include "game/items/ItemManager.h"

#include <algorithm>
#include <limits>

#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/services/Services.h"
#include "game/arena/ArenaManager.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/ServerTimeManager.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/ServerManager.h"
#include "game/hero/PlayerController.h"
#include "game/items/EquipmentItem.h"
#include "game/items/InventoryManager.h"
#include "game/shop/GachaSystem.h"
#include "game/skills/SkillSystem.h"
#include "rules/items/EquipmentTables.h"

namespace ostras {
namespace {

/// Gold, diamonds and crystals go to the hero's balances; with no hero in the scene the amount is dropped.
void DepositToWallet(std::string_view itemId, int64_t amount) {
    auto hero = PlayerController::Instance;
    if (!hero) return;
    if (itemId == "gold") {
        hero->AddGold(amount);
    } else if (itemId == "diamond") {
        hero->AddDiamond(amount);
    } else if (amount > 0) {
        // Any id besides gold and diamond lands here as crystal, so callers test IsWalletId first.
        hero->stats.crystal = SaturatingAdd(hero->stats.crystal, amount);
    }
}

} // namespace

const ItemSO* ItemManager::GetItem(std::string_view itemId) const {
    return database ? database->Get(itemId) : nullptr;
}

std::span<const ItemSO> ItemManager::GetAllItems() const {
    return database ? database->GetAll() : std::span<const ItemSO>();
}

std::vector<const ItemSO*> ItemManager::GetByCategory(ItemCategory category) const {
    return database ? database->GetByCategory(category) : std::vector<const ItemSO*>();
}

bool ItemManager::IsWalletId(std::string_view itemId) {
    return itemId == "gold" || itemId == "diamond" || itemId == "crystal";
}

std::vector<std::pair<std::string, int64_t>>::iterator ItemManager::Find(std::string_view itemId) {
    return std::ranges::find_if(_stock, [itemId](const auto& entry) { return entry.first == itemId; });
}

// Makes a missing entry with amount 0. The reference points into the vector, so it must not be
// used after another entry is added or removed.
int64_t& ItemManager::Entry(const std::string& itemId) {
    auto found = Find(itemId);
    if (found != _stock.end()) return found->second;
    return _stock.emplace_back(itemId, 0).second;
}

void ItemManager::Remove(std::string_view itemId) {
    auto found = Find(itemId);
    if (found != _stock.end()) _stock.erase(found);
}

int64_t ItemManager::GetQuantity(std::string_view itemId) const {
    auto found = std::ranges::find_if(_stock, [itemId](const auto& entry) { return entry.first == itemId; });
    return found == _stock.end() ? 0 : found->second;
}

void ItemManager::AddItem(const std::string& itemId, int64_t amount) {
    if (amount <= 0 || itemId.empty()) return;
    if (IsWalletId(itemId)) {
        DepositToWallet(itemId, amount);
        OnInventoryChanged.Raise();
        return;
    }
    int64_t& held = Entry(itemId);
    // Stops at the largest int64 instead of wrapping to a negative amount.
    held = SaturatingAdd(held, amount);
    // The dependent system is brought up to date before the event, so listeners that ask it see
    // the new amount.
    SyncToSystem(itemId);
    OnInventoryChanged.Raise();
}

bool ItemManager::SpendItem(const std::string& itemId, int64_t amount) {
    // Only the stock counts here; the hero's gold, diamonds and crystals are not looked at. A
    // negative amount is refused, as subtracting it would add to the stock.
    if (amount < 0 || GetQuantity(itemId) < amount) return false;
    // Has to return before Find: spending 0 of an id with no entry passes the test above, and the
    // iterator below would be the end.
    if (amount == 0) return true;
    auto found = Find(itemId);
    found->second -= amount;
    // A stack spent to nothing leaves the list, so holding 5 and spending 5 removes the entry and
    // its id is no longer saved.
    if (found->second <= 0) _stock.erase(found);
    SyncToSystem(itemId);
    OnInventoryChanged.Raise();
    return true;
}

void ItemManager::GrantItem(const ItemSO* item, int32_t quantity) {
    if (!item) return;
    switch (item->category) {
        case ItemCategory::Equipment: GrantEquipment(*item, quantity); return;
        case ItemCategory::Currency: GrantCurrency(*item, quantity); return;
        case ItemCategory::Material:
        case ItemCategory::Consumable:
        case ItemCategory::Special: AddItem(item->itemId, quantity); return;
    }
}

// Null does not mean that nothing was granted: an id the catalogue lacks still goes to the stock,
// and only the item to show is missing.
const ItemSO* ItemManager::GrantById(const std::string& itemId, int64_t amount) {
    if (amount <= 0 || itemId.empty()) return nullptr;
    const ItemSO* item = GetItem(itemId);
    if (!item) {
        AddItem(itemId, amount);
        return nullptr;
    }
    constexpr int64_t MOST_A_GRANT = std::numeric_limits<int32_t>::max();
    // GrantItem takes an int32, so larger amounts go in portions: 5,000,000,000 becomes two grants
    // of 2,147,483,647 and one of 705,032,706.
    for (int64_t left = amount; left > 0;) {
        const int64_t portion = std::min(left, MOST_A_GRANT);
        GrantItem(item, static_cast<int32_t>(portion));
        left -= portion;
    }
    return item;
}

void ItemManager::GrantEquipment(const ItemSO& item, int32_t quantity) {
    // Pieces live in the equipment inventory's stacks; without one there is nowhere to put them.
    auto inventory = InventoryManager::Instance;
    if (!inventory) {
        log::Error("[Item] No InventoryManager — equipment '{}' was NOT granted", item.itemId);
        return;
    }
    // A level outside the grade's range is pulled to its nearest end, so 0 becomes 1.
    const EquipGrade grade{item.equipTier, std::clamp(item.equipSubLevel, 1, EquipGrade::LEVELS)};
    if (item.weaponAffinity == WeaponAffinity::None)
        log::Warning(
            "[Item] ItemSO '{}' grants a {} with no affinity set — defaulting to {}. Set Weapon Affinity on "
            "the asset.",
            item.itemId, EnumName(item.equipSlot), EnumName(WeaponAffinity::Godslayer));
    // Each piece is created on its own; a quantity of 0 or less adds none.
    for (int32_t i = 0; i < quantity; ++i)
        inventory->AddItem(EquipmentItem::Create(item.equipSlot, grade, item.weaponAffinity, item.weaponType));
    log::Info("[Item] Granted {}x {} {} {}{}{}", quantity, EnumName(EquipAffinityRules::Normalize(item.weaponAffinity)),
              EnumName(item.equipSlot), EnumName(grade.tier), grade.level,
              item.equipSlot == EquipSlot::Weapon ? fmt::format(" ({})", EnumName(item.weaponType)) : std::string());
}

void ItemManager::GrantCurrency(const ItemSO& item, int32_t quantity) {
    // Without a hero no currency is granted, not even one that would go to the stock.
    if (!PlayerController::Instance) return;
    if (IsWalletId(item.itemId)) {
        DepositToWallet(item.itemId, quantity);
    } else {
        AddItem(item.itemId, quantity);
    }
}

// Passes on the total held, not the change, so calling it again with the same stock hands over the
// same figure. It runs after an add, a spend and a load.
void ItemManager::SyncToSystem(const std::string& itemId) {
    if (itemId == SkillSystem::FRAGMENT_ITEM_ID || itemId == SkillSystem::BOOK_ITEM_ID) {
        if (auto skills = SkillSystem::Instance) {
            const auto held = SaturateCast<int32_t>(GetQuantity(itemId));
            if (itemId == SkillSystem::FRAGMENT_ITEM_ID)
                skills->SetSkillFragments(held);
            else
                skills->SetBreakthroughBooks(held);
        }
    } else if (itemId == InventoryManager::REFORGE_STONE_ID) {
        if (auto inventory = InventoryManager::Instance) inventory->SetReforgeStones(GetQuantity(itemId));
    } else if (itemId == "arena_ticket" || itemId == "arena_medal") {
        SyncArenaCurrency(itemId);
    } else if (itemId == GachaSystem::LIFETIME_PASS_ID) {
        // Applied only while the pass is held; spending the last one does nothing here.
        if (auto gacha = GachaSystem::Instance; gacha && GetQuantity(itemId) > 0) gacha->ApplyPassItem(itemId);
    } else if (std::ranges::find(MONTHLY_PASS_IDS, itemId) != MONTHLY_PASS_IDS.end()) {
        // Runs whatever the amount, since the server's list decides whether the pass stays.
        RefreshMonthlyPasses();
    } else if (std::ranges::find(LIFETIME_MAIL_PASS_IDS, itemId) != LIFETIME_MAIL_PASS_IDS.end() &&
               GetQuantity(itemId) > 0) {
        // The amount test above keeps a spend that empties the stack from asking for rewards.
        TriggerDailyPassReward();
    }
}

void ItemManager::SyncArenaCurrency(const std::string& itemId) {
    const int64_t held = GetQuantity(itemId);
    if (held < 1) return;
    // They stay in the stock until the arena profile has taken them.
    if (auto arena = ArenaManager::Instance) {
        arena->HandOverStock();
        return;
    }
    log::Warning("[Item] {} x{} held — ArenaManager not ready", itemId, held);
}

void ItemManager::RefreshMonthlyPasses() {
    StartRoutine(RefreshMonthlyPassesRoutine());
}

Routine ItemManager::RefreshMonthlyPassesRoutine() {
    if (auto auth = CirrelAuthManager::Instance; !auth || !auth->IsLoggedIn()) co_return;
    co_await CirrelAuthManager::EnsureValidToken();
    const HttpReply reply = co_await ServerManager::Send({.method = HttpMethod::Get,
                                                          .path = std::string(PASSES_PATH),
                                                          .token = TokenUse::Current,
                                                          .timeoutSeconds = PASS_REQUEST_TIMEOUT,
                                                          .attempts = 1});
    // A failed or unreadable reply ends the routine before ApplyPassState, so the passes and
    // expiries already known stay as they are.
    if (!reply.Succeeded()) {
        log::Warning("[Pass] Refresh failed: {}", ServerManager::Describe(reply, "GET /shop/passes"));
        co_return;
    }
    // A reply of null says nothing, and takes no pass away.
    if (reply.Text() == "null") co_return;
    Result<PassListResponse> read = json::Read<PassListResponse>(reply.Text());
    if (!read) {
        log::Warning("[Pass] Bad response: {}", read.error);
        co_return;
    }
    ApplyPassState(*read);
}

void ItemManager::TriggerDailyPassReward() {
    StartRoutine(DailyPassRewardRoutine());
}

Routine ItemManager::DailyPassRewardRoutine() {
    // The save, with the new pass in the stock, is started before the wait and the request.
    if (auto saves = SaveSystem::Instance) saves->SaveAndSync();
    co_await WaitRealSeconds(DAILY_PASS_DELAY);
    // Tested after the wait, because the player may have logged out in the meantime.
    if (auto auth = CirrelAuthManager::Instance; !auth || !auth->IsLoggedIn()) co_return;
    co_await CirrelAuthManager::EnsureValidToken();
    const HttpReply reply = co_await ServerManager::Send({.method = HttpMethod::Post,
                                                          .path = std::string(DAILY_PASS_PATH),
                                                          .body = "{}",
                                                          .token = TokenUse::Current,
                                                          .timeoutSeconds = PASS_REQUEST_TIMEOUT,
                                                          .attempts = 1});
    // Whatever the server grants arrives by mail.
    if (reply.Succeeded()) {
        log::Info("[Pass] Daily rewards granted");
    } else {
        log::Warning("[Pass] Grant failed: {}", ServerManager::Describe(reply, "POST /mail/grant-daily-pass"));
    }
}

void ItemManager::ApplyPassState(const PassListResponse& reply) {
    bool changed = false;
    // Walks the known ids, not the reply: a pass the reply leaves out counts as expired, and an
    // unknown id in it is ignored.
    for (std::string_view id : MONTHLY_PASS_IDS) {
        int64_t expiry = 0;
        if (reply.passes) {
            auto entry = std::ranges::find_if(*reply.passes, [id](const PassEntry& pass) { return pass.passId == id; });
            if (entry != reply.passes->end()) expiry = entry->expiresAtUnix;
        }
        // The server lists only passes that run; its clock, not ours, says so.
        const bool active = expiry > 0;
        // A monthly pass is held once or not at all, so a stack of 3 is set to 1 while it runs.
        if (GetQuantity(id) != (active ? 1 : 0)) {
            if (active) {
                // Written straight into the stock. AddItem would go through SyncToSystem, which
                // starts another refresh for these ids.
                Entry(std::string(id)) = 1;
            } else {
                Remove(id);
            }
            log::Info("[Pass] {} → {}", id, active ? "active" : "expired, removed");
            changed = true;
        }
        if (active) {
            // Recorded even when the amount held did not change, so a renewed pass gets its later
            // expiry.
            _passExpiry.insert_or_assign(std::string(id), expiry);
        } else if (auto recorded = _passExpiry.find(id); recorded != _passExpiry.end()) {
            _passExpiry.erase(recorded);
        }
        if (id == GACHA_MONTHLY_PASS_ID)
            if (auto gacha = GachaSystem::Instance) gacha->SetMonthlyPassExpiry(active ? expiry : 0);
    }
    if (changed) OnInventoryChanged.Raise();
}

int64_t ItemManager::GetPassExpiryUnix(std::string_view passId) const {
    auto found = _passExpiry.find(passId);
    return found == _passExpiry.end() ? 0 : found->second;
}

// Gives 0 both for a pass with no recorded expiry and for one already past. An expiry of 1,000
// leaves 60 seconds at 940 and 0 at 1,100. The server's time is preferred; the local clock stands
// in while there is no ServerTimeManager.
int64_t ItemManager::GetPassSecondsRemaining(std::string_view passId) const {
    const int64_t expiry = GetPassExpiryUnix(passId);
    if (expiry == 0) return 0;
    const auto clock = ServerTimeManager::Instance;
    const int64_t now = clock ? clock->UtcNow().UnixSeconds() : SaturateCast<int64_t>(Services::Clock().UtcNow());
    return std::max<int64_t>(0, SaturatingSub(expiry, now));
}

// The two lists run in parallel: the amount at a position belongs to the id at the same position.
ItemInventorySaveData ItemManager::ToSaveData() const {
    ItemInventorySaveData data;
    for (const auto& [id, quantity] : _stock) {
        data.itemIds.push_back(id);
        data.quantities.push_back(quantity);
    }
    return data;
}

void ItemManager::FromSaveData(const std::optional<ItemInventorySaveData>& data) {
    _stock.clear();
    // With no data the stock ends up empty, and neither a refresh nor the event follows.
    if (!data) return;
    // Pairs only as far as both lists go; a later copy of an id overwrites the earlier one.
    const size_t pairs = std::min(data->itemIds.size(), data->quantities.size());
    for (size_t i = 0; i < pairs; ++i) Entry(data->itemIds[i]) = data->quantities[i];
    // The ids are copied first because SyncToSystem calls into other systems, and a change to the
    // stock from there would invalidate an iterator over it.
    std::vector<std::string> ids;
    for (const auto& entry : _stock) ids.push_back(entry.first);
    for (const std::string& id : ids) SyncToSystem(id);
    // Asked for even when the save holds no monthly pass, so one that runs on the server is added
    // to the stock.
    RefreshMonthlyPasses();
    OnInventoryChanged.Raise();
}

} // namespace ostras
