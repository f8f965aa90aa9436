#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"
#include "base/Json.h"

/// The guild service's requests and replies, which the client's guild manager and the server read alike. The guild
/// lives only on the server: the client keeps the last state it was sent and applies what replies carry. Boss HP
/// and damage travel as decimal texts, so that 64-bit values read without loss anywhere; times as ISO 8601 texts.
/// A field a reply leaves out keeps the default written here, which is also what the windows show before the first
/// reply. An optional list was left out when it is none, which some readers tell from an empty one.
namespace ostras {

enum class GuildRank : int32_t { Member = 0, Elder = 1, Master = 2 };
enum class GuildMemberAction : int32_t { Promote = 0, Transfer = 1, Kick = 2, Demote = 3 };

/// A 64-bit amount carried as a decimal text (boss HP, damage): blanks around it and one sign allowed, and 0 for an
/// empty text, junk or a value past 64 bits.
int64_t GuildAmountOf(std::string_view text);

/// A rank as the wire gives it, clamped into Member..Master.
constexpr GuildRank GuildRankOf(int32_t rank) {
    return static_cast<GuildRank>(std::clamp(rank, 0, 2));
}

/// The player's guild; an empty id is no guild.
struct GuildInfo {
    std::string id;
    std::string name;
    int32_t iconId = 0;
    int32_t level = 1;
    int32_t exp = 0;
    int32_t expPerLevel = 2000;
    int32_t maxLevel = 10;
    int32_t memberCount = 0;
    int32_t memberCap = 20;
    int32_t nextLevelMemberCap = 21;
    std::string noticeTitle;
    std::string noticeBody;
    bool autoApprove = false;

    bool Exists() const { return !id.empty(); }

    JSON_FIELDS(id, name, iconId, level, exp, expPerLevel, maxLevel, memberCount, memberCap, nextLevelMemberCap,
                noticeTitle, noticeBody, autoApprove)
};

/// One row of the roster, and of the boss's damage board.
struct GuildMemberInfo {
    int32_t index = 0;
    std::string playerId;
    std::string name;
    int32_t level = 1;
    int32_t rank = 0;
    int32_t contribution = 0;
    /// Boss damage, a 64-bit decimal text.
    std::string damage = "0";

    GuildRank Rank() const { return GuildRankOf(rank); }
    int64_t Damage() const { return GuildAmountOf(damage); }

    JSON_FIELDS(index, playerId, name, level, rank, contribution, damage)
};

/// GET "/guild/state".
struct GuildStateResponse {
    GuildInfo guild;
    int32_t myRank = 0;
    int32_t contribution = 0;
    bool checkedInToday = false;
    int32_t checkinContribution = 50;
    int32_t checkinGuildExp = 10;
    int32_t requestCount = 0;
    std::optional<std::vector<GuildMemberInfo>> members;
    int32_t playerLevel = 1;
    int32_t minLevel = 20;
    int32_t createCostDiamond = 5000;
    /// The end of the cool-down after leaving a guild; empty for none.
    std::string rejoinAt;
    std::optional<std::vector<std::string>> pendingRequests;
    std::string weeklyResetAt;

    bool HasGuild() const { return guild.Exists(); }
    GuildRank MyRank() const { return GuildRankOf(myRank); }
    bool IsMaster() const { return myRank > 1; }
    /// Read as the client reads every guild time: a time without a zone is the device's wall clock.
    std::optional<DateTime> RejoinAtUtc() const;
    std::optional<DateTime> WeeklyResetUtc() const;

    JSON_FIELDS(guild, myRank, contribution, checkedInToday, checkinContribution, checkinGuildExp, requestCount,
                members, playerLevel, minLevel, createCostDiamond, rejoinAt, pendingRequests, weeklyResetAt)
};

struct GuildListEntry {
    std::string id;
    std::string name;
    int32_t iconId = 0;
    int32_t level = 1;
    int32_t memberCount = 0;
    int32_t memberCap = 20;
    /// The player has a request pending with this guild.
    bool requestSent = false;

    bool IsFull() const { return memberCount >= memberCap; }

    JSON_FIELDS(id, name, iconId, level, memberCount, memberCap, requestSent)
};

/// GET "/guild/list?q=TEXT&page=N".
struct GuildListResponse {
    int32_t pageSize = 20;
    std::vector<GuildListEntry> guilds;

    JSON_FIELDS(pageSize, guilds)
};

struct GuildJoinRequestInfo {
    int32_t index = 0;
    std::string playerId;
    std::string name;
    int32_t level = 1;

