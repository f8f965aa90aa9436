#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Json.h"

/// The replies of the leaderboards the server ranks: stage progress, the Crucible's best damage, the pantheon's
/// highest floor and the guild raid. A row's `actualRank` is its place from 1; a title is a title id or a title
/// text, empty for none. The own place is 0 for a player the board does not rank.
namespace ostras {

struct StageLeaderboardEntry {
    std::string displayName;
    int32_t level = 0;
    int32_t stage = 0;
    int32_t actualRank = 0;
    std::string title;

    JSON_FIELDS(displayName, level, stage, actualRank, title)
};

/// GET "/player/stage-leaderboard".
struct StageLeaderboardResponse {
    std::vector<StageLeaderboardEntry> leaderboard;
    int32_t myRank = 0;
    int32_t myStage = 0;

    JSON_FIELDS(leaderboard, myRank, myStage)
};

struct CrucibleLeaderboardEntry {
    std::string displayName;
    int32_t level = 0;
    int64_t bestDamage = 0;
    int32_t actualRank = 0;
    std::string title;

    JSON_FIELDS(displayName, level, bestDamage, actualRank, title)
    bool operator==(const CrucibleLeaderboardEntry&) const = default;
};

/// GET "/dungeon/leaderboard".
struct CrucibleLeaderboardResponse {
    std::vector<CrucibleLeaderboardEntry> leaderboard;
    int32_t myRank = 0;
    int64_t myBest = 0;

    JSON_FIELDS(leaderboard, myRank, myBest)
};

struct PantheonLeaderboardEntry {
    std::string displayName;
    int32_t level = 0;
    int32_t floor = 0;
    int32_t actualRank = 0;
    std::string title;
    /// A hex colour, with or without a leading "#".
    std::string titleColor;

    JSON_FIELDS(displayName, level, floor, actualRank, title, titleColor)
};

/// GET "/pantheon/leaderboard".
struct PantheonLeaderboardResponse {
    std::vector<PantheonLeaderboardEntry> leaderboard;
    int32_t myRank = 0;
    int32_t myFloor = 0;

    JSON_FIELDS(leaderboard, myRank, myFloor)
};

/// A guild's row; its damage is a decimal text, so that a 64-bit value reads without loss everywhere.
struct GuildRaidLeaderboardEntry {
    std::string name;
    int32_t level = 0;
    int32_t iconId = 0;
    int32_t members = 0;
    int32_t memberCap = 0;
    std::string totalDamage;
    bool killed = false;
    int32_t actualRank = 0;

    JSON_FIELDS(name, level, iconId, members, memberCap, totalDamage, killed, actualRank)
};

/// GET "/guild/boss/leaderboard"; `myGuildId` is empty for a player without a guild.
struct GuildRaidLeaderboardResponse {
    std::vector<GuildRaidLeaderboardEntry> leaderboard;
    std::string myGuildId;
    int32_t myRank = 0;
    std::string myDamage;

    JSON_FIELDS(leaderboard, myGuildId, myRank, myDamage)
};

} // namespace ostras
