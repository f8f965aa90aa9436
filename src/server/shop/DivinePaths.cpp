/*
 * Answers the membership ladder's state and its claims. Both handlers end in DivineStateOf, which
 * reads the claimed tier and the points from the database, works out the next step and mails the
 * day's tickets, so asking for the state can write as well. A claim passes its checks, adds its
 * row and only then builds the state, which therefore already shows the new tier.
 */
#include "server/shop/DivinePaths.h"

#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "rules/shop/DivineRecords.h"
#include "server/liveops/MailPaths.h"
#include "server/shop/Membership.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

/// Names the day's mail of arena tickets, so that it goes once a game day.
constexpr std::string_view ARENA_TICKET_GIFT = "divine_arena_tickets";

// Tiers count from 1 and the table from 0, so tier 1 reads entry 0. A tier off the ladder gives 0,
// which DivineStateOf relies on when no tier is next.
int64_t DivineThresholdOf(int32_t tier) {
    return tier >= 1 && tier <= DIVINE_TIER_COUNT ? DIVINE_TIERS[static_cast<size_t>(tier - 1)].threshold : 0;
}

bool DivinePackageBought(SQLite::Database& db, std::string_view uid, int32_t tier) {
    return sql::OneInteger(db, "SELECT 1 FROM shop_purchases WHERE uid = ? AND entry_id = ? LIMIT 1", uid,
                           DivinePackageId(tier))
        .has_value();
}

/// Today's arena tickets of the claimed tier, unless they were mailed today already.
void MailDailyTickets(Call& call, const DivineBenefits& benefits, int32_t tier) {
    if (benefits.arenaTicketsDaily <= 0) return;
    // The gift key holds the game day but not the tier, so a claim made later the same day comes
    // with the same key as the mail already sent.
    SendMail(call.db, call.uid,
             {.mailType = "gift",
              .title = "Divine arena tickets",
              .body = fmt::format("Your arena tickets of the day, as a member of Divine {}.", tier),
              .itemId = "arena_ticket",
              .quantity = benefits.arenaTicketsDaily,
              .giftKey = fmt::format("{} {}", ARENA_TICKET_GIFT, MailGameDayOf(call.now))},
             call.now);
}

DivineStateResponse DivineStateOf(Call& call) {
    const int32_t claimed = ClaimedTier(call.db, call.uid);
    const int64_t points = DivinePoints(call.db, call.uid);
    DivineStateResponse state{.points = points, .claimedTier = claimed, .tierCount = DIVINE_TIER_COUNT};
    for (int32_t tier = 1; tier <= DIVINE_TIER_COUNT; ++tier) {
        state.thresholds.push_back(DivineThresholdOf(tier));
        state.packageEntryIds.push_back(DivinePackageId(tier));
        if (DivinePackageBought(call.db, call.uid, tier)) state.purchasedTiers.push_back(tier);
    }
    // At the top tier nextTier is 0 and its threshold is 0 too, so claimable has to test nextTier
    // as well: even 0 points would reach that threshold.
    state.nextTier = claimed < DIVINE_TIER_COUNT ? claimed + 1 : 0;
    state.nextThreshold = DivineThresholdOf(state.nextTier);
    state.claimable = state.nextTier > 0 && points >= state.nextThreshold;
    state.benefits = BenefitsOfTier(claimed);
    MailDailyTickets(call, *state.benefits, claimed);
    return state;
}

Answer<DivineStateResponse> DivineState(Call& call) {
    if (call.uid.empty()) return Refusal::Error(404, "No player");
    return DivineStateOf(call);
}

/// Claims the next tier, once the points reach it; the state after the claim goes back.
Answer<DivineStateResponse> DivineClaim(Call& call, const DivineClaimRequest& request) {
    if (call.uid.empty()) return Refusal::Error(404, "No player");
    if (request.tier < 1 || request.tier > DIVINE_TIER_COUNT) return Refusal::Error(400, "No such tier");
    const int32_t claimed = ClaimedTier(call.db, call.uid);
    if (request.tier <= claimed) return Refusal::Error(409, "That tier is claimed already");
    // With tier 2 claimed, 3 goes on, 2 was refused above as claimed already, and 4 is refused
    // here.
    if (request.tier != claimed + 1) return Refusal::Error(400, "The tiers are claimed in order");
    // Points are compared and not spent: a claim only adds its row, so the same total counts
    // towards the next threshold.
    if (DivinePoints(call.db, call.uid) < DivineThresholdOf(request.tier))
        return Refusal::Error(403, "Not enough Divine Points");
    const std::optional<std::string_view> settlement =
        call.settlement.empty() ? std::nullopt : std::optional<std::string_view>(call.settlement);
    sql::Run(call.db, "INSERT INTO divine_claims (uid, tier, settlement, at) VALUES (?, ?, ?, ?)", call.uid,
             request.tier, settlement, call.now.UnixSeconds());
    return DivineStateOf(call);
}

} // namespace

void AddDivinePaths(PathTable& paths) {
    paths.Get("/divine/state", Access::Player, DivineState);
    paths.Post("/divine/claim", Access::Player, DivineClaim);
}

} // namespace ostras::server
