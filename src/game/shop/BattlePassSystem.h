#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "rules/shop/BattlePass.h"

/// The two battle passes side by side, daily attendance and growth, each of twenty nodes with a free and a premium
/// reward. The game server keeps the points, the premium tracks, the days left and the claims; this mirrors them,
/// checks in once the player is signed in, claims nodes and buys the premium track.
///
/// A claim and a purchase are paid by the server through the settlement routine, which saves and uploads the record
/// once the reply is applied, so an item a claim mirrors into the stock is kept. A check-in and a refresh only read:
/// their balances are those of the last upload, which may lag behind the hero's own, so only the passes are taken
/// from them. Nothing of the passes is kept in the save record.
namespace ostras {

struct ServerRequest;

/// One pass as the server last told it.
struct BattlePassState {
    int32_t points = 0;
    int32_t maxPoints = 0;
    bool premium = false;
    int32_t daysLeft = 0;
    std::set<int32_t> claimedFree;
    std::set<int32_t> claimedPremium;
};

class BattlePassSystem : public Component {
public:
    using ClaimRequest = BattlePassClaimRequest;
    using BuyRequest = BattlePassBuyRequest;
    using StateResponse = BattlePassStateResponse;
    using PassMap = BattlePassMap;
    using PassEntry = BattlePassEntry;
    using ErrorResponse = BattlePassErrorResponse;
    using TrackTotal = BattlePassTrackTotal;
    /// A success flag and, on failure, why.
    using ResultCallback = std::function<void(bool success, const std::string& error)>;

    static constexpr std::string_view PASS_ATTENDANCE = ::ostras::PASS_ATTENDANCE;
    static constexpr std::string_view PASS_GROWTH = ::ostras::PASS_GROWTH;
    static constexpr std::string_view DUNGEON_KEY_ID = "universal_dungeon_ticket";
    static constexpr std::string_view STATE_PATH = "/battlepass/state";
    static constexpr std::string_view CHECKIN_PATH = "/battlepass/checkin";
    static constexpr std::string_view CLAIM_PATH = "/battlepass/claim";
    static constexpr std::string_view BUY_PATH = "/battlepass/buy-premium";
    static constexpr double STATE_TIMEOUT = 10;
    static constexpr double POST_TIMEOUT = 15;
    /// One-second looks for a signed-in player before the check-in gives up for the session.
    static constexpr int CHECKIN_LOOKS = 60;

    /// Set when the system is created; a second one destroys its own object.
    static inline Ref<BattlePassSystem> Instance;

    /// Raised after every change of the passes' state, and after every request that ended.
    Event<> OnStateChanged;

    /// Both definitions, attendance first.
    static std::span<const BattlePassDef> Defs();
    /// None for an unknown id.
    static const BattlePassDef* GetDef(std::string_view passId);

    /// None before the server told of the pass.
    const BattlePassState* GetState(std::string_view passId) const;
    int32_t GetPoints(std::string_view passId) const;
    bool HasPremium(std::string_view passId) const;
    bool IsClaimed(std::string_view passId, BattlePassTrack track, int32_t nodeIndex) const;
    bool CanClaim(std::string_view passId, BattlePassTrack track, int32_t nodeIndex) const;
    /// Some node of either pass can be claimed on the free or the premium track.
    bool HasAnyClaimable() const;
    std::vector<TrackTotal> GetTrackTotals(std::string_view passId, BattlePassTrack track) const;
    /// A state reply with passes has been applied.
    bool HasState() const { return _hasState; }
    /// A check-in, claim or purchase is in flight.
    bool IsBusy() const { return _busy > 0; }

    /// Records today's attendance on the server.
    void CheckIn();
    /// Asks the server for both passes.
    void Refresh();
    /// Claims a node's reward on a track; whether it may be claimed is the server's word. Refused with "Busy"
    /// while another request is in flight.
    void Claim(std::string_view passId, BattlePassTrack track, int32_t nodeIndex, ResultCallback onResult = {});
    /// Buys the premium track of a pass, at the price the server takes from the crystals. Refused with "Busy"
    /// while another request is in flight.
    void BuyPremium(std::string_view passId, ResultCallback onResult = {});

    /// Takes the passes of a state reply, dropping every state before, and the balances when `withBalances`: false
    /// (the hero's purse untouched) for a reply without passes.
    bool ApplyState(const StateResponse& reply, bool withBalances);

private:
    void OnCreate() override;
    void OnStart() override;

    Routine CheckInRoutine();
    /// A check-in or a refresh: the passes of its reply, never its balances.
    Routine ReadRoutine(ServerRequest request);
    Routine SettleRoutine(ServerRequest request, std::optional<BattlePassReward> mirror, ResultCallback onResult);
    void Mirror(const BattlePassReward& reward) const;
    static bool SignedIn();

    std::map<std::string, BattlePassState, std::less<>> _states;
    bool _hasState = false;
    int _busy = 0;
};

} // namespace ostras
