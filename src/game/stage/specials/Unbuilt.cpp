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
