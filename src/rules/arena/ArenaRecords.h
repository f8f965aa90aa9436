#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"

/// The arena's requests and replies, which the arena service, the battle scene, the ghost opponent and the server
/// all read. The arena is asynchronous: after each save upload the client sends a snapshot of the hero's build,
/// which the server hands to other players as the opponent they fight. Everything else (ratings, tiers, places,
/// tickets, medals, refreshes, battles, history, the board) is the server's. A field that a reply leaves out keeps
/// its zero value.
namespace ostras {

/// GET "/arena/profile".
struct ArenaProfile {
    int32_t rating = 0;
    /// "Gold III".
    std::string rankTier;
    /// The place on the arena board; 0 or less is none.
    int32_t actualRank = 0;
    int64_t arenaMedal = 0;
    int32_t arenaTicket = 0;
    /// Of a daily five.
    int32_t dailyTicket = 0;
    int32_t refreshCount = 0;
    int32_t refreshMax = 0;

    JSON_FIELDS(rating, rankTier, actualRank, arenaMedal, arenaTicket, dailyTicket, refreshCount, refreshMax)
};

struct ArenaOpponent {
    /// The id a battle is started with.
    std::string playerId;
    std::string displayName;
    int32_t level = 0;
    int32_t rating = 0;
    std::string rankTier;
    int32_t actualRank = 0;
    std::string weaponType;

    JSON_FIELDS(playerId, displayName, level, rating, rankTier, actualRank, weaponType)
};

/// GET "/arena/opponents".
struct ArenaOpponentList {
    std::optional<std::vector<ArenaOpponent>> opponents;

    JSON_FIELDS(opponents)
};

/// POST "/arena/refresh".
struct ArenaRefreshResponse {
    std::optional<std::vector<ArenaOpponent>> opponents;
    /// Refreshes used after this one.
    int32_t refreshCount = 0;
    /// What the server charged for it.
    int32_t diamondSpent = 0;

    JSON_FIELDS(opponents, refreshCount, diamondSpent)
};

/// An opponent's build as the server hands it out. The snapshot members are JSON texts inside strings, as they were
/// uploaded; a reader treats them as another player's input.
struct GhostSnapshot {
    std::string playerId;
    std::string displayName;
    std::string title;
    /// Six or eight hex digits without "#"; empty draws white.
    std::string titleColor;
    int32_t level = 0;
    /// A GhostHeroStats.
    std::string heroStats;
    std::string equipmentSnapshot;
    /// A SkillSnapshotData.
    std::string skillSnapshot;
    std::string awakeningSnapshot;
    std::string sigilSnapshot;
    std::string weaponType;
    std::string weaponAffinity;
    int32_t snapshotVersion = 0;

    JSON_FIELDS(playerId, displayName, title, titleColor, level, heroStats, equipmentSnapshot, skillSnapshot,
                awakeningSnapshot, sigilSnapshot, weaponType, weaponAffinity, snapshotVersion)
};

/// POST "/arena/start-battle", whose body is {"opponentId": ...}.
struct ArenaStartBattleRequest {
    std::string opponentId;

    JSON_FIELDS(opponentId)
};

struct ArenaBattleStart {
    std::string battleId;
    GhostSnapshot opponent;
    bool ticketSpent = false;
    std::string expireAt;

    JSON_FIELDS(battleId, opponent, ticketSpent, expireAt)
};

/// POST "/arena/submit-result". The duration goes with one decimal.
struct ArenaSubmitRequest {
    std::string battleId;
    /// "win" or "lose".
    std::string result;
    int64_t playerDamage = 0;
    int64_t opponentDamage = 0;
    double duration = 0.0;

    JSON_FIELDS(battleId, result, playerDamage, opponentDamage, duration)
};

struct ArenaBattleResult {
    /// "win" or "lose".
    std::string result;
    int32_t ratingBefore = 0;
    int32_t ratingAfter = 0;
    int32_t ratingDelta = 0;
    int32_t rewardMedals = 0;
    bool ticketSpent = false;
    /// The win gave no rating: this opponent was beaten the day's `ratedWinCap` times already.
    bool ratingCapped = false;
    int32_t ratedWinCap = 0;

