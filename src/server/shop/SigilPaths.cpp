#include "server/shop/SigilPaths.h"

#include <algorithm>
#include <map>

#include "server/frame/FramePaths.h"
#include "server/items/ItemPaths.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

/// Pins of the enumeration, distinct, at most six, and the locked one among them.
bool ValidSigilPins(const SigilPullRequest& request) {
    const std::vector<int32_t>& pins = request.pinnedTypes;
    if (pins.empty() || pins.size() > static_cast<size_t>(SIGIL_PIN_COUNT)) return false;
    for (size_t index = 0; index < pins.size(); ++index) {
        if (!IsRuneType(pins[index])) return false;
        if (std::find(pins.begin(), pins.begin() + static_cast<std::ptrdiff_t>(index), pins[index]) !=
            pins.begin() + static_cast<std::ptrdiff_t>(index))
            return false;
    }
    return std::find(pins.begin(), pins.end(), request.lockedType) != pins.end();
}

/// A settlement. The pulls are capped by the tickets the stored record holds, which the settlement's upload has
/// just brought up to date; the client spends them and adds the shards to its rune stock.
Answer<SigilPullResponse> SigilPull(Call& call, const SigilPullRequest& request) {
    if (!ValidSigilPins(request))
        return Refusal::Error(400, "The pins must be distinct rune types and hold the locked one");
    const int64_t tickets = StoredItemCount(StoredSaveValue(call.db, call.uid), SIGIL_TICKET_ID);
    if (tickets <= 0) return Refusal::Error(400, "No sigil tickets");
    const int32_t pulls =
        static_cast<int32_t>(std::min<int64_t>(std::clamp(request.pulls, 1, SIGIL_MAX_BATCH), tickets));
    const int64_t before =
        sql::OneInteger(call.db, "SELECT COALESCE(SUM(pulls), 0) FROM sigil_pulls WHERE uid = ?", call.uid).value_or(0);
    SigilPullResponse reply =
        RollSigilPulls(DEFAULT_SIGIL_TIERS, request.pinnedTypes, request.lockedType, pulls, before, call.random);
    sql::Run(call.db, "INSERT INTO sigil_pulls (uid, pulls, settlement, at) VALUES (?, ?, ?, ?)", call.uid, pulls,
             call.settlement, call.now.UnixSeconds());
    return reply;
}

} // namespace

SigilPullResponse RollSigilPulls(std::span<const SigilPullTier> tiers, std::span<const int32_t> pins,
                                 int32_t lockedType, int32_t pulls, int64_t pullsBefore, Random& random) {
    SigilPullResponse reply;
    std::map<int32_t, int32_t> gains;
    for (int32_t pull = 1; pull <= pulls; ++pull) {
        const SigilPullTier& tier = tiers[SigilTierOf(tiers, random.Double(0.0, 1.0))];
        const bool pity = (pullsBefore + pull) % SIGIL_PITY_INTERVAL == 0;
        const int32_t type =
            pity ? lockedType : pins[static_cast<size_t>(random.Int(0, static_cast<int>(pins.size())))];
        gains[type] += tier.shards;
        reply.totalShards += tier.shards;
        reply.bestPull = std::max(reply.bestPull, tier.shards);
        if (tier.isJackpot) ++reply.jackpotCount;
    }
    // The pins keep their order in the reply; the map holds nothing else.
    for (int32_t pin : pins) {
        auto gain = gains.find(pin);
        if (gain == gains.end()) continue;
        reply.gainTypes.push_back(pin);
        reply.gainAmounts.push_back(gain->second);
    }
    reply.ticketsSpent = pulls;
    reply.pityCounter = static_cast<int32_t>((pullsBefore + pulls) % SIGIL_MAX_PITY);
    return reply;
}

void AddSigilPaths(PathTable& paths) {
    paths.Post("/gacha/sigil", Access::Settlement, SigilPull);
}

} // namespace ostras::server
