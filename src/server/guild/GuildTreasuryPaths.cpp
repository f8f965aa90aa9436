/*
 * Keeps a guild's weekly treasury as a log of pack purchases and works everything else out from
 * it. RecordTreasuryPack appends a purchase under the buyer's guild and the current week. Both
 * player paths then replay that week's log through TreasuryWeekOf, one to show the treasury and
 * the other to decide whether a node may be claimed. No running total or unlock flag is stored, so
 * a new week key starts the treasury empty. Claims are rows of their own, laid over the replayed
 * nodes.
 */
#include "server/guild/GuildTreasuryPaths.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/Numbers.h"
#include "rules/guild/GuildRecords.h"
#include "server/arena/Rankings.h"
#include "server/frame/FramePaths.h"
#include "server/guild/GuildPaths.h"
#include "server/guild/GuildWeek.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

/// The contribution gift of a node, which the member's row takes rather than the wallet.
constexpr std::string_view CONTRIBUTION_GIFT = "contribution";

std::string IsoOfUnix(int64_t unixSeconds) {
    return DateTime::FromUnixSeconds(unixSeconds).ToIso8601();
}

/// A guild's treasury of one week: its nodes as the member sees them, with the capped points.
struct TreasuryWeek {
    int32_t points = 0;
    // In the order of the rules table: a node's position is its index, the number the client sends
    // and the claim rows store. Reordering the table during a week would move existing claims to
    // other nodes.
    std::vector<GuildTreasuryNodeInfo> nodes;
};

// Replays the week's purchases oldest first to find when each node opened, then marks this
// player's claims. With thresholds 100 and 300 and purchases of 60, 50 and 250, the total runs 60,
// 110, 360: the second purchase opens node 0 and the third opens node 1.
TreasuryWeek TreasuryWeekOf(Call& call, const GuildMembership& member, std::string_view week) {
    const GuildTreasuryRules& rules = call.server.tables.guild.treasury;
    TreasuryWeek treasury;
    for (size_t i = 0; i < rules.nodes.size(); ++i)
        treasury.nodes.push_back(
            {.index = static_cast<int32_t>(i), .threshold = rules.nodes[i].threshold, .gifts = rules.nodes[i].gifts});
    // Each node unlocked at the purchase that took the running total to its threshold.
    SQLite::Statement events = sql::Query(
        call.db, "SELECT points, at FROM guild_treasury_events WHERE guild_id = ? AND week_key = ? ORDER BY at, id",
        member.guildId, week);
    int64_t total = 0;
    while (events.executeStep()) {
        // A negative event counts as zero, so the total never falls and an opened node stays open.
        total = SaturatingAdd(total, std::max<int64_t>(events.getColumn(0).getInt64(), 0));
        const int64_t at = events.getColumn(1).getInt64();
        // Every node is tested at each purchase, since one large pack can pass several thresholds
        // at once. Without a purchase nothing opens, not even a node with threshold 0.
        for (GuildTreasuryNodeInfo& node : treasury.nodes) {
            if (node.unlocked || total < node.threshold) continue;
            node.unlocked = true;
            node.unlockedAt = IsoOfUnix(at);
            // Strictly earlier: a node opened in the same second the member joined can still be
            // claimed.
            node.unlockedBeforeJoin = at < member.joinedAt;
        }
    }
    // The cap limits only the points shown. Thresholds were compared with the uncapped total
    // above, so a total of 360 under a cap of 300 shows 300.
    treasury.points = static_cast<int32_t>(std::min<int64_t>(total, rules.cap));
    SQLite::Statement claims =
        sql::Query(call.db, "SELECT node FROM guild_treasury_claims WHERE uid = ? AND guild_id = ? AND week_key = ?",
                   call.uid, member.guildId, week);
    while (claims.executeStep()) {
        const int node = claims.getColumn(0).getInt();
        // A claim whose node number lies outside the present table is passed over rather than
        // written out of bounds.
        if (node >= 0 && node < std::ssize(treasury.nodes)) treasury.nodes[static_cast<size_t>(node)].claimed = true;
    }
    // Has to come after both loops, as it combines the unlock state with the claims.
    for (GuildTreasuryNodeInfo& node : treasury.nodes)
        node.claimable = node.unlocked && !node.unlockedBeforeJoin && !node.claimed;
    return treasury;
}

Answer<GuildTreasuryResponse> GetTreasury(Call& call) {
    std::optional<Refusal> refused;
    std::optional<GuildMembership> member = CallerMembership(call, refused);
    if (!member) return *std::move(refused);
    const GuildTreasuryRules& rules = call.server.tables.guild.treasury;
    const std::string week = GuildWeekOf(call.now);
    TreasuryWeek treasury = TreasuryWeekOf(call, *member, week);
    // The fields are filled in the order written, so the unlocked nodes are counted before the
    // last field moves the list away.
    GuildTreasuryResponse reply{.status = "ok",
                                .points = treasury.points,
                                .cap = rules.cap,
                                .unlockedCount = static_cast<int32_t>(std::ranges::count_if(
                                    treasury.nodes, [](const GuildTreasuryNodeInfo& node) { return node.unlocked; })),
                                .resetAt = NextGuildWeek(call.now).ToIso8601(),
                                .nodes = std::move(treasury.nodes)};
    SQLite::Statement feed = sql::Query(call.db,
                                        "SELECT player_name, pack, points, at FROM guild_treasury_events"
                                        " WHERE guild_id = ? AND week_key = ? ORDER BY at DESC, id DESC LIMIT ?",
                                        member->guildId, week, rules.feedLength);
    while (feed.executeStep())
        reply.events.push_back({.playerName = feed.getColumn(0).getString(),
                                .productId = feed.getColumn(1).getString(),
                                .points = SaturateCast<int32_t>(feed.getColumn(2).getInt64()),
                                .at = IsoOfUnix(feed.getColumn(3).getInt64())});
    // Each buyer under the name of their latest purchase, so that a rename shows once.
    SQLite::Statement givers = sql::Query(
        call.db,
        "SELECT uid, SUM(points) AS given, (SELECT player_name FROM guild_treasury_events l WHERE l.guild_id ="
        " e.guild_id AND l.week_key = e.week_key AND l.uid = e.uid ORDER BY l.at DESC, l.id DESC LIMIT 1)"
        " FROM guild_treasury_events e WHERE guild_id = ? AND week_key = ?"
        " GROUP BY uid ORDER BY given DESC, MIN(at), uid LIMIT ?",
        member->guildId, week, rules.contributorsShown);
    // Equal sums rank by earliest purchase, then by uid, which keeps the order stable between
    // calls. The index is read before the row is added, so the first is 1.
    while (givers.executeStep())
        reply.contributors.push_back({.index = static_cast<int32_t>(reply.contributors.size()) + 1,
                                      .playerId = givers.getColumn(0).getString(),
                                      .name = givers.getColumn(2).getString(),
                                      .points = SaturateCast<int32_t>(givers.getColumn(1).getInt64())});
    return reply;
}

