/*
 * Moves the boss away from a hero who comes too close, by trying directions on the navigation mesh
 * and sliding her to the best landing point. TryOverrideMovement decides, FindDashTarget picks the
 * point without changing state, and DashRoutine moves the agent frame by frame before SettleOnMesh
 * checks where she ended. `_dashing` marks a dash under way, and `_cooldownTimer`, counted down in
 * Update, spaces the dashes.
 */
#include "game/modes/pantheon/gods/SkadiDashMechanic.h"

#include <algorithm>
#include <limits>

#include "base/Log.h"
#include "engine/animation/Animator.h"
#include "engine/effects/Effects.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"

namespace ostras {
namespace {

constexpr int SKADI_LEAST_SAMPLES = 8;
/// How far from a point the mesh is looked for, to start or end a dash.
constexpr float SKADI_SNAP_REACH = 1.0f;
/// How far from where a dash ended she may be brought back onto the mesh.
constexpr float SKADI_RECOVER_REACH = 2.0f;
constexpr float SKADI_NO_AGENT_RADIUS = 0.5f;
constexpr float SKADI_RADIUS_MARGIN = 0.1f;
// Floor for the divisor in the dash's speed limit, so that a configured duration of zero cannot
// divide by zero.
constexpr float SKADI_SHORTEST_DURATION = 0.01f;
/// A frame's step may outrun the dash's mean speed by this much, no more, so that a long frame cannot fling her.
constexpr float SKADI_STEP_ALLOWANCE = 1.5f;
constexpr double SKADI_VFX_SECONDS = 2.0;
// Compared with a squared length, so it stands for a distance of 0.1.
constexpr float SKADI_SHORT_SQUARED = 0.01f;

} // namespace

void SkadiDashMechanic::OnCreate() {
    _agent = Owner().Get<NavAgent>();
    _anim = Owner().GetInChildren<Animator>(true);
}

void SkadiDashMechanic::OnDisable() {
    _dashing = false;
}

void SkadiDashMechanic::Update() {
    // The last step can leave the timer slightly below zero, so readers should test for > 0, not
    // for equality.
    if (_cooldownTimer > 0.0f) _cooldownTimer -= Time::Delta();
}

bool SkadiDashMechanic::TryOverrideMovement(Object& player, float distance) {
    NavAgent* agent = _agent.Get();
    if (!agent || !agent->IsEnabled() || !agent->IsOnNavMesh()) return false;
    if (_dashing) return true;
    // The cheap tests come before FindDashTarget, which casts a ray per direction. When it finds
    // nothing the cooldown stays untouched, so the next call searches again.
    if (distance > settings.dashTriggerDistance || _cooldownTimer > 0.0f) return false;
    const std::optional<Vec3> target = FindDashTarget(player.Position());
    if (!target) return false;
    // Set before the routine's first frame, so that the boss brain's next question already finds her dashing.
    _dashing = true;
    StartRoutine(DashRoutine(*target));
    return true;
}

std::optional<Vec3> SkadiDashMechanic::FindDashTarget(Vec3 hero) const {
    const Vec3 position = Owner().Position();
    // The mesh point lends only x and z. Her own height is kept here and for each landing, so that
    // the start and the landings are compared at one level.
    Vec3 origin = position;
    if (std::optional<Vec3> ground = NavMesh::FindNearest(position, SKADI_SNAP_REACH))
        origin = {ground->x, position.y, ground->z};
    Vec3 away = Flat(origin - hero);
    // With the hero almost on top of her there is no usable direction to normalize, so she backs
    // away from where she faces.
    if (SquaredLength(away) < SKADI_SHORT_SQUARED) away = -Owner().Forward();
    away = Normalized(away);

    const float base = Distance(origin, hero);
    // Starts at the lowest float, so the first usable direction is taken even if its gain is
    // negative. If no direction is usable it stays there and fails the `minUsefulGain` test at the
    // end.
    float bestGain = std::numeric_limits<float>::lowest();
    Vec3 target = origin;
    // At least eight directions, so neighbouring ones are never more than 45 degrees apart.
    const int samples = std::max(settings.directionSamples, SKADI_LEAST_SAMPLES);
    const NavAgent* agent = _agent.Get();
    // The larger of the two wins: an agent radius of 0.5 asks for 0.6, but an `edgeInset` of 1
    // overrides it.
    const float keep =
        std::max(settings.edgeInset, (agent ? agent->radius : SKADI_NO_AGENT_RADIUS) + SKADI_RADIUS_MARGIN);
    for (int i = 0; i < samples; ++i) {
        const float yaw = static_cast<float>(i) * 360.0f / static_cast<float>(samples);
        const Vec3 direction = AngleAxis(yaw, UP) * away;
        Vec3 end = origin + direction * settings.dashDistance;
        if (const NavMeshHit hit = NavMesh::Raycast(origin, end); hit.blocked) {
            // Stop short of the edge by her width, so that she does not end the dash against the wall.
            const float usable = Distance(origin, hit.point) - keep;
            // An edge nearer than `keep` leaves no room: a hit at 0.5 with `keep` 0.6 gives -0.1,
            // which would send her backwards.
            if (usable <= 0.0f) continue;
            end = origin + direction * usable;
        }
        const std::optional<Vec3> landing = NavMesh::FindNearest(end, SKADI_SNAP_REACH);
        if (!landing) continue;
        const Vec3 level{landing->x, origin.y, landing->z};
        // Measured from the snapped landing, not the intended end. A hero 3 away now and 8 away
        // after the dash is a gain of 5.
        const float gain = Distance(level, hero) - base;
        // Strictly greater, so a tie keeps the earlier sample; sample 0 points straight away from
        // the hero.
        if (gain > bestGain) {
            bestGain = gain;
            target = level;
        }
    }
    if (bestGain < settings.minUsefulGain) return std::nullopt;
    return target;
}

Routine SkadiDashMechanic::DashRoutine(Vec3 target) {
    _dashing = true;
    // Starts with the dash, not after it: with a cooldown of 5 s and a dash of 0.4 s, about 4.6 s
    // remain when she arrives.
    _cooldownTimer = settings.dashCooldown;
    if (Animator* anim = _anim.Get(); anim && !settings.dashAnimTrigger.empty())
        anim->SetTrigger(settings.dashAnimTrigger);
    if (!settings.dashVFX.empty())
        if (Object* shown = Effects::Spawn(settings.dashVFX, Owner().Position(), Owner().Rotation()))
            Destroy(*shown, SKADI_VFX_SECONDS);
    const Vec3 start = Owner().Position();
    // A dash of 6 units in 0.3 s has a mean speed of 20 a second and so a limit of 30, or 0.6
    // units in a frame of 0.02 s.
    const float longestPerSecond =
        settings.dashDistance / std::max(settings.dashDuration, SKADI_SHORTEST_DURATION) * SKADI_STEP_ALLOWANCE;
    float elapsed = 0.0f;
    while (elapsed < settings.dashDuration) {
        const float dt = Time::Delta();
        elapsed += dt;
        const float t = Clamp01(elapsed / settings.dashDuration);
        // Fast at first and slowing to the end: half the time covers three quarters of the way.
        const float eased = 1.0f - (1.0f - t) * (1.0f - t);
        const Vec3 wanted = start + (target - start) * eased;
        // Measured from where she is now, so ground lost to the limit is made up later. The curve
        // starts at twice the mean speed, above the allowed 1.5, so with short frames she lags at
        // first and catches up about halfway, where 2t - t² equals 1.5t.
        const Vec3 step = ClampLength(wanted - Owner().Position(), dt * longestPerSecond);
        if (NavAgent* agent = _agent.Get()) agent->Move(step);
        co_await WaitFrame();
    }
    SettleOnMesh();
    _dashing = false;
}

void SkadiDashMechanic::SettleOnMesh() {
    NavAgent* agent = _agent.Get();
    if (!agent || !agent->IsEnabled() || agent->IsOnNavMesh()) return;
    const Vec3 at = Owner().Position();
    if (std::optional<Vec3> ground = NavMesh::FindNearest(at, SKADI_RECOVER_REACH)) {
        log::Warning(
            "[Skadi] Dash ended off the NavMesh at ({:.2f}, {:.2f}, {:.2f}) — recovering to ({:.2f}, {:.2f}, "
            "{:.2f}).",
            at.x, at.y, at.z, ground->x, ground->y, ground->z);
        agent->Warp(*ground);
        return;
    }
    log::Error(
        "[Skadi] Dash ended off the NavMesh at ({:.2f}, {:.2f}, {:.2f}) with no mesh within 2m — cannot "
        "recover. Check the bake here.",
        at.x, at.y, at.z);
}

} // namespace ostras
