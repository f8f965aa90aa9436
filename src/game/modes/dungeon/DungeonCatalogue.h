#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "rules/modes/dungeon/DungeonSO.h"

/// The five dungeons, read once at start-up from content/dungeons/, one file a dungeon named by its id. The load
/// refuses, with the file and the fault, what would go wrong in play: a kind's dungeon missing or in a file of
/// another id, a ticket, reward or body that names nothing the game has, a dungeon that asks for no ticket where
/// its kind costs one, a run with no time or no kills to reach, growth that is not above 0, and a target that must
/// heal itself or stand still while it cannot die made of a boss brain, which does neither.
namespace ostras {

class DungeonCatalogue {
public:
    using DungeonRef = std::shared_ptr<const DungeonSO>;

    /// Reads `content`/dungeons; the item catalogue and the dungeon bodies must be loaded already.
    static Result<const DungeonCatalogue*> Load(const std::filesystem::path& content);
    /// The catalogue last loaded, until the engine shuts down; null before.
    static const DungeonCatalogue* Current();
    /// Puts a catalogue made in code in force (a test's dungeons).
    static void Use(DungeonCatalogue catalogue);
    /// What would go wrong in play with this dungeon, as its field and the fault; none when it is sound.
    static std::optional<std::string> Problem(const DungeonSO& dungeon);

    /// In the order of their kinds.
    std::vector<DungeonRef> dungeons;

    /// Null for an id no dungeon has.
    DungeonRef Find(std::string_view dungeonId) const;
};

} // namespace ostras
