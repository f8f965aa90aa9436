#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"
#include "rules/frame/Bodies.h"

/// The two battle passes, daily attendance and growth, as client and server both know them: twenty nodes each at
/// rising point thresholds, every node with a free and a premium reward, and the crystal price of the premium
/// track. The server pays its claims and sells its premium tracks by these; the client shows them. Also the
/// records of the "/battlepass/" exchange.
namespace ostras {

enum class BattlePassTrack { Free = 0, Premium = 1 };

struct BattlePassReward {
    std::string itemId;
    int32_t quantity = 0;
};

struct BattlePassNode {
    int32_t requiredPoints = 0;
    BattlePassReward free;
    BattlePassReward premium;

    const BattlePassReward& RewardOn(BattlePassTrack track) const {
        return track == BattlePassTrack::Premium ? premium : free;
    }
};

struct BattlePassDef {
    std::string id;
    std::string displayName;
    int32_t maxPoints = 0;
    std::string objectiveText;
    /// 0: the pass runs without a season clock.
    int32_t seasonDays = 0;
    /// The wallet currency id of the premium price.
    std::string premiumCurrency;
    int32_t premiumPrice = 0;
    std::vector<BattlePassNode> nodes;

    /// None out of range.
    const BattlePassNode* Node(int32_t index) const;
};

inline constexpr std::string_view PASS_ATTENDANCE = "daily_attendance";
inline constexpr std::string_view PASS_GROWTH = "growth";

/// Both passes, attendance first; built on first use.
std::span<const BattlePassDef> BattlePassDefs();
/// None for an unknown id.
const BattlePassDef* FindBattlePassDef(std::string_view passId);

/// "free" or "premium", as the claim names a track.
std::string_view BattlePassTrackName(BattlePassTrack track);
/// None for any other word.
std::optional<BattlePassTrack> ParseBattlePassTrack(std::string_view name);

/// One item of a track's summed rewards.
struct BattlePassTrackTotal {
    std::string itemId;
    int64_t quantity = 0;
};

/// What a track of the pass gives in all, an entry an item in the order the nodes first name it; empty for an
/// unknown pass.
std::vector<BattlePassTrackTotal> BattlePassTrackTotals(std::string_view passId, BattlePassTrack track);

struct BattlePassClaimRequest {
    std::string passId;
    /// "free" or "premium".
    std::string track;
    int32_t nodeIndex = 0;
    JSON_FIELDS(passId, track, nodeIndex)
};

struct BattlePassBuyRequest {
    std::string passId;
    JSON_FIELDS(passId)
};

/// One pass as the server keeps it for a player.
struct BattlePassEntry {
    std::string passId;
    int32_t points = 0;
    int32_t maxPoints = 0;
    bool premium = false;
    int32_t daysLeft = 0;
    std::vector<int32_t> claimedFree;
    std::vector<int32_t> claimedPremium;
    JSON_FIELDS(passId, points, maxPoints, premium, daysLeft, claimedFree, claimedPremium)
};

struct BattlePassMap {
    std::optional<BattlePassEntry> daily_attendance;
    std::optional<BattlePassEntry> growth;
    JSON_FIELDS(daily_attendance, growth)
};

/// Every "/battlepass/" reply: both passes and the three absolute balances.
struct BattlePassStateResponse {
    std::optional<BattlePassMap> passes;
    std::optional<int64_t> gold;
    std::optional<int64_t> diamond;
    std::optional<int64_t> crystal;
    JSON_FIELDS(passes, gold, diamond, crystal)

    bool HasBalances() const { return gold && diamond && crystal; }
};

/// A refusal's body: the server's one shape of it.
using BattlePassErrorResponse = ErrorReply;

} // namespace ostras
