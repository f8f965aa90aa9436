#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/Result.h"
#include "rules/stage/DungeonEnemyPrefab.h"

/// The bodies of the fights away from the main map, read once at start-up from content/dungeon_enemies/: the
/// dungeons' and the pantheon's enemies and bosses, and the bodies that bosses' specials make. The load refuses,
/// with the file and the fault, what would fail in play: a body whose figure, effect or figure point is missing, a
/// collider too thin for the hero's blows, a shot where the tag melees or none where it shoots, and an attack row or a
/// special attack that cannot reach from where the body's agent halts or that names an effect, sound, figure point or
/// clip parameter the body lacks (the same checks as the main map's bosses get).
namespace ostras {

class BodyContentCheck;

class DungeonEnemyLibrary {
public:
    using BodyRef = std::shared_ptr<const DungeonEnemyPrefab>;

    /// Reads `content`/dungeon_enemies; figures and effects must be loaded already.
    static Result<const DungeonEnemyLibrary*> Load(const std::filesystem::path& content);
    /// The library last loaded, until the engine shuts down; null before.
    static const DungeonEnemyLibrary* Current();
    /// Puts a library made in code in force (a test's bodies).
    static void Use(DungeonEnemyLibrary library);
    /// What would go wrong in play with this body, as the place in its file and the fault; none when it is sound.
    static std::optional<std::string> Problem(const DungeonEnemyPrefab& body);
    /// As above, against the names `check` holds.
    static std::optional<std::string> Problem(const DungeonEnemyPrefab& body, const BodyContentCheck& check);

    /// By file name.
    std::map<std::string, BodyRef, std::less<>> bodies;

    BodyRef Find(std::string_view id) const;
};

} // namespace ostras
