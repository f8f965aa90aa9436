#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

/// The hero's rage: every basic-attack hit and every skill hit that lands fills the gauge, and once it is full the
/// god-form button turns the hero into a god for a while. The hero plays its transformation (waiting for a swing,
/// cast or dash to finish first), changes into the god model and deals `godFormStatMultiplier` times the damage
/// until the timer runs out, then plays the same transformation back. The gauge neither fills nor empties on its own
/// during the god form; hits count again from the first frame of the way back.
///
/// One per scene: `RageSystem::Instance`. A fight reset (`ResetRage`) ends the god form at once and empties the
/// gauge, but lets a transformation under way play out.
namespace ostras {

class AudioSource;
class PlayerController;

class RageSystem : public Component {
public:
    static inline Ref<RageSystem> Instance;

    int ragePerNormalAttack = 1;
    int ragePerSkill = 2;
    int maxRage = 100;
    /// Seconds, before any skin bonus.
    float godFormDuration = 10.0f;
    /// The hero's whole outgoing multiplier during the god form.
    float godFormStatMultiplier = 1.2f;
    /// Effect and sound names; empty shows or plays nothing.
    std::string transformVFX;
    std::string revertVFX;
    std::string transformSFX;
    std::string revertSFX;
    /// Used both ways, for the transformation and the reversion.
    std::string transformAnimTrigger = "Transform";
    float transformAnimDuration = 0.8f;
    /// How long a transformation or reversion effect stays in the world.
    static constexpr double VFX_LIFETIME = 3.0;

    Event<int, int> OnRageChanged;
    Event<bool> OnGodFormChanged;
    Event<> OnGodFormReady;

    int CurrentRage() const { return _currentRage; }
    int MaxRage() const { return maxRage; }
    bool IsGodForm() const { return _isGodForm; }
    bool IsTransforming() const { return _isTransforming; }
    float GodFormTimeRemaining() const { return _godFormTimer; }
    /// The rage system's own seconds plus the god-form skin's bonus.
    float GodFormDuration() const;
    /// `godFormStatMultiplier` during the god form, else 1.
    float GodFormStatMultiplier() const { return _isGodForm ? godFormStatMultiplier : 1.0f; }
    /// Full, and neither in god form nor changing.
    bool IsGodFormReady() const { return _currentRage >= maxRage && !_isGodForm && !_isTransforming; }

    /// Once per basic-attack hit frame that struck.
    void OnNormalAttackHit();
    /// Once per skill cast, hit event or tick that damaged at least one enemy.
    void OnSkillHit();
    /// Nothing during the god form; capped at `maxRage`.
    void AddRage(int amount);
    /// Starts the transformation; false with too little rage, in god form or while changing.
    bool TryActivateGodForm();
    /// Empties the gauge and ends the god form at once; a transformation under way is left to run.
    void ResetRage();
    /// Starts the way back; nothing while a transformation is under way.
    void ExitGodForm();

private:
    void OnCreate() override;
    void Update() override;

    Routine TransformRoutine();
    Routine RevertRoutine();
    /// The hero's trigger, effect and sound of a change of form.
    void PlayChange(PlayerController& hero, const std::string& vfx, const std::string& sfx);
    void ShowDefaultModel();

    int _currentRage = 0;
    bool _isGodForm = false;
    bool _isTransforming = false;
    float _godFormTimer = 0.0f;
    Ref<AudioSource> _audio;
};

} // namespace ostras
