/*
 * Turns a slot number into one of six named string fields through a single switch, which reading
 * and writing share so their numbering cannot drift apart.
 */
#include "rules/items/RuneSaveData.h"

#include <utility>

namespace ostras {
namespace {

template <class Record>
auto* RuneSlot(Record& record, int index) {
    switch (index) {
        case 0: return &record.slot0;
        case 1: return &record.slot1;
        case 2: return &record.slot2;
        case 3: return &record.slot3;
        case 4: return &record.slot4;
        case 5: return &record.slot5;
        default: return static_cast<decltype(&record.slot0)>(nullptr);
    }
}

} // namespace

// The view points into this record, so changing the slot or destroying the record can leave it
// dangling.
std::string_view RuneSaveData::GetSlot(int index) const {
    const std::string* slot = RuneSlot(*this, index);
    return slot != nullptr ? std::string_view(*slot) : std::string_view();
}

void RuneSaveData::SetSlot(int index, std::string key) {
    if (std::string* slot = RuneSlot(*this, index)) *slot = std::move(key);
}

} // namespace ostras
