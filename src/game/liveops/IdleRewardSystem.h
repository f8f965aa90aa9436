#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/DateTime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "rules/liveops/IdleReward.h"
#include "rules/liveops/IdleRewardSaveData.h"

/// The hero's earnings while the player is away: gold and experience for the time since the last claim, at the
/// per-minute rates of the stage reached, for at most a day. It keeps the moment of the last claim, works out what
/// the widget shows as waiting, takes the last claim from the server ("/idle/status") and asks the server to pay
/// ("/idle/claim"). The server decides what is paid, from the stage of the record it holds and the membership tier
/// claimed; the preview here is the same arithmetic on the same tables, with the bonuses of the ladder's last state.
///
/// A claim is a settlement: the record goes up first, and the reply's balances are taken with whatever the hero
/// earned or spent since that upload carried onto them, so that gold farmed meanwhile is kept. A reply that fails
/// or cannot be read changes nothing. One lives in each scene that has the idle widget; a second destroys its own
/// object.
namespace ostras {

class IdleRewardSystem : public Component {
public:
    static inline Ref<IdleRewardSystem> Instance;

    static constexpr float MAX_HOURS = IDLE_MAX_HOURS;
    static constexpr float MAX_SECONDS = IDLE_MAX_SECONDS;

    /// The last claim was replaced by a server's.
    Event<> OnIdleRewardChanged;

    /// Seconds since the last claim, 0 while it is unset or ahead of now, at most a day.
    float ElapsedSeconds() const;
    float ElapsedMinutes() const { return ElapsedSeconds() / 60.0f; }
    /// "hh:mm:ss".
    std::string ElapsedFormatted() const;

    /// The rates of the stage the player stands on, and the fallback (10 gold, 5 EXP) without one.
    int64_t GetGoldPerMin() const;
    int64_t GetExpPerMin() const;
    /// The membership's gold and EXP bonuses as factors: 1 + the bonus once the ladder has its state, else 1.
    static double GoldMultiplier();
    static double ExpMultiplier();
    /// What is waiting, as a preview: the server computes the payout.
    int64_t PendingGold() const;
    int64_t PendingExp() const;

    /// The moment of the last claim; the smallest date-time while none is known.
    DateTime LastClaim() const { return _lastClaim; }
    bool LastClaimKnown() const { return _lastClaim != DateTime(); }

    /// Asks the server to pay; `onResult(success, gold earned, EXP earned)`. With nothing elapsed, or without an
    /// account manager, it answers (false, 0, 0) without a request.
    void Claim(std::function<void(bool, int64_t, int64_t)> onResult);
    /// Takes the last claim from the server; `onResult(success)`, which may be empty. A failure keeps the time.
    void SyncTimerFromServer(std::function<void(bool)> onResult = {});

    IdleRewardSaveData ToSaveData() const;
    /// A record with a last claim sets it; none, or 0 or less, starts the count now.
    void FromSaveData(const std::optional<IdleRewardSaveData>& data);
    /// Writes the live systems into the current record and saves and uploads it.
    void SaveNow();

    /// UTC now: the server's clock once it has synced, else the device's.
    static DateTime CurrentTime();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Routine ClaimRoutine(std::function<void(bool, int64_t, int64_t)> onResult);
    Routine SyncRoutine(std::function<void(bool)> onResult);
    IdleRates CurrentRates() const;

    DateTime _lastClaim;
};

} // namespace ostras
