/*
 * Plays a scripted cast that moves the hero itself, as one coroutine: a dash forward, four dashes
 * across the stopping point, a leap and a slam. Execute opens the cast and starts MainRoutine,
 * which awaits DashPhase for each dash and then moves the hero by hand through the leap and the
 * fall. Two pieces of state limit the damage: the set of enemies cut, emptied at each dash, and a
 * ready flag that lets the slam land once. Clip events run beside the routine, so the slam may
 * come from either; the cast's end and a cancel both clear the flag.
 */
#include "game/skills/sword/MyriadBladesConvergence.h"

#include <algorithm>

#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "game/hero/PlayerController.h"
#include "game/skills/SkillSlotData.h"

namespace ostras {
namespace {

// The downward push handed to DashHero for each of the five dashes.
constexpr float MYRIAD_GROUND_PUSH = -2.0f;
// The ray starts 10 m above the asked point and runs 20 m, so ground up to 10 m below that point
// is still found.
constexpr float GROUND_RAY_START = 10.0f;
constexpr float GROUND_RAY_LENGTH = 20.0f;
/// How far past the hero's surface a ray that met it starts again: a ray passes through a shape it starts in.
constexpr float PAST_OWN_BODY = 0.001f;
// The loop in GetGroundY casts one ray more than this, so that after eight of the hero's own
// colliders a ninth ray can still meet the ground.
constexpr int MOST_OWN_COLLIDERS = 8;

} // namespace

float MyriadBladesConvergence::Execute() {
    if (!BeginCast()) return 0.0f;
    // A slam left armed by an earlier cast must not be open to this one's clip events.
    _slamReady = false;
    if (PlayerController* hero = _player.Get(); hero && castDamageReduction > 0.0f)
        hero->ApplyMitigationWindow(castDamageReduction, castDamageReductionDuration);
    StartRoutine(MainRoutine());
    return CastCooldown();
}

// Divides the level's percent by the sum of all shares. With the default multipliers the shares
// are 5 * 0.8 + 2 = 6, so a level of 300 percent gives 3 / 6 = 0.5: each dash deals 0.4, the slam
// 1.0, together 3.0. Shares of zero or less give 1, which also avoids a division by zero.
float MyriadBladesConvergence::GetScaleFactor() const {
    const SkillSlotData* entry = LevelEntry();
    const float shares = 5.0f * dashDamageMultiplier + slamDamageMultiplier;
    if (!entry || shares <= 0.0f) return 1.0f;
    return entry->GetDamagePercent() / 100.0f / shares;
}

// Each pair holds opposite directions, so the second and fourth dashes run back along the line of
// the dash before them.
std::array<Vec3, 4> MyriadBladesConvergence::StarDiagonals(Vec3 forward, Vec3 right) {
    return {Normalized(forward - right), Normalized(right - forward), Normalized(forward + right),
            Normalized(-forward - right)};
}

Routine MyriadBladesConvergence::MainRoutine() {
    Object* hero = _playerTransform.Get();
    if (!hero) co_return;
    // Both axes are read once, before any dash, because DashPhase turns the hero; read later, they
    // would tilt the star.
    const Vec3 forward = Normalized(Flat(hero->Forward()));
    const Vec3 right = Normalized(Flat(hero->Right()));
    co_await DashPhase(forward, forwardDashDist);
    co_await WaitSeconds(pauseBetweenDashes);

    // Taken after the forward dash: the star, the leap and the landing all use the spot where the
    // hero really stopped.
    const Vec3 centre = hero->Position();
    const float half = diagonalDashDist;
    for (const Vec3& diagonal : StarDiagonals(forward, right)) {
        // Starting half a length behind the centre makes the dash pass through it. With the
        // default 3 m the hero starts 3 m before the centre and dashes 6 m, in 6 / 25 = 0.24 s.
        TeleportTo(centre - diagonal * half);
        co_await DashPhase(diagonal, 2.0f * half);
        co_await WaitSeconds(pauseBetweenDashes);
    }

    // The leap, straight up over the centre.
    SetMoverOn(false);
    // Measured once and used for both the peak and the landing, so the fall ends on the height the
    // leap was reckoned from.
    const float ground = GetGroundY(centre);
    const Vec3 riseStart = hero->Position();
    const Vec3 peak{centre.x, ground + jumpHeight, centre.z};
    // Moves before it waits, so a duration of zero puts the hero at the peak in this same frame.
    for (float elapsed = 0.0f;;) {
        elapsed += Time::Delta();
        const float t = jumpUpDuration > 0.0f ? std::clamp(elapsed / jumpUpDuration, 0.0f, 1.0f) : 1.0f;
        hero->SetPosition(riseStart + (peak - riseStart) * t);
        if (elapsed >= jumpUpDuration) break;
        co_await WaitFrame();
    }

    // From here on the clip's slam event can strike, even before the hero has landed.
    _slamReady = true;
    if (const Object* foe = NearestStageEnemy()) {
        const Vec3 toFoe = Flat(foe->Position() - centre);
        // A foe within 0.1 m of the centre on the flat gives no usable direction, so the hero
        // keeps its facing.
        if (SquaredLength(toFoe) > 0.01f) hero->SetRotation(LookRotation(Normalized(toFoe)));
    }
    const Vec3 fallStart = hero->Position();
    const Vec3 fallTarget{centre.x, ground, centre.z};
    for (float elapsed = 0.0f;;) {
        // Waiting first leaves the hero at the peak for a frame before the fall begins.
        co_await WaitFrame();
        elapsed += Time::Delta();
        const float t = slamDownDuration > 0.0f ? std::clamp(elapsed / slamDownDuration, 0.0f, 1.0f) : 1.0f;
        // The squared share makes the fall speed up: at half the time the hero has covered a
        // quarter of the way, 0.75 m of a 3 m drop.
        hero->SetPosition(fallStart + (fallTarget - fallStart) * std::min(t * t, 1.0f));
        if (elapsed >= slamDownDuration) break;
    }

    // Sets the exact landing point before the mover is switched on again.
    hero->SetPosition(fallTarget);
    SetMoverOn(true);
    SpawnEffect(slamVFX, centre + Vec3{0.0f, 0.2f, 0.0f}, NO_ROTATION, vfxLifetime);
    PlaySound(slamSFX, sfxVolume);
    Shake(slamShake);
    if (_slamReady) DealSlamDamage();
    // The hero stays busy until the clip's end event, or its own time-out.
    _isActive = false;
    _slamReady = false;
}

// Turns the hero, shows the effect and awaits the move, cutting all the while. The struck set is
// emptied here, so one enemy can be cut by all five dashes but only once in each. A speed of zero
// or less gives a duration of zero.
Routine MyriadBladesConvergence::DashPhase(Vec3 direction, float distance) {
    Object* hero = _playerTransform.Get();
    if (!hero) co_return;
    if (SquaredLength(direction) > 0.01f) hero->SetRotation(LookRotation(Normalized(Flat(direction))));
    SpawnDashVFX();
    PlaySound(dashSFX, sfxVolume);
    _dashStruck.clear();
    const float duration = dashSpeed > 0.0f ? distance / dashSpeed : 0.0f;
    const float multiplier = GetDashDamage();
    co_await DashHero(direction, dashSpeed, MYRIAD_GROUND_PUSH, duration,
                      [this, multiplier] { DetectAndDamage(multiplier); });
    if (!_dashStruck.empty()) Shake(dashShake);
}

void MyriadBladesConvergence::DetectAndDamage(float multiplier) {
    const Object* hero = _playerTransform.Get();
    if (!hero) return;
    Strike({.centre = hero->Position() + Vec3{0.0f, 0.8f, 0.0f},
            .radius = slashWidth,
            .tag = damageTag,
            .multiplier = multiplier,
            .struck = &_dashStruck,
            .hitEffect = hitVFX,
            .effectLifetime = vfxLifetime,
            .hitSound = hitSFX,
            .soundVolume = sfxVolume,
            .rage = false});
}

// The flag is cleared before the blows, so whichever of the clip event and the landing comes
// second finds it down and does nothing.
void MyriadBladesConvergence::DealSlamDamage() {
    if (!IsEnabled() || !_slamReady) return;
    _slamReady = false;
    const Object* hero = _playerTransform.Get();
    if (!hero) return;
    Strike({.centre = hero->Position(),
            .radius = slamRadius,
            .tag = damageTag,
            .multiplier = GetSlamDamage(),
            .callOnHit = false,
            .hitEffect = hitVFX,
            .effectLifetime = vfxLifetime,
            .hitSound = hitSFX,
            .soundVolume = sfxVolume,
            .shake = slamShake});
}

void MyriadBladesConvergence::SpawnSlashVFX() {
    if (!IsEnabled()) return;
    SpawnDashVFX();
    PlaySound(dashSFX, sfxVolume);
}

void MyriadBladesConvergence::SpawnDashVFX() {
    const Object* hero = _playerTransform.Get();
    if (!hero || dashVFX.empty()) return;
    const Vec3 offset = dashPositionOffset;
    const Vec3 at =
        hero->Position() + UP + hero->Right() * offset.x + hero->Up() * offset.y + hero->Forward() * offset.z;
    // The offset turn is multiplied on the right, so it is applied in the hero's own frame and
    // follows its facing.
    SpawnEffect(dashVFX, at, hero->Rotation() * Euler(dashRotationOffset), vfxLifetime);
}

void MyriadBladesConvergence::OnClipEvent(std::string_view moment) {
    if (moment == "VFX")
        SpawnSlashVFX();
    else if (moment == "SlamHit")
        DealSlamDamage();
    else if (moment == "End")
        EndSkill();
}

// Disarms the slam too, so that a slam event arriving after the end deals nothing.
void MyriadBladesConvergence::EndSkill() {
    _slamReady = false;
    FinishCast();
}

void MyriadBladesConvergence::CancelSkill() {
    WeaponSkill::CancelSkill();
    _slamReady = false;
}

void MyriadBladesConvergence::TeleportTo(Vec3 point) {
    Object* hero = _playerTransform.Get();
    if (!hero) return;
    // The height is looked up before the hero is moved; GetGroundY skips the hero's body if it
    // stands under the ray.
    const float ground = GetGroundY(point);
    SetMoverOn(false);
    hero->SetPosition({point.x, ground, point.z});
    SetMoverOn(true);
}

void MyriadBladesConvergence::SetMoverOn(bool on) {
    if (CharacterMover* mover = _cc.Get()) mover->SetEnabled(on);
}

bool MyriadBladesConvergence::IsHeroBody(const Collider& collider) const {
    const Object* hero = _playerTransform.Get();
    const Object& owner = collider.Owner();
    return hero && (&owner == hero || owner.IsChildOf(*hero));
}

// Casts down again from just below each of the hero's own colliders. For a point at height 0 and a
// capsule top at 1.8, the first ray starts at 10 and meets it after 8.2 m; the next starts at
// 1.799 with 11.799 m left.
float MyriadBladesConvergence::GetGroundY(Vec3 point) const {
    const uint32_t mask = Layers::ALL & ~Layers::Mask({"Enemy"});
    Vec3 origin = point + UP * GROUND_RAY_START;
    float left = GROUND_RAY_LENGTH;
    // The hero may stand right under the ray: its own capsule is no ground to land on.
    for (int tries = 0; tries <= MOST_OWN_COLLIDERS && left > 0.0f; ++tries) {
        const std::optional<RaycastHit> hit = Physics::Raycast(origin, -UP, left, mask);
        if (!hit) break;
        if (!IsHeroBody(*hit->collider)) return hit->point.y;
        const float past = hit->distance + PAST_OWN_BODY;
        origin -= UP * past;
        left -= past;
    }
    return 0.0f;
}

void MyriadBladesConvergence::SetVFX(std::string dash, std::string slam, std::string hit, Vec3 dashPosition,
                                     Vec3 dashRotation) {
    dashVFX = std::move(dash);
    slamVFX = std::move(slam);
    hitVFX = std::move(hit);
    dashPositionOffset = dashPosition;
    dashRotationOffset = dashRotation;
}

} // namespace ostras
