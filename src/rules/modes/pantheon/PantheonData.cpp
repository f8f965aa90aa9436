/*
 * Looks up tower floors, checks the tower and its gods, and derives the pay table from the tower.
 * Both checks stop at the first problem and return its text, which starts with the field at fault.
 * The derivation checks nothing itself, so a faulty tower gives an equally faulty table.
 */
#include "rules/modes/pantheon/PantheonData.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/Format.h"

namespace ostras {

const PantheonFloorData* PantheonDataSO::GetFloor(int32_t floor) const {
    for (const PantheonFloorData& entry : floors)
        if (entry.floor == floor) return &entry;
    // A found floor is returned as a pointer into `floors`, so it holds only until that list
    // changes or goes away.
    return nullptr;
}

int32_t PantheonDataSO::MaxFloor() const {
    int32_t top = 0;
    // Takes the highest number instead of the last entry's, so the answer holds even for a list
    // out of order.
    for (const PantheonFloorData& entry : floors) top = std::max(top, entry.floor);
    return top;
}

std::optional<std::string> PantheonTowerProblem(const PantheonDataSO& tower, const std::vector<std::string>& godIds) {
    // NaN compares false with everything and would slip past `<= 0`, hence the separate finite
    // test.
    if (!std::isfinite(tower.timeLimit) || tower.timeLimit <= 0.0f)
        return fmt::format("timeLimit: {} is not a length of time", tower.timeLimit);
    if (tower.floors.empty()) return std::string("floors: the tower has none");
    for (size_t i = 0; i < tower.floors.size(); ++i) {
        const PantheonFloorData& floor = tower.floors[i];
        // Places count from 0 but floors from 1: with floors 1, 2, 4 the report is
        // "floors[2].floor: expected 3, got 4".
        const std::string at = fmt::format("floors[{}]", i);
        // Floors open one after another, so a gap or a repeat would stop the climb there.
        if (floor.floor != static_cast<int32_t>(i) + 1)
            return fmt::format("{}.floor: expected {}, got {}: floors run 1, 2, 3... in order", at, i + 1, floor.floor);
        if (floor.boss.empty()) return at + ".boss: the floor has no god";
        if (std::ranges::find(godIds, floor.boss) == godIds.end())
            return fmt::format("{}.boss: no god \"{}\" in {}", at, floor.boss, PANTHEON_GODS_FOLDER);
        // Only NaN and infinities are refused; 0 and negative values pass, as they count as 1.
        if (!std::isfinite(floor.statMultiplier))
            return fmt::format("{}.statMultiplier: {} is not a number", at, floor.statMultiplier);
        // Made anew for each floor, so an item may come back on another floor but not twice on
        // one.
        std::set<std::string> items;
        for (size_t r = 0; r < floor.rewards.size(); ++r) {
            const PantheonReward& reward = floor.rewards[r];
            const std::string place = fmt::format("{}.rewards[{}]", at, r);
            if (reward.itemId.empty()) return place + ".itemId: empty";
            if (reward.amount <= 0) return fmt::format("{}.amount: {} is not a positive amount", place, reward.amount);
            if (!items.insert(reward.itemId).second)
                return fmt::format("{}.itemId: \"{}\" is paid twice by floor {}", place, reward.itemId, floor.floor);
        }
    }
    return std::nullopt;
}

std::optional<std::string> PantheonBossProblem(const PantheonBossDataSO& god) {
    if (god.bossName.empty()) return std::string("bossName: empty");
    struct Stat {
        const char* name;
        float value;
        bool fraction;
    };
    // The flag marks stats capped at 1; `critDamage` is not one, as its default is already 1.5.
    for (const auto& [name, value, fraction] : {
             Stat{"maxHP", god.maxHP, false},
             {"attack", god.attack, false},
             {"defense", god.defense, false},
             {"magicResist", god.magicResist, false},
             {"critChance", god.critChance, true},
             {"critDamage", god.critDamage, false},
             {"moveSpeed", god.moveSpeed, false},
             {"armorPenetration", god.armorPenetration, false},
             {"magicPenetration", god.magicPenetration, false},
             {"defenseIgnorePercent", god.defenseIgnorePercent, true},
             {"evasionChance", god.evasionChance, true},
             {"critResist", god.critResist, true},
             {"lifeSteal", god.lifeSteal, true},
         }) {
        if (!std::isfinite(value) || value < 0.0f) return fmt::format("{}: {} is not a stat", name, value);
        if (fraction && value > 1.0f) return fmt::format("{}: {} is not a fraction of 0..1", name, value);
    }
    // The loop lets 0 through, which suits the other stats but not health.
    if (god.maxHP <= 0.0f) return fmt::format("maxHP: {} leaves the god nothing to lose", god.maxHP);
    return std::nullopt;
}

const PantheonFloorPay* PantheonPayTable::Find(int32_t floor) const {
    for (const PantheonFloorPay& entry : floors)
        if (entry.floor == floor) return &entry;
    return nullptr;
}

PantheonPayTable PantheonPayTableOf(const PantheonDataSO& tower) {
    PantheonPayTable table;
    // Rewards are copied in tower order, so later changes to the tower do not reach the table.
    for (const PantheonFloorData& floor : tower.floors)
        table.floors.push_back({.floor = floor.floor, .rewards = floor.rewards});
    return table;
}

} // namespace ostras
