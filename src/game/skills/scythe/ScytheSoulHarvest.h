#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/skills/scythe/ScytheSkill.h"

/// The scythe's fourth skill: the hero marks the nearest enemies around it and drains them in ticks for a few
/// seconds, healing by a share of what each tick dealt, while a soul flies from every drained enemy to the hero.
/// The drain outlives the cast; the skill is not ready again until the drain is over. An enemy that dies loses its
/// mark at the next tick, and the drain runs on to its last tick even when none is left.
namespace ostras {

class AudioClip;

class ScytheSoulHarvest final : public ScytheSkill {
public:
    /// A mark and a tick's hit show this far above the enemy's feet, and a soul starts there.
    static constexpr float MARK_HEIGHT = 1.0f;

    float searchRadius = 5.0f;
    int maxTargets = 6;
    /// Seconds the drain lasts, and between its ticks.
    float duration = 3.0f;
    float tickInterval = 0.5f;
    /// The share of a tick's damage that heals the hero.
    float healRatio = 0.3f;
    /// Effect names: over the hero, the mark on each drained enemy, each tick's hit, the soul that flies to the
    /// hero, and its flare on arrival.
    std::string castVFX;
    std::string markVFX;
    std::string tickHitVFX;
    std::string soulOrbVFX;
    std::string absorbVFX;
    float soulProjectileSpeed = 10.0f;
    std::shared_ptr<const AudioClip> castSFX;
    std::shared_ptr<const AudioClip> tickSFX;

    ScytheSoulHarvest();

    float CombatRange() const override { return searchRadius; }
    bool IsReady() const override { return ScytheSkill::IsReady() && !IsDraining(); }
    /// Also ends the drain and takes its marks away.
    void CancelSkill() override;

    /// The clip's effect event.
    void SpawnCastVFX() { SpawnCastEffect(castVFX, castSFX); }
    /// The clip's hit event: (re)starts the drain.
    void StartDrain();
    void SetVFX(std::string cast, std::string mark, std::string tickHit, std::string projectile, std::string absorb);
    void HandleClipEvent(std::string_view moment) override;

    /// The whole drain's multiplier, shared among the ticks.
    float GetTotalMultiplier() const { return GetDamageMultiplier(); }
    /// duration / tickInterval to the nearest whole number (a half to the even one), at least 1.
    int TickCount() const;
    /// The valid, living enemies within reach, nearest first (ties keep the order found), at most `maxTargets`.
    std::vector<Ref<Object>> FindTargets() const;
    bool IsDraining() const { return _drainRoutine.Running(); }
    /// The marks shown now.
    int MarkCount() const;

protected:
    bool CanCast() const override { return ScytheSkill::CanCast() && !IsDraining(); }

private:
    struct Drained {
        Ref<Object> enemy;
        Ref<Object> mark;
    };

    Routine DrainRoutine();
    void DrainTick(std::vector<Drained>& drained, float multiplier);
    void SpawnSoulProjectile(const Object& from);
    void ClearMarks();

    RoutineHandle _drainRoutine;
    std::vector<Ref<Object>> _marks;
};

} // namespace ostras
