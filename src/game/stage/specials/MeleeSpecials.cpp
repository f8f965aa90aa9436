#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "base/ScopeExit.h"
#include "engine/audio/Sounds.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/render/GroundWarning.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "game/hero/PlayerController.h"
#include "game/stage/BossSpecialAttackSystem.h"
#include "game/stage/DungeonEnemyBase.h"
#include "game/stage/EnemyAI.h"

/// The blows a boss deals around itself: a delayed swing in a wide cone, a dash through the hero, a leap with a
/// landing blast, a burst while it shrugs off damage, and the setting-off of the hero's bleed.
///
/// Each shows its mark at its true size until it has struck. A blow can kill the hero, and whatever ends the fight
/// then may stop the routine at its next wait: so whatever a routine has switched off or left pending it puts back
/// in a guard, which runs however the routine ends.
namespace ostras {
namespace {

/// The charge strikes the hero it passes closer than this.
constexpr float CHARGE_CONTACT = 2.0f;
constexpr float KNOCK_BACK_DISTANCE = 5.0f;
constexpr float KNOCK_BACK_SECONDS = 0.4f;
/// How far the end of a charge or a slam looks for the navigation mesh.
constexpr float NAV_SNAP = 3.0f;
constexpr double CHARGE_WINDUP_VFX_EXTRA = 0.5;
constexpr double BURST_VFX_SECONDS = 3.0;
constexpr float SLAM_LEAP_SECONDS = 0.6f;
/// The slam lands this far short of the hero, but never leaps less than SLAM_MIN_LEAP.
constexpr float SLAM_STAND_OFF = 1.5f;
constexpr float SLAM_MIN_LEAP = 0.5f;
/// Nearer than this on the ground, the hero is straight above or below: the leap goes up and down on the spot.
constexpr float SLAM_FLAT_EPSILON = 0.00001f;

/// The nearest mesh point within NAV_SNAP, else the point itself.
Vec3 OnMesh(Vec3 point) {
    return NavMesh::FindNearest(point, NAV_SNAP).value_or(point);
}

/// A boss that moved itself stands on the mesh again with its agent back on, unless it died meanwhile (its body
/// switched the agent off for good) or is being removed.
void Resettle(Object& boss, NavAgent* agent, const EnemyBody* host, bool snap) {
    if (boss.IsDoomed()) return;
    if (snap) boss.SetPosition(OnMesh(boss.Position()));
    if (agent && !agent->IsEnabled() && !(host && host->IsDead())) agent->SetEnabled(true);
}

} // namespace

Routine BossSpecialAttackSystem::DoSlash(int index) {
    const BossSpecialAttackConfig& cfg = Record(index);
    Object& boss = Owner();
    // The facing the host gave it just before the cast; it does not turn while casting.
    const Quat facing = boss.Rotation();
    const Vec3 forward = facing * FORWARD;
    // The swing reaches `slashAngle` to either side of the facing, so its mark is twice as wide.
    const Ref<Object> mark = ShowWarning(WarningShape::Cone, boss.Position(), cfg.slashRange, cfg.slashChargeTime,
                                         facing, std::min(cfg.slashAngle * 2.0f, 360.0f));
    ScopeExit unmark([mark] { DestroyIfLive(mark); });
    co_await WaitSeconds(cfg.slashChargeTime);

    const Vec3 from = boss.Position();
    ShowEffect(cfg.slashVFX, from + forward, facing, HIT_VFX_SECONDS, nullptr, cfg.slashRange);
    if (PlayerController* hero = Hero(); hero && Angle(forward, hero->Owner().Position() - from) <= cfg.slashAngle)
        StrikeWithin(cfg, from, cfg.slashRange, cfg.slashHitVFX);
}

Routine BossSpecialAttackSystem::DoCharge(int index) {
    const BossSpecialAttackConfig& cfg = Record(index);
    Object& boss = Owner();
    ShowEffect(cfg.chargeVFX, boss.Position(), NO_ROTATION, cfg.chargeWindup + CHARGE_WINDUP_VFX_EXTRA);
    // The lane it will sweep, as wide as its contact, shown until the dash is over.
    const double dashSeconds = cfg.chargeSpeed > 0.0f ? cfg.chargeDistance / cfg.chargeSpeed : 0.0;
    const Ref<Object> mark = ShowWarning(WarningShape::Lane, boss.Position(), cfg.chargeDistance,
                                         cfg.chargeWindup + dashSeconds, boss.Rotation());
    if (Object* shown = mark.Get()) shown->Get<GroundWarning>()->width = CHARGE_CONTACT * 2.0f;
    ScopeExit unmark([mark] { DestroyIfLive(mark); });
    co_await WaitSeconds(cfg.chargeWindup);

    ShowEffect(cfg.chargeDashVFX, boss.Position(), boss.Rotation(), HIT_VFX_SECONDS, &boss);
    const Vec3 direction = boss.Forward();
    float travelled = 0.0f;
    bool hit = false;
    if (NavAgent* agent = _agent.Get()) agent->SetEnabled(false);
    // Ended early or not, it stands on the mesh again with its agent on.
    ScopeExit land([this] { Resettle(Owner(), _agent.Get(), Host(), true); });
    while (travelled < cfg.chargeDistance) {
        const float step = cfg.chargeSpeed * Time::Delta();
        boss.SetPosition(boss.Position() + direction * step);
        travelled += step;
        PlayerController* hero = Hero();
        if (!hit && hero && Distance(boss.Position(), hero->Owner().Position()) < CHARGE_CONTACT) {
            hit = true;
            PlayerController* standing = StrikeWithin(cfg, boss.Position(), CHARGE_CONTACT, cfg.chargeHitVFX);
            if (standing && cfg.chargeKnockBack)
                standing->ApplyKnockBack(boss.Position(), KNOCK_BACK_DISTANCE, KNOCK_BACK_SECONDS);
        }
        // A dash of no speed would never arrive.
        if (cfg.chargeSpeed <= 0.0f) break;
        co_await WaitFrame();
    }
}

Routine BossSpecialAttackSystem::DoSlam(int index) {
    PlayerController* hero = Hero();
    if (!hero) co_return;
    const BossSpecialAttackConfig& cfg = Record(index);
    Object& boss = Owner();
    const Vec3 start = boss.Position();
    const Vec3 flat = Flat(hero->Owner().Position() - start);
    const float across = Length(flat);
    const Vec3 direction = across > SLAM_FLAT_EPSILON ? flat / across : ZERO;
    const float leap = std::max(std::min(across - SLAM_STAND_OFF, cfg.slamMaxDistance), SLAM_MIN_LEAP);
    const Vec3 target = OnMesh(start + direction * leap);

    const bool hasAgent = _agent.Get() != nullptr;
    if (hasAgent) _agent->SetEnabled(false);
    // Known from the start, so that a clip whose event comes early still strikes where the mark is.
    _slamLandPos = target;
    _pendingSlam = index;
    const Ref<Object> mark =
        ShowWarning(WarningShape::Disc, target, cfg.slamAoeRadius, SLAM_LEAP_SECONDS + EVENT_TIMEOUT);
    bool landed = false;
    // Ended early or not, it is on the ground at its mark with its agent on, and no blow is left pending.
    ScopeExit settle([this, index, target, hasAgent, mark, &landed] {
        DestroyIfLive(mark);
        if (_pendingSlam == index) _pendingSlam = NONE;
        if (landed || Owner().IsDoomed()) return;
        Owner().SetPosition(target);
        if (hasAgent) Resettle(Owner(), _agent.Get(), Host(), true);
    });

    float elapsed = 0.0f;
    while (elapsed < SLAM_LEAP_SECONDS) {
        elapsed += Time::Delta();
        const float t = elapsed / SLAM_LEAP_SECONDS;
        boss.SetPosition(start + (target - start) * Clamp01(t) + UP * (std::sin(PI * t) * cfg.slamJumpHeight));
        co_await WaitFrame();
    }
    boss.SetPosition(target);
    if (hasAgent) Resettle(boss, _agent.Get(), Host(), true);
    landed = true;

    // The clip's event may have struck already, in the air.
    if (_pendingSlam != index) co_return;
    if (!co_await WaitForEvent(&BossSpecialAttackSystem::_pendingSlam, index, EVENT_TIMEOUT)) ExecuteSlamHit(index);
}

void BossSpecialAttackSystem::ExecuteSlamHit(int index) {
    const BossSpecialAttackConfig& cfg = Record(index);
    const Vec3 landing = _slamLandPos;
    ShowEffect(cfg.slamVFX, SpawnPoint(cfg.slamVFXSpawnPoint, landing), NO_ROTATION, HIT_VFX_SECONDS, nullptr,
               cfg.slamAoeRadius);
    PlayerController* standing = StrikeWithin(cfg, landing, cfg.slamAoeRadius, cfg.slamHitVFX);
    if (standing && cfg.slamKnockBack) standing->ApplyKnockBack(landing, KNOCK_BACK_DISTANCE, KNOCK_BACK_SECONDS);
}

Routine BossSpecialAttackSystem::DoSelfAOE(int index) {
    const BossSpecialAttackConfig& cfg = Record(index);
    _pendingSelfAOE = index;
    const Ref<Object> mark = ShowWarning(WarningShape::Disc, BossPosition(), cfg.selfAoeRadius, EVENT_TIMEOUT);
    ScopeExit settle([this, index, mark] {
        DestroyIfLive(mark);
        if (_pendingSelfAOE == index) _pendingSelfAOE = NONE;
    });
    if (cfg.selfAoeDamageReduction > 0.0f) {
        if (EnemyAI* ai = _ai.Get()) {
            ai->ApplyMitigationWindow(cfg.selfAoeDamageReduction, cfg.selfAoeDamageReductionDuration);
        } else if (DungeonEnemyBase* body = _dungeonBase.Get()) {
            body->ApplyMitigationWindow(cfg.selfAoeDamageReduction, cfg.selfAoeDamageReductionDuration);
        }
    }
    if (!co_await WaitForEvent(&BossSpecialAttackSystem::_pendingSelfAOE, index, EVENT_TIMEOUT))
        ExecuteSelfAOEHit(index);
}

void BossSpecialAttackSystem::ExecuteSelfAOEHit(int index) {
    const BossSpecialAttackConfig& cfg = Record(index);
    const Vec3 centre = BossPosition();
    ShowEffect(cfg.selfAoeVFX, centre, NO_ROTATION, BURST_VFX_SECONDS, nullptr, cfg.selfAoeRadius);
    PlayerController* standing = StrikeWithin(cfg, centre, cfg.selfAoeRadius, cfg.selfAoeHitVFX);
    if (standing && cfg.selfAoeKnockBack)
        standing->ApplyKnockBack(centre, cfg.selfAoeKnockBackDistance, cfg.selfAoeKnockBackDuration);
}

Routine BossSpecialAttackSystem::DoDetonation(int index) {
    const BossSpecialAttackConfig& cfg = Record(index);
    _pendingDetonation = index;
    const Ref<Object> mark =
        ShowWarning(WarningShape::Disc, BossPosition(), cfg.detonationRadius, std::max(cfg.detonationTimeout, 0.0f));
    ScopeExit settle([this, index, mark] {
        DestroyIfLive(mark);
        if (_pendingDetonation == index) _pendingDetonation = NONE;
    });
    if (co_await WaitForEvent(&BossSpecialAttackSystem::_pendingDetonation, index, cfg.detonationTimeout)) co_return;
    log::Warning(
        "[BossSpecial] {}: OnDetonationHit did not fire within {}s. Either the clip is missing the event or "
        "detonationTimeout is shorter than the animation. Firing now.",
        Owner().name, cfg.detonationTimeout);
    ExecuteDetonation(index);
}

void BossSpecialAttackSystem::ExecuteDetonation(int index) {
    PlayerController* hero = Hero();
    if (!hero) return;
    const BossSpecialAttackConfig& cfg = Record(index);
    const Vec3 at = hero->Owner().Position();
    const bool near = Distance(at, BossPosition()) <= cfg.detonationRadius;
    ShowEffect(cfg.detonationVFX, at + UP * cfg.detonationVFXHeight, NO_ROTATION, BURST_VFX_SECONDS);
    // The bleed goes off wherever the hero stands; only the blast needs it near. Either is heard at the hero.
    const bool bled = hero->DetonateBleed(cfg.damageTag) > 0.0f;
    if (near && Hero()) {
        DealDamage(cfg);
    } else if (bled) {
        Sounds::PlayFrom(hero->Owner(), cfg.hitSFX);
    }
}

PlayerController* BossSpecialAttackSystem::StrikeWithin(const BossSpecialAttackConfig& cfg, Vec3 centre, float radius,
                                                        std::string_view hitVFX) {
    PlayerController* hero = Hero();
    if (!hero) return nullptr;
    const Vec3 at = hero->Owner().Position();
    if (Distance(at, centre) > radius) return nullptr;
    DealDamage(cfg);
    SpawnHitVFX(hitVFX, at);
    // The blow may have killed it.
    return Hero();
}

} // namespace ostras
