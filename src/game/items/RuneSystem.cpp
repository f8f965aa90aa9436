/*
 * Keeps the player's runes in a map keyed by the string RuneTable::Key makes from type and rarity,
 * and lets the slots refer to runes by that key. Slot reads look the key up afresh, so a gained
 * level counts at once. `_order` holds the same keys in order of arrival and must grow together
 * with `_inventory`, because saving and UpgradeAll walk it. Slot changes and upgrades of an
 * equipped rune first have the hero recompose its stats, then raise OnRuneChanged.
 * ApplyBonusesToStats records what it added, so that its next call can take that off again.
 */
#include "game/items/RuneSystem.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/scene/Object.h"
#include "game/hero/PlayerController.h"
#include "game/hero/PlayerStats.h"
#include "game/liveops/TutorialQuestManager.h"

namespace ostras {
namespace {

/// The field of the hero's stats a rune type adds to; none for the eight types the stat composition multiplies or
/// adds in itself, and for a type outside the table.
float* RuneStatField(PlayerStats& stats, RuneType type) {
    switch (type) {
        case RuneType::CritDamage: return &stats.critDamage;
        case RuneType::MeleeDamage: return &stats.meleeDmgIncrease;
        case RuneType::RangeDamage: return &stats.rangedDmgIncrease;
        case RuneType::MonsterSlayer: return &stats.damageToMonsterPercent;
        case RuneType::Divine: return &stats.divineDmgIncrease;
        case RuneType::Godslayer: return &stats.godslayerDmgIncrease;
        case RuneType::DivineResistance: return &stats.divineDmgResistance;
        case RuneType::GodslayerResistance: return &stats.godslayerDmgResistance;
        case RuneType::PhysicDamage: return &stats.physicDmgIncrease;
        case RuneType::MagicDamage: return &stats.magicDmgIncrease;
        case RuneType::DivineSword: return &stats.divineSwordDmgIncrease;
        case RuneType::DivineStaff: return &stats.divineStaffDmgIncrease;
        case RuneType::GodslayerSword: return &stats.godslayerSwordDmgIncrease;
        case RuneType::GodslayerScythe: return &stats.godslayerScytheDmgIncrease;
        case RuneType::Bleed: return &stats.dmgToBleedingEnemy;
        case RuneType::Cursed: return &stats.dmgToCursedEnemy;
        case RuneType::LifeSteal: return &stats.lifeSteal;
        case RuneType::GodslayerStaff: return &stats.godslayerStaffDmgIncrease;
        // Null makes ApplyStatDelta leave the stats alone. A field given here to a type the stat
        // composition already reads through GetEquippedStatBonus would count that bonus twice.
        default: return nullptr;
    }
}

} // namespace

void RuneSystem::OnCreate() {
    // A second system removes its own object and returns before it can replace the registered one,
    // whose stock stays in use.
    if (Instance && Instance.Get() != this) {
        Destroy(Owner());
        return;
    }
    Instance = this;
    BuildIcons();
}

void RuneSystem::BuildIcons() const {
    // The map is a mutable cache, which lets the const GetRuneIcon rebuild it. Emplace does
    // nothing for a key already present, and that is what makes the first entry of a type win.
    _runeIcons.clear();
    for (const RuneIconEntry& entry : runeIconEntries)
        if (!entry.icon.empty()) _runeIcons.emplace(entry.type, entry.icon);
    // Counts the entries read, not the icons kept. With the map's size here, one skipped or
    // duplicate entry would make GetRuneIcon rebuild on each call.
    _iconEntriesRead = runeIconEntries.size();
}

void RuneSystem::OnDestroy() {
    // A duplicate that destroyed itself in OnCreate also ends here, and must not unregister the
    // system that stayed.
    if (Instance.Get() == this) Instance.Reset();
}

std::vector<RuneInstance> RuneSystem::GetAllRunes() const {
    std::vector<RuneInstance> runes;
    runes.reserve(_inventory.size());
    for (const auto& [key, rune] : _inventory) runes.push_back(rune);
    // No two runes share both rarity and type, since the key is made from that pair, so the order
    // is fully determined although the sort is not stable.
    std::ranges::sort(runes, [](const RuneInstance& a, const RuneInstance& b) {
        if (a.rarity != b.rarity) return a.rarity > b.rarity;
        return a.type < b.type;
    });
    return runes;
}

const RuneInstance* RuneSystem::GetRune(std::string_view key) const {
    auto found = _inventory.find(key);
    return found == _inventory.end() ? nullptr : &found->second;
}

RuneInstance* RuneSystem::Find(std::string_view key) {
    auto found = _inventory.find(key);
    return found == _inventory.end() ? nullptr : &found->second;
}

const RuneInstance* RuneSystem::GetEquippedRune(int slot) const {
    // The range check comes before the cast, which would turn −1 into a huge index.
    if (slot < 0 || slot >= SLOT_COUNT) return nullptr;
    const std::string& key = _equippedKeys[static_cast<size_t>(slot)];
    return key.empty() ? nullptr : GetRune(key);
}

int RuneSystem::GetEquippedSlot(std::string_view key) const {
    // Free slots hold an empty string, so without this check an empty key would be found in the
    // first free slot.
    if (key.empty()) return -1;
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        if (_equippedKeys[static_cast<size_t>(slot)] == key) return slot;
    return -1;
}

// Rarity plays no part: an equipped Rare rune blocks an Epic one of the same type.
bool RuneSystem::IsTypeEquipped(RuneType type) const {
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const RuneInstance* rune = GetEquippedRune(slot);
        if (rune != nullptr && rune->type == type) return true;
    }
    return false;
}

