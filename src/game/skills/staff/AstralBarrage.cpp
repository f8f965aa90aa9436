/*
 * Each cast event launches a routine that fixes its centre once, then scatters bursts around it
 * and slows the enemies they damage. The slows live in _slowedEnemies, which overlapping barrages
 * share: an entry holds the speed to give back and the timer that will do it. Both SlowTimer and
 * RestoreAllSlows take the speed from that entry, so an agent must not be slowed without one.
 */
#include "game/skills/staff/AstralBarrage.h"

#include "base/Log.h"
#include "engine/navigation/NavAgent.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/services/Services.h"
#include "game/hero/combat/RageSystem.h"
#include "game/stage/EnemyAI.h"

namespace ostras {

AstralBarrage::AstralBarrage() {
    damageMultiplier = 1.5f;
    cooldown = 15.0f;
    skillIndex = 4;
    vfxLifetime = 1.5f;
}

void AstralBarrage::SetVFX(std::string burst, std::string burstLite, std::string hit) {
    burstVFX = std::move(burst);
    burstLiteVFX = std::move(burstLite);
    hitVFX = std::move(hit);
}

void AstralBarrage::OnCastStarted() {
    PlaySound(castSFX, 1.0f);
}

void AstralBarrage::StartBarrage() {
    StartRoutine(BarrageRoutine());
}

Vec2 AstralBarrage::InsideUnitCircle() {
    Random& random = Services::Random();
    // Draws from the square until a point falls inside the circle, which about 79 in 100 do (pi /
    // 4). This keeps the spread even, where a random angle with a plain random radius would crowd
    // the centre.
    for (;;) {
        const Vec2 point{random.Float(-1.0f, 1.0f), random.Float(-1.0f, 1.0f)};
        if (point.x * point.x + point.y * point.y <= 1.0f) return point;
    }
}

Routine AstralBarrage::BarrageRoutine() {
    if (!_player) co_return;
    const Vec3 centre = NearestEnemyPoint(targetRange, fallbackDistance);
    bool anyHit = false;
    for (int burst = 0; burst < burstCount; ++burst) {
        const Vec2 scatter = InsideUnitCircle() * scatterRadius;
        const Vec3 point = centre + Vec3{scatter.x, 0.0f, scatter.y};
        if (burst == 0 || burstLiteVFX.empty()) {
            // Both flags are static, so the warning comes once for all instances. The shutdown
            // callback clears them, and an engine started again in the same process can warn anew.
            if (burst > 0 && !burstVFX.empty() && !_warnedNoLiteVFX) {
                _warnedNoLiteVFX = true;
                if (!_warningResetAtShutdown) {
                    _warningResetAtShutdown = true;
                    Engine::AtShutdown([] { _warnedNoLiteVFX = _warningResetAtShutdown = false; });
                }
                log::Warning(
                    "[AstralBarrage] The light burst effect is not assigned; the full one is used for every "
                    "burst");
            }
            SpawnEffect(burstVFX, point, NO_ROTATION, vfxLifetime);
        } else {
            SpawnEffect(burstLiteVFX, point, NO_ROTATION, liteVFXLifetime);
        }
        PlaySound(burstSFX, 1.0f);

        // A multiplier of 1.5 over 6 bursts makes 0.25 each. Rage is off for the single burst
        // because the routine grants it once at the end.
        SkillStrike strike =
            StaffStrike(damageTag, {.multiplier = GetDamageMultiplier() / static_cast<float>(burstCount),
                                    .shake = shakePerHit,
                                    .hitEffect = hitVFX,
                                    .effectLifetime = vfxLifetime,
                                    .rage = false});
        strike.onDamaged = [this, &anyHit](const EnemyTarget& target, float, bool) {
            anyHit = true;
            if (NavAgent* agent = target.transform->Get<NavAgent>()) ApplySlow(*agent, target.InstanceId());
        };
        StrikeTargets(TargetsWithin(point, burstRadius), strike);
        // The last burst is followed by a wait too, so with the default values the rage comes 1.5
        // seconds after the first burst.
        co_await WaitSeconds(burstInterval);
    }
    if (anyHit)
        if (Ref<RageSystem> rage = RageSystem::Instance) rage->OnSkillHit();
}

void AstralBarrage::ApplySlow(NavAgent& agent, uint64_t id) {
    // Only the timer starts over. Reading the speed again would take the slowed value for the
    // original: 4 would become 2, then 1, and the enemy would get back 2.
    if (auto found = _slowedEnemies.find(id); found != _slowedEnemies.end()) {
        StopRoutine(found->second.timer);
        found->second.timer = StartRoutine(SlowTimer(id));
        return;
    }
    float speed = agent.speed;
    // A positive moveSpeed of the enemy goes before the agent's present speed. At a moveSpeed of 4
    // and a slowPercent of 0.5 the agent runs at 2 and later gets 4 back.
    if (const EnemyAI* body = agent.Owner().Get<EnemyAI>(); body && body->moveSpeed > 0.0f) speed = body->moveSpeed;
    _slowedEnemies[id] = {.agent = &agent, .originalSpeed = speed};
    agent.speed = speed * (1.0f - slowPercent);
    // Stored before it starts, since a timer of no length ends inside its start.
    RoutineHandle timer = StartRoutine(SlowTimer(id));
    // Looked up again and not indexed: if the timer has already ended, operator[] would create an
    // empty entry and IsSlowed would report a slow that is over.
    if (auto entry = _slowedEnemies.find(id); entry != _slowedEnemies.end()) entry->second.timer = timer;
}

Routine AstralBarrage::SlowTimer(uint64_t id) {
    co_await WaitSeconds(slowDuration);
    // The map may have changed during the wait, so the entry is found by id and not through an
    // iterator kept from before.
    auto entry = _slowedEnemies.find(id);
    if (entry == _slowedEnemies.end()) co_return;
    if (NavAgent* agent = entry->second.agent.Get(); agent && agent->IsEnabled())
        agent->speed = entry->second.originalSpeed;
    _slowedEnemies.erase(entry);
}

void AstralBarrage::RestoreAllSlows() {
    // Copied out first: the map is emptied whatever a restore sets off.
    std::map<uint64_t, SlowEntry> slowed;
    slowed.swap(_slowedEnemies);
    for (auto& [id, entry] : slowed) {
        // SlowTimer finds its entry by id alone, so a timer left running could cut short a newer
        // slow on the same enemy.
        StopRoutine(entry.timer);
        if (NavAgent* agent = entry.agent.Get(); agent && agent->IsEnabled()) agent->speed = entry.originalSpeed;
    }
}

void AstralBarrage::CancelSkill() {
    RestoreAllSlows();
    StaffSkill::CancelSkill();
}

void AstralBarrage::OnDisable() {
    // A barrage under way keeps falling, and slows again what it catches.
    RestoreAllSlows();
}

void AstralBarrage::OnDestroy() {
    RestoreAllSlows();
}

} // namespace ostras
