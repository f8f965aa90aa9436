#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/skills/staff/StaffSkill.h"

/// The staff's fourth skill: six bursts of starlight, a quarter second apart, at random spots around the nearest
/// enemy. Each hurts and briefly slows what it catches, and the skill's damage is shared out over the bursts, so an
/// enemy caught by every one takes the whole of it. A barrage runs on after the cast has ended.
namespace ostras {

class NavAgent;

class AstralBarrage : public StaffSkill {
public:
    int burstCount = 6;
    float burstInterval = 0.25f;
    float burstRadius = 3.0f;
    float targetRange = 8.0f;
    /// The bursts land within this of the centre.
    float scatterRadius = 4.0f;
    /// Where the barrage falls without an enemy in range, ahead of the hero.
    float fallbackDistance = 5.0f;
    float slowPercent = 0.5f;
    /// How long a slow lasts after the last burst that caught the enemy.
    float slowDuration = 0.5f;
    float shakePerHit = 0.2f;
    float liteVFXLifetime = 0.8f;
    /// The first burst's effect, the cheaper one of the bursts after it, and the effect on each enemy struck.
    std::string burstVFX;
    std::string burstLiteVFX;
    std::string hitVFX;
    std::shared_ptr<const AudioClip> castSFX;
    std::shared_ptr<const AudioClip> burstSFX;

    AstralBarrage();

    float CombatRange() const override { return targetRange; }
    /// A running cast does not hold it back.
    bool IsReady() const override { return _cooldownTimer <= 0.0f; }
    void CancelSkill() override;
    void SetVFX(std::string burst, std::string burstLite, std::string hit);

    /// Starts a barrage, as the clip's slam does; each call starts one more.
    void StartBarrage();
    /// Halves the speed of the agent of enemy `id` for a while; a slowed enemy is slowed for longer, not more.
    void ApplySlow(NavAgent& agent, uint64_t id);
    /// Gives every slowed enemy its speed back.
    void RestoreAllSlows();
    bool IsSlowed(uint64_t id) const { return _slowedEnemies.contains(id); }

protected:
    std::string_view CastEventWord() const override { return "SlamHit"; }
    void OnCastEvent() override { StartBarrage(); }
    void OnCastStarted() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct SlowEntry {
        Ref<NavAgent> agent;
        float originalSpeed = 0.0f;
        RoutineHandle timer;
    };

    Routine BarrageRoutine();
    Routine SlowTimer(uint64_t id);
    /// A point within the unit circle, evenly spread.
    static Vec2 InsideUnitCircle();

    /// Slowed enemies by the instance id of their object.
    std::map<uint64_t, SlowEntry> _slowedEnemies;
    static inline bool _warnedNoLiteVFX = false;
    static inline bool _warningResetAtShutdown = false;
};

} // namespace ostras