// The returned view points into the icon map, so it must not be kept across a rebuild.
std::string_view RuneSystem::GetRuneIcon(RuneType type, RuneRarity /*rarity*/) const {
    // Entries set after the component woke count too.
    if (_iconEntriesRead != runeIconEntries.size()) BuildIcons();
    auto found = _runeIcons.find(type);
    return found == _runeIcons.end() ? std::string_view() : std::string_view(found->second);
}

bool RuneSystem::CanDismantle(RuneRarity rarity) {
    return rarity == RuneRarity::Common || rarity == RuneRarity::Rare;
}

int RuneSystem::GetDismantleRate(RuneRarity target) {
    return target == RuneRarity::Legend ? DISMANTLE_RATE_LEGEND : DISMANTLE_RATE_EPIC;
}

int RuneSystem::GetDismantleableShards(RuneType type, RuneRarity source) const {
    if (!CanDismantle(source)) return 0;
    const RuneInstance* rune = GetRune(RuneTable::Key(type, source));
    return rune != nullptr ? rune->shards : 0;
}

int RuneSystem::Dismantle(RuneType type, RuneRarity source, RuneRarity target, int outputCount) {
    if (target != RuneRarity::Epic && target != RuneRarity::Legend) return 0;
    if (!CanDismantle(source) || outputCount <= 0) return 0;
    RuneInstance* rune = Find(RuneTable::Key(type, source));
    if (rune == nullptr) return 0;
    const int rate = GetDismantleRate(target);
    // Integer division drops what does not pay for a whole unit. With 250 shards, an Epic target
    // at 100 each and 5 units asked for, 2 are made and 50 shards stay.
    const int made = std::min(outputCount, rune->shards / rate);
    if (made <= 0) return 0;
    // The price is taken before AddShards, which raises the event, so listeners never see the new
    // units beside the unspent shards.
    rune->shards -= made * rate;
    AddShards(type, target, made, true);
    OnRuneChanged.Raise();
    return made;
}

