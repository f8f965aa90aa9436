#include "game/skills/sword/FlashStrike.h"

#include "engine/scene/Object.h"

namespace ostras {

bool FlashStrike::InCone(Vec3 forward, Vec3 toEnemy, float attackAngle) {
    return Angle(forward, Flat(toEnemy)) <= attackAngle / 2.0f;
}

void FlashStrike::DealDamage() {
    if (!IsEnabled() || !_isActive) return;
    const Object* hero = _playerTransform.Get();
    if (!hero) return;
    const Vec3 here = hero->Position();
    const Vec3 forward = hero->Forward();
    SkillStrike strike = SlashStrike(here, range);
    strike.accept = [here, forward, this](const EnemyTarget& target) {
        return InCone(forward, target.transform->Position() - here, attackAngle);
    };
    // Every enemy's roll is known before the first blow, so that a miss does not cost a lone hit its bonus.
    const float lone = singleTargetMultiplier;
    strike.landedScale = [lone](int landed) { return landed == 1 ? lone : 1.0f; };
    Strike(strike);
}

} // namespace ostras
