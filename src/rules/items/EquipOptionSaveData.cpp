/*
 * Reaches the records' numbered fields by index through two switches that the getters and setters
 * share. An index without a field gives a null pointer, which getters pass on and setters take as
 * nothing to do. The pointers returned lead into the record itself.
 */
#include "rules/items/EquipOptionSaveData.h"

#include <utility>

namespace ostras {
namespace {

// Works by field name, so it serves a preset, const or not, and also the whole record, whose slots
// are optionals.
template <class Preset>
auto* PresetSlot(Preset& preset, int index) {
    switch (index) {
        case 0: return &preset.slot0;
        case 1: return &preset.slot1;
        case 2: return &preset.slot2;
        case 3: return &preset.slot3;
        case 4: return &preset.slot4;
        case 5: return &preset.slot5;
        // The cast is needed because an `auto*` return must deduce one type from every return
        // statement.
        default: return static_cast<decltype(&preset.slot0)>(nullptr);
    }
}

template <class Record>
auto* RecordPreset(Record& record, int index) {
    switch (index) {
        case 0: return &record.preset0;
        case 1: return &record.preset1;
        case 2: return &record.preset2;
        case 3: return &record.preset3;
        case 4: return &record.preset4;
        default: return static_cast<decltype(&record.preset0)>(nullptr);
    }
}

} // namespace

const SlotOptionsSaveData* EquipOptionPreset::GetSlot(int index) const {
    return PresetSlot(*this, index);
}

void EquipOptionPreset::SetSlot(int index, SlotOptionsSaveData slot) {
    if (SlotOptionsSaveData* target = PresetSlot(*this, index)) *target = std::move(slot);
}

const EquipOptionPreset* EquipOptionSaveData::GetPreset(int index) const {
    return RecordPreset(*this, index);
}

void EquipOptionSaveData::SetPreset(int index, EquipOptionPreset preset) {
    if (EquipOptionPreset* target = RecordPreset(*this, index)) *target = std::move(preset);
}

const SlotOptionsSaveData* EquipOptionSaveData::GetLegacySlot(int index) const {
    // The older set of lines has the same field names as a preset's slots.
    const std::optional<SlotOptionsSaveData>* slot = PresetSlot(*this, index);
    // Two kinds of absence: a null pointer for an index outside 0 to 5, and an empty optional for
    // a slot the record lacks. The pointer must be tested first.
    return slot != nullptr && slot->has_value() ? &**slot : nullptr;
}

} // namespace ostras
