#include "game/progression/CharacterUpgradeManager.h"

#include <algorithm>
#include <cmath>

#include "base/Numbers.h"
#include "game/frame/SaveSystem.h"
#include "game/hero/PlayerController.h"
#include "game/liveops/QuestSystem.h"

namespace ostras {

void CharacterUpgradeManager::OnCreate() {
    Instance = this;
}

int CharacterUpgradeManager::GetLevel(int statIndex) const {
    if (statIndex < 0 || statIndex >= STAT_COUNT) return 0;
    return _levels[static_cast<size_t>(statIndex)];
}

float CharacterUpgradeManager::GetPerLevel(int statIndex) {
    switch (statIndex) {
        case ATK: return ATK_PER_LEVEL;
        case HP: return HP_PER_LEVEL;
        case ARMOR_PEN: return PEN_PER_LEVEL;
        case DEF:
        case MRES: return DEF_PER_LEVEL;
        default: return PEN_PER_LEVEL;
    }
}

int64_t CharacterUpgradeManager::GetUpgradeCost(int currentLevel) const {
    // The exponent is the setting's float widened, not the decimal it was written as: the two differ by one gold
    // from level 5000 on, and the prices players have paid follow the float.
    const double exponent = static_cast<double>(costExponent);
    // A level below 0 can only come from a damaged save; it pays what level 0 pays rather than nothing.
    const double steps = static_cast<double>(std::max(currentLevel, 0)) + 1.0;
    const double price = std::pow(steps, exponent) * static_cast<double>(baseUpgradeCost);
    return RoundToLong(price);
}

bool CharacterUpgradeManager::CanAfford(int64_t cost) const {
    const PlayerController* hero = PlayerController::Instance.Get();
    return hero && hero->stats.gold >= cost;
}

bool CharacterUpgradeManager::TryUpgrade(int statIndex) {
    if (statIndex < 0 || statIndex >= STAT_COUNT) return false;
    const int level = _levels[static_cast<size_t>(statIndex)];
    if (level >= maxUpgradeLevel) return false;
    const int64_t cost = GetUpgradeCost(level);
    PlayerController* hero = PlayerController::Instance.Get();
    if (!hero || hero->stats.gold < cost) return false;

    hero->stats.gold -= cost;
    _levels[static_cast<size_t>(statIndex)] = level + 1;
    ApplyStatGain(*hero, statIndex);
    _levelsLoaded = true;
    if (auto quests = QuestSystem::Instance) quests->AddProgress("d_upgrade", 1);
    if (auto saves = SaveSystem::Instance) saves->Save();
    DebounceSyncToServer();
    OnUpgradeChanged.Raise();
    return true;
}

float CharacterUpgradeManager::BaseValueAt(int statIndex, int level) {
    const float steps = static_cast<float>(level);
    switch (statIndex) {
        case ATK: return BASE_ATK + ATK_PER_LEVEL * steps;
        case HP: return BASE_HP + HP_PER_LEVEL * steps;
        case ARMOR_PEN:
        case MAGIC_PEN: return BASE_PEN + PEN_PER_LEVEL * steps;
        case DEF:
        case MRES: return BASE_DEF + DEF_PER_LEVEL * steps;
        default: return 0.0f;
    }
}

void CharacterUpgradeManager::ApplyStatGain(PlayerController& player, int statIndex) const {
    // One level's gain, taken as the step between the restore's values for the old and the new level rather than
    // as the bare gain: added to a base the restore made, it lands exactly on what the next restore makes, where
    // adding 0.35 ten thousand times drifts by a third of a point and the stat would change at a relaunch.
    const int level = GetLevel(statIndex);
    const float gain = BaseValueAt(statIndex, level) - BaseValueAt(statIndex, level - 1);
    switch (statIndex) {
        case ATK: player.SetBaseAttack(player.BaseAttack() + gain); break;
        case HP: player.SetBaseMaxHP(player.BaseMaxHP() + gain); break;
        case ARMOR_PEN: player.SetBaseArmorPen(player.BaseArmorPen() + gain); break;
        case DEF: player.SetBaseDefense(player.BaseDefense() + gain); break;
        case MRES: player.SetBaseMagicResist(player.BaseMagicResist() + gain); break;
        case MAGIC_PEN: player.SetBaseMagicPen(player.BaseMagicPen() + gain); break;
        default: break;
    }
    player.RefreshBonusStats();
}

void CharacterUpgradeManager::DebounceSyncToServer() {
    if (auto saves = SaveSystem::Instance) saves->RequestSync();
}

std::optional<std::vector<int32_t>> CharacterUpgradeManager::GetUpgradeLevels() const {
    if (!_levelsLoaded) return std::nullopt;
    return std::vector<int32_t>(_levels.begin(), _levels.end());
}

void CharacterUpgradeManager::SetUpgradeLevels(const std::vector<int32_t>& levels) {
    // Saves from before magic resist and magic penetration could be upgraded hold four levels.
    if (levels.size() < 4) return;
    for (size_t stat = 0; stat < _levels.size(); ++stat) _levels[stat] = stat < levels.size() ? levels[stat] : 0;
    _levelsLoaded = true;
    OnUpgradeChanged.Raise();
}

} // namespace ostras
