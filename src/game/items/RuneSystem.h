#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "rules/items/RuneSaveData.h"
#include "rules/items/RuneTable.h"
#include "rules/items/RuneTypes.h"

/// The runes the player owns and the six rune slots that put them to work. A rune is one type and rarity pair with a
/// level from 1 to 200 and a pile of shards of that same pair, which its upgrades cost; Common and Rare shards
/// convert into Epic or Legend shards of the same type. The equipped runes feed the hero: eight types through the
/// hero's own stat composition (GetEquippedStatBonus), the rest straight into its stats (ApplyBonusesToStats).
/// Nothing here talks to the server: shards the server grants are handed in by the summon and the soul stone.
///
/// A restored record is read as it is: a rune whose type or rarity lies outside the tables is kept, worth 0 and
/// never upgraded (its cost is −1).
namespace ostras {

class PlayerStats;

/// One owned rune.
class RuneInstance {
public:
    RuneType type = RuneType::CritDamage;
    RuneRarity rarity = RuneRarity::Common;
    int level = 1;
    int shards = 0;

    float GetStat() const { return RuneTable::GetStatAtLevel(type, rarity, level); }
    int GetUpgradeCost() const { return RuneTable::GetUpgradeCost(rarity, level); }
    bool IsMaxLevel() const { return level >= RuneTable::MAX_LEVEL; }
    std::string DisplayName() const { return RuneTable::GetDisplayName(type); }
    std::string Description() const { return RuneTable::GetDescription(type, GetStat()); }
    std::string Key() const { return RuneTable::Key(type, rarity); }
};

/// The icon a rune type shows: a name of content/icons.txt.
struct RuneIconEntry {
    RuneType type = RuneType::CritDamage;
    std::string icon;
};

class RuneSystem : public Component {
public:
    static inline Ref<RuneSystem> Instance;

    static constexpr int SLOT_COUNT = 6;
    static constexpr int DISMANTLE_RATE_EPIC = 100;
    static constexpr int DISMANTLE_RATE_LEGEND = 3000;

    /// The first entry of a type wins; entries without an icon are skipped.
    std::vector<RuneIconEntry> runeIconEntries;

    /// After every change of stock, levels, shards or slots made here; not after FromSaveData.
    Event<> OnRuneChanged;

    /// Legend first, then by type; a fresh list.
    std::vector<RuneInstance> GetAllRunes() const;
    /// Null when not owned. Runes are never removed, so it stays valid until the next restore.
    const RuneInstance* GetRune(std::string_view key) const;
    /// Null for a slot outside 0 to 5, an empty slot, or a key that is not owned.
    const RuneInstance* GetEquippedRune(int slot) const;
    bool IsEquipped(std::string_view key) const { return GetEquippedSlot(key) >= 0; }
    /// 0 to 5, or −1.
    int GetEquippedSlot(std::string_view key) const;
    bool IsTypeEquipped(RuneType type) const;
    /// The type's icon name, or empty; the rarity does not matter.
    std::string_view GetRuneIcon(RuneType type, RuneRarity rarity) const;

    /// True for Common and Rare.
    static bool CanDismantle(RuneRarity rarity);
    /// 3000 for Legend, 100 for any other target.
    static int GetDismantleRate(RuneRarity target);
    /// The shards of that rune, 0 for an Epic or Legend source or a rune not owned.
    int GetDismantleableShards(RuneType type, RuneRarity source) const;
    /// Turns source shards into up to `outputCount` target units, as many as the shards pay for; the units made.
    int Dismantle(RuneType type, RuneRarity source, RuneRarity target, int outputCount);

    /// The first unit of a pair not owned becomes the rune, the rest its shards. Callers granting several pairs
    /// pass `notify` false and call NotifyRuneChanged once.
    void AddShards(RuneType type, RuneRarity rarity, int amount, bool notify);
    void NotifyRuneChanged() { OnRuneChanged.Raise(); }

    /// Into the first free slot; −1 when not owned, already in a slot, a rune of its type is in one, or all six
    /// are taken.
    int Equip(std::string_view key);
    /// Into that slot, moving the rune from its own or replacing the slot's rune; nothing for a bad slot or key.
    void EquipToSlot(std::string_view key, int slot);
    void Unequip(std::string_view key);

    /// One level for its shards; false, changing nothing, when not owned, at 200 or short of shards.
    bool Upgrade(std::string_view key);
    /// Up to `count` levels, as many as the shards and the cap allow; recomposes the hero once. The levels gained.
    int UpgradeBatch(std::string_view key, int count);
    int UpgradeMax(std::string_view key);
    int UpgradeAll();

    /// The sum of the equipped runes of that type.
    float GetEquippedStatBonus(RuneType type) const;
    /// Takes off what it added last time and adds the equipped runes' sums of the types that have a field of
    /// their own; the eight types of the stat composition are left to it. Calling it twice changes nothing more.
    void ApplyBonusesToStats(PlayerStats& stats);
    /// Forgets what was added, after the hero's additive stats were zeroed.
    void ResetTracking() { _appliedBonuses.clear(); }

    RuneSaveData ToSaveData() const;
    /// Replaces the stock and the slots; none leaves the player with no runes. No event and no refresh.
    void FromSaveData(const std::optional<RuneSaveData>& data);

private:
    void OnCreate() override;
    void OnDestroy() override;

    RuneInstance* Find(std::string_view key);
    void BuildIcons() const;
    /// Adds `delta` to the stat a type goes to; nothing for the eight types the stat composition reads itself.
    static void ApplyStatDelta(PlayerStats& stats, RuneType type, float delta);
    /// The hero recomposes its stats, when there is one.
    static void RefreshStats();
    void ReportEquipped();
    std::map<RuneType, float> GetAllEquippedBonuses() const;

    /// By key; the listing orders it.
    std::map<std::string, RuneInstance, std::less<>> _inventory;
    /// The keys in the order the runes came: the record keeps that order.
    std::vector<std::string> _order;
    /// Empty for an empty slot.
    std::array<std::string, SLOT_COUNT> _equippedKeys;
    std::map<RuneType, float> _appliedBonuses;
    /// Built from the entries, again whenever their count changed.
    mutable std::map<RuneType, std::string> _runeIcons;
    mutable size_t _iconEntriesRead = 0;
};

} // namespace ostras
