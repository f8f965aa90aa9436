#include <algorithm>
#include <optional>

#include "base/Log.h"
#include "base/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/services/Services.h"
#include "game/hero/PlayerController.h"
#include "game/stage/BossSpecialAttackSystem.h"

/// The specials that threaten an area rather than swing at the hero: a marked blast at the hero's feet (AOE), a zone
/// under the hero (GroundHazard), a ring of zones around the boss (GroundHazardRing), a field that travels with the
/// boss (Aura) and one that punishes the hero for leaving the boss's side (TetherAura). Zones, aura and tether tick on
/// routines of their own and outlive the cast that made them.
namespace ostras {
namespace {

/// The width of the area circle effect at scale 1.
constexpr float AREA_CIRCLE_WIDTH = 10.0f;
constexpr double AOE_CIRCLE_LINGER = 0.5;
constexpr double AOE_BLAST_SECONDS = 2.0;
constexpr float AOE_KNOCK_BACK_DISTANCE = 5.0f;
constexpr float AOE_KNOCK_BACK_SECONDS = 0.4f;
constexpr double HAZARD_CAST_VFX_SECONDS = 2.0;
constexpr double HAZARD_ZONE_LINGER = 0.5;
/// A ring point snaps to the navigation mesh when the mesh lies within this share of the ring's radius.
constexpr float RING_SNAP_SHARE = 0.5f;

/// How long a mark or a field's effect shows: its time, but never "for good", which is what 0 means to the effects.
double AreaMarkSeconds(float seconds) {
    constexpr double BRIEFEST = 0.01;
    return std::max(static_cast<double>(seconds), BRIEFEST);
}

/// The clock of a zone, an aura or a tether. It runs while its elapsed time is below its duration, so it lasts that
/// duration rounded up to whole frames, and ticks at most once a frame: the first tick one rate after the start. The
/// accumulator stays a float and loses no time across a long frame.
struct AreaTickClock {
    float duration = 0.0f;
    float rate = 1.0f;
    float elapsed = 0.0f;
    float accumulator = 0.0f;

