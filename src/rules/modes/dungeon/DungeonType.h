#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/Json.h"

/// The five kinds of dungeon, each with a goal of its own: the Vault wants its kill target of mobs before the time
/// runs out, the Archives and the Sanctum their boss dead, the Forge a target that heals itself dead, and the
/// Crucible as much damage as can be dealt to a target that cannot die, which always counts as a success at
/// time-up. Each kind has one dungeon, whose id the server and the tutorial's dungeon steps know it by; the kind's
/// number indexes both tables below, and content writes the kind by name.
namespace ostras {

enum class DungeonType : int32_t {
    GoldVault = 0,
    HollowArchives = 1,
    Crucible = 2,
    OstraSanctum = 3,
    AbyssalForge = 4
};
JSON_ENUM(DungeonType, GoldVault, HollowArchives, Crucible, OstraSanctum, AbyssalForge)

inline constexpr size_t DUNGEON_TYPE_COUNT = 5;

/// What the dungeon screens call each kind, by kind.
inline constexpr std::array<std::string_view, DUNGEON_TYPE_COUNT> DUNGEON_NAMES{
    "Vault of the Fallen", "Hollow Archives", "The Crucible", "Ostra Sanctum", "Abyssal Forge"};

/// The id of each kind's dungeon, by kind.
inline constexpr std::array<std::string_view, DUNGEON_TYPE_COUNT> DUNGEON_IDS{
    "gold_vault", "hollow_archives", "crucible", "ostra_sanctum", "abyssal_forge"};

/// The kind's entry of a table by kind; "" for a number that names no kind.
constexpr std::string_view DungeonTableEntry(const std::array<std::string_view, DUNGEON_TYPE_COUNT>& table,
                                             DungeonType type) {
    const auto index = static_cast<int64_t>(type);
    return index < 0 || index >= static_cast<int64_t>(table.size()) ? std::string_view()
                                                                    : table[static_cast<size_t>(index)];
}

/// The kind's display name.
constexpr std::string_view DungeonName(DungeonType type) {
    return DungeonTableEntry(DUNGEON_NAMES, type);
}

/// The id of the kind's dungeon.
constexpr std::string_view DungeonIdOf(DungeonType type) {
    return DungeonTableEntry(DUNGEON_IDS, type);
}

} // namespace ostras
