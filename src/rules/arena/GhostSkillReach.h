#pragma once

#include <array>
#include <optional>

#include "base/Math.h"

/// Where the arena ghost's skills reach and how their damage is shared out, apart from any scene: the beam's tube,
/// the cone of a standing cast, the star of the multi-dash, the pull, and the tick counts of the timed skills. The
/// ghost's behaviours ask these, and so can a test without a fight.
namespace ostras::ghost_reach {

/// Whether `point` lies in the tube of `radius` along `direction` (a unit vector) from `origin`, between 0 and
/// `range` along it.
bool BeamHits(Vec3 origin, Vec3 direction, Vec3 point, float range, float radius);

/// Whether a target `toTarget` away lies within half of `angle` degrees of `forward` and within `range`. The angle
/// counts as 0 when either direction has no length.
bool ConeHits(Vec3 forward, Vec3 toTarget, float angle, float range);

/// The four diagonal legs of the multi-dash from the facing `forward` and `right`: f + r, f - r, r - f, -f - r,
/// each of unit length, or zero when it has none. They end where they began.
std::array<Vec3, 4> StarLegs(Vec3 forward, Vec3 right);

/// Ticks of a drain: `duration` / max(`interval`, 0.05) to the nearest whole number, halves to the even one, and at
/// least 1.
int DrainTicks(float duration, float interval);

/// Ticks of an aura or a field: one at once, then one every max(`interval`, 0.1) seconds while less than `duration`
/// has passed.
int PulseTicks(float duration, float interval);

/// A pull that carries the target to `pullTo` metres from the puller.
struct Pull {
    /// Metres the target is carried; 0 when it stands within `pullTo` already.
    float distance = 0.0f;
    /// The point the target is pushed away from, so that it moves towards the puller.
    Vec3 source = ZERO;
};

/// The pull from `from` on a target at `target`, by the horizontal distance between them; none when that is below
/// 0.01 or beyond `range`, in which case the skill does nothing at all.
std::optional<Pull> PlanPull(Vec3 from, Vec3 target, float range, float pullTo);

} // namespace ostras::ghost_reach
