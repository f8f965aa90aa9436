#include "engine/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"

namespace ostras {
namespace {

/// A step of a move is at most this share of the radius, which keeps the axis out of anything it meets.
constexpr float STEP_SHARE = 0.5f;
constexpr int MOST_STEPS = 512;
/// Pushes out of what it sank into, this many times a step, so that a corner of two walls settles.
constexpr int PUSHES = 4;
/// Closer than this counts as touching: standing on the ground without pressing into it.
constexpr float TOUCH = 1.0e-3f;
/// A surface whose normal rises at least this much is ground (45 degrees).
constexpr float GROUND_NORMAL = 0.7071f;

} // namespace

void CharacterMover::OnEnable() {
    Collider::OnEnable();
    Physics::AddMover(*this);
}

void CharacterMover::OnDisable() {
    Physics::RemoveMover(*this);
    Collider::OnDisable();
    _met.clear();
    _grounded = false;
}

bool CharacterMover::Meets(const Collider& other) const {
    if (&other == this || other.Owner().IsDoomed()) return false;
    const Object& mine = Owner();
    if (&other.Owner() == &mine || other.Owner().IsChildOf(mine)) return false;
    return Layers::Collide(Layer(), other.Layer());
}

void CharacterMover::CollectTriggers(Vec3 bottom, Vec3 top, float radius, std::vector<Ref<Collider>>& into) const {
    for (Collider* other : Physics::Colliders()) {
        if (!other->isTrigger || !Meets(*other)) continue;
        if (Penetrate(bottom, top, radius, other->WorldShape()).depth <= 0.0f) continue;
        const Ref<Collider> ref(other);
        auto at = std::ranges::lower_bound(into, ref.Id(), {}, [](const Ref<Collider>& held) { return held.Id(); });
        if (at == into.end() || at->Id() != ref.Id()) into.insert(at, ref);
    }
}

CollisionFlags CharacterMover::Move(Vec3 motion) {
    if (!IsActiveAndEnabled()) return {};
    const Shape self = WorldShape();
    const float radius = self.radius;
    const Vec3 start = self.a;
    Vec3 bottom = self.a, top = self.b;

    // What could be met on the way: shapes within reach of the sphere that holds the whole move.
    const Vec3 middle = (bottom + top) * 0.5f + motion * 0.5f;
    const float reach = Length(motion) * 0.5f + (top.y - bottom.y) * 0.5f + radius + TOUCH;
    // Scratch kept from move to move, so that a steady frame allocates nothing; a move calls no other code.
    static std::vector<Shape> solids;
    solids.clear();
    bool anyTrigger = false;
    for (Collider* other : Physics::Colliders()) {
        if (!Meets(*other)) continue;
        if (other->isTrigger) {
            anyTrigger = true;
            continue;
        }
        Shape shape = other->WorldShape();
        if (DistanceTo(shape, middle) <= reach) solids.push_back(shape);
    }
    const std::optional<float> ground = Physics::GroundLevel();

    const float length = Length(motion);
    const int steps = std::clamp(static_cast<int>(std::ceil(length / (radius * STEP_SHARE))), 1, MOST_STEPS);
    const Vec3 axis = top - bottom;
    // Each step goes to its share of the motion plus every push so far, so that a free move ends exactly there.
    Vec3 pushed = ZERO;
    CollisionFlags flags;
    auto push = [&](Vec3 by) {
        pushed += by;
        bottom += by;
        top += by;
    };
    for (int i = 0; i < steps; ++i) {
        bottom = start + motion * (static_cast<float>(i + 1) / static_cast<float>(steps)) + pushed;
        top = bottom + axis;
        for (int round = 0; round < PUSHES; ++round) {
            bool pushed = false;
            for (const Shape& shape : solids) {
                const Penetration sunk = Penetrate(bottom, top, radius, shape);
                if (sunk.depth <= 0.0f) continue;
                push(sunk.normal * sunk.depth);
                pushed = true;
                if (sunk.normal.y >= GROUND_NORMAL)
                    flags.below = true;
                else if (sunk.normal.y <= -GROUND_NORMAL)
                    flags.above = true;
                else
                    flags.sides = true;
            }
            if (ground && bottom.y - radius < *ground) {
                push(UP * (*ground - (bottom.y - radius)));
                flags.below = true;
            }
            if (!pushed) break;
        }
        if (anyTrigger) CollectTriggers(bottom, top, radius, _met);
    }

    // Standing counts without pressing down: touching the ground or a surface that faces up is enough.
    if (!flags.below) {
        if (ground && bottom.y - radius <= *ground + TOUCH) flags.below = true;
        for (const Shape& shape : solids) {
            if (flags.below) break;
            const Penetration near = Penetrate(bottom, top, radius, shape);
            flags.below = near.depth > -TOUCH && near.normal.y >= GROUND_NORMAL;
        }
    }
    _grounded = flags.below;
    Object& object = Owner();
    object.SetPosition(object.Position() + (bottom - start));
    return flags;
}

} // namespace ostras
