/*
 * Mirrors the account's membership ladder from the server, applies its bonuses to the hero and
 * carries out claims and package purchases. A start-up routine waits for sign-in and hero, then
 * fetches the state. State replies and successful claims both pass through ApplyStateJson, which
 * overwrites the mirror, sets the bonuses and raises the change event. A purchase takes another
 * path, through the settlement, because its reply carries balances and items instead of a ladder.
 * The event and the last known tier live in process-wide state, so listeners can subscribe before
 * any ladder exists.
 */
#include "game/shop/DivineSystem.h"

#include <utility>

#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/ServerManager.h"
#include "game/frame/net/Settlement.h"
#include "game/hero/PlayerController.h"
#include "game/items/ItemManager.h"
#include "rules/items/ShopAssets.h"

namespace ostras {
namespace {

/// What outlives a scene's ladder: its listeners, gone at shutdown, and the tier of the last reply, which belongs to
/// the account and goes at sign-out too.
struct DivineProcessState {
    Event<> changed;
    // Read by the badge while no ladder is loaded.
    int32_t lastKnownTier = 0;
    bool resetAtShutdown = false;
    bool tierHooked = false;
};

// Every access passes here, so the shutdown handler is in place before the first listener can
// subscribe. The handler lowers its own flag, and the next use after a shutdown registers it
// again.
DivineProcessState& TheProcessState() {
    static DivineProcessState state;
    if (!state.resetAtShutdown) {
        state.resetAtShutdown = true;
        Engine::AtShutdown([] {
            state.changed.Clear();
            state.resetAtShutdown = false;
        });
    }
    // Zeroed so that the next account does not start with the tier of the one before.
    CirrelAuthManager::ForgetAtSignOut(state.tierHooked, [] { state.lastKnownTier = 0; });
    return state;
}

/// A refusal's body, or none when the request ended without a status.
std::optional<std::string> RefusalBodyOf(const HttpReply& reply) {
    if (reply.Status() == 0) return std::nullopt;
    return reply.Text();
}

} // namespace

Event<>& DivineSystem::OnStateChanged() {
    return TheProcessState().changed;
}

int32_t DivineSystem::LastKnownTier() {
    return TheProcessState().lastKnownTier;
}

// The first ladder stays; a later one destroys its own object. OnStart and OnDestroy compare with
// Instance too, so a duplicate neither polls the server nor clears the reference to the first.
void DivineSystem::OnCreate() {
    if (Instance && Instance.Get() != this) {
        Destroy(Owner());
        return;
    }
    Instance = this;
}

void DivineSystem::OnStart() {
    if (Instance.Get() == this) StartRoutine(StartupRoutine());
}

void DivineSystem::OnDestroy() {
    if (Instance.Get() == this) Instance = {};
}

bool DivineSystem::SignedIn() {
    Ref<CirrelAuthManager> account = CirrelAuthManager::Instance;
    return account && account->IsLoggedIn();
}

Routine DivineSystem::StartupRoutine() {
    // The ladder is asked for once the player can be answered and the hero can take the bonuses.
    while (!SignedIn() || !PlayerController::Instance) co_await WaitRealSeconds(START_POLL_SECONDS);
    FetchState();
}

// The state

void DivineSystem::FetchState(Done onDone) {
    if (!SignedIn()) return;
    StartRoutine(StateRoutine(std::move(onDone)));
}

Routine DivineSystem::StateRoutine(Done onDone) {
    HttpReply reply = co_await ServerManager::Send({.method = HttpMethod::Get,
                                                    .path = std::string(STATE_PATH),
                                                    .token = TokenUse::Fresh,
                                                    .timeoutSeconds = REQUEST_TIMEOUT,
                                                    .label = "Divine state"});
    if (reply.Succeeded())
        ApplyStateJson(reply.Text());
    else
        log::Warning("[Divine] state fetch failed: {}", reply.Error());
    // Runs after a failure as well, so it tells that the fetch has ended, not that the state is
    // new. A failed fetch leaves the earlier state standing.
    if (onDone) onDone();
}

// An unreadable reply changes nothing. Otherwise points and tiers are overwritten, while the tier
// count, thresholds, package ids and benefits keep their former values when the reply leaves them
// empty: a tier count of 0 does not erase a known 10.
void DivineSystem::ApplyStateJson(const std::string& json) {
    Result<StateResponse> read = json::Read<StateResponse>(json);
    if (!read) {
        log::Warning("[Divine] bad state payload: {}", read.error);
        return;
    }
    // A reply of null says nothing, and would otherwise read as a ladder of zeros.
    if (Result<json::Value> whole = json::Parse(json); whole && whole->IsNull()) return;
    const StateResponse& state = *read;
    _points = state.points;
    _claimedTier = state.claimedTier;
    _nextTier = state.nextTier;
    _nextThreshold = state.nextThreshold;
    _claimable = state.claimable;
    if (state.tierCount > 0) _tierCount = state.tierCount;
    if (!state.thresholds.empty()) _thresholds = state.thresholds;
    if (!state.packageEntryIds.empty()) _packageEntryIds = state.packageEntryIds;
    // Replaced whole, so a tier marked locally by a purchase stays only if the server lists it
    // too.
    _purchasedTiers = {state.purchasedTiers.begin(), state.purchasedTiers.end()};
    if (state.benefits) _benefits = *state.benefits;
    _loaded = true;
    TheProcessState().lastKnownTier = _claimedTier;
    ApplyStatBonuses();
    // Raised last, so listeners find the fields, the last known tier and the hero's bonuses
    // already in step.
    OnStateChanged().Raise();
}

// Tier 1 reads index 0. The server's table, once there, replaces the fallback entirely: with 8
// server entries tier 9 gives 0, not the fallback's ninth value.
int64_t DivineSystem::ThresholdFor(int32_t tier) const {
    if (tier < 1) return 0;
    const auto index = static_cast<size_t>(tier - 1);
    if (!_thresholds.empty()) return index < _thresholds.size() ? _thresholds[index] : 0;
    return index < FALLBACK_THRESHOLDS.size() ? FALLBACK_THRESHOLDS[index] : 0;
}

bool DivineSystem::IsPackagePurchased(int32_t tier) const {
    return _purchasedTiers.contains(tier);
}

// Unlike the thresholds, the fallback works for each tier: with 8 server ids, tier 9 gets the id
// built by DivinePackageId.
std::string DivineSystem::PackageEntryIdFor(int32_t tier) const {
    if (tier >= 1 && static_cast<size_t>(tier) <= _packageEntryIds.size())
        return _packageEntryIds[static_cast<size_t>(tier - 1)];
    return DivinePackageId(tier);
}

// The benefits

int32_t DivineSystem::EffectiveMaxPurchases(const ShopItemSO* item) {
    if (!item) return 0;
    const DivineSystem* ladder = Instance.Get();
    if (item->maxPurchases <= 0 || !ladder || !ladder->Loaded()) return item->maxPurchases;
    return EffectiveLimit(*item, ladder->_benefits);
}

void DivineSystem::ApplyStatBonuses() {
    Ref<PlayerController> hero = PlayerController::Instance;
    if (!hero) return;
    // Assigned and not added, so applying the same reply twice does not stack the bonus.
    hero->stats.goldBonusPercent = GoldBonus();
    hero->stats.expBonusPercent = ExpBonus();
}

// Claims

void DivineSystem::Claim(int32_t tier, Answer onDone) {
    StartRoutine(ClaimCo(tier, std::move(onDone)));
}

Routine DivineSystem::ClaimCo(int32_t tier, Answer onDone) {
    // Captures `onDone` by reference, which holds across the wait because the parameter lives in
    // the routine's own frame.
    auto answer = [&onDone](bool ok, std::optional<std::string> error) {
        if (onDone) onDone(ok, std::move(error));
    };
    if (!SignedIn()) {
        answer(false, "auth");
        co_return;
    }
    Result<std::string> body = json::Write(ClaimBody{.tier = tier});
    if (!body) {
        answer(false, "unknown");
        co_return;
    }
    HttpReply reply = co_await ServerManager::Send({.method = HttpMethod::Post,
                                                    .path = std::string(CLAIM_PATH),
                                                    .body = *std::move(body),
                                                    .token = TokenUse::Fresh,
                                                    .timeoutSeconds = REQUEST_TIMEOUT,
                                                    .label = "Divine claim"});
    if (reply.Succeeded()) {
        // A claim's reply is a whole ladder state, applied before the answer so that the callback
        // already sees the new tier.
        ApplyStateJson(reply.Text());
        answer(true, std::nullopt);
        co_return;
    }
    std::string error = ParseError(RefusalBodyOf(reply));
    log::Warning("[Divine] claim {} refused: {}", tier, error);
    // The ladder may have moved on elsewhere: what the server holds is shown again.
    FetchState();
    answer(false, std::move(error));
}

// Packages

void DivineSystem::BuyPackage(int32_t tier, Answer onDone) {
    StartRoutine(BuyPackageCo(tier, std::move(onDone)));
}

Routine DivineSystem::BuyPackageCo(int32_t tier, Answer onDone) {
    auto answer = [&onDone](bool ok, std::optional<std::string> error) {
        if (onDone) onDone(ok, std::move(error));
    };
    if (!SignedIn()) {
        answer(false, "auth");
        co_return;
    }
    // Kept as a local of the routine because the settlement's callback refers to it while the
    // request is awaited.
    const std::string entryId = PackageEntryIdFor(tier);
    Result<std::string> body = json::Write(BuyBody{.shopEntryId = entryId, .units = 1});
    if (!body) {
        answer(false, "unknown");
        co_return;
    }
    // Set by the settlement's callback and tested in place of the HTTP status: a successful reply
    // that ApplyPurchase turns down still ends as a failure.
    bool granted = false;
    HttpReply reply = co_await Settlement::Run({.method = HttpMethod::Post,
                                                .path = std::string(BUY_PATH),
                                                .body = *std::move(body),
                                                .timeoutSeconds = REQUEST_TIMEOUT,
                                                .label = "Divine package"},
                                               [this, tier, &entryId, &granted](const std::string& text) {
                                                   return granted = ApplyPurchase(tier, entryId, text);
                                               });
    if (granted) {
        answer(true, std::nullopt);
        co_return;
    }
    std::string error = ParseError(RefusalBodyOf(reply));
    log::Warning("[Divine] package {} buy refused: {}", tier, error);
    answer(false, std::move(error));
}

// Returns whether the reply was applied, which decides both the settlement and the answer to the
// buyer.
bool DivineSystem::ApplyPurchase(int32_t tier, const std::string& entryId, const std::string& text) {
    Result<BuyResponse> read = json::Read<BuyResponse>(text);
    // A reply without all three balances would empty the wallet: it grants nothing, and the settlement is lost.
    if (!read || !read->HasBalances()) {
        log::Warning("[Divine] unreadable package reply: {}", read ? "balances missing" : read.error);
        return false;
    }
    // The dereferences rely on the balance check above.
    Settlement::ApplyBalances(*read->gold, *read->diamond, *read->crystal, "Divine package");
    for (const PackageLine& line : read->packageItems) GrantById(line.itemId, line.quantity);
    // The reply holds no ladder state and no fetch follows, so the tier is marked here for the
    // slot to show it as purchased.
    _purchasedTiers.insert(tier);
    log::Info("[Divine] Package {} ({}) purchased", tier, entryId);
    OnStateChanged().Raise();
    // The settlement saves and uploads the record once this returns.
    return true;
}

// Lines with an empty id or an amount below 1 are skipped. An id missing from the database is
// logged and the remaining lines go on.
void DivineSystem::GrantById(const std::string& itemId, int64_t amount) {
    Ref<ItemManager> items = ItemManager::Instance;
    if (itemId.empty() || amount <= 0 || !items) return;
    if (!items->GrantById(itemId, amount))
        log::Error(
            "[Divine] Item '{}' is not in the ItemDatabase — granted as a generic stack. Add its ItemSO so it "
            "shows in the proper inventory.",
            itemId);
}

// A request without a status and a refusal with an empty body both give "network"; a body in which
// no error can be read gives "unknown".
std::string DivineSystem::ParseError(const std::optional<std::string>& body) {
    if (!body || body->empty()) return "network";
    return ServerManager::RefusalError(*body).value_or("unknown");
}

} // namespace ostras
