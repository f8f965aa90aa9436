/*
 * Keeps equipment as one stack per kind and carries out adding, spending, wearing, reforging,
 * converting and saving. MakeKey folds slot, affinity, weapon type and grade into one string, on
 * which the stack lookup, the fail and attempt counters and the match with the worn piece rest.
 * _stacks holds the stacks and _byKey their indexes; both grow in Ensure and are emptied together
 * in FromSaveData. Adding and spending change the stack first and then raise OnInventoryChanged;
 * reforging and converting also ask SaveSystem for a sync.
 */
#include "game/items/InventoryManager.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "game/frame/NumberFormatter.h"
#include "game/frame/SaveSystem.h"
#include "game/hero/PlayerController.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentManager.h"
#include "game/items/EquipmentUnlocks.h"
#include "game/items/ItemManager.h"
#include "rules/items/EquipmentTables.h"

namespace ostras {
namespace {

/// FNV-1a over the key's bytes: the same on every run and device.
uint32_t KeyHash(std::string_view key) {
    // Reforge rolls are seeded from this hash, so changing it would change the outcome of coming
    // tries in existing saves.
    uint32_t hash = 2166136261u;
    for (char c : key) {
        // Without the cast a byte above 127 would be sign extended where char is signed and would
        // flip the upper 24 bits as well.
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

constexpr uint64_t FNV_PRIME_64 = 1099511628211ull;
constexpr uint64_t MMIX_MULTIPLIER = 6364136223846793005ull;

/// The entry of a saved list, or 0 past its end.
template <class T>
T SavedOr0(const std::vector<T>& list, size_t index) {
    return index < list.size() ? list[index] : T{};
}

/// The held count of a key, 0 when absent.
int32_t CounterOf(const std::map<std::string, int32_t, std::less<>>& counts, std::string_view key) {
    auto found = counts.find(key);
    return found == counts.end() ? 0 : found->second;
}

/// Reads saved counters as far as both lists go, migrating old keys and keeping the higher of two values.
void ReadCounters(const std::vector<std::string>& keys, const std::vector<int32_t>& values,
                  std::map<std::string, int32_t, std::less<>>& counts) {
    const size_t pairs = std::min(keys.size(), values.size());
    for (size_t i = 0; i < pairs; ++i) {
        // Migration can turn two saved keys into one: "1_5" and "1_2_0_5" both end as "1_2_0_5",
        // and with the values 3 and 7 the counter becomes 7.
        const std::string key = InventoryManager::MigrateLegacyKey(keys[i]);
        auto [entry, added] = counts.try_emplace(key, values[i]);
        if (!added) entry->second = std::max(entry->second, values[i]);
    }
}

// Has to agree with EquipStack::Key, because a worn piece and a stack are matched by comparing the
// two strings.
std::string PieceKey(const EquipmentItem& piece) {
    return InventoryManager::MakeKey(piece.slot, piece.grade, piece.affinity, piece.weaponType);
}

} // namespace

std::string EquipStack::Key() const {
    return InventoryManager::MakeKey(slot, grade, affinity, weaponType);
}

std::string EquipStack::TypeDisplay() const {
    // A weapon shows its type and other pieces their slot, as in "Divine [Staff]" or "Godslayer
    // [Helmet]".
    const std::string_view kind = slot == EquipSlot::Weapon ? EnumName(weaponType) : EnumName(slot);
    return fmt::format("{} [{}]", EnumName(EquipAffinityRules::Normalize(affinity)), kind);
}

float EquipStack::BaseStat() const {
    return EquipmentTable::GetBaseStat(slot, grade);
}

float EquipStack::EffectiveStat() const {
    return BaseStat() * ReforgeTable::GetStatMultiplier(enhanceLevel);
}

Color EquipStack::TierColor() const {
    return EquipTierColor::Get(grade.tier);
}

std::string EquipStack::StatDisplay() const {
    // Stats are fractions, so an effective stat of 0.25 is shown as 25 percent.
    return fmt::format("{}: {}%", EquipmentTable::GetStatName(slot), NumberFormatter::Format(EffectiveStat() * 100.0f));
}

void InventoryManager::OnCreate() {
    Instance = this;
    EquipmentUnlocks::SetSSSUnlocked(enableSSSTier);
}

std::string InventoryManager::MakeKey(EquipSlot slot, EquipGrade grade, WeaponAffinity affinity,
                                      WeaponType weaponType) {
    // The parts are slot, affinity, weapon type and grade index: "0_2_0_23" is a Godslayer sword
    // of grade SS4. Normalising first gives equal kinds equal keys. Counters are saved under these
    // keys, so a new format or renumbered enums would cut them off from their pieces.
    return fmt::format("{}_{}_{}_{}", static_cast<int32_t>(slot),
                       static_cast<int32_t>(EquipAffinityRules::Normalize(affinity)),
                       static_cast<int32_t>(EquipAffinityRules::NormalizeType(slot, weaponType)), grade.Index());
}

// An old key is known by its single underscore: "1_12" becomes "1_2_0_12". A key with none or with
// several comes back unchanged, so migrating twice does no harm.
std::string InventoryManager::MigrateLegacyKey(std::string_view key) {
    const size_t split = key.find('_');
    if (split == std::string_view::npos || key.find('_', split + 1) != std::string_view::npos) return std::string(key);
    // Records from before affinities knew only Godslayer pieces, and weapon types only as Sword.
    return fmt::format("{}_2_0_{}", key.substr(0, split), key.substr(split + 1));
}

// The result depends on key and attempt alone and lies in [0, 100). Loading a save with the same
// attempt count and trying again therefore gives the same roll.
float InventoryManager::ReforgeRoll(std::string_view key, int32_t attempt) {
    // Widened with sign, then mixed in wrapping unsigned arithmetic.
    const auto hash = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(KeyHash(key))));
    const auto tries = static_cast<uint64_t>(static_cast<int64_t>(attempt));
    // The multiplier added at the end acts as attempt + 1, so attempt 0 takes part in the mix too.
    const uint64_t mixed = (hash * FNV_PRIME_64) ^ (tries * MMIX_MULTIPLIER + MMIX_MULTIPLIER);
    // Folds the upper half into the lower before cutting to 32 bits, so that both halves affect
    // the seed.
    const auto seed = static_cast<int32_t>(static_cast<uint32_t>(mixed ^ (mixed >> 32)));
    Random generator(static_cast<uint64_t>(static_cast<int64_t>(seed)));
    // The top 24 bits give a float in [0, 1) with every value exact.
    const float uniform = static_cast<float>(generator.NextUInt64() >> 40) * 0x1p-24f;
    // The cap holds whatever the rounding does, so a rate of 100 beats every roll in TryReforge.
    return std::min(100.0f * uniform, std::nextafter(100.0f, 0.0f));
}

int64_t InventoryManager::ReforgeStones() const {
    // The item stock decides when there is one; the own count serves without it.
    if (auto stock = ItemManager::Instance) return stock->GetQuantity(REFORGE_STONE_ID);
    return _reforgeStones;
}

// Finds the stack of a kind or appends a new one, already discovered. The indexes in _byKey stay
// valid because stacks are never removed singly: one spent down to 0 stays, with its level.
std::shared_ptr<EquipStack> InventoryManager::Ensure(EquipSlot slot, EquipGrade grade, WeaponAffinity affinity,
                                                     WeaponType weaponType) {
    std::string key = MakeKey(slot, grade, affinity, weaponType);
    if (auto found = _byKey.find(key); found != _byKey.end()) return _stacks[found->second];
    // Affinity None and a type off the weapon slot are kept in the form that the key reads them in.
    auto stack = std::make_shared<ostras::EquipStack>();
    stack->slot = slot;
    stack->grade = grade;
    stack->discovered = true;
    stack->affinity = EquipAffinityRules::Normalize(affinity);
    stack->weaponType = EquipAffinityRules::NormalizeType(slot, weaponType);
    // The size before the push is the new stack's index, so this has to come before push_back.
    _byKey.emplace(std::move(key), _stacks.size());
    _stacks.push_back(stack);
    return stack;
}

void InventoryManager::AddItem(EquipSlot slot, EquipGrade grade, int32_t amount, WeaponAffinity affinity,
                               WeaponType weaponType) {
    // Within the class the plain name means the method EquipStack, so the struct is written with
    // its namespace.
    const std::shared_ptr<ostras::EquipStack> stack = Ensure(slot, grade, affinity, weaponType);
    // Stops at the type's largest value instead of wrapping to a negative count.
    stack->quantity = SaturatingAdd(stack->quantity, amount);
    stack->discovered = true;
    OnInventoryChanged.Raise();
}

void InventoryManager::AddItem(const std::shared_ptr<EquipmentItem>& item) {
    if (!item) return;
    AddItem(item->slot, item->grade, 1, item->affinity, item->weaponType);
}

void InventoryManager::AddItems(const std::vector<std::shared_ptr<EquipmentItem>>& items) {
    for (const auto& item : items) AddItem(item);
    OnInventoryChanged.Raise();
}

bool InventoryManager::SpendItem(EquipSlot slot, EquipGrade grade, int32_t amount, WeaponAffinity affinity,
                                 WeaponType weaponType) {
    const std::shared_ptr<ostras::EquipStack> stack = GetStack(slot, grade, affinity, weaponType);
    // Takes the whole amount or nothing: with 3 held, a request for 4 changes nothing and raises
    // no event.
    if (!stack || stack->quantity < amount) return false;
    stack->quantity -= amount;
    OnInventoryChanged.Raise();
    return true;
}

std::shared_ptr<EquipStack> InventoryManager::GetStack(EquipSlot slot, EquipGrade grade, WeaponAffinity affinity,
                                                       WeaponType weaponType) const {
    return GetStack(MakeKey(slot, grade, affinity, weaponType));
}

// Expects the four-part form of MakeKey; an old two-part key is not migrated here and finds
// nothing.
std::shared_ptr<EquipStack> InventoryManager::GetStack(std::string_view key) const {
    auto found = _byKey.find(key);
    return found == _byKey.end() ? nullptr : _stacks[found->second];
}

int32_t InventoryManager::GetQuantity(EquipSlot slot, EquipGrade grade, WeaponAffinity affinity,
                                      WeaponType weaponType) const {
    const std::shared_ptr<ostras::EquipStack> stack = GetStack(slot, grade, affinity, weaponType);
    return stack ? stack->quantity : 0;
}

// Lists discovered stacks even when none are left of them. The pointers lead to the inventory's
// own objects, so changing one changes the inventory.
std::vector<std::shared_ptr<EquipStack>> InventoryManager::GetBySlot(EquipSlot slot) const {
    std::vector<std::shared_ptr<ostras::EquipStack>> found;
    for (const auto& stack : _stacks)
        if (stack->slot == slot && stack->discovered) found.push_back(stack);
    // Keys are unique, so the order is total.
    std::ranges::sort(found, [](const auto& a, const auto& b) {
        // The highest grade comes first.
        if (a->grade.Index() != b->grade.Index()) return a->grade.Index() > b->grade.Index();
        const auto affinityA = EquipAffinityRules::Normalize(a->affinity);
        const auto affinityB = EquipAffinityRules::Normalize(b->affinity);
        if (affinityA != affinityB) return affinityA < affinityB;
        return a->weaponType < b->weaponType;
    });
    return found;
}

// Wearing makes a separate piece and leaves the stack's quantity as it is. The piece carries its
// own copy of the level, which TryReforge has to keep up to date.
void InventoryManager::EquipStack(const std::shared_ptr<ostras::EquipStack>& stack) {
    auto equipment = EquipmentManager::Instance;
    if (!stack || !equipment) return;
    auto piece = EquipmentItem::Create(stack->slot, stack->grade, stack->affinity, stack->weaponType);
    piece->enhanceLevel = stack->enhanceLevel;
    log::Info("[Inv] EquipStack: slot={}, grade={}, affinity={} → item.affinity={}", EnumName(stack->slot),
              stack->grade.Name(), EnumName(stack->affinity), EnumName(piece->affinity));
    equipment->Equip(std::move(piece));
    OnInventoryChanged.Raise();
}

bool InventoryManager::IsEquipped(const std::shared_ptr<ostras::EquipStack>& stack) const {
    if (!stack) return false;
    auto equipment = EquipmentManager::Instance;
    if (!equipment) return false;
    const std::shared_ptr<EquipmentItem> worn = equipment->GetEquipped(stack->slot);
    return worn && PieceKey(*worn) == stack->Key();
}

// The stones are paid before the roll, so a lost try costs them too. False means either a refused
// try or a lost roll; a refused one raises no event.
bool InventoryManager::TryReforge(const std::shared_ptr<ostras::EquipStack>& stack) {
    if (!stack || stack->enhanceLevel >= EquipmentTable::GetMaxReforgeLevel(stack->grade)) return false;
    const int64_t cost = ReforgeTable::GetMaterialCost(stack->enhanceLevel);
    if (auto stock = ItemManager::Instance) {
        if (!stock->SpendItem(std::string(REFORGE_STONE_ID), cost)) return false;
        // Brings the own count in line with the stock, since ToSaveData writes the own count.
        _reforgeStones = stock->GetQuantity(REFORGE_STONE_ID);
    } else {
        if (_reforgeStones < cost) return false;
        _reforgeStones -= cost;
    }

    const std::string key = stack->Key();
    const int32_t fails = CounterOf(_failCounts, key);
    // Worked out from the level and the failures before this try, just as GetReforgeRate shows it.
    const float rate = ReforgeTable::GetActualRate(stack->enhanceLevel, fails);
    const int32_t attempt = CounterOf(_attemptCounts, key);
    // Counted whatever the outcome, so the next try gets another roll. The roll takes the number
    // from before the increase: the first try is attempt 0 and leaves 1 behind. The key holds no
    // enhance level, so the count runs on across levels.
    _attemptCounts.insert_or_assign(key, SaturatingAdd(attempt, 1));
    // The comparison is strict: a rate of 30 wins against a roll of 29.9 but not against 30, and a
    // rate of 0 never wins.
    const bool success = rate > ReforgeRoll(key, attempt);
    if (success) {
        ++stack->enhanceLevel;
        // The count covers failures since the last success, so it starts over here.
        _failCounts.insert_or_assign(key, 0);
        if (auto equipment = EquipmentManager::Instance) {
            const std::shared_ptr<EquipmentItem> worn = equipment->GetEquipped(stack->slot);
            // The worn piece is a copy; without this it would keep its old level until the stack
            // is worn again.
            if (worn && PieceKey(*worn) == key) worn->enhanceLevel = stack->enhanceLevel;
        }
    } else {
        _failCounts.insert_or_assign(key, SaturatingAdd(fails, 1));
    }

    // Follows the worn piece's new level and precedes the events, so listeners run after the
    // hero's refresh.
    if (auto hero = PlayerController::Instance) hero->RefreshBonusStats();
    OnReforgeResult.Raise(success, stack);
    OnInventoryChanged.Raise();
    RequestSync();
    return success;
}

float InventoryManager::GetReforgeRate(const std::shared_ptr<ostras::EquipStack>& stack) const {
    if (!stack) return 0.0f;
    return ReforgeTable::GetActualRate(stack->enhanceLevel, CounterOf(_failCounts, stack->Key()));
}

int32_t InventoryManager::GetFailCount(std::string_view key) const {
    return CounterOf(_failCounts, key);
}

int32_t InventoryManager::GetAttemptCount(std::string_view key) const {
    return CounterOf(_attemptCounts, key);
}

// Each piece made takes two, and a count below 1 is read as 1: 3 costs 6, while 0 or -5 costs 2.
// Saturating keeps a huge count from wrapping to a negative cost that any stack could meet.
int32_t InventoryManager::ConvertSourceCost(int32_t count) {
    return SaturatingMul(2, std::max(count, 1));
}

// No value means that the conversion may go ahead. ConvertAffinity asks here too, so the reason
// shown and the refusal agree.
std::optional<std::string> InventoryManager::GetConvertBlockReason(const std::shared_ptr<ostras::EquipStack>& stack,
                                                                   int32_t count) const {
    if (!stack) return "No item selected";
    if (!EquipAffinityRules::CanConvert(stack->slot)) return "Weapons cannot change affinity";
    const int32_t cost = ConvertSourceCost(count);
    if (stack->quantity < cost) return fmt::format("Need x{}", cost);
    return std::nullopt;
}

// With 10 held, a count of 3 spends 6, leaves 4 and adds 3 to the stack of the opposite affinity.
// Enhance levels do not move with the pieces.
bool InventoryManager::ConvertAffinity(const std::shared_ptr<ostras::EquipStack>& stack, int32_t count) {
    if (GetConvertBlockReason(stack, count)) return false;
    const int32_t made = std::max(count, 1);
    const WeaponAffinity from = EquipAffinityRules::Normalize(stack->affinity);
    const WeaponAffinity to = EquipAffinityRules::Opposite(from);
    const int32_t cost = ConvertSourceCost(count);
    // Spends before adding, and from the inventory's own stack of that kind. If the caller's
    // pointer dates from before a load and the inventory holds fewer, nothing is made.
    if (!SpendItem(stack->slot, stack->grade, cost, from, stack->weaponType)) return false;
    AddItem(stack->slot, stack->grade, made, to, stack->weaponType);
    log::Info("[Inv] Converted {}x {} {} {} -> {}x {}", cost, EnumName(from), EnumName(stack->slot),
              stack->grade.Name(), made, EnumName(to));
    OnInventoryChanged.Raise();
    RequestSync();
    return true;
}

void InventoryManager::RequestSync() const {
    if (auto saves = SaveSystem::Instance) saves->RequestSync();
}

InventorySaveData InventoryManager::ToSaveData() const {
    InventorySaveData data;
    data.reforgeStones = _reforgeStones;
    // The lists run in parallel, entry i of each describing the same stack. Stacks with none left
    // are written too, which preserves their level.
    for (const auto& stack : _stacks) {
        data.slots.push_back(stack->slot);
        data.grades.push_back(stack->grade.Index());
        data.quantities.push_back(stack->quantity);
        data.enhanceLevels.push_back(stack->enhanceLevel);
        data.affinities.push_back(stack->affinity);
        data.weaponTypes.push_back(stack->weaponType);
    }
    for (const auto& [key, value] : _failCounts) {
        data.failKeys.push_back(key);
        data.failValues.push_back(value);
    }
    for (const auto& [key, value] : _attemptCounts) {
        data.attemptKeys.push_back(key);
        data.attemptValues.push_back(value);
    }
    return data;
}

// Without data the inventory stays as it is. Otherwise the stacks are built as new objects, so
// pointers handed out earlier no longer belong to the inventory. No event is raised here.
void InventoryManager::FromSaveData(const std::optional<InventorySaveData>& data) {
    if (!data) return;
    _reforgeStones = data->reforgeStones;
    _stacks.clear();
    _byKey.clear();
    // A stack needs its slot, grade and quantity; older records lack the affinities and weapon types, which then
    // read as 0, and a damaged one may lack anything, so each list is read only as far as it goes.
    const size_t entries = std::min({data->slots.size(), data->grades.size(), data->quantities.size()});
    for (size_t i = 0; i < entries; ++i) {
        const EquipSlot slot = data->slots[i];
        const EquipGrade grade = EquipGrade::FromIndex(data->grades[i]);
        const WeaponAffinity affinity = EquipAffinityRules::Normalize(SavedOr0(data->affinities, i));
        const WeaponType type = EquipAffinityRules::NormalizeType(slot, SavedOr0(data->weaponTypes, i));
        const int32_t level = SavedOr0(data->enhanceLevels, i);
        // Asked before Ensure, which would create the stack and hide that this entry is the first
        // of its kind.
        const bool known = GetStack(slot, grade, affinity, type) != nullptr;
        const std::shared_ptr<ostras::EquipStack> stack = Ensure(slot, grade, affinity, type);
        if (known) {
            // Entries that normalise to the same key are merged: 3 pieces at level 2 and 4 at
            // level 5 become 7 at level 5.
            stack->quantity = SaturatingAdd(stack->quantity, data->quantities[i]);
            stack->enhanceLevel = std::max(stack->enhanceLevel, level);
        } else {
            stack->quantity = data->quantities[i];
            stack->enhanceLevel = level;
        }
    }
    _failCounts.clear();
    ReadCounters(data->failKeys, data->failValues, _failCounts);
    ReadCounters(data->attemptKeys, data->attemptValues, _attemptCounts);
}

} // namespace ostras
