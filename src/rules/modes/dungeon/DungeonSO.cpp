/*
 * Works out from a floor number what a dungeon pays, how strong its enemies are and which armour
 * constant applies, and draws the body of a mob. The four stats share one growth formula with
 * their own bases and factors. Pay and stats treat floors below 1 as floor 1, but the floor index
 * does not.
 */
#include "rules/modes/dungeon/DungeonSO.h"

#include <algorithm>
#include <cmath>

#include "base/Numbers.h"
#include "base/Random.h"
#include "rules/stage/StageScaling.h"

namespace ostras {
namespace {

/// A stat on a floor: the early growth up to the break, the late growth after it.
float FloorGrowth(float base, float early, float late, int32_t lateBreak, int32_t floor) {
    const int32_t at = std::max(floor, 1);
    // With a break of 10, floor 12 takes nine early steps and two late ones. Floor 10 takes the
    // same nine, so the two curves meet without a jump.
    if (lateBreak > 0 && at > lateBreak)
        return base * powf(early, static_cast<float>(lateBreak - 1)) * powf(late, static_cast<float>(at - lateBreak));
    return base * powf(early, static_cast<float>(at - 1));
}

} // namespace

int64_t DungeonReward::GetAmount(int32_t floor) const {
    // Floor 4 with the defaults: 4^1.5 = 8, times 180000 is 1440000.
    const float grown = powf(static_cast<float>(std::max(floor, 1)), floorExponent);
    return SaturateCast<int64_t>(grown * static_cast<float>(baseAmount));
}

float DungeonSO::GetScaledHP(int32_t floor) const {
    return FloorGrowth(baseEnemyHP, floorHPScale, lateFloorHPScale, lateFloorBreak, floor);
}

float DungeonSO::GetScaledATK(int32_t floor) const {
    return FloorGrowth(baseEnemyATK, floorATKScale, lateFloorATKScale, lateFloorBreak, floor);
}

float DungeonSO::GetScaledDEF(int32_t floor) const {
    return FloorGrowth(baseEnemyDEF, floorDEFScale, lateFloorDEFScale, lateFloorBreak, floor);
}

float DungeonSO::GetScaledMRES(int32_t floor) const {
    return FloorGrowth(baseEnemyMRES, floorMRESScale, lateFloorDEFScale, lateFloorBreak, floor);
}

const std::string& DungeonSO::GetRandomEnemyTemplate(Random& random) const {
    if (enemyTemplates.empty()) return enemyTemplate;
    const int count = SaturateCast<int>(enemyTemplates.size());
    // The limit ends the search when every name is empty. The number of draws taken from the
    // generator varies with the empty names met.
    for (int draw = 0; draw < 2 * count; ++draw) {
        const std::string& picked = enemyTemplates[static_cast<size_t>(random.Int(0, count))];
        if (!picked.empty()) return picked;
    }
    return enemyTemplate;
}

int DungeonFloorIndex(const DungeonSO* dungeon, int32_t floor) {
    const int32_t floors = dungeon && dungeon->maxFloor > 0 ? dungeon->maxFloor : DEFAULT_DUNGEON_FLOORS;
    // One floor would make the divisor below 0.
    if (floors == 1) return 0;
    const auto spread = static_cast<float>(StageScaling::MAX_GLOBAL_INDEX);
    // Widened to 64 bits so that the subtraction cannot overflow. Floor 91 of 180 gives 90 / 179 ×
    // 1199 = 602.8, so 603; floor 0 gives -7.
    return RoundToInt(static_cast<float>(int64_t{floor} - 1) / static_cast<float>(floors - 1) * spread);
}

float DungeonArmorConstant(const DungeonSO* dungeon, int32_t floor) {
    return StageScaling::GetArmorConstantAt(DungeonFloorIndex(dungeon, floor));
}

} // namespace ostras
