/*
 * Builds both pass definitions from the reward tables below and answers each lookup from that one
 * copy. The two builder functions lay out the nodes, BattlePassDefs holds the results in a
 * function-local static, and FindBattlePassDef and BattlePassTrackTotals search them. Pointers and
 * spans handed out therefore point into storage that lasts until static teardown and must not be
 * freed.
 */
#include "rules/shop/BattlePass.h"

#include <algorithm>
#include <array>

namespace ostras {
namespace {

constexpr int32_t PASS_NODES = 20;

struct PremiumRow {
    std::string_view itemId;
    int32_t quantity;
};

// Row k is the premium reward of node k, which opens at k + 1 points. A row too many does not
// compile, but a missing one leaves an empty item with quantity 0, which the totals skip.
constexpr std::array<PremiumRow, PASS_NODES> ATTENDANCE_PREMIUM{{
    {"diamond", 10000}, {"universal_dungeon_ticket", 5},
    {"diamond", 10000}, {"divine_soul", 150},
    {"diamond", 10000}, {"universal_dungeon_ticket", 5},
    {"diamond", 10000}, {"divine_soul", 150},
    {"diamond", 20000}, {"universal_dungeon_ticket", 5},
    {"diamond", 20000}, {"divine_soul", 150},
    {"diamond", 20000}, {"universal_dungeon_ticket", 5},
    {"diamond", 20000}, {"divine_soul", 150},
    {"diamond", 25000}, {"diamond", 25000},
    {"diamond", 25000}, {"diamond", 25000},
}};

// Repeats over nodes 0 to 17, six times each row; the last two nodes have rewards of their own.
constexpr std::array<PremiumRow, 3> GROWTH_PREMIUM_CYCLE{{
    {"diamond", 60000},
    {"universal_dungeon_ticket", 25},
    {"divine_soul", 170},
}};

BattlePassReward RewardOf(PremiumRow row) {
    return {.itemId = std::string(row.itemId), .quantity = row.quantity};
}

BattlePassDef AttendancePass() {
    BattlePassDef def{.id = std::string(PASS_ATTENDANCE),
                      .displayName = "Daily Attendance",
                      .maxPoints = 20,
                      .objectiveText = "Log in daily",
                      .seasonDays = 30,
                      .premiumCurrency = "crystal",
                      .premiumPrice = 1000,
                      .nodes = {}};
    for (int32_t k = 0; k < PASS_NODES; ++k)
        def.nodes.push_back({.requiredPoints = k + 1,
                             .free = {.itemId = "diamond", .quantity = 1100},
                             .premium = RewardOf(ATTENDANCE_PREMIUM[static_cast<size_t>(k)])});
    return def;
}

BattlePassDef GrowthPass() {
    BattlePassDef def{.id = std::string(PASS_GROWTH),
                      .displayName = "Growth Pass",
                      .maxPoints = 400,
                      .objectiveText = "Clear stages",
                      .seasonDays = 0,
                      .premiumCurrency = "crystal",
                      .premiumPrice = 4000,
                      .nodes = {}};
    for (int32_t k = 0; k < PASS_NODES; ++k) {
        BattlePassReward premium;
        // Without these two cases the cycle would go on: 18 % 3 is 0, which would give 60000
        // diamonds instead of 40000.
        if (k == 18)
            premium = {.itemId = "diamond", .quantity = 40000};
        else if (k == 19)
            premium = {.itemId = "targeted_gacha", .quantity = 300};
        else
            premium = RewardOf(GROWTH_PREMIUM_CYCLE[static_cast<size_t>(k % 3)]);
        // Thresholds run 20, 40 and so on to 20 * 20 = 400, which must stay equal to maxPoints for
        // the last node to match a full pass.
        def.nodes.push_back({.requiredPoints = 20 * (k + 1),
                             .free = {.itemId = "diamond", .quantity = 1800},
                             .premium = std::move(premium)});
    }
    return def;
}

} // namespace

const BattlePassNode* BattlePassDef::Node(int32_t index) const {
    // Indexes start at 0, so both passes accept 0 to 19.
    if (index < 0 || static_cast<size_t>(index) >= nodes.size()) return nullptr;
    return &nodes[static_cast<size_t>(index)];
}

std::span<const BattlePassDef> BattlePassDefs() {
    static const std::array<BattlePassDef, 2> defs{AttendancePass(), GrowthPass()};
    return defs;
}

const BattlePassDef* FindBattlePassDef(std::string_view passId) {
    for (const BattlePassDef& def : BattlePassDefs())
        if (def.id == passId) return &def;
    return nullptr;
}

std::string_view BattlePassTrackName(BattlePassTrack track) {
    return track == BattlePassTrack::Premium ? "premium" : "free";
}

std::optional<BattlePassTrack> ParseBattlePassTrack(std::string_view name) {
    // The match is exact and case-sensitive: "Premium" gives none.
    if (name == "free") return BattlePassTrack::Free;
    if (name == "premium") return BattlePassTrack::Premium;
    return std::nullopt;
}

std::vector<BattlePassTrackTotal> BattlePassTrackTotals(std::string_view passId, BattlePassTrack track) {
    std::vector<BattlePassTrackTotal> totals;
    const BattlePassDef* def = FindBattlePassDef(passId);
    if (!def) return totals;
    for (const BattlePassNode& node : def->nodes) {
        const BattlePassReward& reward = node.RewardOn(track);
        if (reward.itemId.empty()) continue;
        // A linear search keeps the order of first appearance. The attendance premium track comes
        // to 220000 diamonds, 20 universal_dungeon_ticket and 600 divine_soul, in that order.
        auto found = std::find_if(totals.begin(), totals.end(), [&reward](const BattlePassTrackTotal& total) {
            return total.itemId == reward.itemId;
        });
        if (found == totals.end())
            totals.push_back({.itemId = reward.itemId, .quantity = reward.quantity});
        else
            found->quantity += reward.quantity;
    }
    return totals;
}

} // namespace ostras
