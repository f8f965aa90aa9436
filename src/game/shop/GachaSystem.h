#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "rules/items/EquipGrade.h"
#include "rules/shop/GachaSaveData.h"
#include "rules/shop/SummonOdds.h"
#include "rules/shop/SummonRecords.h"

/// The equipment summon: the player spends diamonds, a daily free summon or targeted-summon tickets, and the game
/// server rolls the pieces. The client keeps the summon level and its experience, the level bonus of the lifetime
/// and monthly summon passes, the two free summons of each game day, and for each summon type its total summons and
/// milestone bonus, whose items it rolls itself. Each reply becomes pieces in the equipment inventory, progress of
/// the quests and the tutorial, and a save. The published odds are the table the server rolls by.
namespace ostras {

class EquipmentItem;

class GachaSystem : public Component {
public:
    using SummonType = ostras::SummonType;
    using TargetedWeaponType = ostras::TargetedWeaponType;
    using SummonReqBody = SummonRequest;
    using SummonRespBody = SummonResponse;
    using FreeStateRespBody = FreeStateResponse;
    /// One line of a grouped result.
    struct ResultGroup {
        std::shared_ptr<EquipmentItem> item;
        int32_t quantity = 1;
    };
    /// A milestone of a summon type: its reward once its total summons reach `requiredSummons`, or, for the
    /// repeating row, every `requiredSummons` further summons.
    struct BonusMilestone {
        int32_t requiredSummons = 0;
        EquipGrade reward;
        bool repeating = false;
    };
    using Items = std::vector<std::shared_ptr<EquipmentItem>>;
    using ItemsDone = std::function<void(std::optional<Items>)>;
    using GroupsDone = std::function<void(std::optional<std::vector<ResultGroup>>)>;

    static inline Ref<GachaSystem> Instance;

    static constexpr std::string_view TARGETED_TICKET_ID = SummonOdds::TARGETED_TICKET_ID;
    static constexpr std::string_view LIFETIME_PASS_ID = SummonOdds::LIFETIME_PASS_ID;
    static constexpr int32_t MAX_FREE_PER_DAY = SummonOdds::FREE_PER_DAY;
    static constexpr int32_t BULK_MIN_PULLS = SummonOdds::BULK_MIN_PULLS;
    static constexpr int32_t BULK_MAX_PULLS = SummonOdds::MAX_PULLS;
    static constexpr int32_t REPEAT_INDEX = 9;
    static constexpr int32_t MAX_BASE_LEVEL = SummonOdds::MAX_BASE_LEVEL;
    static constexpr int32_t MAX_LEVEL = SummonOdds::MAX_LEVEL;
    /// Pulls past a milestone level of 9 that pay one more SS2 piece.
    static constexpr int32_t REPEAT_INTERVAL = 6000;
    static constexpr std::string_view SUMMON_PATH = "/gacha/summon";
    static constexpr std::string_view FREE_STATE_PATH = "/gacha/free-state";
    static constexpr double SUMMON_TIMEOUT = 20.0;
    static constexpr double FREE_STATE_TIMEOUT = 10.0;

    /// Raised whenever the free summons left today may have changed.
    Event<> OnFreeSummonsChanged;
    Event<const Items&> OnSummonResult;
    Event<const std::shared_ptr<EquipmentItem>&> OnBonusReward;

    // Summons. Each calls back at once with nothing while another is in flight.
    void Summon(SummonType type, int32_t count, ItemsDone onDone);
    void FreeSummon(ItemsDone onDone);
    /// A grouped summon of 300..10000 pulls, which always counts for All.
    void BulkSummon(SummonType type, int32_t count, GroupsDone onDone);
    void TargetedSummon(TargetedWeaponType target, int32_t count, ItemsDone onDone);

    // Queries.
    /// The base level with the passes' bonus, 1..13.
    int32_t SummonLevel() const;
    int32_t BaseSummonLevel() const { return _summonLevel; }
    int32_t SummonExp() const { return _summonExp; }
    int32_t BuffBonus() const { return _buffLevelBonus; }
    bool HasLifetimePass() const { return _hasLifetimePass; }
    bool IsSpending() const { return _spending; }
    /// 0 at the top base level.
    int32_t ExpToNextLevel() const;
    int32_t FreeSummonsRemaining();
    bool HasFreeSummon();
    int64_t GetTargetedTicketCount() const;
    static int32_t CostPerPull(SummonType type);
    static int64_t GetCost(SummonType type, int32_t count);
    int32_t GetTotalSummons(SummonType type) const;
    int32_t GetBonusLevel(SummonType type) const;
    BonusMilestone GetNextMilestone(SummonType type) const;
    int32_t GetSummonsToNextBonus(SummonType type) const;
    /// Percent of a tier (D..SS, 0..5) at an effective level; 0 outside the table.
    static double GetTierProbability(int32_t level, int32_t tierIndex);
    /// Percent of a grade level (1..4, as 0..3); 0 outside.
    static double GetSubLevelProbability(int32_t index);

    // Free summons.
    void RefreshFreeState();
    void SetFreeUsedFromServer(int32_t used);

    // Summon passes.
    bool ApplyPassItem(std::string_view itemId);
    void SetMonthlyPassExpiry(int64_t unixSeconds);
    void CheckMonthlyPassExpiry();

    GachaSaveData ToSaveData() const;
    void FromSaveData(const std::optional<GachaSaveData>& data);

    /// The milestones of every summon type, by bonus level; the last row repeats.
    static const std::array<BonusMilestone, 10> BONUS_TABLE;

private:
    /// Processes a reply inside the settlement, before the record is saved.
    using Apply = std::function<void(const SummonResponse&)>;

    void OnCreate() override;
    void OnDestroy() override;

    /// Sends one summon through the settlement door; `apply` runs on a reply that was read, `finish` at the end
    /// however it went.
    void StartSummon(SummonRequest body, Apply apply, std::function<void()> finish);
    Routine SummonRoutine(SummonRequest body, Apply apply, std::function<void()> finish);
    /// The pieces of a reply; none when one of its lists is missing.
    static Items BuildFromResponse(const SummonResponse& reply);
    /// The counters, milestones, inventory, event and tutorial of a diamond or free summon of `type`.
    std::optional<Items> ProcessPieces(SummonType type, const SummonResponse& reply);
    std::optional<std::vector<ResultGroup>> ProcessBulk(const SummonResponse& reply);
    std::optional<Items> ProcessTargeted(const SummonResponse& reply);
    void AddSummons(SummonType type, int64_t pulls);
    int32_t ComputeBuffBonus() const;

    void SyncFreeDay();
    void SetSummonExpFromServer(int32_t exp);
    void ActivateLifetimePass();
    /// Pays the milestones of `type` that its totals have reached, appending their items to `results`.
    void ProcessMilestones(SummonType type, Items& results);
    std::shared_ptr<EquipmentItem> CreateBonusItem(SummonType type, EquipGrade grade);
    Routine FreeStateRoutine();

    int32_t _summonLevel = 1;
    int32_t _summonExp = 0;
    int32_t _buffLevelBonus = 0;
    bool _hasLifetimePass = false;
    int64_t _monthlyPassExpiry = 0;
    std::string _freeDateKey;
    int32_t _freeUsed = 0;
    std::map<SummonType, int32_t> _totalSummons;
    std::map<SummonType, int32_t> _bonusLevel;
    std::map<SummonType, int32_t> _repeatCounter;
    bool _spending = false;
    int32_t _pendingTargetedType = 0;
};

} // namespace ostras
