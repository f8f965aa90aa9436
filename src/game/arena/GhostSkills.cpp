// The arena ghost's six skills: what each behaviour does at the cast and at its clip's hit event, the timed
// routines, and the cast and hit effects of each weapon's slots.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/Log.h"
#include "base/Random.h"
#include "engine/effects/Effects.h"
#include "engine/navigation/NavAgent.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/services/Services.h"
#include "game/arena/GhostPlayerAI.h"
#include "game/hero/PlayerController.h"
#include "game/skills/SkillContract.h"
#include "rules/arena/GhostSkillReach.h"

namespace ostras {
namespace {

/// Effects rise this far above the point they mark.
constexpr Vec3 GHOST_SKILL_EFFECT_LIFT{0.0f, 0.5f, 0.0f};
/// The beam leaves from the ghost's chest and aims at the hero's.
constexpr Vec3 GHOST_BEAM_LIFT{0.0f, 1.0f, 0.0f};
// Used for a hit event whose slot has no skill record, where there is no level or percent to work
// from.
constexpr float GHOST_DEFAULT_MULTIPLIER = 2.0f;
// Also the radius of a staff's StandAndCast skill that has no attack angle.
constexpr float GHOST_DEFAULT_STAFF_RADIUS = 3.0f;
// Keeps the dash speed finite when the duration it is divided by is 0 or very short.
constexpr float GHOST_SHORTEST_DASH = 0.05f;
// Keeps a leg's duration finite when the configured dash speed is 0; it bounds the divisor, not
// the speed of travel.
constexpr float GHOST_SLOWEST_LEG = 1.0f;
constexpr float GHOST_TRAIL_LIFETIME = 2.0f;
constexpr float GHOST_LEG_LIFETIME = 1.5f;
constexpr float GHOST_SLAM_LIFETIME = 3.0f;
constexpr float GHOST_DETONATION_LIFETIME = 3.0f;
constexpr float GHOST_BURST_LIFETIME = 2.0f;
constexpr float GHOST_LITE_BURST_LIFETIME = 0.8f;
constexpr float GHOST_CAST_LIFETIME = 3.0f;
constexpr float GHOST_HIT_LIFETIME = 1.5f;
/// A leg turns the ghost only when its direction is longer than this, squared.
constexpr float GHOST_TURN_THRESHOLD = 0.01f;

using GhostEffectField = std::string WeaponVFXProfile::*;

/// The cast effect of each weapon's six slots; null where the skill shows none.
constexpr std::array<std::array<GhostEffectField, GHOST_SKILL_SLOTS>, 3> GHOST_CAST_EFFECTS{{
    {&WeaponVFXProfile::phantomSlashVFX, &WeaponVFXProfile::flashSlashVFX, &WeaponVFXProfile::whirlwindSlashVFX,
     nullptr, &WeaponVFXProfile::bladeFervorBuffVFX, &WeaponVFXProfile::bladeTempestStormVFX},
    {&WeaponVFXProfile::manaLanceBeamVFX, nullptr, &WeaponVFXProfile::arcaneNovaVFX, nullptr,
     &WeaponVFXProfile::astralWellFieldVFX, &WeaponVFXProfile::manaBulwarkShieldVFX},
    {&WeaponVFXProfile::reapingChargeSlashVFX, &WeaponVFXProfile::crescentRendVFX, &WeaponVFXProfile::graveSweepVFX,
     &WeaponVFXProfile::soulHarvestCastVFX, &WeaponVFXProfile::deathsGraspCastVFX,
     &WeaponVFXProfile::bloodReckoningCastVFX},
}};

/// The hit effect of each weapon's basic blow (first) and six slots; the generic hit where a skill has none.
constexpr std::array<std::array<GhostEffectField, GHOST_SKILL_SLOTS + 1>, 3> GHOST_HIT_EFFECTS{{
    {&WeaponVFXProfile::normalHitVFX, &WeaponVFXProfile::phantomHitVFX, &WeaponVFXProfile::flashHitVFX,
     &WeaponVFXProfile::whirlwindHitVFX, &WeaponVFXProfile::myriadHitVFX, &WeaponVFXProfile::normalHitVFX,
     &WeaponVFXProfile::bladeTempestHitVFX},
    {&WeaponVFXProfile::staffBasicHitVFX, &WeaponVFXProfile::manaLanceHitVFX, &WeaponVFXProfile::arcaneDetonationHitVFX,
     &WeaponVFXProfile::arcaneNovaHitVFX, &WeaponVFXProfile::astralBarrageHitVFX, &WeaponVFXProfile::astralWellHitVFX,
     &WeaponVFXProfile::manaBulwarkHitVFX},
    {&WeaponVFXProfile::normalHitVFX, &WeaponVFXProfile::reapingChargeHitVFX, &WeaponVFXProfile::normalHitVFX,
     &WeaponVFXProfile::normalHitVFX, &WeaponVFXProfile::soulHarvestTickVFX, &WeaponVFXProfile::deathsGraspHitVFX,
     &WeaponVFXProfile::bloodReckoningHitVFX},
}};

// The row of GHOST_CAST_EFFECTS and GHOST_HIT_EFFECTS, so the order sword, staff, scythe must
// match both tables.
size_t GhostWeaponRow(WeaponType weapon) {
    switch (weapon) {
        case WeaponType::Staff: return 1;
        case WeaponType::Scythe: return 2;
        case WeaponType::Sword: break;
    }
    return 0;
}

std::string_view GhostWeaponName(WeaponType weapon) {
    switch (weapon) {
        case WeaponType::Staff: return "Staff";
        case WeaponType::Scythe: return "Scythe";
        case WeaponType::Sword: break;
    }
    return "Sword";
}

std::string_view GhostBehaviorName(GhostSkillBehavior behavior) {
    return JsonEnumNames(behavior).NameOf(static_cast<int64_t>(behavior)).value_or("unknown");
}

/// Whether the behaviour's damage comes from the clip's hit event, so that it cannot be cast without its clip.
bool GhostHitComesFromEvent(const GhostSkillConfig& cfg) {
    // A behaviour that is not listed counts as one that deals its damage from the cast, so a new
    // one driven by the clip's hit event has to be added here, or CastsInstantly would let it skip
    // its clip.
    switch (cfg.behavior) {
        case GhostSkillBehavior::StandAndCast:
        case GhostSkillBehavior::AOEAroundSelf:
        case GhostSkillBehavior::RangedBeam: return true;
        case GhostSkillBehavior::DashForward: return cfg.dashOnHitEvent;
        default: return false;
    }
}

/// A point inside the unit sphere, every point as likely.
Vec3 GhostPointInUnitSphere() {
    Random& random = Services::Random();
    // Draws from the cube around the sphere and throws away what falls outside. About 52 in 100
    // draws are kept, so two tries are usual; pulling outside points inward instead would make the
    // spread uneven.
    while (true) {
        const Vec3 point{random.Float(-1.0f, 1.0f), random.Float(-1.0f, 1.0f), random.Float(-1.0f, 1.0f)};
        if (SquaredLength(point) <= 1.0f) return point;
    }
}

/// Whether the missing light burst has been reported, once in a run of the game.
bool& GhostLiteBurstWarned() {
    // Shared by all ghosts. The reset at shutdown lets a later run in the same process warn again;
    // `joined` is set first, so the reset's own call here does not register another.
    static bool warned = false;
    static bool joined = false;
    if (!joined) {
        joined = true;
        Engine::AtShutdown([] { GhostLiteBurstWarned() = false; });
    }
    return warned;
}

/// Turns `ghost` on the spot to face `hero` along the ground.
void FaceGhostTowards(Object& ghost, const PlayerController* hero) {
    if (!hero) return;
    const Vec3 toward = Flat(hero->Owner().Position() - ghost.Position());
    // The threshold is a squared length, so a hero within 0.1 along the ground leaves the ghost's
    // rotation as it is; so short a direction gives no useful facing.
    if (SquaredLength(toward) > GHOST_TURN_THRESHOLD) ghost.SetRotation(LookRotation(toward));
}

} // namespace

// ---- Casting

bool GhostPlayerAI::CastsInstantly(GhostSkillConfig& cfg) {
    // True lets a skill be cast without its clip. That suits behaviours whose routine or buff
    // starts at the cast; one that waits for the clip's hit event would never deal its damage, so
    // it is refused even when the content asks for it.
    if (!cfg.instantCast) return false;
    if (!GhostHitComesFromEvent(cfg)) return true;
    // The flag sits in the skill record itself, so the warning comes once for each record and not
    // at every cast.
    if (!cfg.warnedInstantCast) {
        cfg.warnedInstantCast = true;
        log::Warning(
            "[Ghost] instantCast is set on a {} skill ('{}'), whose damage comes from an animation event. "
            "Casting it normally instead — untick instantCast.",
            GhostBehaviorName(cfg.behavior), cfg.animTrigger);
    }
    return false;
}

// Starts the part of a skill that does not wait for its clip. The routines are given the slot
// number rather than `cfg`, and each takes its own copy of the record.
void GhostPlayerAI::RunBehaviorAtCast(int slot, GhostSkillConfig& cfg) {
    switch (cfg.behavior) {
        case GhostSkillBehavior::DashForward:
            // The other half is in OnSkillHit: a dash with dashOnHitEvent starts there, so one of
            // the two places starts it and not both.
            if (!cfg.dashOnHitEvent) StartRoutine(DashRoutine(slot));
            break;
        case GhostSkillBehavior::MultiDashAndSlam: StartRoutine(MultiDashRoutine(slot)); break;
        case GhostSkillBehavior::DelayedAOEAtTarget: StartRoutine(DelayedBlastRoutine(slot)); break;
        case GhostSkillBehavior::MultiHitBarrage: StartRoutine(BarrageRoutine(slot)); break;
        case GhostSkillBehavior::SelfBuff: ApplyCritBuff(cfg); break;
        // Both use the same routine; the flag decides whether the area follows the ghost or stays
        // where it was cast.
        case GhostSkillBehavior::PersistentAura: StartRoutine(AuraRoutine(slot, false)); break;
        case GhostSkillBehavior::GroundField: StartRoutine(AuraRoutine(slot, true)); break;
        case GhostSkillBehavior::ShieldThenBurst: StartRoutine(ShieldRoutine(slot)); break;
        case GhostSkillBehavior::DrainOverTime: StartRoutine(DrainRoutine(slot)); break;
        case GhostSkillBehavior::PullTarget: StartRoutine(PullRoutine(slot)); break;
        // Their damage waits for the clip's hit event.
        case GhostSkillBehavior::StandAndCast:
        case GhostSkillBehavior::AOEAroundSelf:
        case GhostSkillBehavior::RangedBeam: break;
    }
}

// ---- Hit events

const GhostSkillConfig* GhostPlayerAI::SkillAt(int slot) const {
    // The sign is tested before the conversion, because -1 as an unsigned number would be huge.
    // The pointer returned leads into the live table, which is why the routines copy the record
    // before they first wait.
    if (!_activeSkills || slot < 0 || static_cast<size_t>(slot) >= _activeSkills->size()) return nullptr;
    return &(*_activeSkills)[static_cast<size_t>(slot)];
}

void GhostPlayerAI::DefaultSkillHit() {
    PlayerController* hero = Hero();
    // The staff strikes an area centred on the hero and so needs one to exist; the other weapons
    // strike the hero directly.
    if (_weaponType == WeaponType::Staff) {
        if (hero)
            DealDamageInRadius(hero->Owner().Position(), GHOST_DEFAULT_STAFF_RADIUS, GHOST_DEFAULT_MULTIPLIER, false);
        return;
    }
    DealDamageToPlayer(GHOST_DEFAULT_MULTIPLIER, false);
}

// Runs when the clip reaches its hit event. Only behaviours whose damage or dash is tied to that
// event act here; the others have been running since RunBehaviorAtCast.
void GhostPlayerAI::OnSkillHit(int slot) {
    if (_isDead) return;
    const GhostSkillConfig* cfg = SkillAt(slot);
    if (!cfg) {
        DefaultSkillHit();
        return;
    }
    const float m = cfg->GetDamageMultiplier();
    PlayerController* hero = Hero();
    const Vec3 ghost = Owner().Position();
    switch (cfg->behavior) {
        case GhostSkillBehavior::DashForward:
            if (cfg->dashOnHitEvent) StartRoutine(DashRoutine(slot));
            return;
        case GhostSkillBehavior::RangedBeam: {
            if (!hero) return;
            const Vec3 heroPoint = hero->Owner().Position() + GHOST_BEAM_LIFT;
            // Both ends are raised by the same lift, so the beam is tested from chest to chest and
            // a hero on level ground is not missed for height.
            if (!ghost_reach::BeamHits(ghost + GHOST_BEAM_LIFT, Owner().Forward(), heroPoint, cfg->beamRange,
                                       cfg->beamRadius))
                return;
            // The beam shows the first slot's hit, whichever slot casts it.
            const Vec3 struck = hero->Owner().Position();
            DealDamageToPlayer(m, false);
            SpawnSkillHitVFX(0, struck);
            return;
        }
        case GhostSkillBehavior::AOEAroundSelf: {
            // The distance counts height as well, and a hero exactly at the radius is hit.
            if (!hero || Distance(hero->Owner().Position(), ghost) > cfg->aoeRadius) return;
            // Read before the blow: the hero's own answer to it may end the ghost, or the fight.
            const GhostSkillConfig skill = *cfg;
            DealDamageToPlayer(m, false);
            SpawnSkillHitVFX(slot, hero->Owner().Position());
            if (_isDead) return;
            // The push starts from the ghost's position, and a hero who died from the blow is not
            // pushed.
            if (skill.knockbackDistance > 0.0f && !hero->IsDead())
                hero->ApplyKnockBack(Owner().Position(), skill.knockbackDistance, skill.knockbackDuration);
            if (!skill.detonatesStacks) return;
            // Stacks are set off only under the Bleed option; with another option the skill still
            // goes on to the healing, with 0 detonated.
            const float detonated = _specialOption == GhostWeaponOption::Bleed ? DetonateBleed() : 0.0f;
            // The detonation is damage too, so the ghost's death is tested again before it may
            // heal.
            if (_isDead || _weaponType != WeaponType::Scythe) return;
            // Heals a share of the detonated damage plus the skill's own, reckoned from attack: 30
            // detonated, a multiplier of 2, 100 attack and a ratio of 0.1 heal (30 + 200) * 0.1 =
            // 23.
            if (const float ratio = GetBloodFeastRatio(); ratio > 0.0f) Heal((detonated + m * _attack) * ratio);
            return;
        }
        case GhostSkillBehavior::StandAndCast: {
            // An angle above 0 makes the skill a cone that the hero can step out of. With an angle
            // of 0 neither cone nor `range` is consulted, and the weapon decides how the hit is
            // dealt.
            if (cfg->attackAngle > 0.0f) {
                if (!hero) return;
                const Vec3 toHero = hero->Owner().Position() - ghost;
                if (!ghost_reach::ConeHits(Owner().Forward(), toHero, cfg->attackAngle, cfg->range)) return;
                const Vec3 struck = hero->Owner().Position();
                DealDamageToPlayer(m * cfg->singleTargetMultiplier, false);
                SpawnSkillHitVFX(slot, struck);
                return;
            }
            if (_weaponType == WeaponType::Staff) {
                if (hero) DealDamageInRadius(hero->Owner().Position(), GHOST_DEFAULT_STAFF_RADIUS, m, false);
                return;
            }
            DealDamageToPlayer(m, false);
            return;
        }
        // The rest deal their damage from the routine the cast started.
        default: return;
    }
}

// ---- Routines

void GhostPlayerAI::BeginMovementSkill() {
    // The movement routines write the ghost's position themselves each frame, so the agent is
    // switched off to keep it from steering at the same time. EndMovementSkill must follow when
    // the routine finishes.
    _isExecutingSkill = true;
    if (NavAgent* agent = _agent.Get()) agent->SetEnabled(false);
}

void GhostPlayerAI::EndMovementSkill() {
    if (NavAgent* agent = _agent.Get()) {
        // The agent is switched on before the warp, which tells it where the routine has taken the
        // ghost. The skill counts as executing until both are done.
        agent->SetEnabled(true);
        agent->Warp(Owner().Position());
    }
    _isExecutingSkill = false;
}

// Moves the ghost along `direction` for `seconds` and strikes the hero at most once on the way.
// `direction` should have length 1, or `speed` is no longer in units per second. `hitSlot` picks
// the hit effect; a negative `executeSlot` means the sweep cannot execute.
Routine GhostPlayerAI::Sweep(Vec3 direction, float speed, float seconds, float width, float multiplier, int hitSlot,
                             int executeSlot) {
    bool struck = false;
    float elapsed = 0.0f;
    while (elapsed < seconds && !_isDead) {
        const float dt = Time::Delta();
        // Whole frames are taken: 0.2 seconds at 0.03 a frame is 7 steps, or 0.21 seconds of
        // travel.
        Owner().SetPosition(Owner().Position() + direction * speed * dt);
        elapsed += dt;
        PlayerController* hero = Hero();
        // Tested after the step, against the ghost's new place. `struck` keeps a hero who stays
        // within `width` from being hit again each frame.
        if (!struck && hero && Distance(hero->Owner().Position(), Owner().Position()) <= width) {
            struck = true;
            const Vec3 at = hero->Owner().Position();
            const GhostSkillConfig* execute = executeSlot >= 0 ? SkillAt(executeSlot) : nullptr;
            // An execution that succeeds takes the place of the normal blow; when it is not
            // allowed or does not succeed, the normal damage is dealt.
            if (!(execute && execute->canExecute && TryExecutePlayer(execute))) DealDamageToPlayer(multiplier, false);
            SpawnSkillHitVFX(hitSlot, at);
            if (_isDead) co_return;
        }
        co_await WaitFrame();
    }
}

Routine GhostPlayerAI::DashRoutine(int slot) {
    const GhostSkillConfig* found = SkillAt(slot);
    if (!found) co_return;
    // The routine lives on over many frames, and WriteSkillLevels may change the table meanwhile;
    // the copy keeps the cast on the numbers it started with.
    const GhostSkillConfig cfg = *found;
    BeginMovementSkill();
    FaceGhostTowards(Owner(), Hero());
    // Read after the turn, so the dash heads for where the hero stood at its start and does not
    // follow.
    const Vec3 direction = Owner().Forward();
    // A dash of 6 over 0.3 seconds moves at 20 a second.
    const float speed = cfg.dashDistance / std::max(cfg.dashDuration, GHOST_SHORTEST_DASH);
    if (const WeaponVFXProfile* profile = _activeVFX.get()) {
        const std::string& trail =
            _weaponType == WeaponType::Scythe ? profile->reapingChargeTrailVFX : profile->phantomDashTrailVFX;
        if (trail.empty())
            log::Warning("[Ghost] No dash trail VFX on profile '{}' for {}.", ActiveProfileName(),
                         GhostWeaponName(_weaponType));
        else
            WeaponSkill::SpawnEffect(trail, Owner().Position(), Owner().Rotation(), GHOST_TRAIL_LIFETIME, &Owner());
    }
    // The hit effect is the first slot's, whichever slot dashes; `slot` itself is passed on only
    // for the execution.
    co_await Sweep(direction, speed, cfg.dashDuration, cfg.hitWidth, cfg.GetDamageMultiplier(), 0, slot);
    // A ghost that died on the way leaves without its agent being switched back on.
    if (_isDead) co_return;
    EndMovementSkill();
    // Set once the dash is complete, whether or not it struck the hero.
    if (_weaponType == WeaponType::Sword && GetPhantomAssassinBonus() > 0.0f) _phantomAssassinReady = true;
}

Routine GhostPlayerAI::DashLeg(Vec3 direction, float distance, float speed, float width, float multiplier) {
    // Flattened and brought to length 1, so a leg stays level and its length comes from `distance`
    // alone.
    const Vec3 along = Normalized(Flat(direction));
    if (SquaredLength(along) > GHOST_TURN_THRESHOLD) Owner().SetRotation(LookRotation(along));
    if (const WeaponVFXProfile* profile = _activeVFX.get()) {
        // The offset is in the ghost's own space, so it must be worked out after the turn above
        // for the effect to line up with the leg.
        const Vec3 at = Owner().TransformPoint(profile->myriadDashPositionOffset);
        WeaponSkill::SpawnEffect(profile->myriadDashVFX, at,
                                 Owner().Rotation() * Euler(profile->myriadDashRotationOffset), GHOST_LEG_LIFETIME);
    }
    // A leg of 4 at speed 20 lasts 0.2 seconds. The 3 is the fourth slot's hit effect, and -1
    // rules out an execution.
    co_await Sweep(along, speed, distance / std::max(speed, GHOST_SLOWEST_LEG), width, multiplier, 3, -1);
}

Routine GhostPlayerAI::MultiDashRoutine(int slot) {
    const GhostSkillConfig* found = SkillAt(slot);
    if (!found) co_return;
    const GhostSkillConfig cfg = *found;
    BeginMovementSkill();
    if (cfg.castDamageReduction > 0.0f) ApplyMitigationWindow(cfg.castDamageReduction, cfg.castDamageReductionDuration);
    const float m = cfg.GetDamageMultiplier();
    // Five legs and the slam: 1.2 times the skill's multiplier when all of them land.
    const float legMultiplier = m * 0.8f / 5.0f;
    // With a multiplier of 2, each leg deals 0.32 and the slam 0.8: 5 * 0.32 + 0.8 = 2.4.
    const float slamMultiplier = 2.0f * m / 5.0f;

    FaceGhostTowards(Owner(), Hero());
    co_await DashLeg(Owner().Forward(), cfg.forwardDashDist, cfg.dashSpeed, cfg.hitWidth, legMultiplier);
    if (_isDead) co_return;
    co_await WaitSeconds(cfg.pauseBetweenDash);
    // The legs are worked out once, from the ghost's facing after the first dash; the turns
    // DashLeg makes later do not bend the rest of the star.
    for (Vec3 leg : ghost_reach::StarLegs(Owner().Forward(), Owner().Right())) {
        if (_isDead) co_return;
        co_await DashLeg(leg, cfg.diagonalDashDist, cfg.dashSpeed, cfg.hitWidth, legMultiplier);
        if (_isDead) co_return;
        co_await WaitSeconds(cfg.pauseBetweenDash);
    }
    if (_isDead) co_return;

    // The ghost rises from and lands on this point, which is also the centre of the slam.
    const Vec3 start = Owner().Position();
    for (float t = 0.0f; t < cfg.jumpDuration && !_isDead;) {
        // Time is added before the move, so the last step clamps to 1 and reaches the full height
        // exactly; halfway through the duration the ghost is at half height.
        t += Time::Delta();
        Owner().SetPosition(start + UP * cfg.jumpHeight * Clamp01(t / cfg.jumpDuration));
        co_await WaitFrame();
    }
    // Read back rather than calculated, so a jump duration of 0, which skips the rise, simply
    // gives the ground point.
    const Vec3 top = Owner().Position();
    for (float t = 0.0f; t < cfg.slamDownDuration && !_isDead;) {
        t += Time::Delta();
        Owner().SetPosition(Lerp(top, start, Clamp01(t / cfg.slamDownDuration)));
        co_await WaitFrame();
    }
    if (_isDead) co_return;
    // Puts the ghost on the ground even when the slam's duration is 0 and the loop above did not
    // run.
    Owner().SetPosition(start);
    DealDamageInRadius(start, cfg.slamRadius, slamMultiplier, false);
    if (const WeaponVFXProfile* profile = _activeVFX.get())
        WeaponSkill::SpawnEffect(profile->myriadSlamVFX, start, NO_ROTATION, GHOST_SLAM_LIFETIME);
    // The slam's damage can bring about the ghost's own death, so this is tested once more before
    // the agent is switched on.
    if (_isDead) co_return;
    EndMovementSkill();
}

Routine GhostPlayerAI::DelayedBlastRoutine(int slot) {
    const GhostSkillConfig* found = SkillAt(slot);
    const PlayerController* hero = Hero();
    if (!found || !hero) co_return;
    const GhostSkillConfig cfg = *found;
    // Fixed at the cast: the blast lands here after the delay, and a hero who has walked out of
    // the radius escapes it.
    const Vec3 point = hero->Owner().Position();
    if (const WeaponVFXProfile* profile = _activeVFX.get())
        WeaponSkill::SpawnEffect(profile->arcaneDetonationVFX, point + GHOST_SKILL_EFFECT_LIFT, NO_ROTATION,
                                 GHOST_DETONATION_LIFETIME);
    co_await WaitSeconds(cfg.detonationDelay);
    if (_isDead) co_return;
    DealDamageInRadius(point, cfg.aoeRadius, cfg.GetDamageMultiplier(), false);
    // Shows the second slot's hit effect at the blast point, whether or not the hero was caught.
    SpawnSkillHitVFX(1, point);
}

Routine GhostPlayerAI::BarrageRoutine(int slot) {
    const GhostSkillConfig* found = SkillAt(slot);
    if (!found) co_return;
    const GhostSkillConfig cfg = *found;
    // The skill's multiplier is split over its bursts: 3 over 6 bursts is 0.5 each, and a burst
    // that misses loses its share. The floor of 1 avoids dividing by 0 when there are no bursts.
    const float perBurst = cfg.GetDamageMultiplier() / static_cast<float>(std::max(cfg.burstCount, 1));
    for (int burst = 0; burst < cfg.burstCount; ++burst) {
        // Looked up again for each burst, since the hero may have gone or moved during the wait.
        PlayerController* hero = Hero();
        if (_isDead || !hero) co_return;
        const Vec3 scatter = GhostPointInUnitSphere() * cfg.scatterRadius;
        // Only the sideways scatter counts, so the burst stays at the hero's height. The hero is
        // hit when that offset is within burstRadius: with a radius of 1.5, an offset of (0.8,
        // 0.6) is 1 away and hits, while (1.6, 0.8) is about 1.79 away and misses.
        const Vec3 point = hero->Owner().Position() + Vec3{scatter.x, 0.0f, scatter.z};
        if (Distance(hero->Owner().Position(), point) <= cfg.burstRadius) {
            const Vec3 at = hero->Owner().Position();
            DealDamageToPlayer(perBurst, false);
            SpawnSkillHitVFX(3, at);
            if (_isDead) co_return;
            if (cfg.slowPercent > 0.0f) hero->ApplySlow(cfg.slowPercent, cfg.slowDuration);
        }
        if (const WeaponVFXProfile* profile = _activeVFX.get()) {
            // The first burst shows the full effect and the later ones the light one; without a
            // light one they all show the full effect, which is reported below.
            const bool full = burst == 0 || profile->astralBarrageBurstLiteVFX.empty();
            if (burst > 0 && full && !GhostLiteBurstWarned()) {
                GhostLiteBurstWarned() = true;
                log::Warning(
                    "[Ghost] No astralBarrageBurstLiteVFX on profile '{}': every burst shows the full "
                    "effect.",
                    ActiveProfileName());
            }
            WeaponSkill::SpawnEffect(full ? profile->astralBarrageBurstVFX : profile->astralBarrageBurstLiteVFX,
                                     point + GHOST_SKILL_EFFECT_LIFT, NO_ROTATION,
                                     full ? GHOST_BURST_LIFETIME : GHOST_LITE_BURST_LIFETIME);
        }
        co_await WaitSeconds(cfg.burstInterval);
    }
}

void GhostPlayerAI::ApplyCritBuff(const GhostSkillConfig& cfg) {
    // The buff's percent is crit chance, so its multiplier is the chance itself.
    const float chance = cfg.GetDamageMultiplier();
    // A chance of 0 returns early and leaves a buff that is still running untouched.
    if (chance <= 0.0f) return;
    // A new cast replaces the chance and the expiry; buffs neither add up nor extend each other.
    _tempCritChance = chance;
    _tempCritExpiry = Time::PreciseNow() + cfg.effectDuration;
}

Routine GhostPlayerAI::AuraRoutine(int slot, bool atCastPoint) {
    const GhostSkillConfig* found = SkillAt(slot);
    if (!found) co_return;
    const GhostSkillConfig cfg = *found;
    const float m = cfg.GetDamageMultiplier();
    std::optional<Vec3> castPoint;
    if (atCastPoint) {
        const PlayerController* hero = Hero();
        // Without a hero the field lies where the ghost stands at the cast.
        castPoint = hero ? hero->Owner().Position() : Owner().Position();
    }
    const int ticks = ghost_reach::PulseTicks(cfg.effectDuration, cfg.tickInterval);
    for (int tick = 0; tick < ticks; ++tick) {
        // The first pulse comes at once and the wait only between pulses: five pulses one second
        // apart fall at 0, 1, 2, 3 and 4 seconds. The floor of 0.1 keeps an interval of 0 from
        // firing them all in one go.
        if (tick > 0) co_await WaitSeconds(std::max(cfg.tickInterval, 0.1f));
        if (_isDead) co_return;
        // An empty castPoint means the ghost's present position, read anew at each pulse, so the
        // aura moves along with it.
        AreaHit(castPoint.value_or(Owner().Position()), cfg.aoeRadius, m, slot);
    }
}

Routine GhostPlayerAI::ShieldRoutine(int slot) {
    const GhostSkillConfig* found = SkillAt(slot);
    if (!found) co_return;
    const GhostSkillConfig cfg = *found;
    const float m = cfg.GetDamageMultiplier();
    // Replaces what is left of an earlier shield: 100 attack and a multiplier of 1.5 give 150.
    _shieldHP = _attack * m;
    _shieldExpiry = Time::PreciseNow() + cfg.effectDuration;
    // Damage that breaks the shield ends the wait at once.
    while (Time::PreciseNow() < _shieldExpiry && _shieldHP > 0.0f && !_isDead) co_await WaitFrame();
    // An expired shield may still hold points, so they are cleared before the burst. The burst
    // follows both when the shield breaks and when it runs out.
    _shieldHP = 0.0f;
    if (_isDead) co_return;
    AreaHit(Owner().Position(), cfg.aoeRadius, m, slot);
}

Routine GhostPlayerAI::DrainRoutine(int slot) {
    const GhostSkillConfig* found = SkillAt(slot);
    if (!found) co_return;
    const GhostSkillConfig cfg = *found;
    const int ticks = ghost_reach::DrainTicks(cfg.effectDuration, cfg.tickInterval);
    // The multiplier is shared out over the ticks: 3 over 6 ticks is 0.5 each.
    const float perTick = cfg.GetDamageMultiplier() / static_cast<float>(ticks);
    for (int tick = 0; tick < ticks && !_isDead; ++tick) {
        // The wait comes first, so unlike an aura's the first tick lands one interval after the
        // cast.
        co_await WaitSeconds(cfg.tickInterval);
        if (_isDead) co_return;
        const PlayerController* hero = Hero();
        // A tick with the hero out of range is lost, not made up later, but the drain goes on and
        // can catch a hero who comes back.
        if (!hero || Distance(hero->Owner().Position(), Owner().Position()) > cfg.range) continue;
        const Vec3 at = hero->Owner().Position();
        DealDamageToPlayer(perTick, false);
        SpawnSkillHitVFX(slot, at);
        if (_isDead) co_return;
        // Reckoned from attack and not from the damage the hero took: a ratio of 0.2, 100 attack
        // and 0.5 a tick heal 10.
        if (cfg.drainHealRatio > 0.0f) Heal(cfg.drainHealRatio * _attack * perTick);
    }
}

Routine GhostPlayerAI::PullRoutine(int slot) {
    const GhostSkillConfig* found = SkillAt(slot);
    PlayerController* hero = Hero();
    if (!found || !hero) co_return;
    const GhostSkillConfig cfg = *found;
    const std::optional<ghost_reach::Pull> pull =
        ghost_reach::PlanPull(Owner().Position(), hero->Owner().Position(), cfg.range, cfg.pullToDistance);
    // Without a plan for the pull, the skill ends here with no movement and no damage.
    if (!pull) co_return;
    // A knock-back slows to rest as it goes and so carries the hero half its distance: twice the pull brings the
    // hero to `pullToDistance`.
    if (pull->distance > 0.0f) hero->ApplyKnockBack(pull->source, 2.0f * pull->distance, cfg.pullDuration);
    // Holds the blow back until the hero has been drawn in; AreaHit then measures from where the
    // ghost stands at that moment.
    co_await WaitSeconds(cfg.pullDuration);
    if (_isDead) co_return;
    AreaHit(Owner().Position(), cfg.aoeRadius, cfg.GetDamageMultiplier(), slot);
}

void GhostPlayerAI::AreaHit(Vec3 center, float radius, float multiplier, int hitSlot) {
    const PlayerController* hero = Hero();
    // Tested here as well as passed on below, so that no hit effect shows for a hero outside the
    // area. The position is read before the damage, so the effect marks where the blow fell.
    if (!hero || Distance(hero->Owner().Position(), center) > radius) return;
    const Vec3 at = hero->Owner().Position();
    DealDamageInRadius(center, radius, multiplier, false);
    SpawnSkillHitVFX(hitSlot, at);
}

// ---- Effects

std::string_view GhostPlayerAI::ActiveProfileName() const {
    // Compares pointers, not contents: when one profile object is assigned to two places, the
    // first in the list gives the name.
    const WeaponVFXProfile* active = _activeVFX.get();
    if (!active) return "null";
    for (auto [profile, name] :
         {std::pair<const WeaponVFXProfile*, std::string_view>{divineSwordVFX.get(), "divineSword"},
          {godslayerSwordVFX.get(), "godslayerSword"},
          {divineStaffVFX.get(), "divineStaff"},
          {godslayerStaffVFX.get(), "godslayerStaff"},
          {godslayerScytheVFX.get(), "godslayerScythe"}})
        if (profile == active) return name;
    return "unnamed";
}

void GhostPlayerAI::SpawnSkillCastVFX(int slot) {
    const WeaponVFXProfile* profile = _activeVFX.get();
    if (!profile) return;
    const size_t row = GhostWeaponRow(_weaponType);
    // Three cases follow: a listed slot with no field is meant to show nothing and returns
    // quietly, while a slot outside the table or a field left empty in the profile is logged.
    const bool listed = slot >= 0 && slot < GHOST_SKILL_SLOTS;
    const GhostEffectField field = listed ? GHOST_CAST_EFFECTS[row][static_cast<size_t>(slot)] : nullptr;
    // A slot whose skill shows nothing at its cast.
    if (listed && !field) return;
    // The null test must come first, since a null member pointer cannot be applied to the profile.
    if (!field || (profile->*field).empty()) {
        log::Warning("[Ghost] No VFX assigned for {} skill slot {} on profile '{}'.", GhostWeaponName(_weaponType),
                     slot, ActiveProfileName());
        return;
    }
    const std::string& effect = profile->*field;
    const GhostSkillConfig* cfg = SkillAt(slot);
    // Without a record the behaviour falls to the default branch below, so the branches that read
    // cfg->effectDuration are reached only when `cfg` is not null.
    const GhostSkillBehavior behavior = cfg ? cfg->behavior : GhostSkillBehavior::StandAndCast;
    switch (behavior) {
        case GhostSkillBehavior::SelfBuff:
        case GhostSkillBehavior::PersistentAura:
        case GhostSkillBehavior::ShieldThenBurst:
        case GhostSkillBehavior::DrainOverTime:
            // It stays on the ghost while the skill lasts.
            WeaponSkill::SpawnEffect(effect, Owner().Position() + GHOST_SKILL_EFFECT_LIFT, Owner().Rotation(),
                                     cfg->effectDuration, &Owner());
            return;
        case GhostSkillBehavior::GroundField: {
            const PlayerController* hero = Hero();
            // Takes the hero's position, or else the ghost's, just as AuraRoutine does for its
            // damage, so that the visible field and the area that hurts lie together.
            WeaponSkill::SpawnEffect(effect, hero ? hero->Owner().Position() : Owner().Position(), NO_ROTATION,
                                     cfg->effectDuration);
            return;
        }
        default:
            WeaponSkill::SpawnEffect(effect, Owner().Position() + GHOST_SKILL_EFFECT_LIFT, Owner().Rotation(),
                                     GHOST_CAST_LIFETIME);
            return;
    }
}

void GhostPlayerAI::SpawnSkillHitVFX(int slot, Vec3 position) {
    const WeaponVFXProfile* profile = _activeVFX.get();
    // -1 is a valid slot here and stands for the basic blow.
    if (!profile || slot < -1 || slot >= GHOST_SKILL_SLOTS) return;
    // The basic blow's effect comes first.
    const auto column = static_cast<size_t>(slot) + 1;
    // Slot -1 reads column 0 and slot 5 column 6. Every entry of the table names a field, so it is
    // used without a null test; a new row must be filled in completely.
    const GhostEffectField field = GHOST_HIT_EFFECTS[GhostWeaponRow(_weaponType)][column];
    WeaponSkill::SpawnEffect(profile->*field, position + GHOST_SKILL_EFFECT_LIFT, NO_ROTATION, GHOST_HIT_LIFETIME);
}

} // namespace ostras