    JSON_FIELDS(index, playerId, name, level)
};

/// GET "/guild/requests".
struct GuildRequestListResponse {
    std::vector<GuildJoinRequestInfo> requests;

    JSON_FIELDS(requests)
};

/// POST "/guild/create": the balances after paying.
struct GuildCreateResponse {
    std::string status;
    std::string guildId;
    std::string name;
    /// The founder's absolute balances after the price; a reply without all three is unreadable.
    std::optional<int64_t> gold;
    std::optional<int64_t> diamond;
    std::optional<int64_t> crystal;

    JSON_FIELDS(status, guildId, name, gold, diamond, crystal)
    bool HasBalances() const { return gold && diamond && crystal; }
};

/// A join request's `status` "joined" says the player was admitted at once.
struct GuildSimpleResponse {
    std::string status;
    std::string guildId;
    std::string playerId;

    JSON_FIELDS(status, guildId, playerId)
};

/// The roster after a member action.
struct GuildMembersResponse {
    std::string status;
    std::optional<std::vector<GuildMemberInfo>> members;

    JSON_FIELDS(status, members)
};

struct GuildCheckinResponse {
    std::string status;
    int32_t contributionGained = 0;
    int32_t contribution = 0;
    int32_t guildLevel = 0;
    int32_t guildExp = 0;

    JSON_FIELDS(status, contributionGained, contribution, guildLevel, guildExp)
};

struct GuildNoticeResponse {
    std::string status;
    std::string noticeTitle;
    std::string noticeBody;

    JSON_FIELDS(status, noticeTitle, noticeBody)
};

/// The week's boss, whose HP pool the whole guild shares.
struct GuildBossInfo {
    int32_t bossId = 1;
    std::string maxHp = "0";
    std::string remainingHp = "0";
    bool killed = false;
    std::string weekKey;
    std::string weeklyResetAt;

    int64_t MaxHp() const { return GuildAmountOf(maxHp); }
    int64_t RemainingHp() const { return GuildAmountOf(remainingHp); }
    /// What is left of the pool, 0..1; 0 for a pool of none.
    double HpFraction() const {
        const int64_t max = MaxHp();
        if (max <= 0) return 0.0;
        return std::clamp(static_cast<double>(RemainingHp()) / static_cast<double>(max), 0.0, 1.0);
    }

    JSON_FIELDS(bossId, maxHp, remainingHp, killed, weekKey, weeklyResetAt)
};

/// One timed run against the boss.
struct GuildBossFightInfo {
    float seconds = 30.0f;
    /// The boss's hit on the hero, as a share of the hero's max HP.
    float hitPercentMaxHp = 0.02f;
    float hitIntervalSeconds = 1.0f;

    JSON_FIELDS(seconds, hitPercentMaxHp, hitIntervalSeconds)
};

/// The reply of every boss request: the full record, with the player's true contribution.
struct GuildBossStateResponse {
    std::string status;
    GuildBossInfo boss;
    std::optional<GuildBossFightInfo> fight;
    int32_t attemptsUsed = 0;
    int32_t attemptsPerDay = 3;
    std::string myDamage = "0";
    /// What a sweep repeats: the damage of the last real run.
    std::string lastDamage = "0";
    /// Thresholds as shares 0..1 of the pool.
    std::optional<std::vector<float>> milestones;
    int32_t milestoneReward = 200;
    std::optional<std::vector<int32_t>> unlocked;
    std::optional<std::vector<int32_t>> claimed;
    std::optional<std::vector<GuildMemberInfo>> members;
    int32_t contributionGained = 0;
    int32_t contribution = 0;

    int32_t AttemptsLeft() const { return std::max(0, attemptsPerDay - attemptsUsed); }
    int64_t MyDamage() const { return GuildAmountOf(myDamage); }
    int64_t LastDamage() const { return GuildAmountOf(lastDamage); }
    /// A sweep repeats the last real run, so there must be one, and an attempt to spend.
    bool CanSweep() const { return LastDamage() > 0 && AttemptsLeft() > 0; }
    /// A list the reply left out holds nothing.
    bool IsUnlocked(int32_t index) const { return Holds(unlocked, index); }
    bool IsClaimed(int32_t index) const { return Holds(claimed, index); }

