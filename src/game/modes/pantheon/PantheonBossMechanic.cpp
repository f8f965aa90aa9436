#include "game/modes/pantheon/PantheonBossMechanic.h"

namespace ostras {

bool PantheonBossMechanic::TryOverrideBehaviour(Object& /*player*/, float /*distance*/) {
    return false;
}

bool PantheonBossMechanic::TryOverrideMovement(Object& /*player*/, float /*distance*/) {
    return false;
}

} // namespace ostras
