/*
 * Rolls an enemy's bleed and passes a won stack to the hero, whose answer it returns.
 */
#include "game/hero/combat/OnHitBleed.h"

#include "engine/services/Services.h"
#include "game/hero/PlayerController.h"

namespace ostras {

bool OnHitBleed::Apply(const OnHitBleed* cfg, float sourceAttack) {
    if (!cfg || cfg->chance <= 0.0f) return false;
    if (Services::Random().Value() > cfg->chance) return false;
    PlayerController* hero = PlayerController::Instance.Get();
    if (!hero || hero->IsDead()) return false;
    // An attack of 200 at 0.15 gives 30 a tick.
    return hero->ApplyBleedStack(sourceAttack * cfg->percentPerTick, cfg->duration, cfg->tickInterval, cfg->maxStacks,
                                 cfg->statusVFX);
}

} // namespace ostras
