/*
 * Deals one full-circle strike around the hero at the clip's hit event, without any filter by
 * direction.
 */
#include "game/skills/sword/WhirlwindSlash.h"

#include "engine/scene/Object.h"

namespace ostras {

void WhirlwindSlash::DealDamage() {
    if (!IsEnabled() || !_isActive) return;
    if (const Object* hero = _playerTransform.Get()) Strike(SlashStrike(hero->Position(), radius));
}

} // namespace ostras