    JSON_FIELDS(status, boss, fight, attemptsUsed, attemptsPerDay, myDamage, lastDamage, milestones, milestoneReward,
                unlocked, claimed, members, contributionGained, contribution)

private:
    static bool Holds(const std::optional<std::vector<int32_t>>& list, int32_t index) {
        return list && std::ranges::find(*list, index) != list->end();
    }
};

struct GuildTreasuryGift {
    std::string itemId;
    int32_t quantity = 0;

    JSON_FIELDS(itemId, quantity)
};

struct GuildTreasuryNodeInfo {
    int32_t index = 0;
    /// The treasury points that unlock it.
    int32_t threshold = 0;
    std::vector<GuildTreasuryGift> gifts;
    bool unlocked = false;
    std::string unlockedAt;
    /// Unlocked before this player joined, so not theirs to claim.
    bool unlockedBeforeJoin = false;
    bool claimed = false;
    bool claimable = false;

    JSON_FIELDS(index, threshold, gifts, unlocked, unlockedAt, unlockedBeforeJoin, claimed, claimable)
};

/// A crystal pack a member bought, which filled the treasury.
struct GuildTreasuryEvent {
    std::string playerName;
    std::string productId;
    int32_t points = 0;
    std::string at;

    JSON_FIELDS(playerName, productId, points, at)
};

struct GuildTreasuryContributor {
    int32_t index = 0;
    std::string playerId;
    std::string name;
    int32_t points = 0;

    JSON_FIELDS(index, playerId, name, points)
};

/// GET "/guild/treasury".
struct GuildTreasuryResponse {
    std::string status;
    int32_t points = 0;
    int32_t cap = 5000;
    int32_t unlockedCount = 0;
    std::string resetAt;
    std::vector<GuildTreasuryNodeInfo> nodes;
    std::vector<GuildTreasuryEvent> events;
    std::vector<GuildTreasuryContributor> contributors;

    float FillRatio() const {
        return cap <= 0 ? 0.0f : std::clamp(static_cast<float>(points) / static_cast<float>(cap), 0.0f, 1.0f);
    }

    JSON_FIELDS(status, points, cap, unlockedCount, resetAt, nodes, events, contributors)
};

/// POST "/guild/treasury/claim": what the claim granted, with the balances after it (currency gifts inside them).
struct GuildTreasuryClaimResponse {
    std::string status;
    std::vector<GuildTreasuryGift> gifts;
    /// The member's absolute balances with the node's currency gifts; a reply without all three is unreadable.
    std::optional<int64_t> gold;
    std::optional<int64_t> diamond;
    std::optional<int64_t> crystal;
    int32_t contribution = 0;

    JSON_FIELDS(status, gifts, gold, diamond, crystal, contribution)
    bool HasBalances() const { return gold && diamond && crystal; }
};

/// POST "/shop/buy" with an entry of the guild shop: one unit a press, paid from the buyer's contribution.
struct GuildShopBuyBody {
    /// The entry's name in the guild's tables.
    std::string shopEntryId;
    int32_t units = 1;

    JSON_FIELDS(shopEntryId, units)
};

/// What a guild shop purchase granted (an empty item or a quantity of 0 grants nothing), and the buyer's
/// contribution after the price.
struct GuildShopBuyResponse {
    std::string itemId;
    int32_t quantity = 0;
    int32_t contribution = 0;

    JSON_FIELDS(itemId, quantity, contribution)
};

/// The body of a refused request, with the level or amount its code names.
struct GuildErrorResponse {
    std::string error;
    int32_t required = 0;
    int64_t needed = 0;
    std::string rejoinAt;

    JSON_FIELDS(error, required, needed, rejoinAt)
};

// Request bodies.
struct CreateBody {
    std::string name;
    int32_t iconId = 0;
    JSON_FIELDS(name, iconId)
};
struct GuildIdBody {
    std::string guildId;
    JSON_FIELDS(guildId)
};
struct GuildAutoApproveBody {
    bool enabled = false;
    JSON_FIELDS(enabled)
};
struct NoticeBody {
    std::string title;
    std::string body;
    JSON_FIELDS(title, body)
};
struct MilestoneBody {
    int32_t milestoneIdx = 0;
    JSON_FIELDS(milestoneIdx)
};
struct TreasuryNodeBody {
    int32_t nodeIdx = 0;
    JSON_FIELDS(nodeIdx)
};
struct PlayerIdBody {
    std::string playerId;
    JSON_FIELDS(playerId)
};
/// POST "/guild/boss/submit": the damage as a decimal text, never below 0.
struct GuildBossSubmitBody {
    std::string damage = "0";
    JSON_FIELDS(damage)
};

} // namespace ostras
