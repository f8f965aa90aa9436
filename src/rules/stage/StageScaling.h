#pragma once

#include <array>
#include <cstdint>
#include <string_view>

/// The one difficulty curve of the whole game. Every stage of the ladder has a global index, tier × 100 + chapter
/// × 10 + stage, from 0 to 1199 (twelve tiers of ten chapters of ten stages), and the curve turns that index into the
/// factors on a stage's enemies, the factor on what they pay and the armour constant that the damage formulas divide
/// defence by; it also names the tiers. The main map asks it each time a stage loads, the battle scenes take their
/// armour constant from it, the play screen shows the tier's name and the boss popup scales its drops by it, and the
/// server pays a boss from the same numbers.
///
/// The shape runs through eleven hand-set knots and grows geometrically between them. Attack grows a little faster
/// than hit points, defence and penetration a little slower, and the armour constant much slower, so that at the very
/// first stage it is the formulas' default of 1000. All of it is single-precision, with the single-precision power,
/// because the client and the server must get the same bits.
namespace ostras {

/// One stage's factors on an enemy's base values, and on the experience and gold that a kill gives.
struct StageMultipliers {
    float hp = 0.0f;
    float atk = 0.0f;
    float def = 0.0f;
    float pen = 0.0f;
    float reward = 0.0f;

    constexpr StageMultipliers() = default;
    constexpr StageMultipliers(float hp, float atk, float def, float pen, float reward)
        : hp(hp), atk(atk), def(def), pen(pen), reward(reward) {}
    /// Penetration follows defence.
    constexpr StageMultipliers(float hp, float atk, float def, float reward)
        : hp(hp), atk(atk), def(def), pen(def * 0.43f), reward(reward) {}

    bool operator==(const StageMultipliers&) const = default;
};

/// What a stage is scaled by when there is no chapter data to ask.
inline constexpr StageMultipliers NEUTRAL_STAGE{1.0f, 1.0f, 1.0f, 0.43f, 1.0f};

class StageScaling {
public:
    static constexpr int MAX_TIER = 11;
    static constexpr int MAX_GLOBAL_INDEX = 1199;
    static constexpr int KNOT_COUNT = 11;

    /// The knots of the shape: the global indices, and the shape's value at each.
    static constexpr std::array<int32_t, KNOT_COUNT> SHAPE_N{0, 9, 99, 199, 299, 399, 499, 699, 899, 1049, 1199};
    static constexpr std::array<float, KNOT_COUNT> SHAPE_MULT{
        1.0f, 1.67f, 13.3f, 46.7f, 150.0f, 447.0f, 1100.0f, 17587.0f, 267547.0f, 1576117.0f, 8616890.0f};

    /// The names the play screen shows, by tier; past "Godfall II" the names go on although the scaling stops.
    static constexpr std::array<std::string_view, 20> TIER_NAMES{
        "",          "Hard",       "Hell",        "Nightmare",    "Infernal",   "Abyssal",     "Cataclysm",
        "Oblivion",  "Apocalypse", "Mythic",      "Godfall I",    "Godfall II", "Godfall III", "Godfall IV",
        "Godfall V", "Godfall VI", "Godfall VII", "Godfall VIII", "Godfall IX", "Godfall X"};

    /// The growth per index step of each segment between two knots, worked out once.
    static const std::array<float, KNOT_COUNT - 1>& SegmentRates();

    /// Each part clamped into its range (tier 0..11, chapter and stage 0..9): never outside 0..1199.
    static int GlobalIndexClamped(int tier, int chapter, int stage);
    static int ToGlobalIndex(int tier, int chapter, int stage) { return tier * 100 + chapter * 10 + stage; }

    /// The shape at any index: 1 at and below 0, the knots' segments through 1199, the last segment beyond.
    static float GetShape(int n);
    static float GetHpMultiplier(int n) { return GetShape(n); }
    static float GetAtkMultiplier(int n);
    static float GetDefMultiplier(int n);
    static float GetPenMultiplier(int n);

    /// 1000 at index 0, about 1.36 × 10^8 at the top; the index is clamped first.
    static float GetArmorConstantAt(int globalIndex);
    static float GetArmorConstant(int tier, int chapter, int stage);
    /// The square root of the clamped index + 1.
    static float GetRewardMultiplier(int tier, int chapter, int stage);
    /// What a boss's drops are scaled by: 0.8 at the first stage.
    static float GetBossDropMultiplier(int tier, int chapter, int stage);
    static StageMultipliers GetMultipliers(int tier, int chapter, int stage);

    /// The tier clamped into 0..19.
    static std::string_view GetTierName(int tier);
};

} // namespace ostras
