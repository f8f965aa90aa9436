/*
 * Answers sphere and ray queries by testing every enabled collider in one shared list, with shapes
 * taken at the moment of the call. The same shared state holds the movers and the ground level
 * that moves are stopped by. Once per frame a hook compares the triggers each mover is in now with
 * those of the last frame and those met while moving, and tells the listeners on both objects.
 * Joining must come before the state is used in earnest, as it registers both that hook and the
 * reset at shutdown.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace ostras {
namespace {

// The pointers are not owned: a collider adds itself when enabled and has to be removed before it
// dies, or the next query would follow a dangling pointer.
struct CollisionWorld {
    std::vector<Collider*> colliders;
    std::vector<CharacterMover*> movers;
    std::optional<float> ground = 0.0f;
    bool joined = false;
};

CollisionWorld& Colliding() {
    static CollisionWorld world;
    return world;
}

bool Counts(const Collider& collider, uint32_t layerMask, bool includeTriggers) {
    return (layerMask & Layers::Bit(collider.Layer())) != 0 && (includeTriggers || !collider.isTrigger) &&
           !collider.Owner().IsDoomed();
}

// Equal distances are settled by instance id, so the result does not depend on the order in which
// colliders were enabled.
template <class Found>
bool Nearer(const Found& a, const Found& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->InstanceId() < b.collider->InstanceId();
}

void Tell(Object& object, Collider& other, bool entered) {
    // Listeners are gathered as refs before any is called, because a callback may add, remove or
    // switch off components. Each is then looked up again and checked just before its turn.
    std::vector<Ref<Component>> listeners;
    for (int i = 0; i < object.ComponentCount(); ++i)
        if (dynamic_cast<TriggerListener*>(&object.ComponentAt(i))) listeners.emplace_back(&object.ComponentAt(i));
    for (const auto& ref : listeners) {
        Component* component = ref.Get();
        if (!component || !component->IsActiveAndEnabled()) continue;
        auto* listener = dynamic_cast<TriggerListener*>(component);
        if (entered)
            listener->OnTriggerEnter(other);
        else
            listener->OnTriggerExit(other);
    }
}

// Binary search, so the list has to be in order of instance id, as CollectTriggers leaves it.
bool Holds(const std::vector<Ref<Collider>>& sorted, const Ref<Collider>& wanted) {
    return std::ranges::binary_search(sorted, wanted.Id(), {}, [](const Ref<Collider>& ref) { return ref.Id(); });
}

} // namespace

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, uint32_t layerMask, bool includeTriggers) {
    struct Found {
        Collider* collider;
        float distance;
    };
    std::vector<Found> found;
    for (Collider* collider : Colliding().colliders) {
        if (!Counts(*collider, layerMask, includeTriggers)) continue;
        const float distance = DistanceTo(collider->WorldShape(), center);
        // A negative radius counts as zero.
        if (distance <= std::max(radius, 0.0f)) found.push_back({collider, distance});
    }
    std::ranges::sort(found, Nearer<Found>);
    std::vector<Collider*> colliders;
    colliders.reserve(found.size());
    for (const Found& each : found) colliders.push_back(each.collider);
    return colliders;
}

std::vector<RaycastHit> Physics::SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                               uint32_t layerMask, bool includeTriggers) {
    radius = std::max(radius, 0.0f);
    const Vec3 way = Normalized(direction);
    std::vector<RaycastHit> hits;
    for (Collider* collider : Colliding().colliders) {
        if (!Counts(*collider, layerMask, includeTriggers)) continue;
        const Shape shape = collider->WorldShape();
        const Vec3 nearest = ClosestPoint(shape, origin);
        const float apart = Distance(origin, nearest);
        // A shape already touched at the start is a hit at distance 0, even without a direction.
        // The normal points from the shape to the origin; when the origin is inside, the two
        // points coincide, so it faces back along the way, or up if there is none.
        if (apart <= radius) {
            const Vec3 normal = apart > 1.0e-6f ? (origin - nearest) / apart : (way == ZERO ? UP : -way);
            hits.push_back({collider, nearest, normal, 0.0f});
        } else if (way != ZERO) {
            if (auto contact = CastRay(shape, origin, way, maxDistance, radius)) {
                // `reached` is the sphere's centre at contact, and the hit point lies one radius
                // back against the normal. With radius 0.5, cast along +x from 0 and stopped at
                // distance 4 by a wall facing -x, the centre is at 4 and the point at 4.5.
                const Vec3 reached = origin + way * contact->distance;
                hits.push_back({collider, reached - contact->normal * radius, contact->normal, contact->distance});
            }
        }
    }
    std::ranges::sort(hits, Nearer<RaycastHit>);
    return hits;
}

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask) {
    const Vec3 way = Normalized(direction);
    if (way == ZERO) return std::nullopt;
    std::optional<RaycastHit> best;
    for (Collider* collider : Colliding().colliders) {
        if (!Counts(*collider, layerMask, false)) continue;
        auto contact = CastRay(collider->WorldShape(), origin, way, maxDistance);
        if (!contact) continue;
        const RaycastHit hit{collider, origin + way * contact->distance, contact->normal, contact->distance};
        // Keeping the nearest hit as it goes gives the same winner as sorting them all, ties
        // included.
        if (!best || Nearer(hit, *best)) best = hit;
    }
    return best;
}

std::optional<float> Physics::GroundLevel() {
    return Colliding().ground;
}

void Physics::SetGroundLevel(std::optional<float> level) {
    Join();
    Colliding().ground = level;
}

void Physics::Join() {
    auto& world = Colliding();
    // Called on every Add, so the flag keeps the hook from being registered twice, which would run
    // the delivery twice a frame.
    if (world.joined) return;
    world.joined = true;
    Engine::AddHook(FramePhase::Animate, [] { DeliverTriggers(); });
    Engine::AtShutdown([] { Reset(); });
}

void Physics::Reset() {
    // This clears `joined` as well, so the next collider or setting registers the hooks again, and
    // it puts the ground back at 0.
    Colliding() = CollisionWorld{};
    Layers::Reset();
}

void Physics::Add(Collider& collider) {
    Join();
    Colliding().colliders.push_back(&collider);
}

void Physics::Remove(Collider& collider) {
    // Erasing a collider that is not in the list does nothing, so one disabled after a reset does
    // no harm.
    std::erase(Colliding().colliders, &collider);
}

void Physics::AddMover(CharacterMover& mover) {
    Colliding().movers.push_back(&mover);
}

void Physics::RemoveMover(CharacterMover& mover) {
    std::erase(Colliding().movers, &mover);
}

const std::vector<Collider*>& Physics::Colliders() {
    return Colliding().colliders;
}

void Physics::DeliverTriggers() {
    struct Crossing {
        Ref<CharacterMover> mover;
        Ref<Collider> trigger;
        bool entered;
    };
    // Crossings are collected for all movers before anyone is told, since a listener may enable or
    // disable colliders and so change the lists being walked here.
    std::vector<Crossing> crossings;
    for (CharacterMover* mover : Colliding().movers) {
        if (mover->Owner().IsDoomed()) continue;
        std::vector<Ref<Collider>> now;
        const Shape self = mover->WorldShape();
        // Tested where the mover stands now, so a trigger that moved onto a mover at rest is found
        // too.
        mover->CollectTriggers(self.a, self.b, self.radius, now);
        auto& inside = mover->_inside;
        auto& met = mover->_met;
        for (const auto& trigger : now)
            if (!Holds(inside, trigger)) crossings.push_back({mover, trigger, true});
        // Met during a move but held neither before nor now: the mover passed right through, so an
        // enter and an exit are told, in that order.
        for (const auto& trigger : met)
            if (trigger && !Holds(inside, trigger) && !Holds(now, trigger)) {
                crossings.push_back({mover, trigger, true});
                crossings.push_back({mover, trigger, false});
            }
        // A trigger that was switched off while the mover stood in it is missing from `now`, so it
        // gets its exit here; one that no longer exists gets none.
        for (const auto& trigger : inside)
            if (trigger && !Holds(now, trigger)) crossings.push_back({mover, trigger, false});
        inside = std::move(now);
        met.clear();
    }
    for (const Crossing& crossing : crossings) {
        CharacterMover* mover = crossing.mover.Get();
        Collider* trigger = crossing.trigger.Get();
        // An earlier listener in this same loop may have destroyed either side, so both refs are
        // looked up again.
        if (!mover || !trigger) continue;
        Tell(trigger->Owner(), *mover, crossing.entered);
        Tell(mover->Owner(), *trigger, crossing.entered);
    }
}

} // namespace ostras