void RuneSystem::AddShards(RuneType type, RuneRarity rarity, int amount, bool notify) {
    const std::string key = RuneTable::Key(type, rarity);
    RuneInstance* rune = Find(key);
    if (rune == nullptr) {
        // Five units of a pair not owned give a level 1 rune with 4 shards. The key goes into
        // `_order` in the same step, or the rune would be missing from the save.
        rune = &_inventory.emplace(key, RuneInstance{.type = type, .rarity = rarity, .level = 1, .shards = 0})
                    .first->second;
        _order.push_back(key);
        amount -= 1;
    }
    // The room left is compared before adding, because the sum itself could overflow. A full pile
    // stays at INT32_MAX and the surplus is dropped.
    if (amount > 0) rune->shards = rune->shards > INT32_MAX - amount ? INT32_MAX : rune->shards + amount;
    if (notify) OnRuneChanged.Raise();
}

int RuneSystem::Equip(std::string_view key) {
    const RuneInstance* rune = GetRune(key);
    if (rune == nullptr || IsEquipped(key)) return -1;
    if (IsTypeEquipped(rune->type)) return -1;
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        std::string& held = _equippedKeys[static_cast<size_t>(slot)];
        // A slot counts as taken when it holds a key, whether or not that key is found in the
        // stock.
        if (!held.empty()) continue;
        held = std::string(key);
        RefreshStats();
        OnRuneChanged.Raise();
        ReportEquipped();
        return slot;
    }
    return -1;
}

void RuneSystem::EquipToSlot(std::string_view key, int slot) {
    if (slot < 0 || slot >= SLOT_COUNT) return;
    const RuneInstance* rune = GetRune(key);
    if (rune == nullptr) return;
    const int current = GetEquippedSlot(key);
    // A move empties the rune's old slot first, so it never sits in two. Whatever the target slot
    // held is unequipped, not swapped back.
    if (current >= 0) {
        _equippedKeys[static_cast<size_t>(current)].clear();
    } else if (IsTypeEquipped(rune->type)) {
        // The type check includes the target slot, so a rune cannot directly replace one of its
        // own type and another rarity there; that one has to be unequipped first.
        return;
    }
    _equippedKeys[static_cast<size_t>(slot)] = std::string(key);
    RefreshStats();
    OnRuneChanged.Raise();
    ReportEquipped();
}

void RuneSystem::Unequip(std::string_view key) {
    const int slot = GetEquippedSlot(key);
    if (slot < 0) return;
    _equippedKeys[static_cast<size_t>(slot)].clear();
    RefreshStats();
    OnRuneChanged.Raise();
}

void RuneSystem::RefreshStats() {
    if (auto hero = PlayerController::Instance) hero->RefreshBonusStats();
}

void RuneSystem::ReportEquipped() {
    if (auto tutorial = TutorialQuestManager::Instance) tutorial->ReportEvent(TutorialEvent::RuneEquipped, 1);
}

bool RuneSystem::Upgrade(std::string_view key) {
    RuneInstance* rune = Find(key);
    if (rune == nullptr || rune->IsMaxLevel()) return false;
    // The cost depends on the level, so it is read before the level rises.
    const int cost = rune->GetUpgradeCost();
    // A cost of −1 would pass the shard comparison, and subtracting it would add a shard; the sign
    // check stops that.
    if (cost < 0 || rune->shards < cost) return false;
    rune->level += 1;
    rune->shards -= cost;
    if (IsEquipped(key)) RefreshStats();
    OnRuneChanged.Raise();
    return true;
}

int RuneSystem::UpgradeBatch(std::string_view key, int count) {
    RuneInstance* rune = Find(key);
    if (count <= 0 || rune == nullptr) return 0;
    int gained = 0;
    // The cost is read anew for each level, and the loop stops at the first one the shards cannot
    // pay. Levels gained before that are kept and counted.
    while (gained < count && !rune->IsMaxLevel()) {
        const int cost = rune->GetUpgradeCost();
        if (cost < 0 || rune->shards < cost) break;
        rune->level += 1;
        rune->shards -= cost;
        ++gained;
    }
    if (gained > 0) {
        if (IsEquipped(key)) RefreshStats();
        OnRuneChanged.Raise();
    }
    return gained;
}

