#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "rules/frame/Bodies.h"
#include "rules/shop/DivineRecords.h"
#include "rules/shop/ShopRecords.h"

/// The membership ladder's client: ten "Divine" tiers that the game server's Divine Points make claimable and a
/// claim makes count. The claimed tier's benefits (an experience and a gold bonus on the hero, extra purchases of
/// some ticket entries in the shop, daily arena tickets by mail) are the server's; this keeps the last state it
/// sent, copies the bonuses into the hero's stats and buys each claimed tier's one-time package. Nothing of it is
/// saved: it is asked for afresh at every start.
///
/// A package is bought as the shop buys: through the settlement routine, so that the record goes up before the
/// request and is saved and uploaded once the goods are granted, and a reply that never came pays nothing.
namespace ostras {

struct ShopItemSO;

class DivineSystem : public Component {
public:
    using StateResponse = DivineStateResponse;
    using Benefits = DivineBenefits;
    using ClaimBody = DivineClaimRequest;
    using BuyBody = DivinePackageBuyRequest;
    using BuyResponse = ShopBuyResponse;
    using PackageLine = ShopBuyPackageItem;
    using ErrorBody = ErrorReply;

    static constexpr std::string_view STATE_PATH = "/divine/state";
    static constexpr std::string_view CLAIM_PATH = "/divine/claim";
    static constexpr std::string_view BUY_PATH = "/shop/buy";
    static constexpr double REQUEST_TIMEOUT = 15.0;
    /// How often the start waits for an account, a sign-in and a hero.
    static constexpr double START_POLL_SECONDS = 0.5;
    /// From this claimed tier on, the badge offers the membership's web page.
    static constexpr int32_t MEMBERSHIP_TIER = 9;

    /// Used until the server sends its own, tier 1 first.
    static constexpr std::array<int64_t, 10> FALLBACK_THRESHOLDS{100,   1000,   3000,   10000,  25000,
                                                                 50000, 100000, 200000, 500000, 1000000};

    using Done = std::function<void()>;
    /// True and no text on success; false and the error otherwise.
    using Answer = std::function<void(bool ok, std::optional<std::string> error)>;

    static inline Ref<DivineSystem> Instance;
    /// After every applied reply, claim or purchase.
    static Event<>& OnStateChanged();

    /// The claimed tier of the last reply applied in this process, 0 before any: the badge shows it until the
    /// first reply of a new scene arrives.
    static int32_t LastKnownTier();

    int64_t Points() const { return _points; }
    /// 0 for none.
    int32_t ClaimedTier() const { return _claimedTier; }
    int32_t TierCount() const { return _tierCount; }
    /// 0 when there is none.
    int32_t NextTier() const { return _nextTier; }
    /// 0 or less when there is no next tier.
    int64_t NextThreshold() const { return _nextThreshold; }
    bool Claimable() const { return _claimable; }
    /// At least one state reply has been applied.
    bool Loaded() const { return _loaded; }
    /// The bonuses as fractions: 0.05 is 5 %.
    float ExpBonus() const { return _benefits.expBonus; }
    float GoldBonus() const { return _benefits.goldBonus; }
    int32_t FreeTicketBonus() const { return _benefits.freeTicketBonus; }
    int32_t PaidTicketBonus() const { return _benefits.paidTicketBonus; }
    /// Mailed by the server; only carried here.
    int32_t ArenaTicketsDaily() const { return _benefits.arenaTicketsDaily; }

    /// Asks for the state; `onDone` runs after the reply or a failure, but not when the player is not signed in.
    void FetchState(Done onDone = {});
    void Claim(int32_t tier, Answer onDone = {});
    void BuyPackage(int32_t tier, Answer onDone = {});

    /// The Divine Points of a tier, from the server's list once it sent one; 0 outside the ladder.
    int64_t ThresholdFor(int32_t tier) const;
    bool IsPackagePurchased(int32_t tier) const;
    /// The server's entry of that tier's package, or "Divine_Package3" while it sent none.
    std::string PackageEntryIdFor(int32_t tier) const;

    /// The entry's limit with the claimed tier's extra purchases; 0 or less, no limit, is returned unchanged.
    static int32_t EffectiveMaxPurchases(const ShopItemSO* item);
    /// Writes the two bonuses into the hero's stats; nothing without a hero.
    void ApplyStatBonuses();

    /// Takes a state reply's text; an unreadable one is logged and changes nothing.
    void ApplyStateJson(const std::string& json);
    /// The error a refused request's body gives: "network" without a body, its `error`, or "unknown".
    static std::string ParseError(const std::optional<std::string>& body);
    /// Grants `amount` of an item to the stock, in portions an item grant takes.
    static void GrantById(const std::string& itemId, int64_t amount);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    Routine StartupRoutine();
    Routine StateRoutine(Done onDone);
    Routine ClaimCo(int32_t tier, Answer onDone);
    Routine BuyPackageCo(int32_t tier, Answer onDone);
    /// The settled reply of a purchase: false for one that cannot be used, which then grants nothing.
    bool ApplyPurchase(int32_t tier, const std::string& entryId, const std::string& text);
    static bool SignedIn();

    int64_t _points = 0;
    int32_t _claimedTier = 0;
    int32_t _tierCount = static_cast<int32_t>(FALLBACK_THRESHOLDS.size());
    int32_t _nextTier = 0;
    int64_t _nextThreshold = 0;
    bool _claimable = false;
    bool _loaded = false;
    Benefits _benefits;
    std::set<int32_t> _purchasedTiers;
    std::vector<int64_t> _thresholds;
    std::vector<std::string> _packageEntryIds;
};

} // namespace ostras
