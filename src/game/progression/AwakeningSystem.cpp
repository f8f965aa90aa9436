/*
 * Trades stones for stat levels and ranks, and turns each rank into rewards. A purchase runs in a
 * fixed order: check, spend, raise, refresh the hero, then OnAwakeningChanged, so listeners read
 * the new state. The rank's cap holds the stats back, and the rank moves once every stat has
 * reached that cap, so LevelUpStat and RankUp keep opening the way for each other.
 * ApplyRankRewards serves both a new rank and a restore; FromSaveData fills the fields first and
 * then replays the rewards from them.
 */
#include "game/progression/AwakeningSystem.h"

#include <algorithm>
#include <limits>

#include "game/frame/SaveSystem.h"
#include "game/hero/PlayerController.h"
#include "game/hero/view/AwakeningRewards.h"
#include "game/items/EquipmentManager.h"
#include "game/items/ItemManager.h"
#include "game/liveops/TutorialQuestManager.h"
#include "game/progression/TitleSystem.h"

namespace ostras {
namespace {

bool ValidStat(int statIndex) {
    return statIndex >= 0 && statIndex < AwakeningSystem::STAT_COUNT;
}

bool ValidRank(int rank) {
    return rank >= 0 && rank < AwakeningSystem::RANK_COUNT;
}

// Called after a level or rank has changed, since the hero's bonuses are to be built from the new
// values. Without a hero it does nothing.
void RecomposeHero() {
    if (auto hero = PlayerController::Instance) hero->RefreshBonusStats();
}

} // namespace

void AwakeningSystem::OnCreate() {
    Instance = this;
}

std::string_view AwakeningSystem::RankName() const {
    return ValidRank(_rankIndex) ? RANK_NAMES[static_cast<size_t>(_rankIndex)] : RANK_NAMES[0];
}

std::string_view AwakeningSystem::NextRankName() const {
    const int next = _rankIndex + 1;
    return ValidRank(next) ? RANK_NAMES[static_cast<size_t>(next)] : std::string_view();
}

Color AwakeningSystem::GetStatColor(int rankIndex) {
    return ValidRank(rankIndex) ? RANK_COLORS[static_cast<size_t>(rankIndex)] : Color{1.0f, 1.0f, 1.0f, 1.0f};
}

std::string AwakeningSystem::NextRankReward() const {
    if (_rankIndex + 1 < RANK_COUNT) return RankRewardText(_rankIndex + 1);
    return "Max rank reached";
}

std::string AwakeningSystem::RankRewardText(int rank) {
    // Must come before the table lookup: the last entry of RANK_REWARDS is empty, because that
    // text depends on the equipped weapon.
    if (rank == RANK_COUNT - 1) return DivineRewardText();
    if (!ValidRank(rank)) return {};
    return std::string(RANK_REWARDS[static_cast<size_t>(rank)]);
}

// With no equipment manager or no weapon equipped, the wings line is the answer.
std::string AwakeningSystem::DivineRewardText() {
    std::shared_ptr<EquipmentItem> weapon;
    if (auto equipment = EquipmentManager::Instance) weapon = equipment->GetEquipped(EquipSlot::Weapon);
    if (weapon && weapon->affinity == WeaponAffinity::Godslayer)
        return "Title: [Divine] + Halo + Dark Crown + Move Speed +1";
    return "Title: [Divine] + Divine Wings + Holy Crown + Move Speed +1";
}

int AwakeningSystem::GetStatLevel(int statIndex) const {
    return ValidStat(statIndex) ? _statLevels[static_cast<size_t>(statIndex)] : 0;
}

int AwakeningSystem::CurrentLevelCap() const {
    return ValidRank(_rankIndex) ? TIER_CAPS[static_cast<size_t>(_rankIndex)] : MAX_LEVEL;
}

float AwakeningSystem::GetBonusPercent(int statIndex) const {
    if (!ValidStat(statIndex)) return 0.0f;
    return BONUS_PER_LEVEL[static_cast<size_t>(statIndex)] * static_cast<float>(GetStatLevel(statIndex));
}

// A level below zero counts as 0, and there is no upper limit. HP at level 10 gives 2.1 × 10 = 21
// percent.
float AwakeningSystem::GetBonusPercentAtLevel(int statIndex, int level) {
    if (!ValidStat(statIndex)) return 0.0f;
    return BONUS_PER_LEVEL[static_cast<size_t>(statIndex)] * static_cast<float>(std::max(level, 0));
}

// At rank 0 the cap is 20, so five stats at 20 and one at 19 still refuse. The test is >= because
// FromSaveData copies levels without clamping them, so one may stand above the cap.
bool AwakeningSystem::CanRankUp() const {
    if (_rankIndex >= RANK_COUNT - 1) return false;
    const int cap = CurrentLevelCap();
    return std::all_of(_statLevels.begin(), _statLevels.end(), [cap](int32_t level) { return level >= cap; });
}

bool AwakeningSystem::CanLevelStat(int statIndex) const {
    if (!ValidStat(statIndex)) return false;
    const int level = GetStatLevel(statIndex);
    return level < MAX_LEVEL && level < CurrentLevelCap();
}

// Level 19 lies under the first cap of 20 and costs 100; level 20 falls into the next tier and
// costs 500; level 100 costs 300000.
int64_t AwakeningSystem::GetCost(int currentLevel) {
    // A level's tier is the first rank whose cap lies above it.
    for (size_t tier = 0; tier < TIER_CAPS.size(); ++tier)
        if (currentLevel < TIER_CAPS[tier]) return TIER_LEVEL_COST[tier];
    // Reached from level 200 up, where CanLevelStat already refuses the purchase.
    return TIER_LEVEL_COST.back();
}

// The table has one entry fewer than there are ranks, as the last rank cannot be left. An index
// outside it reads as unaffordable rather than free.
int64_t AwakeningSystem::GetRankUpCost(int currentRank) {
    if (currentRank < 0 || static_cast<size_t>(currentRank) >= TIER_BREAKTHROUGH_COST.size())
        return std::numeric_limits<int64_t>::max();
    return TIER_BREAKTHROUGH_COST[static_cast<size_t>(currentRank)];
}

// SpendItem has to succeed before the level rises, or a failed spend would give a free level. The
// price comes from the old level: going from 20 to 21 takes 500.
bool AwakeningSystem::LevelUpStat(int statIndex, ItemManager* items, std::string_view stoneItemId) {
    if (!CanLevelStat(statIndex) || !items) return false;
    const int64_t cost = GetCost(GetStatLevel(statIndex));
    if (items->GetQuantity(stoneItemId) < cost) return false;
    if (!items->SpendItem(std::string(stoneItemId), cost)) return false;
    ++_statLevels[static_cast<size_t>(statIndex)];
    RecomposeHero();
    OnAwakeningChanged.Raise();
    if (auto tutorial = TutorialQuestManager::Instance) tutorial->ReportEvent(TutorialEvent::AwakeningLevelUp, 1);
    if (auto saves = SaveSystem::Instance) saves->RequestSync();
    return true;
}

bool AwakeningSystem::RankUp(ItemManager* items, std::string_view stoneItemId) {
    if (!CanRankUp() || !items) return false;
    // Priced by the rank being left, so it is read before _rankIndex rises: rank 0 to 1 costs
    // 10000.
    const int64_t cost = GetRankUpCost(_rankIndex);
    if (items->GetQuantity(stoneItemId) < cost) return false;
    if (!items->SpendItem(std::string(stoneItemId), cost)) return false;
    // The rank rises before the rewards are applied, because at rank 5 they recompose the hero,
    // and IsDivine must already hold for the move speed bonus.
    ++_rankIndex;
    ApplyRankRewards(_rankIndex, false);
    RecomposeHero();
    OnAwakeningChanged.Raise();
    if (auto saves = SaveSystem::Instance) saves->SaveAndSync();
    return true;
}

// Grants the reward of this one rank, not of those below it. A missing AwakeningRewards skips the
// cosmetics, but titles and visibility flags are still handled.
void AwakeningSystem::ApplyRankRewards(int rank, bool fromSave) {
    AwakeningRewards* rewards = AwakeningRewards::Instance.Get();
    switch (rank) {
        case 1: ApplyTitle("awakened"); break;
        case 2:
            if (rewards) rewards->ActivateWeaponEffects(true);
            break;
        case 3:
            ApplyTitle("demigod");
            if (rewards) rewards->ActivateWeaponAuras(true);
            break;
        case 4:
            if (rewards) rewards->ActivateGodFormButton(true);
            break;
        case 5:
            ApplyTitle("divine");
            // Reaching the rank shows both; a restore shows what the player left shown.
            ActivateWings(fromSave ? _backSlotVisible : true);
            ActivateHolyCrown(fromSave ? _headSlotVisible : true);
            ApplyDivineMoveSpeed();
            break;
        default: break;
    }
}

void AwakeningSystem::ApplyTitle(std::string_view title) {
    if (auto titles = TitleSystem::Instance) titles->UnlockTitle(title);
}

void AwakeningSystem::ApplyDivineMoveSpeed() {
    // The bonus itself is read by the composition.
    RecomposeHero();
}

// The flag is set even without an AwakeningRewards, so the choice still reaches ToSaveData. No
// event is raised and nothing is saved here; a caller that needs either must do it.
void AwakeningSystem::ActivateWings(bool active) {
    _backSlotVisible = active;
    if (auto rewards = AwakeningRewards::Instance) rewards->ActivateWings(active);
}

void AwakeningSystem::ActivateHolyCrown(bool active) {
    _headSlotVisible = active;
    if (auto rewards = AwakeningRewards::Instance) rewards->ActivateHolyCrown(active);
}

// Rank 0 runs no pass; rank 3 applies 1, 2 and 3.
void AwakeningSystem::ReapplyAllRewards() {
    for (int rank = 1; rank <= std::min(_rankIndex, RANK_COUNT - 1); ++rank) ApplyRankRewards(rank, true);
}

AwakeningSystem::AwakeningSaveData AwakeningSystem::ToSaveData() const {
    AwakeningSaveData data;
    data.statLevels.assign(_statLevels.begin(), _statLevels.end());
    data.rankIndex = _rankIndex;
    data.backSlotHidden = !_backSlotVisible;
    data.headSlotHidden = !_headSlotVisible;
    return data;
}

// A null record changes nothing. A level list shorter than six leaves the current levels alone,
// and extra entries in a longer one are ignored. The flags, stored inverted, must be set before
// ReapplyAllRewards, which reads them at rank 5.
void AwakeningSystem::FromSaveData(const AwakeningSaveData* data) {
    if (!data) return;
    if (data->statLevels.size() >= _statLevels.size())
        std::copy_n(data->statLevels.begin(), _statLevels.size(), _statLevels.begin());
    _rankIndex = std::clamp(data->rankIndex, 0, RANK_COUNT - 1);
    _backSlotVisible = !data->backSlotHidden;
    _headSlotVisible = !data->headSlotHidden;
    ReapplyAllRewards();
}

} // namespace ostras
