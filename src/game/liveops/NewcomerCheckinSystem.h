#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"
#include "base/Result.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/services/Http.h"
#include "rules/liveops/Checkin.h"
#include "rules/liveops/CheckinSaveData.h"

/// The newcomer check-in: a calendar of one reward a game day since the player's first login, each of which may be
/// claimed once its day has come, in any order; a missed day waits. It holds the calendar, the days claimed and the
/// first login's date, and works out which days are open: by the server's word once a claim or a fetch brought it,
/// until then by counting game days from the first login. A claim is paid by the server through the settlement
/// routine, so that a reply that never came pays nothing and the player simply claims again.
///
/// The record keeps the claimed flag of each day and the first login's date; a record without a date gets today's.
namespace ostras {

class NewcomerCheckinSystem : public Component {
public:
    static constexpr std::string_view CLAIM_PATH = "/checkin/claim";
    static constexpr std::string_view CLAIMS_PATH = "/checkin/claims";
    /// The calendar's file under content/.
    static constexpr std::string_view CALENDAR_FILE = "liveops/checkin.json";

    /// Set when the system is created; a second one destroys its own object.
    static inline Ref<NewcomerCheckinSystem> Instance;

    /// The calendar, day 0 first. Set it before the system is created.
    std::vector<CheckinReward> rewards;

    /// After the claims or the window changed.
    Event<> OnCheckinChanged;

    /// The game clock: the server's UTC less nine hours.
    static DateTime Now();
    int32_t TotalDays() const;
    /// The highest day that may be claimed now.
    int32_t EligibleDay() const;
    bool HasAnyClaimable() const;
    /// The calendar has days, and all are claimed.
    bool AllClaimed() const;
    bool ShouldShowButton() const { return !AllClaimed(); }
    /// -1 until the server has said.
    int32_t ServerEligibleDay() const { return _serverEligibleDay; }
    const std::string& FirstLoginDate() const { return _firstLoginDate; }
    /// Claims sent and not yet answered.
    int ClaimsInFlight() const { return _claimsInFlight; }

    /// None out of range.
    const CheckinReward* GetReward(int32_t dayIndex) const;
    bool IsClaimed(int32_t dayIndex) const;
    bool CanClaim(int32_t dayIndex) const;

    /// Claims a day from the server; `onResult(true)` once it is paid. A day already paid on the server is marked
    /// claimed but answers false, and so does any failure; a day that cannot be claimed now sends nothing.
    void ClaimDay(int32_t dayIndex, std::function<void(bool)> onResult = {});
    /// Asks the server for the window and the days claimed, and takes its word for both.
    void FetchClaims(std::function<void()> onDone = {});
    /// The server's window: an eligible day of 0 or more, and a first login's date that is not empty.
    void ApplyServerWindow(int32_t eligibleDay, std::string_view firstLoginDate);

    CheckinSaveData ToSaveData() const;
    void FromSaveData(const std::optional<CheckinSaveData>& data);
    /// Writes the record and uploads it now.
    void SaveNow();

    /// The calendar of `content`, checked; the first fault names the file and the place.
    static Result<CheckinCalendar> ReadCalendar(const std::filesystem::path& content);
    /// Reads the calendar as the game's, Shipped from then on; its days.
    static Result<int> LoadCalendar(const std::filesystem::path& content);
    /// What LoadCalendar read, or an empty calendar; the engine forgets it at shutdown.
    static std::shared_ptr<const CheckinCalendar> ShippedCalendar();

private:
    void OnCreate() override;

    void MarkClaimed(int32_t dayIndex);
    /// The settled reply: false for one that cannot be used, which then pays nothing.
    bool ApplyClaim(int32_t dayIndex, const std::string& text);
    Routine ClaimRoutine(int32_t dayIndex, std::function<void(bool)> onResult);
    Routine FetchRoutine(std::function<void()> onDone);
    void ApplyClaims(const HttpReply& reply);

    std::vector<bool> _claimed;
    std::string _firstLoginDate;
    int32_t _serverEligibleDay = -1;
    int _claimsInFlight = 0;
};

} // namespace ostras
