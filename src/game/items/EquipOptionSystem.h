#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "rules/items/EquipOptionSaveData.h"
#include "rules/items/EquipmentTypes.h"
#include "rules/items/OptionReroll.h"
#include "rules/items/OptionTypes.h"

/// The random option lines of the six equipment slots. Each slot carries four lines of an attribute at a tier; the
/// lines belong to the slot, not to the piece in it, so changing equipment keeps them. The player keeps five presets
/// of all 24 lines and switches between them, and only the active one adds to the hero's stats. Up to three lines of
/// a slot may be locked, so that a reroll keeps them. Lines are never rolled here: the server rolls them, and its
/// answer is written in (ApplyServerBatchResult for the stones, ApplyServerRoll for the lines).
namespace ostras {

/// One line: an attribute at a tier.
class EquipOption {
public:
    OptionAttribute attribute = OptionAttribute::AttackPower;
    OptionTier tier = OptionTier::D;
    bool locked = false;

    float Value() const;
    std::string DisplayName() const;
    std::string TierName() const;
};

/// The four lines of one slot in one preset; an empty entry is a line never rolled.
class SlotOptions {
public:
    std::array<std::optional<EquipOption>, 4> options;

    bool IsEmpty() const;
    int LockedCount() const;
};

class EquipOptionSystem : public Component {
public:
    static constexpr const char* REROLL_STONE_ID = OPTION_REROLL_STONE_ID;
    static constexpr int BASE_REROLL_COST = OPTION_REROLL_BASE_COST;
    static constexpr int LOCK_COST_PER_LINE = OPTION_REROLL_LOCK_COST;
    static constexpr int MAX_LOCKS = OPTION_MAX_LOCKS;
    static constexpr int PRESET_COUNT = 5;
    static constexpr int LINES_PER_SLOT = 4;
    /// Within a batch of saves, an upload is asked for at most this often, in real seconds.
    static constexpr double BATCH_SYNC_INTERVAL = 5.0;

    /// The stored instance, or else the first live one in the scene, which is then stored.
    static inline Ref<EquipOptionSystem> Instance;
    static EquipOptionSystem* Find();

    /// After any line, lock or preset changed; others may raise it too (a lock toggled on the tab).
    Event<> OnOptionsChanged;
    /// After the active preset changed, before OnOptionsChanged.
    Event<> OnPresetChanged;

    int ActivePreset() const { return _activePreset; }
    /// The slot's lines in the active preset; an empty set for a number that is no slot.
    const SlotOptions& GetSlotOptions(EquipSlot slot) const;
    const SlotOptions& GetSlotOptions(int slotIndex) const;

    /// Recomposes the hero, tells the listeners and saves; false, doing nothing, for the active index or one outside
    /// 0 to 4.
    bool SetActivePreset(int index);
    /// True outside 0 to 4 as well.
    bool IsPresetEmpty(int index) const;
    /// Lines present in the preset, 0 to 24; 0 outside 0 to 4.
    int GetPresetRolledCount(int index) const;

    /// The stones a roll of the slot costs: 10, and 10 more a locked line.
    int GetRerollCost(int slot) const;
    /// The stock holds the stones for one roll of the slot.
    bool CanReroll(int slot) const;
    /// By line index: present and locked, in the active preset or in `preset` (all false for one that is none).
    std::array<bool, 4> GetLockFlags(int slot) const;
    std::array<bool, 4> GetLockFlags(int slot, int preset) const;
    /// Locks or unlocks a present line; a fourth lock of a slot is refused. Raises nothing and saves nothing: the
    /// caller raises OnOptionsChanged, and the next save carries the lock.
    bool ToggleLock(int slot, int optionIndex);

    /// A reply's bookkeeping: the stock's stones fall to the server's count (never rise), the tutorial hears of the
    /// rolls, and the record is saved. Nothing for a reply that paid no roll. The lines are not touched.
    void ApplyServerBatchResult(const std::optional<RerollBatchResponse>& reply);
    /// Writes roll `rollIndex` of a reply into the slot of `preset`, keeping its locked lines; nothing when the
    /// reply is too short for that roll, or the slot or preset is none. Recomposes the hero when the preset is the
    /// active one, and tells the listeners. Nothing is saved here.
    void ApplyServerRoll(int slot, int preset, const RerollBatchResponse& reply, int rollIndex);