// Checks the node against a fresh replay, records the claim, then adds up its gifts for the reply.
Answer<GuildTreasuryClaimResponse> ClaimTreasuryNode(Call& call, const TreasuryNodeBody& body) {
    std::optional<Refusal> refused;
    std::optional<GuildMembership> member = CallerMembership(call, refused);
    if (!member) return *std::move(refused);
    const std::string week = GuildWeekOf(call.now);
    TreasuryWeek treasury = TreasuryWeekOf(call, *member, week);
    if (body.nodeIdx < 0 || body.nodeIdx >= std::ssize(treasury.nodes)) return GuildRefusal(400, "bad_node");
    const GuildTreasuryNodeInfo& node = treasury.nodes[static_cast<size_t>(body.nodeIdx)];
    if (!node.unlocked) return GuildRefusal(409, "node_locked");
    // Tested before the join check, so a node both claimed and opened before the member joined
    // answers "already_claimed".
    if (node.claimed) return GuildRefusal(409, "already_claimed");
    if (node.unlockedBeforeJoin) return GuildRefusal(403, "unlocked_before_join");

    // This row is what makes the next replay show the node as claimed. It carries the week, so the
    // same node can be claimed again in another week.
    sql::Run(
        call.db,
        "INSERT INTO guild_treasury_claims (uid, guild_id, week_key, node, settlement, at) VALUES (?, ?, ?, ?, ?, ?)",
        call.uid, member->guildId, week, body.nodeIdx, call.settlement, call.now.UnixSeconds());
    StoredWallet wallet = StoredWalletOf(StoredSaveValue(call.db, call.uid));
    int64_t contribution = member->contribution;
    for (const GuildTreasuryGift& gift : node.gifts) {
        // A quantity of zero or less is skipped, so a gift can never take anything away.
        if (gift.quantity <= 0) continue;
        if (int64_t* balance = wallet.Find(gift.itemId)) {
            *balance = SaturatingAdd(*balance, int64_t{gift.quantity});
        } else if (gift.itemId == CONTRIBUTION_GIFT) {
            // A negative spend of this settlement: dropping it with a lost claim takes the points back.
            sql::Run(
                call.db,
                "INSERT INTO guild_contribution_spends (uid, guild_id, points, settlement, at) VALUES (?, ?, ?, ?, ?)",
                call.uid, member->guildId, -int64_t{gift.quantity}, call.settlement, call.now.UnixSeconds());
            // Moves together with the row above: a gift of 50 writes a spend of -50 and raises the
            // member's contribution by 50.
            sql::Run(call.db, "UPDATE guild_members SET contribution = contribution + ? WHERE uid = ?", gift.quantity,
                     call.uid);
            // Kept in step with the update so the reply needs no second read, also when a node
            // holds several contribution gifts.
            contribution = SaturatingAdd(contribution, int64_t{gift.quantity});
        }
    }
    return GuildTreasuryClaimResponse{.status = "ok",
                                      .gifts = node.gifts,
                                      .gold = wallet.gold,
                                      .diamond = wallet.diamond,
                                      .crystal = wallet.crystal,
                                      .contribution = SaturateCast<int32_t>(contribution)};
}

} // namespace

// The guild, name and points are fixed at the time of purchase: a later change of guild, name or
// points table leaves the row as it was.
void RecordTreasuryPack(SQLite::Database& db, const GuildTreasuryRules& treasury, std::string_view uid,
                        std::string_view pack, DateTime now) {
    const std::optional<GuildMembership> member = MembershipOf(db, uid);
    // A buyer without a guild leaves no event, and joining one later does not bring the purchase
    // in.
    if (!member) return;
    sql::Run(db,
             "INSERT INTO guild_treasury_events (guild_id, week_key, uid, player_name, pack, points, at)"
             " VALUES (?, ?, ?, ?, ?, ?, ?)",
             member->guildId, GuildWeekOf(now), uid, FaceOf(db, uid).displayName, pack, treasury.PointsOf(pack),
             now.UnixSeconds());
}

void AddGuildTreasuryPaths(PathTable& paths) {
    paths.Get("/guild/treasury", Access::Player, GetTreasury);
    // Registered as a settlement because the claim and spend rows store call.settlement; the read
    // above writes nothing.
    paths.Post("/guild/treasury/claim", Access::Settlement, ClaimTreasuryNode);
}

} // namespace ostras::server
