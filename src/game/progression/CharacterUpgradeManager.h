#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

/// Gold upgrades: six base stats of the hero (attack, max HP, armour penetration, defence, magic resist, magic
/// penetration, in that order of index) rise one level at a time for gold. A level adds a fixed amount straight
/// into the hero's base stat, so the recomposition multiplies it by every other bonus; the manager adds nothing of
/// its own at composition time. The levels are its only state and travel in the save as `characterUpgradeLevels`;
/// the gold is paid on the device, and the server learns of it from the next upload. The save restore rebuilds the
/// base stats from the saved levels by the same base-plus-gain rule, so the two must agree.
namespace ostras {

class PlayerController;

class CharacterUpgradeManager : public Component {
public:
    static constexpr int STAT_COUNT = 6;
    static constexpr int ATK = 0;
    static constexpr int HP = 1;
    static constexpr int ARMOR_PEN = 2;
    static constexpr int DEF = 3;
    static constexpr int MRES = 4;
    static constexpr int MAGIC_PEN = 5;
    static constexpr float BASE_ATK = 120.0f;
    static constexpr float BASE_HP = 3000.0f;
    /// Defence and magic resist.
    static constexpr float BASE_DEF = 60.0f;
    /// Armour and magic penetration.
    static constexpr float BASE_PEN = 20.0f;
    static constexpr float ATK_PER_LEVEL = 0.5f;
    static constexpr float HP_PER_LEVEL = 3.0f;
    static constexpr float DEF_PER_LEVEL = 0.35f;
    static constexpr float PEN_PER_LEVEL = 0.2f;

    /// The last one created.
    static inline Ref<CharacterUpgradeManager> Instance;

    // Settings of the scene.
    int32_t maxUpgradeLevel = 10000;
    int32_t baseUpgradeCost = 33;
    float costExponent = 1.2f;

    /// After an upgrade, and after levels are loaded.
    Event<> OnUpgradeChanged;

    int MaxUpgradeLevel() const { return maxUpgradeLevel; }
    /// 0 for an index outside 0..5.
    int GetLevel(int statIndex) const;
    bool IsMaxed(int statIndex) const { return GetLevel(statIndex) >= maxUpgradeLevel; }
    /// The gain of one level; 0.2 for any index other than 0..4.
    static float GetPerLevel(int statIndex);
    /// The base value of a stat at a level, as the save restore rebuilds it: its base constant plus the level times
    /// its gain; 0 for an index outside 0..5.
    static float BaseValueAt(int statIndex, int level);
    /// The gold from `currentLevel` to the next: (level + 1) ^ exponent × base cost, rounded half to even.
    int64_t GetUpgradeCost(int currentLevel) const;
    int64_t GetCostForStat(int statIndex) const { return GetUpgradeCost(GetLevel(statIndex)); }
    /// Whether the hero exists and holds at least `cost` gold.
    bool CanAfford(int64_t cost) const;
    /// One level for gold; false, and nothing changed, when refused.
    bool TryUpgrade(int statIndex);

    /// The six levels, or none while nothing was loaded or upgraded (the save writer then keeps what it stored).
    std::optional<std::vector<int32_t>> GetUpgradeLevels() const;
    /// From the save: an array shorter than 4 is ignored; the fifth and sixth entries are 0 when missing.
    void SetUpgradeLevels(const std::vector<int32_t>& levels);
    void MarkLevelsLoaded() { _levelsLoaded = true; }
    bool LevelsLoaded() const { return _levelsLoaded; }

private:
    void OnCreate() override;

    void ApplyStatGain(PlayerController& player, int statIndex) const;
    static void DebounceSyncToServer();

    std::array<int32_t, STAT_COUNT> _levels{};
    bool _levelsLoaded = false;
};

} // namespace ostras