// Each level goes through Upgrade, so an equipped rune refreshes the hero and raises the event
// once per level, unlike UpgradeBatch. The level cap ends the loop at the latest.
int RuneSystem::UpgradeMax(std::string_view key) {
    int gained = 0;
    while (Upgrade(key)) ++gained;
    return gained;
}

int RuneSystem::UpgradeAll() {
    int gained = 0;
    // Walks a copy because Upgrade raises OnRuneChanged: a listener that adds a new rune grows
    // `_order`, which could invalidate a loop over the vector itself.
    for (const std::string& key : std::vector<std::string>(_order)) gained += UpgradeMax(key);
    return gained;
}

// Holds the types without a stat field too; ApplyStatDelta passes over them in both directions.
std::map<RuneType, float> RuneSystem::GetAllEquippedBonuses() const {
    std::map<RuneType, float> sums;
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        if (const RuneInstance* rune = GetEquippedRune(slot)) sums[rune->type] += rune->GetStat();
    return sums;
}

float RuneSystem::GetEquippedStatBonus(RuneType type) const {
    float sum = 0.0f;
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const RuneInstance* rune = GetEquippedRune(slot);
        if (rune != nullptr && rune->type == type) sum += rune->GetStat();
    }
    return sum;
}

void RuneSystem::ApplyStatDelta(PlayerStats& stats, RuneType type, float delta) {
    if (float* field = RuneStatField(stats, type)) *field += delta;
}

void RuneSystem::ApplyBonusesToStats(PlayerStats& stats) {
    // If a field stands at 20 with 5 of it from runes, and the runes now give 8, it goes to 15 and
    // then 23. After the stats are zeroed, ResetTracking has to come first: otherwise the old 5 is
    // taken from 0, and adding 5 again only brings it back to 0.
    for (const auto& [type, value] : _appliedBonuses) ApplyStatDelta(stats, type, -value);
    _appliedBonuses = GetAllEquippedBonuses();
    for (const auto& [type, value] : _appliedBonuses) ApplyStatDelta(stats, type, value);
}

RuneSaveData RuneSystem::ToSaveData() const {
    RuneSaveData data;
    for (const std::string& key : _order) {
        const RuneInstance* rune = GetRune(key);
        if (rune == nullptr) continue;
        data.runes.push_back(
            {.type = rune->type, .rarity = rune->rarity, .level = rune->level, .shards = rune->shards});
    }
    for (int slot = 0; slot < SLOT_COUNT; ++slot) data.SetSlot(slot, _equippedKeys[static_cast<size_t>(slot)]);
    return data;
}

void RuneSystem::FromSaveData(const std::optional<RuneSaveData>& data) {
    _inventory.clear();
    _order.clear();
    // `_appliedBonuses` is left as it is on purpose of the next ApplyBonusesToStats, which still
    // has to take off what the former runes added.
    for (std::string& key : _equippedKeys) key.clear();
    if (!data) return;
    for (const RuneSaveEntry& entry : data->runes) {
        RuneInstance rune{.type = entry.type,
                          .rarity = entry.rarity,
                          .level = entry.level < 2 ? 1 : entry.level,
                          .shards = entry.shards};
        std::string key = rune.Key();
        // Tested before the insert, which would make the key present, and before the key is moved
        // from. When a record repeats a pair, the later entry's values win but the rune keeps its
        // first place in the order.
        if (!_inventory.contains(key)) _order.push_back(key);
        _inventory.insert_or_assign(std::move(key), rune);
    }
    // Slot keys are taken over without a look at the stock; GetEquippedRune gives null for one
    // that is not owned.
    for (int slot = 0; slot < SLOT_COUNT; ++slot) _equippedKeys[static_cast<size_t>(slot)] = data->GetSlot(slot);
}

} // namespace ostras
