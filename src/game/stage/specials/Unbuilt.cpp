// The bodies below leave the dungeon body's state untouched until it is built.
#pragma clang diagnostic ignored "-Wunused-private-field"

#include "game/stage/BossSpecialAttackSystem.h"
#include "game/stage/DungeonEnemyBase.h"

// Empty bodies of the routines whose family has not been merged yet, so that the test binary links. Each family
// deletes its own block when it builds them.
namespace ostras {

// ---- melee
// ---- end melee

// ---- area
Routine BossSpecialAttackSystem::DoAOE(int) {
    co_return;
}
Routine BossSpecialAttackSystem::DoGroundHazard(int) {
    co_return;
}
Routine BossSpecialAttackSystem::DoAura(int) {
    co_return;
}
Routine BossSpecialAttackSystem::DoGroundHazardRing(int) {
    co_return;
}
Routine BossSpecialAttackSystem::DoTetherAura(int) {
    co_return;
}
Routine BossSpecialAttackSystem::DoShield(int) {
    co_return;
}
Routine BossSpecialAttackSystem::DoSilence(int) {
    co_return;
}
Routine BossSpecialAttackSystem::DoMultiShot(int) {
    co_return;
}
void BossSpecialAttackSystem::ExecuteGroundHazard(int) {}
void BossSpecialAttackSystem::ExecuteGroundHazardRing(int) {}
void BossSpecialAttackSystem::OnMultiShotFire() {}
// ---- end area

// ---- summons
// ---- end summons

// ---- heal-fate
// ---- end heal-fate

// ---- blades
// ---- end blades

// ---- host
// ---- end host

// ---- dungeon
// ---- end dungeon

} // namespace ostras
