/*
 * Keeps the boss away from the hero by steering his navigation agent directly.
 * TryOverrideBehaviour decides each call between Hold and Retreat; Retreat picks a direction, from
 * a committed escape, straight away or SearchFan, and Drive moves, animates and turns him. The fan
 * index, escape timer and stuck timer carry over between frames, and Hold resets them.
 */
#include "game/modes/pantheon/gods/HermesKiteMechanic.h"

#include <cstddef>
#include <cstdint>

#include "base/Log.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"

namespace ostras {
namespace {

constexpr float HERMES_STOP_FALLBACK_GAP = 4.0f;
// Multiplied by the frame time to give the share of the turn made: a frame of 0.02 s covers 0.2 of
// what remains.
constexpr float HERMES_TURN_RATE = 10.0f;
constexpr float HERMES_MOVED = 0.001f;
/// Below this squared length a direction is too short to follow or face.
constexpr float HERMES_SHORT_SQUARED = 0.01f;

} // namespace

void HermesKiteMechanic::OnCreate() {
    _agent = Owner().Get<NavAgent>();
    _anim = Owner().GetInChildren<Animator>(true);
    _stuckAnchor = Owner().Position();
    // The two distances need a gap, or he would start and stop around one value. Engage 5 with
    // stop 5 becomes stop 9.
    if (settings.engageDistance >= settings.stopDistance) {
        log::Error(
            "[Hermes] stopDistance ({}) must be greater than engageDistance ({}) — with no gap between them he "
            "will stutter on the spot. Falling back to engage + 4.",
            settings.stopDistance, settings.engageDistance);
        settings.stopDistance = settings.engageDistance + HERMES_STOP_FALLBACK_GAP;
    }
}

void HermesKiteMechanic::OnDisable() {
    _retreating = false;
}

// True means the frame has been used up here; false leaves it to the boss brain.
bool HermesKiteMechanic::TryOverrideBehaviour(Object& player, float distance) {
    NavAgent* agent = _agent.Get();
    if (!agent || !agent->IsEnabled() || !agent->IsOnNavMesh()) return false;
    const float dt = Time::Delta();
    if (_retreating) {
        // With engage 4 and stop 8, a hero at 6 lets a running Hermes run on but leaves a holding
        // one standing.
        if (distance >= settings.stopDistance) {
            _retreating = false;
            Hold(player);
            return true;
        }
    } else if (distance < settings.engageDistance) {
        _retreating = true;
    } else {
        Hold(player);
        return true;
    }
    // Runs before the move, so an escape it cancels is already gone when Retreat chooses a
    // direction.
    TickStuckDetector(dt);
    Retreat(player, dt);
    return true;
}

void HermesKiteMechanic::Hold(const Object& player) {
    ResetStuckDetector();
    _agent->ResetPath();
    SetSpeed(0.0f);
    TurnToward(Flat(player.Position() - Owner().Position()), Time::Delta());
}

void HermesKiteMechanic::ResetStuckDetector() {
    _stuckAnchor = Owner().Position();
    _stuckTimer = 0.0f;
    _escapeTimer = 0.0f;
    _fanIndex = 0;
}

void HermesKiteMechanic::TickStuckDetector(float dt) {
    _stuckTimer += dt;
    if (_stuckTimer < settings.stuckCheckTime) return;
    if (Distance(Owner().Position(), _stuckAnchor) < settings.stuckDistance) {
        // Hardly moved in a whole period: whatever he is following is not getting him out.
        _escapeTimer = 0.0f;
        ++_fanIndex;
    }
    // Each period measures from where the last one ended, not from the start of the retreat.
    _stuckAnchor = Owner().Position();
    _stuckTimer = 0.0f;
}

void HermesKiteMechanic::Retreat(const Object& player, float dt) {
    const Vec3 position = Owner().Position();
    Vec3 away = Flat(position - player.Position());
    // With the hero almost on top of him the difference gives no usable direction, so he backs off
    // from where he faces.
    if (SquaredLength(away) < HERMES_SHORT_SQUARED) away = -Owner().Forward();
    away = Normalized(away);
    const float speed = _agent->speed * settings.retreatSpeedMultiplier;

    if (_escapeTimer > 0.0f) {
        _escapeTimer -= dt;
        if (IsWalkable(_escapeDirection)) {
            Drive(_escapeDirection, speed, dt);
            return;
        }
        _escapeTimer = 0.0f;
        // The committed direction has met an edge, so the next search starts with the candidate
        // after it.
        ++_fanIndex;
    }
    if (IsWalkable(away)) {
        // The straight way is open again, so a later search starts from the smallest index.
        _fanIndex = 0;
        Drive(away, speed, dt);
        return;
    }
    if (std::optional<Vec3> escape = SearchFan(away)) {
        _escapeDirection = *escape;
        _escapeTimer = settings.escapeCommitTime;
        Drive(*escape, speed, dt);
        return;
    }
    // Nowhere open: pressing on lets the agent slide along the edge.
    Drive(away, speed, dt);
}

bool HermesKiteMechanic::IsWalkable(Vec3 direction) const {
    const Vec3 from = Owner().Position();
    return !NavMesh::Raycast(from, from + direction * settings.retreatStep).blocked;
}

std::optional<Vec3> HermesKiteMechanic::SearchFan(Vec3 away) {
    const int candidates = static_cast<int>(settings.fanAngles.size()) * 2;
    if (candidates == 0) return std::nullopt;
    for (int step = 0; step < candidates; ++step) {
        // The fan index may have run past the end; it wraps like every later candidate.
        const int index = static_cast<int>((static_cast<int64_t>(_fanIndex) + step) % candidates);
        // Two indices share an angle, even for plus and odd for minus. With angles 30 and 60,
        // indices 0 to 3 give +30, -30, +60, -60, and a start at 3 tries -60, +30, -30, +60.
        const float angle = settings.fanAngles[static_cast<size_t>(index / 2)];
        const Vec3 direction = AngleAxis(index % 2 == 0 ? angle : -angle, UP) * away;
        if (IsWalkable(direction)) {
            _fanIndex = index;
            return direction;
        }
    }
    return std::nullopt;
}

void HermesKiteMechanic::Drive(Vec3 direction, float speed, float dt) {
    const Vec3 before = Owner().Position();
    // Any path left on the agent is dropped so that it does not pull against the direct move.
    _agent->ResetPath();
    _agent->Move(direction * speed * dt);
    // Measured from the distance really covered, so he does not run on the spot when an edge stops
    // him.
    SetSpeed(Distance(Owner().Position(), before) > HERMES_MOVED ? 1.0f : 0.0f);
    TurnToward(direction, dt);
}

void HermesKiteMechanic::TurnToward(Vec3 direction, float dt) {
    // A direction this short has no reliable heading, so he keeps the one he has.
    if (SquaredLength(direction) < HERMES_SHORT_SQUARED) return;
    Owner().SetRotation(Slerp(Owner().Rotation(), LookRotation(Normalized(direction)), dt * HERMES_TURN_RATE));
}

void HermesKiteMechanic::SetSpeed(float value) {
    if (Animator* anim = _anim.Get()) anim->SetFloat("Speed", value);
}

} // namespace ostras
