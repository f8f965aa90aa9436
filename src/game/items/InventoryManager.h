#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "rules/items/EquipGrade.h"
#include "rules/items/EquipmentTypes.h"
#include "rules/items/InventorySaveData.h"

/// The spare equipment, held as stacks: every piece of one slot, grade, affinity and weapon type is one stack with a
/// count and one reforge level that all its pieces share. Summons and item grants add pieces here; the inventory
/// panel merges, wears and reforges through it, the affinity dialog converts through it, and the collection reads
/// it. Wearing a piece takes nothing out of its stack: the worn piece is a copy made from the stack.
///
/// Stacks are never removed, so a stack whose last piece was merged away keeps its reforge level and still counts
/// for the collection. Each stack is shared, so that a panel may hold the ones it shows while new stacks are
/// added. The reforge stones are the item stock's "reforge_stone"; this keeps a mirror of that count for a scene
/// without an item stock.
///
/// Reforging is not luck that a reload can change: each attempt's roll follows from the stack's key and the number
/// of attempts made on it, and every failure since the last success raises the next chance by a tenth of its base.
namespace ostras {

class EquipmentItem;

/// One stack of spare pieces.
struct EquipStack {
    EquipSlot slot = EquipSlot::Weapon;
    EquipGrade grade;
    /// May be 0: the stack stays once its pieces are merged away.
    int32_t quantity = 0;
    /// The reforge level of every piece of the stack.
    int32_t enhanceLevel = 0;
    /// Set when the stack is made, and never cleared.
    bool discovered = false;
    WeaponAffinity affinity = WeaponAffinity::Godslayer;
    WeaponType weaponType = WeaponType::Sword;

    /// "slot_affinity_weaponType_gradeIndex", as InventoryManager::MakeKey.
    std::string Key() const;
    /// "Divine [Helmet]", "Godslayer [Scythe]".
    std::string TypeDisplay() const;
    /// The main stat at reforge 0 and with the stack's reforge, as fractions.
    float BaseStat() const;
    float EffectiveStat() const;
    Color TierColor() const;
    /// "Attack: 2.6%".
    std::string StatDisplay() const;
};

class InventoryManager : public Component {
public:
    static inline Ref<InventoryManager> Instance;

    static constexpr std::string_view REFORGE_STONE_ID = "reforge_stone";

    /// Copied into EquipmentUnlocks when the component is made; a scene may switch SSS off.
    bool enableSSSTier = true;

    /// The stacks or the stones may have changed.
    Event<> OnInventoryChanged;
    /// After each reforge attempt: whether it took, and the stack.
    Event<bool, std::shared_ptr<ostras::EquipStack>> OnReforgeResult;

    /// "slot_affinity_weaponType_gradeIndex" in decimal, with affinity None as Godslayer and the weapon type 0 off
    /// the weapon slot: a Divine staff of A2 is "0_1_1_13".
    static std::string MakeKey(EquipSlot slot, EquipGrade grade, WeaponAffinity affinity, WeaponType weaponType);
    /// A key of two parts ("3_17", from before affinities) becomes "3_2_0_17"; any other key stays as it is.
    static std::string MigrateLegacyKey(std::string_view key);
    /// The roll of a reforge attempt, in [0, 100): the same for the same key and attempt on every run and device.
    static float ReforgeRoll(std::string_view key, int32_t attempt);

    /// The item stock's stones when there is one, else the mirror. Setting sets the mirror.
    int64_t ReforgeStones() const;
    void SetReforgeStones(int64_t stones) { _reforgeStones = stones; }

    /// Adds pieces to the stack of that key, making it (at reforge 0) when missing.
    void AddItem(EquipSlot slot, EquipGrade grade, int32_t amount, WeaponAffinity affinity, WeaponType weaponType);
    /// One piece of the item's kind; none does nothing.
    void AddItem(const std::shared_ptr<EquipmentItem>& item);
    /// One piece for each item, then OnInventoryChanged once more.
    void AddItems(const std::vector<std::shared_ptr<EquipmentItem>>& items);
    /// False, changing nothing, when the stack is missing or holds less; the stack stays at 0.
    bool SpendItem(EquipSlot slot, EquipGrade grade, int32_t amount, WeaponAffinity affinity, WeaponType weaponType);

    /// None when there is no such stack.
    std::shared_ptr<ostras::EquipStack> GetStack(EquipSlot slot, EquipGrade grade, WeaponAffinity affinity,
                                                 WeaponType weaponType) const;
    std::shared_ptr<ostras::EquipStack> GetStack(std::string_view key) const;
    int32_t GetQuantity(EquipSlot slot, EquipGrade grade, WeaponAffinity affinity, WeaponType weaponType) const;
    /// Every discovered stack of the slot, empty ones too: the highest grade first, then Divine before Godslayer,
    /// then by weapon type.
    std::vector<std::shared_ptr<ostras::EquipStack>> GetBySlot(EquipSlot slot) const;
    /// Every stack, in the order they were made.
    const std::vector<std::shared_ptr<ostras::EquipStack>>& AllStacks() const { return _stacks; }

    /// Wears a copy of the stack at its reforge level; the stack keeps its pieces. Nothing without equipment slots.
    void EquipStack(const std::shared_ptr<ostras::EquipStack>& stack);
    /// Whether the piece worn in the stack's slot is of the stack's key.
    bool IsEquipped(const std::shared_ptr<ostras::EquipStack>& stack) const;

    /// One reforge attempt, paid for in stones whether it takes or not; true when it took. False, changing nothing,
    /// at the grade's cap or without the stones.
    bool TryReforge(const std::shared_ptr<ostras::EquipStack>& stack);
    /// The chance of the stack's next attempt in percent; 0 for none.
    float GetReforgeRate(const std::shared_ptr<ostras::EquipStack>& stack) const;
    int32_t GetFailCount(std::string_view key) const;
    int32_t GetAttemptCount(std::string_view key) const;

    /// The pieces a conversion of `count` takes: two for each piece made, and at least two.
    static int32_t ConvertSourceCost(int32_t count);
    /// Why the conversion cannot run ("Weapons cannot change affinity"), or none when it can.
    std::optional<std::string> GetConvertBlockReason(const std::shared_ptr<ostras::EquipStack>& stack,
                                                     int32_t count) const;
    /// Turns 2 × max(count, 1) pieces into max(count, 1) of the opposite affinity, which join that stack at its
    /// reforge level. False, changing nothing, when blocked.
    bool ConvertAffinity(const std::shared_ptr<ostras::EquipStack>& stack, int32_t count);

    InventorySaveData ToSaveData() const;
    /// Replaces the stacks and counters from the record, reading its lists only as far as they go; none changes
    /// nothing. Raises no event: the restore recomputes what depends on the stacks.
    void FromSaveData(const std::optional<InventorySaveData>& data);

private:
    void OnCreate() override;

    /// The stack of the key, made empty when missing.
    std::shared_ptr<ostras::EquipStack> Ensure(EquipSlot slot, EquipGrade grade, WeaponAffinity affinity,
                                               WeaponType weaponType);
    void RequestSync() const;

    /// In the order they were made: the record keeps that order.
    std::vector<std::shared_ptr<ostras::EquipStack>> _stacks;
    std::map<std::string, size_t, std::less<>> _byKey;
    int64_t _reforgeStones = 0;
    std::map<std::string, int32_t, std::less<>> _failCounts;
    std::map<std::string, int32_t, std::less<>> _attemptCounts;
};

} // namespace ostras
