#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/Json.h"

/// The skills of an opponent's snapshot as the battle scene reads them: the snapshot's skill record without the
/// skill system's level, in the same layout (per weapon the levels, index 0 the basic-attack mastery and 1..6 the
/// skills; the four equipped skill ids), so that one text reads as either.
namespace ostras {

struct SkillSnapshotHelper {
    std::vector<int32_t> activeSkillLevels;
    std::vector<int32_t> staffSkillLevels;
    std::vector<int32_t> scytheSkillLevels;
    /// None when the snapshot carries no ranks, which leaves the ghost's passives as they are.
    std::optional<std::vector<int32_t>> passiveRanks;
    std::vector<int32_t> swordEquippedSkills{0, 1, 2, 3};
    std::vector<int32_t> staffEquippedSkills{0, 1, 2, 3};
    std::vector<int32_t> scytheEquippedSkills{0, 1, 2, 3};

    JSON_FIELDS(activeSkillLevels, staffSkillLevels, scytheSkillLevels, passiveRanks, swordEquippedSkills,
                staffEquippedSkills, scytheEquippedSkills)
};

} // namespace ostras
