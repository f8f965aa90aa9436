#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"
#include "rules/shop/DivineLadder.h"

/// The membership ladder's requests and replies. A tier's package is bought through the shop's "/shop/buy" with
/// `DivinePackageBuyRequest` and answered with the shop's own reply, whose package lines the ladder grants.
namespace ostras {

/// GET "/divine/state", and the reply of POST "/divine/claim": the player's points and standing, the ladder as the
/// server counts it, and what the claimed tier gives.
struct DivineStateResponse {
    int64_t points = 0;
    /// 0 for none.
    int32_t claimedTier = 0;
    int32_t tierCount = 0;
    /// The Divine Points of each tier, tier 1 first.
    std::vector<int64_t> thresholds;
    /// The shop entry of each tier's package, tier 1 first.
    std::vector<std::string> packageEntryIds;
    /// 0 once the last tier is claimed.
    int32_t nextTier = 0;
    /// 0 when there is no next tier.
    int64_t nextThreshold = 0;
    bool claimable = false;
    /// The tiers whose package was bought.
    std::vector<int32_t> purchasedTiers;
    std::optional<DivineBenefits> benefits;

    JSON_FIELDS(points, claimedTier, tierCount, thresholds, packageEntryIds, nextTier, nextThreshold, claimable,
                purchasedTiers, benefits)
};

/// The body of POST "/divine/claim": {"tier":3}.
struct DivineClaimRequest {
    int32_t tier = 0;
    JSON_FIELDS(tier)
};

/// The body with which a tier's package is bought from "/shop/buy": one unit of its entry.
struct DivinePackageBuyRequest {
    std::string shopEntryId;
    int32_t units = 1;
    JSON_FIELDS(shopEntryId, units)
};

} // namespace ostras
