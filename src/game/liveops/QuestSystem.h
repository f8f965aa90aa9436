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
#include "engine/scene/Routine.h"
#include "rules/liveops/QuestSaveData.h"
#include "rules/liveops/Quests.h"

/// The daily and weekly quests: twelve counters a day and eleven a week, each claimed once for ten points and
/// diamonds, and five point milestones a period. Gameplay anywhere reports what happened with AddProgress, through
/// Instance and only when there is one; the quest panel shows the counters and claims. Every claim is settled by
/// the server (a settlement: the record goes up first, so the counter it pays for and the gold farmed meanwhile are
/// on it), which answers with the wallet's balances and perhaps an item.
///
/// Counters, claims and points start afresh when the game day turns at 09:00 UTC and when the game week turns on
/// Monday. That is noticed only when the state is restored from the record (every scene's restore), so a player who
/// stayed in one scene past the turn still claims the old day's quests, and the server books them under the day the
/// record names. The system lives on the holder kept across scene loads, so the battle scenes count too, and it
/// forgets everything at sign-out; a second one, as a second holder would bring, destroys its own object.
namespace ostras {

struct PlayerSaveData;

class QuestSystem : public Component {
public:
    using QuestClaimRequest = ostras::QuestClaimRequest;
    using QuestMilestoneClaimRequest = ostras::QuestMilestoneClaimRequest;
    using QuestClaimResponse = ostras::QuestClaimResponse;
    using QuestClaimsResponse = ostras::QuestClaimsResponse;

    static inline Ref<QuestSystem> Instance;

    static constexpr std::string_view CLAIM_PATH = "/quest/claim";
    static constexpr std::string_view CLAIM_MILESTONE_PATH = "/quest/claim-milestone";
    static constexpr std::string_view CLAIMS_PATH = "/quest/claims";
    static constexpr std::string_view DAILY_MILESTONE_PREFIX = "d_ms_";
    static constexpr std::string_view WEEKLY_MILESTONE_PREFIX = "w_ms_";

    /// Designer-set milestones of each period; empty takes the defaults.
    std::vector<MilestoneReward> dailyMilestones;
    std::vector<MilestoneReward> weeklyMilestones;

    /// After every change the panel must show.
    Event<> OnQuestChanged;

    static std::span<const QuestDef> DailyQuests() { return QuestsOf(QuestType::Daily); }
    static std::span<const QuestDef> WeeklyQuests() { return QuestsOf(QuestType::Weekly); }
    static std::optional<QuestDef> FindQuest(std::string_view id) { return ostras::FindQuest(id); }
    /// The milestones of a period whose designer-set list is empty.
    static std::vector<MilestoneReward> DefaultDailyMilestones();
    static std::vector<MilestoneReward> DefaultWeeklyMilestones();

    int32_t GetProgress(std::string_view questId) const;
    bool IsComplete(std::string_view questId) const;
    bool IsClaimed(std::string_view questId) const;
    bool CanClaim(std::string_view questId) const;
    bool IsMilestoneClaimed(QuestType type, int32_t threshold) const;
    bool CanClaimMilestone(QuestType type, int32_t threshold) const;
    /// The designer's list when it has an entry, else the defaults.
    std::vector<MilestoneReward> DailyMilestones() const;
    std::vector<MilestoneReward> WeeklyMilestones() const;
    std::vector<MilestoneReward> MilestonesOf(QuestType type) const;
    int32_t DailyPoints() const { return _dailyPoints; }
    int32_t WeeklyPoints() const { return _weeklyPoints; }
    int32_t PointsOf(QuestType type) const { return type == QuestType::Daily ? _dailyPoints : _weeklyPoints; }
    /// Whether any quest or milestone of the period can be claimed now: the tab's red dot.
    bool HasClaimable(QuestType type) const;
    bool HasAnyClaimable() const { return HasClaimable(QuestType::Daily) || HasClaimable(QuestType::Weekly); }
    /// A claim is waiting on the server.
    bool IsClaiming() const { return !_inFlight.empty(); }

    /// The one entry for gameplay: adds a positive amount to a quest's counter, up to its target.
    void AddProgress(const std::string& questId, int32_t amount);

    /// Claims a finished quest through the server; onResult(true) only when the server paid it now. A 409 (paid
    /// before) marks it claimed and answers false.
    void ClaimQuest(const std::string& questId, std::function<void(bool)> onResult = {});
    /// The same for a reached milestone. Milestones add no points and spend none.
    void ClaimMilestone(QuestType type, int32_t threshold, std::function<void(bool)> onResult = {});
    /// Takes the server's claim marks and points for the local ones.
    void SyncClaimsFromServer(std::function<void(bool)> onResult = {});

    /// Brackets a run of claims so that the record is uploaded once, at the end.
    void BeginClaimBatch() { _claimBatch = true; }
    void EndClaimBatch();
    bool InClaimBatch() const { return _claimBatch; }

    QuestSaveData ToSaveData() const;
    /// Restores the state and runs the reset check; none clears it and runs the check.
    void FromSaveData(const std::optional<QuestSaveData>& data);

    /// The game clock's keys of today and of this week's Monday.
    static std::string TodayKey();
    static std::string ThisWeekKey();

private:
    void OnCreate() override;
    void OnDestroy() override;

    /// A new day or week since the record's: start the period afresh.
    void CheckReset();
    void ResetDaily() { ResetPeriod(QuestType::Daily); }
    void ResetWeekly() { ResetPeriod(QuestType::Weekly); }
    /// Forgets the period's counters, claim marks, milestones and points; counters of other ids stay.
    void ResetPeriod(QuestType type);
    void SaveSoon();
    void SaveNow();
    void MirrorItemReward(const std::string& itemId, int64_t quantity);
    void ApplyClaimReply(const QuestClaimResponse& reply, const std::string& fallbackItem, int64_t fallbackQty);

    Routine ClaimQuestRoutine(std::string questId, std::function<void(bool)> onResult);
    Routine ClaimMilestoneRoutine(QuestType type, int32_t threshold, std::function<void(bool)> onResult);
    Routine SyncClaimsRoutine(std::function<void(bool)> onResult);

    std::map<std::string, int32_t, std::less<>> _progress;
    /// In the order they were claimed, as the record keeps them.
    std::vector<std::string> _claimedQuests;
    std::vector<std::string> _claimedMilestones;
    int32_t _dailyPoints = 0;
    int32_t _weeklyPoints = 0;
    std::string _dailyResetDate;
    std::string _weeklyResetDate;
    bool _isLoadingFromSave = false;
    bool _claimBatch = false;
    /// Claims with a request on its way, so that a second press cannot pay twice.
    std::set<std::string, std::less<>> _inFlight;
};

} // namespace ostras