    bool Running() const { return elapsed < duration; }
    /// Adds the frame's time; true when this frame ticks.
    bool Advance(float dt) {
        elapsed += dt;
        accumulator += dt;
        if (accumulator < rate) return false;
        accumulator -= rate;
        return true;
    }
};

} // namespace

Routine BossSpecialAttackSystem::DoAOE(int index) {
    if (!Hero()) co_return;
    const float timeout = std::max(Record(index).aoeWindupTimeout, 0.1f);
    if (!co_await WaitForEvent(&BossSpecialAttackSystem::_pendingAOE, index, timeout)) {
        const BossSpecialAttackConfig& cfg = Record(index);
        log::Warning(
            "[BossSpecial] {}: OnAOEHit did not fire within {}s on the '{}' clip. Either the event is missing "
            "from the clip or the clip is longer than the timeout. Firing the AOE anyway.",
            Owner().name, cfg.aoeWindupTimeout, cfg.animTrigger);
    }

    PlayerController* hero = Hero();
    if (!hero) co_return;
    // The blast lands where the hero stood when the clip struck, not where the hero goes afterwards.
    const Vec3 target = hero->Owner().Position();
    {
        const BossSpecialAttackConfig& cfg = Record(index);
        const double delay = AreaMarkSeconds(cfg.aoeDelay);
        ShowWarning(WarningShape::Disc, target, cfg.aoeRadius, delay);
        ShowEffect(cfg.aoeCircleVFX, target, NO_ROTATION, delay + AOE_CIRCLE_LINGER, nullptr,
                   cfg.aoeRadius * 2.0f / AREA_CIRCLE_WIDTH);
        if (cfg.aoeVFXAtCast) ShowEffect(cfg.aoeExplosionVFX, target, NO_ROTATION, delay + AOE_BLAST_SECONDS);
    }
    co_await WaitSeconds(Record(index).aoeDelay);

    const BossSpecialAttackConfig& cfg = Record(index);
    if (!cfg.aoeVFXAtCast) ShowEffect(cfg.aoeExplosionVFX, target, NO_ROTATION, AOE_BLAST_SECONDS);
    // The zone goes down in the blast's frame, before its blow: a blow that kills the hero can end the fight and stop
    // this routine, and nothing of it should start after that.
    if (cfg.aoeLeavesHazard) SpawnHazardAt(index, target);
    if (PlayerController* struck = Hero(); struck && Distance(struck->Owner().Position(), target) <= cfg.aoeRadius) {
        const Vec3 at = struck->Owner().Position();
        DealDamage(cfg);
        SpawnHitVFX(cfg.aoeHitVFX, at);
        // The blast may have killed the hero.
        if (PlayerController* pushed = Hero(); pushed && cfg.aoeKnockBack)
            pushed->ApplyKnockBack(target, AOE_KNOCK_BACK_DISTANCE, AOE_KNOCK_BACK_SECONDS);
    }
}

Routine BossSpecialAttackSystem::DoGroundHazard(int index) {
    if (!Hero()) co_return;
    // The clip's event resolves the hazard itself; without it the cast resolves it when the wait runs out.
    if (!co_await WaitForEvent(&BossSpecialAttackSystem::_pendingHazard, index, EVENT_TIMEOUT))
        ExecuteGroundHazard(index);
}

Routine BossSpecialAttackSystem::DoGroundHazardRing(int index) {
    // A ring is placed around the boss even without a hero.
    if (!co_await WaitForEvent(&BossSpecialAttackSystem::_pendingHazard, index, EVENT_TIMEOUT))
        ExecuteGroundHazardRing(index);
}

void BossSpecialAttackSystem::ExecuteGroundHazard(int index) {
    PlayerController* hero = Hero();
    if (!hero) return;
    const Vec3 aim = hero->Owner().Position();
    const BossSpecialAttackConfig& cfg = Record(index);
    ShowEffect(cfg.hazardCastVFX, SpawnPoint(cfg.hazardCastVFXSpawnPoint, BossPosition()), NO_ROTATION,
               HAZARD_CAST_VFX_SECONDS);
    SpawnHazardAt(index, aim);
}

void BossSpecialAttackSystem::ExecuteGroundHazardRing(int index) {
    const BossSpecialAttackConfig& cfg = Record(index);
    ShowEffect(cfg.hazardCastVFX, SpawnPoint(cfg.hazardCastVFXSpawnPoint, BossPosition()), NO_ROTATION,
               HAZARD_CAST_VFX_SECONDS);
    if (PlayerController* hero = Hero(); hero && cfg.ringIncludePlayerPos)
        SpawnHazardAt(index, hero->Owner().Position());

    const int count = std::max(cfg.ringCount, 0);
    if (count == 0) return;
    const float offset = cfg.ringRandomOffset ? Services::Random().Float(0.0f, 360.0f) : 0.0f;
    const float step = 360.0f / static_cast<float>(count);
    const Vec3 centre = BossPosition();
    for (int i = 0; i < count; ++i) {
        const Vec3 direction = AngleAxis(offset + step * static_cast<float>(i), UP) * FORWARD;
        Vec3 point = centre + direction * cfg.ringRadius;
        // Off the mesh by more than the snap reach, the zone stays where it was computed.
        if (std::optional<Vec3> onMesh = NavMesh::FindNearest(point, cfg.ringRadius * RING_SNAP_SHARE)) point = *onMesh;
        SpawnHazardAt(index, point);
    }
}

void BossSpecialAttackSystem::SpawnHazardAt(int index, Vec3 position) {
    const BossSpecialAttackConfig& cfg = Record(index);
    ShowWarning(WarningShape::Disc, position, cfg.hazardRadius, AreaMarkSeconds(cfg.hazardDuration));
    ShowEffect(cfg.hazardZoneVFX, position, NO_ROTATION, AreaMarkSeconds(cfg.hazardDuration) + HAZARD_ZONE_LINGER,
               nullptr, cfg.hazardRadius * 2.0f / AREA_CIRCLE_WIDTH);
    StartRoutine(GroundHazardTickRoutine(index, position));
}

Routine BossSpecialAttackSystem::GroundHazardTickRoutine(int index, Vec3 position) {
    AreaTickClock clock{.duration = Record(index).hazardDuration, .rate = Record(index).hazardTickRate};
    while (clock.Running()) {
        if (clock.Advance(Time::Delta())) {
            const BossSpecialAttackConfig& cfg = Record(index);
            PlayerController* hero = Hero();
            if (hero && Distance(hero->Owner().Position(), position) <= cfg.hazardRadius) {
                const Vec3 at = hero->Owner().Position();
                DealDamage(cfg, cfg.damageMultiplier * cfg.hazardDamageMultiplier);
                SpawnHitVFX(cfg.hazardHitVFX, at);
            }
        }
        co_await WaitFrame();
    }
}

Routine BossSpecialAttackSystem::DoAura(int index) {
    const BossSpecialAttackConfig& cfg = Record(index);
    // The field moves with the boss, and so does its mark.
    if (Object* mark =
            ShowWarning(WarningShape::Disc, BossPosition(), cfg.auraRadius, AreaMarkSeconds(cfg.auraDuration)))
        mark->SetParent(&Owner());
    ShowEffect(cfg.auraVFX, BossPosition(), NO_ROTATION, AreaMarkSeconds(cfg.auraDuration), &Owner(),
               cfg.auraRadius * 2.0f / AREA_CIRCLE_WIDTH);
    StartRoutine(AuraTickRoutine(index));
    co_await WaitFrame();
}

Routine BossSpecialAttackSystem::AuraTickRoutine(int index) {
    AreaTickClock clock{.duration = Record(index).auraDuration, .rate = Record(index).auraTickRate};
    while (clock.Running()) {
        if (clock.Advance(Time::Delta())) {
            const BossSpecialAttackConfig& cfg = Record(index);
            PlayerController* hero = Hero();
            if (hero && Distance(hero->Owner().Position(), BossPosition()) <= cfg.auraRadius) {
                const Vec3 at = hero->Owner().Position();
                DealDamage(cfg);
                SpawnHitVFX(cfg.auraHitVFX, at);
                if (cfg.auraAppliesBleed) RollBleed();
            }
        }
        co_await WaitFrame();
    }
}

Routine BossSpecialAttackSystem::DoTetherAura(int index) {
    const BossSpecialAttackConfig& cfg = Record(index);
    const float inner = std::max(cfg.tetherInnerRadius, 0.0f);
    // The punished band between the two radii; an empty band warns of nothing.
    if (inner < cfg.tetherOuterRadius) {
        if (Object* mark = ShowWarning(WarningShape::Ring, BossPosition(), cfg.tetherOuterRadius,
                                       AreaMarkSeconds(cfg.tetherDuration), NO_ROTATION, 360.0f, inner))
            mark->SetParent(&Owner());
    }
    ShowEffect(cfg.tetherAuraVFX, BossPosition(), NO_ROTATION, AreaMarkSeconds(cfg.tetherDuration), &Owner());
    StartRoutine(TetherTickRoutine(index));
    co_await WaitFrame();
}

Routine BossSpecialAttackSystem::TetherTickRoutine(int index) {
    const float inner = std::max(Record(index).tetherInnerRadius, 0.0f);
    const float outer = Record(index).tetherOuterRadius;
    if (inner >= outer) {
        log::Warning(
            "[TetherAura] {}: outer radius ({}) is not greater than inner ({}), so the ring is empty and this "
            "special would never deal damage. Skipping.",
            Owner().name, outer, inner);
        co_return;
    }
    // Safe close to the boss and far from it; the band between is punished.
    bool wasSafe = true;
    AreaTickClock clock{.duration = Record(index).tetherDuration, .rate = Record(index).tetherTickRate};
    while (clock.Running()) {
        const bool ticks = clock.Advance(Time::Delta());
        const BossSpecialAttackConfig& cfg = Record(index);
        bool inRing = false;
        Vec3 at = ZERO;
        if (PlayerController* hero = Hero()) {
            at = hero->Owner().Position();
            const float d = Distance(BossPosition(), at);
            inRing = inner < d && d <= outer;
            if (inRing && wasSafe) SpawnHitVFX(cfg.tetherLeaveSafeVFX, at);
            wasSafe = !inRing;
        }
        if (ticks && inRing) {
            DealDamage(cfg, cfg.tetherTickMultiplier);
            SpawnHitVFX(cfg.tetherHitVFX, at);
            if (cfg.tetherAppliesBleed) RollBleed();
        }
        co_await WaitFrame();
    }
}

} // namespace ostras