    /// Lines are rolled only by the server: both refuse, with an error in the log.
    bool Reroll(int slot);
    bool AutoReroll(int slot, int maxRolls, const std::set<OptionAttribute>& stopAttributes,
                    const std::set<OptionTier>& stopTiers);

    /// Between these, saves stay in memory and an upload is asked for at most every BATCH_SYNC_INTERVAL; the end
    /// saves and asks for one.
    /// Writes the live lines into the record and asks for an upload: after a reroll's lines have all landed.
    void Save();

    void BeginBatch();
    void EndBatch();
    bool IsBatching() const { return _batching; }

    /// Adds the active preset's lines to the hero: eight totals as the factors below, the others into its stats by
    /// difference from what was applied last, so that applying twice changes nothing. Nothing without a hero.
    void ApplyAllBonuses();
    /// ApplyAllBonuses, then the hero's recomposition.
    void ApplyAndRefresh();
    /// The hero reset its additive stats: the next application adds the whole totals again.
    void ResetTracking();

    /// Fractions the hero's composition multiplies by (1 + total), or adds to its speed multipliers.
    float OptionATKPercent() const { return _atkPercent; }
    float OptionHPPercent() const { return _hpPercent; }
    float OptionDEFPercent() const { return _defPercent; }
    float OptionMRESPercent() const { return _mresPercent; }
    float OptionAtkSpeed() const { return _atkSpeed; }
    float OptionArmorPen() const { return _armorPen; }
    float OptionMagicPen() const { return _magicPen; }
    float OptionMoveSpeed() const { return _moveSpeed; }

    EquipOptionSaveData ToSaveData() const;
    /// Replaces every preset from the record (an empty preset 0 takes the older single set), activates its preset
    /// clamped to 0 to 4 and applies the bonuses; none empties them all. Raises nothing and saves nothing.
    void FromSaveData(const std::optional<EquipOptionSaveData>& data);

private:
    void OnCreate() override;
    void OnDestroy() override;

    void BuildEmptyPresets();
    void LoadPreset(int index, const EquipOptionPreset& record);
    SlotOptions* MutableSlot(int preset, int slot);
    void SaveNow();
    /// The last-applied total of an attribute that adds to the hero's stats directly; null for the other eight.
    float* LastApplied(OptionAttribute attribute);

    std::array<std::array<SlotOptions, EQUIP_SLOT_COUNT>, PRESET_COUNT> _presets{};
    int _activePreset = 0;
    /// The active preset's slots: always `_presets[_activePreset]`.
    std::array<SlotOptions, EQUIP_SLOT_COUNT>* _slotOptions = &_presets[0];
    bool _batching = false;
    double _lastBatchSync = 0;

    float _atkPercent = 0;
    float _hpPercent = 0;
    float _defPercent = 0;
    float _mresPercent = 0;
    float _atkSpeed = 0;
    float _armorPen = 0;
    float _magicPen = 0;
    float _moveSpeed = 0;
    /// What was last written into the hero's stats for each attribute that adds to them directly.
    float _prevCritCh = 0;
    float _prevCritDmg = 0;
    float _prevAcc = 0;
    float _prevLifeSteal = 0;
    float _prevCritRes = 0;
    float _prevCritDmgRed = 0;
    float _prevEvasion = 0;
    float _prevDmgRed = 0;
    float _prevSkillCDR = 0;
    float _prevDmgToMon = 0;
    float _prevMeleeDmg = 0;
    float _prevRangeDmg = 0;
    float _prevPhysicDmg = 0;
    float _prevMagicDmg = 0;
    float _prevMeleeTaken = 0;
    float _prevRangeTaken = 0;
    float _prevPhysicTaken = 0;
    float _prevMagicTaken = 0;
    float _prevBlock = 0;
    float _prevHPRegen = 0;
    float _prevGodDmg = 0;
    float _prevGodSlayerDmg = 0;
    float _prevGodRes = 0;
    float _prevGodSlayerRes = 0;
};

} // namespace ostras
