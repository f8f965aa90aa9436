#pragma once

#include <cstdint>
#include <string>

#include "rules/items/EquipmentTypes.h"

/// A piece's grade: a tier D..SSS and a level 1..4 inside it. Its index, tier × 4 + level − 1, runs from 0 (D1) to
/// 27 (SSS4); it keys every per-grade table and is what the saves store. An index read from a save may lie outside
/// that range: it still round-trips, and every table looked up with it gives its "outside" answer.
namespace ostras {

struct EquipGrade {
    static constexpr int LEVELS = 4;
    static constexpr int MAX_INDEX = 27;
    /// The highest grade while SSS is locked (SS4).
    static constexpr int MAX_INDEX_WITHOUT_SSS = 23;

    EquipTier tier = EquipTier::D;
    int32_t level = 1;

    constexpr int Index() const { return static_cast<int>(tier) * LEVELS + level - 1; }
    static constexpr EquipGrade FromIndex(int index) {
        return {static_cast<EquipTier>(index / LEVELS), index % LEVELS + 1};
    }

    /// "SS3".
    std::string Name() const { return std::string(EnumName(tier)) + std::to_string(level); }

    /// How many pieces of this grade merge into one of the next: 3 inside SSS, else 4.
    constexpr int MergeCost() const { return tier == EquipTier::SSS && level < LEVELS ? 3 : 4; }

    /// The next grade, unless it lies past `maxGradeIndex` (EquipmentUnlocks::MaxGradeIndex in the game); then
    /// false, and `next` is this grade.
    constexpr bool TryGetNext(EquipGrade& next, int maxGradeIndex) const {
        const int following = Index() + 1;
        if (following > maxGradeIndex) {
            next = *this;
            return false;
        }
        next = FromIndex(following);
        return true;
    }

    bool operator==(const EquipGrade&) const = default;
};

} // namespace ostras
