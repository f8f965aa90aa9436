#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "rules/stage/ChapterDataSO.h"
#include "rules/stage/EnemyDataSO.h"

/// The main map's designer data, read once at start-up: every enemy and boss kind of content/enemies/, and the
/// ladder's chapters, made from the ten places of content/chapters/places/ repeated over the tiers of
/// content/chapters/ladder.json. Chapter `i` is place `i` mod 10 in tier `i` / 10. The load refuses, with the file
/// and the fault, what would fail in play: a kind whose figure or effect is missing, a body whose collider is too
/// thin for the hero's blows, an attack that cannot reach from where its body stops, a chapter naming a kind that
/// does not exist or a boss that is none, and a stage with more bosses than the arena holds.
namespace ostras {

class StageLibrary {
public:
    /// The most bosses one fight stands in the arena: a third would stand on the first.
    static constexpr size_t MOST_BOSSES = 2;

    /// Reads `content`/enemies and `content`/chapters; figures and effects must be loaded already.
    static Result<const StageLibrary*> Load(const std::filesystem::path& content);
    /// The library last loaded, until the engine shuts down; null before.
    static const StageLibrary* Current();
    /// Puts a library made in code in force (a test's chapters).
    static void Use(StageLibrary library);

    /// By file name.
    std::map<std::string, EnemyRef, std::less<>> enemies;
    std::vector<ChapterDataSO> chapters;

    EnemyRef FindEnemy(std::string_view id) const;
};

} // namespace ostras
