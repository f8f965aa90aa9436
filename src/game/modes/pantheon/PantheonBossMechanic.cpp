/*
 * Gives a mechanic its defaults: both questions are declined, so a subclass overrides only what it
 * takes over.
 */
#include "game/modes/pantheon/PantheonBossMechanic.h"

#include "engine/scene/Time.h"

namespace ostras {

bool PantheonBossMechanic::TryOverrideBehaviour(Object& /*player*/, float /*distance*/) {
    return false;
}

bool PantheonBossMechanic::TryOverrideMovement(Object& /*player*/, float /*distance*/) {
    return false;
}

Routine PantheonBossMechanic::WaitWhileAtMost(std::function<bool()> condition, float seconds) {
    // The condition is tested before the first wait, so one that is already false costs no frame.
    for (float waited = 0.0f; condition() && waited < seconds; waited += Time::Delta()) co_await WaitFrame();
}

} // namespace ostras
