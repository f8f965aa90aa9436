/*
 * Resolves each per-hit setting of an attack step, falling back to the step's common value when
 * the hit has no entry of its own.
 */
#include "game/hero/AttackStepConfig.h"

namespace ostras {

// With hitAngles {90, 0}, hit 0 gets 90, while hit 1 and hit 2 both get attackAngle.
float AttackStepConfig::GetAttackAngle(int hit) const {
    if (hit >= 0 && hit < static_cast<int>(hitAngles.size()) && hitAngles[hit] > 0.0f) return hitAngles[hit];
    return attackAngle;
}

const std::string& AttackStepConfig::GetVFXTemplate(int hit) const {
    if (hit >= 0 && hit < static_cast<int>(hitVFXTemplates.size()) && !hitVFXTemplates[hit].empty())
        return hitVFXTemplates[hit];
    return slashVFXTemplate;
}

// Unlike the angles, a zero entry counts here: it places the effect with no offset instead of
// falling back.
Vec3 AttackStepConfig::GetPositionOffset(int hit) const {
    if (hit >= 0 && hit < static_cast<int>(hitPositionOffsets.size())) return hitPositionOffsets[hit];
    return positionOffset;
}

Vec3 AttackStepConfig::GetRotationOffset(int hit) const {
    if (hit >= 0 && hit < static_cast<int>(hitRotationOffsets.size())) return hitRotationOffsets[hit];
    return rotationOffset;
}

// A multiplier of 1.2 over 3 hits gives 0.4 each.
float AttackStepConfig::DamagePerHit() const {
    return hitCount > 0 ? damageMultiplier / static_cast<float>(hitCount) : damageMultiplier;
}

} // namespace ostras
