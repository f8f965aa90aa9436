// What the arena's classes will be; each block goes when its class is built.

#include "game/arena/ArenaBattleManager.h"

namespace ostras {

// arena-scene
void ArenaBattleManager::RecordOpponentDamage(float /*damage*/) {}

} // namespace ostras
