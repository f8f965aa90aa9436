#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "base/DateTime.h"
#include "rules/arena/ArenaRecords.h"

/// The arena's house opponents: builds the server keeps of its own, so that a lone player, or one far above or below
/// everyone else, always has someone to fight. They stand beside the players' uploaded builds in the same table and
/// are offered the same way. The house fields a ladder of each of the five weapons (Divine and Godslayer sword,
/// Divine and Godslayer staff, Godslayer scythe), from a hero fresh out of the opening to one with every level,
/// grade and rank that content allows, and says it is the house by name ("House Duelist").
namespace ostras::server {

struct HouseOpponent {
    /// "house_sword_divine_3": the opponent id a battle is started with.
    std::string opponentId;
    int32_t rating = 0;
    /// SnapshotPower of its stats.
    double power = 0.0;
    GhostSnapshot snapshot;
};

/// Rungs of each weapon's ladder.
inline constexpr int HOUSE_RUNGS = 8;

/// Every house opponent, weapon by weapon and from the weakest rung up; the same on every call.
std::vector<HouseOpponent> HouseOpponents();

/// Writes the house opponents into arena_opponents, inside the caller's transaction. Opponents already stored as they
/// are now stay untouched, so running it again changes nothing; a house build that changed is written anew.
void SeedHouseOpponents(SQLite::Database& db, DateTime now);

} // namespace ostras::server
