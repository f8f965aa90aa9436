#pragma once

#include <memory>
#include <string>

#include "base/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/skills/staff/StaffSkill.h"

/// The staff's fifth skill: opens a field of starlight at the nearest enemy (or ahead of the hero) that hurts what
/// stands in it once a second for five seconds. A new field replaces the old, and putting the staff away closes it.
namespace ostras {

class AstralWell : public StaffSkill {
public:
    float maxRange = 6.0f;
    float aoeRadius = 4.0f;
    float duration = 5.0f;
    float tickInterval = 1.0f;
    float hitVFXLifetime = 1.5f;
    std::string fieldVFX;
    std::string hitVFX;
    std::shared_ptr<const AudioClip> castSFX;
    std::shared_ptr<const AudioClip> tickSFX;

    AstralWell();

    float CombatRange() const override { return maxRange; }
    void CancelSkill() override;
    void SetVFX(std::string field, std::string hit);

    /// Opens the field, as the clip's cast event does.
    void OpenField();
    /// One tick of the field at `point`.
    void DealTick(Vec3 point);
    void DestroyVFX();
    bool IsFieldOpen() const { return _fieldRoutine.Running(); }
    Object* FieldEffect() const { return _activeVFX.Get(); }

protected:
    void OnCastEvent() override { OpenField(); }
    void OnDisable() override;

private:
    Routine FieldRoutine(Vec3 point);

    RoutineHandle _fieldRoutine;
    Ref<Object> _activeVFX;
};

} // namespace ostras
