#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"
#include "rules/items/RuneTypes.h"

/// The runes the player owns and the key ("{type}_{rarity}") of the rune in each of the six rune slots, "" for
/// an empty slot. The arena also sends this record whole as the player's runes.
namespace ostras {

/// One owned rune, with the shards of the same type and rarity held for its upgrades.
struct RuneSaveEntry {
    RuneType type{};
    RuneRarity rarity = RuneRarity::Common;
    int32_t level = 0;
    int32_t shards = 0;

    JSON_FIELDS(type, rarity, level, shards)
    bool operator==(const RuneSaveEntry&) const = default;
};

struct RuneSaveData {
    std::vector<RuneSaveEntry> runes;
    std::string slot0;
    std::string slot1;
    std::string slot2;
    std::string slot3;
    std::string slot4;
    std::string slot5;

    /// The key in slot 0 to 5; "" for any other slot.
    std::string_view GetSlot(int index) const;
    /// Ignores a slot outside 0 to 5.
    void SetSlot(int index, std::string key);

    JSON_FIELDS(runes, slot0, slot1, slot2, slot3, slot4, slot5)
    bool operator==(const RuneSaveData&) const = default;
};

} // namespace ostras
