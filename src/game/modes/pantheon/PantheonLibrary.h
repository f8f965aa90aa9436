#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "rules/modes/pantheon/PantheonData.h"

/// The pantheon's designer data, read once at start-up from content/pantheon/: the tower (tower.json) and its gods
/// (gods/ID.json). The read refuses, with the file and the place in it, what would go wrong in play: floors that do
/// not run 1, 2, 3... in order, a floor whose god is missing, a god without a name or with stats no fight can use, a
/// body the god names that content/dungeon_enemies/ lacks, and a reward that is not an item of the catalogue that the
/// stock or the wallet holds (no equipment, no experience), since the claim grants it so.
namespace ostras {

class PantheonLibrary {
public:
    PantheonDataSO tower;
    /// In file-name order.
    std::vector<PantheonBossDataSO> gods;

    /// Null for an id no god has.
    const PantheonBossDataSO* FindGod(std::string_view id) const;
    /// The god of a floor of the tower, null when either is missing.
    const PantheonBossDataSO* GodOf(int32_t floor) const;

    /// Reads `content`/pantheon; the item catalogue and the dungeon bodies must be loaded already.
    static Result<PantheonLibrary> Read(const std::filesystem::path& content);
    /// Reads it and puts it in force.
    static Result<const PantheonLibrary*> Load(const std::filesystem::path& content);
    /// The library last loaded, until the engine shuts down; null before.
    static const PantheonLibrary* Current();
};

} // namespace ostras
