#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "rules/progression/AwakeningSaveData.h"

/// Awakening: six stats (attack, HP, armour pen, magic pen, defence, magic resist, in that order of index) rise one
/// level at a time for awakening stones, each capped by the current rank; once all six stand at the cap, a
/// breakthrough, also paid in stones, raises the rank. Ranks run from 0 (Mortal) to 5 (Divine), and each new one
/// grants its reward: a title, a weapon glow, a weapon aura, the god-form button, and at the last wings or a halo,
/// a crown and +1 move speed. The stat bonuses are percents a level that the hero's composition folds in; the
/// cosmetics are the hero's `AwakeningRewards`, the titles the title system's. Saved as `awakeningData`.
namespace ostras {

class ItemManager;

class AwakeningSystem : public Component {
public:
    using AwakeningSaveData = ostras::AwakeningSaveData;

    static constexpr int MAX_LEVEL = 200;
    static constexpr int RANK_COUNT = 6;
    static constexpr int STAT_COUNT = 6;
    static constexpr std::string_view DEFAULT_STONE = "awakening_stone";
    static constexpr std::array<std::string_view, RANK_COUNT> RANK_NAMES{"Mortal",  "Awakened", "Ascendant",
                                                                         "Demigod", "Godlike",  "Divine"};
    /// The stat level cap while at a rank.
    static constexpr std::array<int, RANK_COUNT> TIER_CAPS{20, 40, 60, 80, 100, 200};
    static constexpr std::array<std::string_view, STAT_COUNT> STAT_NAMES{"Attack",    "HP",      "Armor Pen",
                                                                         "Magic Pen", "Defense", "Magic Resist"};
    /// Percent a level, by stat.
    static constexpr std::array<float, STAT_COUNT> BONUS_PER_LEVEL{1.0f, 2.1f, 1.0f, 1.0f, 1.22f, 1.22f};
    static constexpr std::array<Color, RANK_COUNT> RANK_COLORS{
        Color{1.0f, 1.0f, 1.0f, 1.0f}, Color{0.2f, 0.8f, 0.2f, 1.0f}, Color{0.3f, 0.5f, 1.0f, 1.0f},
        Color{0.7f, 0.3f, 0.9f, 1.0f}, Color{1.0f, 0.6f, 0.1f, 1.0f}, Color{1.0f, 0.85f, 0.2f, 1.0f}};
    /// Rank 5's line depends on the weapon (DivineRewardText).
    static constexpr std::array<std::string_view, RANK_COUNT> RANK_REWARDS{"",
                                                                           "Title: [Awakened]",
                                                                           "Glowing Weapon Effect",
                                                                           "Title: [Demigod] + Weapon Aura",
                                                                           "God Transform Skill Unlocked",
                                                                           ""};
    /// Stones a stat level, by the tier the level lies in.
    static constexpr std::array<int64_t, RANK_COUNT> TIER_LEVEL_COST{100, 500, 2500, 12500, 60000, 300000};
    /// Stones to leave a rank.
    static constexpr std::array<int64_t, RANK_COUNT - 1> TIER_BREAKTHROUGH_COST{10000, 50000, 250000, 1250000, 6000000};

    static inline Ref<AwakeningSystem> Instance;

    /// After a stat level and after a rank.
    Event<> OnAwakeningChanged;

    int RankIndex() const { return _rankIndex; }
    bool IsDivine() const { return _rankIndex >= RANK_COUNT - 1; }
    bool IsMaxRank() const { return IsDivine(); }
    /// "Mortal" outside the table.
    std::string_view RankName() const;
    /// "" past the last rank.
    std::string_view NextRankName() const;
    Color RankColor() const { return GetStatColor(_rankIndex); }
    /// A rank's colour; white outside the table.
    static Color GetStatColor(int rankIndex);
    std::string CurrentRankReward() const { return RankRewardText(_rankIndex); }
    /// "Max rank reached" at the last rank.
    std::string NextRankReward() const;
    static std::string RankRewardText(int rank);
    /// Halo and dark crown with a godslayer weapon, wings and holy crown otherwise.
    static std::string DivineRewardText();

    /// 0 outside 0..5.
    int GetStatLevel(int statIndex) const;
    int CurrentLevelCap() const;
    /// Percent; 0 outside 0..5.
    float GetBonusPercent(int statIndex) const;
    /// The same as a fraction.
    float GetBonusMultiplier(int statIndex) const { return GetBonusPercent(statIndex) / 100.0f; }
    static float GetBonusPercentAtLevel(int statIndex, int level);
    /// Below the last rank with all six at the rank's cap.
    bool CanRankUp() const;
    /// In 0..5, below 200 and below the rank's cap. Stones are not considered.
    bool CanLevelStat(int statIndex) const;
    /// Stones from `currentLevel` to the next.
    static int64_t GetCost(int currentLevel);
    /// Stones to leave `currentRank`; the largest 64-bit value past the table.
    static int64_t GetRankUpCost(int currentRank);

    /// One level for stones from `items`; false, and nothing spent, when refused.
    bool LevelUpStat(int statIndex, ItemManager* items, std::string_view stoneItemId = DEFAULT_STONE);
    /// The breakthrough; false, and nothing spent, when refused.
    bool RankUp(ItemManager* items, std::string_view stoneItemId = DEFAULT_STONE);

    /// The Divine wings (or halo) and crown, shown or hidden by the player.
    void ActivateWings(bool active);
    void ActivateHolyCrown(bool active);
    bool BackSlotVisible() const { return _backSlotVisible; }
    bool HeadSlotVisible() const { return _headSlotVisible; }
    /// 1 at the Divine rank, added to the finished move speed.
    float DivineMoveSpeedBonus() const { return IsDivine() ? 1.0f : 0.0f; }

    /// Grants again the rewards of every rank up to the current one, in rank order.
    void ReapplyAllRewards();
    AwakeningSaveData ToSaveData() const;
    /// Levels only from a record of at least six; rank clamped to 0..5; then every reward again.
    void FromSaveData(const AwakeningSaveData* data);

private:
    void OnCreate() override;

    void ApplyRankRewards(int rank, bool fromSave);
    static void ApplyTitle(std::string_view title);
    static void ApplyDivineMoveSpeed();

    std::array<int32_t, STAT_COUNT> _statLevels{};
    int _rankIndex = 0;
    bool _backSlotVisible = true;
    bool _headSlotVisible = true;
};

} // namespace ostras
