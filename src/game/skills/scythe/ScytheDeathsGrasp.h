#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/skills/scythe/ScytheSkill.h"

/// The scythe's fifth skill: the hero seizes up to `maxTargets` enemies in a cone in front, drags them in
/// `pullDuration` to a ring close around itself, and cuts them all down at once. While dragged an enemy walks by
/// no path of its own; its walking is given back when the pull ends or is cancelled, so that no enemy stays held.
/// Stage bosses are dragged like any enemy.
namespace ostras {

class AudioClip;
class NavAgent;

class ScytheDeathsGrasp final : public ScytheSkill {
public:
    /// A dragged enemy that lands farther than this from any walkable ground walks again where it is.
    static constexpr float NAV_REACH = 2.0f;
    /// A tether shows this far above the enemy's feet.
    static constexpr float TETHER_HEIGHT = 1.0f;

    float grabRange = 5.0f;
    /// The cone's full angle, degrees.
    float coneAngle = 120.0f;
    int maxTargets = 8;
    /// Where a dragged enemy lands: this far from the hero, drawn per enemy.
    float minDropDistance = 1.5f;
    float maxDropDistance = 2.0f;
    float pullDuration = 0.3f;
    /// Effect names: the grasp from the hero, the tether on each seized enemy, the cut on each.
    std::string castVFX;
    std::string tetherVFX;
    std::string hitVFX;
    std::shared_ptr<const AudioClip> castSFX;
    std::shared_ptr<const AudioClip> strikeSFX;

    ScytheDeathsGrasp();

    float CombatRange() const override { return grabRange; }
    bool IsReady() const override { return ScytheSkill::IsReady() && !IsPulling(); }
    /// Also lets go of every enemy held, and shows no more tethers. No cut follows.
    void CancelSkill() override;

    /// The clip's effect event.
    void SpawnCastVFX() { SpawnCastEffect(castVFX, castSFX); }
    /// The clip's hit event: (re)starts the pull.
    void Grab();
    void SetVFX(std::string cast, std::string tether, std::string hit);
    void HandleClipEvent(std::string_view moment) override;

    /// The valid, living enemies in the cone, nearest first (ties keep the order found), at most `maxTargets`.
    std::vector<Ref<Object>> FindConeTargets() const;
    bool IsPulling() const { return _pullRoutine.Running(); }
    /// How many enemies are held by a pull now.
    int HeldCount() const { return static_cast<int>(_pulled.size()); }

protected:
    bool CanCast() const override { return ScytheSkill::CanCast() && !IsPulling(); }
    Object* FacingTarget() const override { return NearestTargetWithin(grabRange); }

private:
    struct Haul {
        Ref<Object> enemy;
        Vec3 start;
        Vec3 end;
    };

    Routine PullRoutine();
    /// Gives every held enemy its walking back, on the ground it was dragged to.
    void RestoreAgents();
    void ClearTethers();
    void DealDamage(const std::vector<Haul>& hauled);

    RoutineHandle _pullRoutine;
    std::vector<Ref<NavAgent>> _pulled;
    std::vector<Ref<Object>> _tethers;
};

} // namespace ostras
