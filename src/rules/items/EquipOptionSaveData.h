#pragma once

#include <cstdint>
#include <optional>

#include "base/Json.h"
#include "rules/items/OptionTypes.h"

/// The option lines of the six equipment slots in their five presets. Each slot has four lines; a line that was
/// never rolled has no entry, and whether an entry is there matters on restore, so entries are optional. The
/// presets and their slots are always there. The record also carries one older, single set of lines (`slot0` to
/// `slot5`), which nothing writes any more and which is read only to fill an empty preset 0.
namespace ostras {

/// One option line.
struct OptionSaveEntry {
    bool rolled = false;
    OptionAttribute attribute = OptionAttribute::AttackPower;
    OptionTier tier = OptionTier::D;
    bool locked = false;

    JSON_FIELDS(rolled, attribute, tier, locked)
    bool operator==(const OptionSaveEntry&) const = default;
};

/// The four lines of one slot, by line index; empty where the line was never rolled.
struct SlotOptionsSaveData {
    std::optional<OptionSaveEntry> opt0;
    std::optional<OptionSaveEntry> opt1;
    std::optional<OptionSaveEntry> opt2;
    std::optional<OptionSaveEntry> opt3;

    JSON_FIELDS(opt0, opt1, opt2, opt3)
    bool operator==(const SlotOptionsSaveData&) const = default;
};

/// One preset: the lines of every slot, by equipment slot index.
struct EquipOptionPreset {
    SlotOptionsSaveData slot0;
    SlotOptionsSaveData slot1;
    SlotOptionsSaveData slot2;
    SlotOptionsSaveData slot3;
    SlotOptionsSaveData slot4;
    SlotOptionsSaveData slot5;

    /// The slot of index 0 to 5; none for any other index.
    const SlotOptionsSaveData* GetSlot(int index) const;
    /// Ignores an index outside 0 to 5.
    void SetSlot(int index, SlotOptionsSaveData slot);

    JSON_FIELDS(slot0, slot1, slot2, slot3, slot4, slot5)
    bool operator==(const EquipOptionPreset&) const = default;
};

struct EquipOptionSaveData {
    int32_t activePreset = 0;
    EquipOptionPreset preset0;
    EquipOptionPreset preset1;
    EquipOptionPreset preset2;
    EquipOptionPreset preset3;
    EquipOptionPreset preset4;
    std::optional<SlotOptionsSaveData> slot0;
    std::optional<SlotOptionsSaveData> slot1;
    std::optional<SlotOptionsSaveData> slot2;
    std::optional<SlotOptionsSaveData> slot3;
    std::optional<SlotOptionsSaveData> slot4;
    std::optional<SlotOptionsSaveData> slot5;

    /// The preset of index 0 to 4; none for any other index.
    const EquipOptionPreset* GetPreset(int index) const;
    /// Ignores an index outside 0 to 4.
    void SetPreset(int index, EquipOptionPreset preset);
    /// The older single set's slot of index 0 to 5 when the record has it; none otherwise.
    const SlotOptionsSaveData* GetLegacySlot(int index) const;

    JSON_FIELDS(activePreset, preset0, preset1, preset2, preset3, preset4, slot0, slot1, slot2, slot3, slot4, slot5)
    bool operator==(const EquipOptionSaveData&) const = default;
};

} // namespace ostras