    JSON_FIELDS(result, ratingBefore, ratingAfter, ratingDelta, rewardMedals, ticketSpent, ratingCapped, ratedWinCap)
};

/// One battle of GET "/arena/history". Its keys are the server's own snake_case, so its fields are named so.
struct ArenaHistoryEntry {
    std::string opponent_name;
    std::string result;
    int64_t player_damage = 0;
    int64_t opponent_damage = 0;
    int32_t rating_before = 0;
    int32_t rating_after = 0;
    int32_t rating_delta = 0;
    int32_t reward_medals = 0;
    std::string created_at;

    JSON_FIELDS(opponent_name, result, player_damage, opponent_damage, rating_before, rating_after, rating_delta,
                reward_medals, created_at)
};

struct ArenaHistoryList {
    std::optional<std::vector<ArenaHistoryEntry>> history;

    JSON_FIELDS(history)
};

/// POST "/arena/sync-items": tickets and medals moved from the item stock onto the arena profile.
struct ArenaSyncItemsRequest {
    int32_t tickets = 0;
    int32_t medals = 0;

    JSON_FIELDS(tickets, medals)
};

/// The hero's composed stats as a snapshot carries them.
struct GhostHeroStats {
    float maxHP = 0.0f;
    float attack = 0.0f;
    float defense = 0.0f;
    float magicResist = 0.0f;
    float critChance = 0.0f;
    float critDamage = 0.0f;
    float attackSpeed = 0.0f;
    float moveSpeed = 0.0f;
    float hpRegen = 0.0f;
    /// Always 0.
    float rage = 0.0f;
    float damageReduction = 0.0f;
    float lifesteal = 0.0f;
    float cooldownReduction = 0.0f;

    JSON_FIELDS(maxHP, attack, defense, magicResist, critChance, critDamage, attackSpeed, moveSpeed, hpRegen, rage,
                damageReduction, lifesteal, cooldownReduction)
};

/// The skills a snapshot carries, copied from the save record: per weapon the levels (index 0 the basic-attack
/// mastery, 1..6 the skills, each 0-based) and the four equipped skill ids (0..5, the levels' index less one).
struct SkillSnapshotData {
    int32_t skillSystemLevel = 0;
    std::vector<int32_t> activeSkillLevels;
    std::vector<int32_t> staffSkillLevels;
    std::vector<int32_t> scytheSkillLevels;
    std::vector<int32_t> passiveRanks;
    std::vector<int32_t> swordEquippedSkills{0, 1, 2, 3};
    std::vector<int32_t> staffEquippedSkills{0, 1, 2, 3};
    std::vector<int32_t> scytheEquippedSkills{0, 1, 2, 3};

    JSON_FIELDS(skillSystemLevel, activeSkillLevels, staffSkillLevels, scytheSkillLevels, passiveRanks,
                swordEquippedSkills, staffEquippedSkills, scytheEquippedSkills)
};

/// POST "/arena/update-snapshot". Every snapshot member is a JSON text inside a string.
struct SnapshotUpload {
    std::string displayName;
    int32_t level = 0;
    std::string heroStats;
    std::string equipmentSnapshot;
    std::string skillSnapshot;
    std::string awakeningSnapshot;
    std::string sigilSnapshot;
    /// "Sword", "Staff" or "Scythe".
    std::string weaponType;
    /// "None", "Divine" or "Godslayer".
    std::string weaponAffinity;

    JSON_FIELDS(displayName, level, heroStats, equipmentSnapshot, skillSnapshot, awakeningSnapshot, sigilSnapshot,
                weaponType, weaponAffinity)
};

/// GET "/arena/leaderboard".
struct ArenaLeaderboardEntry {
    std::string displayName;
    int32_t level = 0;
    int32_t rating = 0;
    int32_t actualRank = 0;
    /// A title id or a title text.
    std::string title;
    /// A hex colour, with or without "#"; empty for none.
    std::string titleColor;

    JSON_FIELDS(displayName, level, rating, actualRank, title, titleColor)
};

struct ArenaLeaderboardList {
    std::vector<ArenaLeaderboardEntry> leaderboard;
    /// 0 or less, or above 1000, is unranked.
    int32_t myRank = 0;

    JSON_FIELDS(leaderboard, myRank)
};

/// POST "/arena/quick-battle": battles the server settles without a fight, each spending a ticket.
struct QuickBattleRequest {
    int32_t count = 0;

    JSON_FIELDS(count)
};

struct QuickBattleResponse {
    int32_t count = 0;
    int32_t totalMedals = 0;

    JSON_FIELDS(count, totalMedals)
};

} // namespace ostras
