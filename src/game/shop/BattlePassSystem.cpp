/*
 * Holds the player's state in each battle pass as the server last sent it, answers questions about
 * it, and sends check-ins, claims and purchases. Refreshes and check-ins run through ReadRoutine,
 * claims and purchases through SettleRoutine; both hand a readable reply to ApplyState, which
 * replaces the stored state whole and raises OnStateChanged. Points and ownership are not worked
 * out here, so a claim changes nothing until its reply comes. Posts in flight are counted in
 * _busy, and listeners are told once a post has ended, whether or not it succeeded.
 */
#include "game/shop/BattlePassSystem.h"

#include <utility>

#include "base/Log.h"
#include "engine/scene/Object.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/ServerManager.h"
#include "game/frame/net/Settlement.h"
#include "game/items/ItemManager.h"

namespace ostras {
namespace {

/// The server's own words of a refusal, else what went wrong on the way.
std::string PassErrorText(const HttpReply& reply, std::string_view fallback) {
    if (std::optional<std::string> said = ServerManager::RefusalError(reply.Text())) return *std::move(said);
    if (!reply.Error().empty()) return reply.Error();
    return std::string(fallback);
}

BattlePassState PassStateOf(const BattlePassEntry& entry) {
    return {.points = entry.points,
            .maxPoints = entry.maxPoints,
            .premium = entry.premium,
            .daysLeft = entry.daysLeft,
            .claimedFree = {entry.claimedFree.begin(), entry.claimedFree.end()},
            .claimedPremium = {entry.claimedPremium.begin(), entry.claimedPremium.end()}};
}

} // namespace

void BattlePassSystem::OnCreate() {
    // A second instance removes its own object and leaves Instance alone. OnStart compares again,
    // so a duplicate that still gets started sends no check-in.
    if (Instance && Instance.Get() != this) {
        Destroy(Owner());
        return;
    }
    Instance = this;
}

void BattlePassSystem::OnStart() {
    if (Instance.Get() == this) StartRoutine(CheckInRoutine());
}

// Queries

std::span<const BattlePassDef> BattlePassSystem::Defs() {
    return BattlePassDefs();
}

const BattlePassDef* BattlePassSystem::GetDef(std::string_view passId) {
    return FindBattlePassDef(passId);
}

// The pointer leads into _states and goes stale with the next applied reply, which clears the map;
// use it at once and do not keep it across an await.
const BattlePassState* BattlePassSystem::GetState(std::string_view passId) const {
    auto found = _states.find(passId);
    return found == _states.end() ? nullptr : &found->second;
}

int32_t BattlePassSystem::GetPoints(std::string_view passId) const {
    const BattlePassState* state = GetState(passId);
    return state ? state->points : 0;
}

bool BattlePassSystem::HasPremium(std::string_view passId) const {
    const BattlePassState* state = GetState(passId);
    return state && state->premium;
}

bool BattlePassSystem::IsClaimed(std::string_view passId, BattlePassTrack track, int32_t nodeIndex) const {
    const BattlePassState* state = GetState(passId);
    if (!state) return false;
    return (track == BattlePassTrack::Premium ? state->claimedPremium : state->claimedFree).contains(nodeIndex);
}

// False until a state has arrived. It guides what is shown as claimable; Claim does not consult it
// and leaves the decision to the server's reply.
bool BattlePassSystem::CanClaim(std::string_view passId, BattlePassTrack track, int32_t nodeIndex) const {
    const BattlePassDef* def = GetDef(passId);
    const BattlePassState* state = GetState(passId);
    const BattlePassNode* node = def ? def->Node(nodeIndex) : nullptr;
    if (!node || !state) return false;
    if (track == BattlePassTrack::Premium && !state->premium) return false;
    // Points may equal the requirement: a node at 100 opens with 100 points and stays closed at
    // 99.
    return !IsClaimed(passId, track, nodeIndex) && state->points >= node->requiredPoints;
}

bool BattlePassSystem::HasAnyClaimable() const {
    for (const BattlePassDef& def : Defs())
        for (int32_t index = 0; index < static_cast<int32_t>(def.nodes.size()); ++index)
            if (CanClaim(def.id, BattlePassTrack::Free, index) || CanClaim(def.id, BattlePassTrack::Premium, index))
                return true;
    return false;
}

std::vector<BattlePassSystem::TrackTotal> BattlePassSystem::GetTrackTotals(std::string_view passId,
                                                                           BattlePassTrack track) const {
    return BattlePassTrackTotals(passId, track);
}

// The state

bool BattlePassSystem::ApplyState(const StateResponse& reply, bool withBalances) {
    // A reply without passes leaves the old state standing and raises no event.
    if (!reply.passes) return false;
    // Replaced, not merged: a pass the reply leaves out has no state afterwards, so its points
    // read 0 and its premium false.
    _states.clear();
    for (const std::optional<BattlePassEntry>& entry : {reply.passes->daily_attendance, reply.passes->growth})
        if (entry && !entry->passId.empty()) _states[entry->passId] = PassStateOf(*entry);
    _hasState = true;
    // Settled posts pass true; reads pass false and leave the wallet alone.
    if (withBalances && reply.HasBalances())
        Settlement::ApplyBalances(*reply.gold, *reply.diamond, *reply.crystal, "Battle pass");
    // Raised after states and balances are in place, since listeners query the service from their
    // handlers.
    OnStateChanged.Raise();
    return true;
}

bool BattlePassSystem::SignedIn() {
    Ref<CirrelAuthManager> account = CirrelAuthManager::Instance;
    return account && account->IsLoggedIn();
}

// Requests

void BattlePassSystem::CheckIn() {
    StartRoutine(ReadRoutine({.method = HttpMethod::Post,
                              .path = std::string(CHECKIN_PATH),
                              .body = "{}",
                              .token = TokenUse::Fresh,
                              .timeoutSeconds = POST_TIMEOUT,
                              .label = "Battle pass check-in"}));
}

void BattlePassSystem::Refresh() {
    if (!SignedIn()) return;
    StartRoutine(ReadRoutine({.method = HttpMethod::Get,
                              .path = std::string(STATE_PATH),
                              .token = TokenUse::Fresh,
                              .timeoutSeconds = STATE_TIMEOUT,
                              .label = "Battle pass state"}));
}

void BattlePassSystem::Claim(std::string_view passId, BattlePassTrack track, int32_t nodeIndex,
                             ResultCallback onResult) {
    if (IsBusy()) {
        if (onResult) onResult(false, "Busy");
        return;
    }
    // Copied before sending, for SettleRoutine to grant when the reply is applied. An unknown node
    // leaves it empty, and nothing is granted locally.
    std::optional<BattlePassReward> mirror;
    if (const BattlePassDef* def = GetDef(passId))
        if (const BattlePassNode* node = def->Node(nodeIndex)) mirror = node->RewardOn(track);
    Result<std::string> body = json::Write(ClaimRequest{
        .passId = std::string(passId), .track = std::string(BattlePassTrackName(track)), .nodeIndex = nodeIndex});
    StartRoutine(SettleRoutine({.method = HttpMethod::Post,
                                .path = std::string(CLAIM_PATH),
                                .body = body ? *std::move(body) : "{}",
                                .label = "Battle pass claim"},
                               std::move(mirror), std::move(onResult)));
}

// Hands over no reward to mirror, so a purchase changes only what the reply carries: pass state
// and balances.
void BattlePassSystem::BuyPremium(std::string_view passId, ResultCallback onResult) {
    if (IsBusy()) {
        if (onResult) onResult(false, "Busy");
        return;
    }
    Result<std::string> body = json::Write(BuyRequest{.passId = std::string(passId)});
    StartRoutine(SettleRoutine({.method = HttpMethod::Post,
                                .path = std::string(BUY_PATH),
                                .body = body ? *std::move(body) : "{}",
                                .label = "Battle pass premium"},
                               std::nullopt, std::move(onResult)));
}

// Looks at once and then about every second, up to CHECKIN_LOOKS times, because sign-in may finish
// after this component starts. It ends with the first check-in, and a sign-in after the last look
// starts none from here.
Routine BattlePassSystem::CheckInRoutine() {
    for (int look = 0; look < CHECKIN_LOOKS; ++look) {
        if (SignedIn()) {
            CheckIn();
            co_return;
        }
        co_await WaitRealSeconds(1.0);
    }
    log::Info("[BattlePass] Not signed in — attendance check-in skipped this session");
}

Routine BattlePassSystem::ReadRoutine(ServerRequest request) {
    const bool post = request.method == HttpMethod::Post;
    // Kept for the log lines, as the request itself is moved into Send.
    const std::string path = request.path;
    if (!SignedIn()) co_return;
    // Refreshes are not counted. It is a counter and not a flag because CheckIn does not test
    // IsBusy and may overlap another post.
    if (post) ++_busy;
    HttpReply reply = co_await ServerManager::Send(std::move(request));
    if (reply.Succeeded()) {
        if (Result<StateResponse> state = json::Read<StateResponse>(reply.Text()))
            ApplyState(*state, false);
        else
            log::Warning("[BattlePass] Bad response: {}", state.error);
    } else if (post) {
        log::Warning("[BattlePass] POST {} failed: {}", path, PassErrorText(reply, "no reply"));
    } else {
        log::Warning("[BattlePass] GET {} failed: {}", path, reply.Error().empty() ? "no reply" : reply.Error());
    }
    if (post) {
        --_busy;
        // A failed post never reached ApplyState, so this is what tells listeners that it ended;
        // one that applied a state raises the event twice.
        OnStateChanged.Raise();
    }
}

Routine BattlePassSystem::SettleRoutine(ServerRequest request, std::optional<BattlePassReward> mirror,
                                        ResultCallback onResult) {
    // The references to onResult here and to mirror below hold across the await, as both
    // parameters live in the coroutine's frame until it ends.
    auto answer = [&onResult](bool success, const std::string& error) {
        if (onResult) onResult(success, error);
    };
    // Comes before the count goes up, so this exit has nothing to take back.
    if (!SignedIn()) {
        answer(false, "Not signed in");
        co_return;
    }
    const std::string path = request.path;
    ++_busy;
    ServerReply<StateResponse> reply =
        co_await Settlement::Settle<StateResponse>(std::move(request), [this, &mirror](const StateResponse& state) {
            ApplyState(state, true);
            // Before the settlement saves, so that the record it uploads holds what the claim paid.
            if (mirror) Mirror(*mirror);
        });
    // Taken down before the answer and the event, so a callback or listener no longer finds this
    // request counted.
    --_busy;
    if (reply) {
        answer(true, {});
    } else if (reply.http.Succeeded()) {
        // A reply that cannot be read is not applied, so the settlement counts as lost and nothing was paid.
        log::Warning("[BattlePass] Bad response: {}", reply.error);
        answer(false, reply.error);
    } else {
        const std::string error = PassErrorText(reply.http, reply.error.empty() ? "no reply" : reply.error);
        log::Warning("[BattlePass] POST {} failed: {}", path, error);
        answer(false, error);
    }
    OnStateChanged.Raise();
}

void BattlePassSystem::Mirror(const BattlePassReward& reward) const {
    Ref<ItemManager> items = ItemManager::Instance;
    // Wallet currencies are skipped: they come with the reply's balances in ApplyState, and
    // granting them here too would count them twice.
    if (!items || reward.itemId.empty() || ItemManager::IsWalletId(reward.itemId)) return;
    items->GrantById(reward.itemId, reward.quantity);
}

} // namespace ostras
