#pragma once

#include <filesystem>

#include "base/Result.h"
#include "rules/arena/GhostSkillConfig.h"

/// The ghost's three skill tables as the content gives them (content/arena/ghost_skills.json), read once at
/// start-up. Each ghost is made with copies of its own.
namespace ostras {

class GhostSkillLibrary {
public:
    /// Reads `content`/arena/ghost_skills.json; refuses a table that is not six records long.
    static Result<const GhostSkillLibrary*> Load(const std::filesystem::path& content);
    /// The tables last loaded, until the engine shuts down; null before.
    static const GhostSkillLibrary* Current();

    GhostSkillTables tables;
};

} // namespace ostras
