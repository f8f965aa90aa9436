/*
 * Stateless geometry and tick arithmetic: each result depends on the arguments alone, so the
 * functions can be called in any order.
 */
#include "rules/arena/GhostSkillReach.h"

#include <algorithm>
#include <cmath>

#include "base/Numbers.h"

namespace ostras::ghost_reach {

bool BeamHits(Vec3 origin, Vec3 direction, Vec3 point, float range, float radius) {
    const float along = Dot(point - origin, direction);
    // Negated so that a NaN distance counts as a miss; `direction` must be a unit vector for
    // `along` to be in metres.
    if (!(along >= 0.0f && along <= range)) return false;
    return Distance(point, origin + direction * along) <= radius;
}

bool ConeHits(Vec3 forward, Vec3 toTarget, float angle, float range) {
    return Angle(forward, toTarget) <= angle * 0.5f && Length(toTarget) <= range;
}

std::array<Vec3, 4> StarLegs(Vec3 forward, Vec3 right) {
    return {Normalized(forward + right), Normalized(forward - right), Normalized(right - forward),
            Normalized(-forward - right)};
}

int DrainTicks(float duration, float interval) {
    return std::max(1, RoundToInt(static_cast<double>(duration / std::max(interval, 0.05f))));
}

int PulseTicks(float duration, float interval) {
    const float step = std::max(interval, 0.1f);
    // The first tick comes at once; a later one k steps on only while k steps are short of the duration.
    const double steps = std::ceil(static_cast<double>(duration) / static_cast<double>(step));
    // With 2.5 seconds and a step of 1 the ceiling is 3: ticks at 0, 1 and 2. A zero or negative
    // duration still gives the immediate tick.
    return steps >= 1.0 ? SaturateCast<int>(steps) : 1;
}

std::optional<Pull> PlanPull(Vec3 from, Vec3 target, float range, float pullTo) {
    const Vec3 across = Flat(target - from);
    const float apart = Length(across);
    if (!(apart >= 0.01f && apart <= range)) return std::nullopt;
    Pull pull;
    pull.distance = std::max(0.0f, apart - pullTo);
    if (pull.distance <= 0.01f) {
        pull.distance = 0.0f;
        return pull;
    }
    // The source lies beyond the target on the same line. With the puller at 0, the target at 5
    // and `pullTo` 1.75, the distance is 3.25 and the source 11.5, so the push ends at 1.75.
    pull.source = target + across / apart * (2.0f * pull.distance);
    return pull;
}

} // namespace ostras::ghost_reach
