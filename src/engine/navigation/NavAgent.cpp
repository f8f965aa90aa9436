/*
 * Walks an agent by way of a Detour crowd: it takes a seat in the crowd of the nearest built
 * surface, hands that crowd its destination and settings, and copies the outcome back to its
 * object. Each frame Sync runs before the crowds move and Follow after them, so what the game
 * changed is taken in before the object is written. The crowd works in the surface's own space,
 * and _pose converts between that and the world. _destination is kept in world space and outlives
 * the seat, so a path can start again once an agent that lost its mesh finds one.
 */
#include "engine/navigation/NavAgent.h"

#include "base/Log.h"
#include "engine/navigation/NavMeshParts.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/scene/Object.h"

namespace ostras {
namespace {

constexpr float SEPARATION_WEIGHT = 2.0f;
/// Neighbours this many radii away are seen, to keep apart from.
constexpr float NEIGHBOURHOOD = 6.0f;
constexpr float PATH_SHORTCUTS = 30.0f;
/// A destination this far off every mesh still finds the mesh point nearest it.
constexpr float DESTINATION_REACH = 4.0f;
/// How far a chased destination may drift, its path's end dragged after it, before the way is planned again.
constexpr float REPLAN_DRIFT = 1.0f;
/// Slower than this it keeps its facing.
constexpr float TURNING_SPEED = 0.1f;

Vec3 ToVec3(const float* xyz) {
    return {xyz[0], xyz[1], xyz[2]};
}

} // namespace

// _seat alone proves nothing, since the surface may be gone or its mesh dropped. The crowd may be
// read only while this holds.
bool NavAgent::Seated() const {
    return _seat >= 0 && _surface && _surface->_baked;
}

std::optional<NavAgent::Spot> NavAgent::FindSpot(Vec3 world) const {
    std::optional<Spot> best;
    // With a radius of 0.5 and a height of 2, the search box reaches 1 to each side and 2 up and
    // down.
    const float across = NavMesh::STANDING_REACH + std::max(radius, 0.0f);
    for (NavMeshSurface* surface : NavMesh::Surfaces()) {
        if (!surface->_baked) continue;
        const Vec3 local = surface->Pose().ToLocal(world);
        dtPolyRef polygon;
        Vec3 found;
        if (!surface->_baked->Nearest(local, {across, std::max(height, across), across}, polygon, found)) continue;
        // A pose turns and shifts but does not scale, so distances measured in different surfaces'
        // spaces can be compared. On a tie the surface enabled first wins.
        const float distance = Distance(found, local);
        if (!best || distance < best->distance) best = Spot{surface, found, distance};
    }
    return best;
}

bool NavAgent::Seat(Vec3 world) {
    if (!IsActiveAndEnabled()) return false;
    const std::optional<Spot> spot = FindSpot(world);
    return spot && SeatAt(*spot);
}

// The agent must hold no seat when this is called, or its old place would stay occupied.
bool NavAgent::SeatAt(const Spot& spot) {
    NavMeshSurface* chosen = spot.surface;
    NavMeshSurface::Baked& baked = *chosen->_baked;
    // With no seat held yet, Wanted sees no path, so only isStopped can halt the agent here. Sync
    // compares against this copy and sends nothing until a value differs.
    _tuned = Wanted();
    dtCrowdAgentParams parameters{};
    parameters.radius = std::max(_tuned.radius, 0.01f);
    parameters.height = std::max(_tuned.height, 0.01f);
    parameters.maxAcceleration = std::max(_tuned.acceleration, 0.0f);
    parameters.maxSpeed = _tuned.halted ? 0.0f : std::max(_tuned.speed, 0.0f);
    parameters.collisionQueryRange = parameters.radius * NEIGHBOURHOOD;
    parameters.pathOptimizationRange = parameters.radius * PATH_SHORTCUTS;
    parameters.separationWeight = SEPARATION_WEIGHT;
    parameters.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    const int seat = baked.crowd->addAgent(&spot.local.x, &parameters);
    if (seat < 0) {
        log::Error("[NavMesh] \"{}\" is full: \"{}\" cannot stand on it", chosen->Owner().name, Owner().name);
        return false;
    }
    baked.seats[seat] = this;
    _surface = chosen;
    _seat = seat;
    _pose = chosen->Pose();
    if (updatePosition) {
        Owner().SetPosition(_pose.ToWorld(spot.local));
        // Read back instead of taken from the spot, so that rounding inside SetPosition does not
        // look to Sync like a move by the game.
        _placed = Owner().Position();
    }
    return true;
}

// Frees the place while the surface can still be reached, then forgets both. _destination is left
// alone so that Sync or SeatWaiting can set out for it again.
void NavAgent::Unseat() {
    if (_seat >= 0 && _surface && _surface->_baked) {
        _surface->_baked->crowd->removeAgent(_seat);
        _surface->_baked->seats[_seat] = {};
    }
    _seat = -1;
    _surface = {};
}

// Speed and path are read first, because without a seat Velocity gives zero and HasPath false. If
// no mesh is near, _destination remains for Sync to try again with.
void NavAgent::Reseat(Vec3 world) {
    const Vec3 velocity = Velocity();
    const bool hadPath = HasPath();
    Unseat();
    if (!Seat(world)) return;
    // The velocity was brought into the world with the old pose; _pose is now the new mesh's,
    // whose crowd wants it in its own space.
    const Vec3 local = glm::conjugate(_pose.rotation) * velocity;
    std::copy_n(&local.x, 3, _surface->_baked->crowd->getEditableAgent(_seat)->vel);
    if (hadPath && _destination) Request(*_destination);
}

// Needs a seat. When no mesh point is near, the old path and _destination stay as they were.
bool NavAgent::Request(Vec3 world) {
    NavMeshSurface::Baked& baked = *_surface->_baked;
    const NavPose pose = _surface->Pose();
    dtPolyRef polygon;
    Vec3 nearest;
    if (!baked.Nearest(pose.ToLocal(world),
                       Vec3(DESTINATION_REACH, std::max(height, DESTINATION_REACH), DESTINATION_REACH), polygon,
                       nearest))
        return false;
    // Chasing something that moved a little: the end of the path is dragged after it, and the way is planned
    // afresh only once it has drifted far enough for a better one to matter.
    dtCrowdAgent& agent = *baked.crowd->getEditableAgent(_seat);
    const float drift = Distance(nearest, ToVec3(agent.targetPos));
    // Drifts add up even when they cancel out: 0.6 away and 0.6 back make 1.2, over the limit of
    // 1, so the second move plans anew. The dragged end must also land on the wanted point; if it
    // was caught on an edge, the corridor does not lead there.
    if (agent.targetState == DT_CROWDAGENT_TARGET_VALID && !agent.partial && _drift + drift <= REPLAN_DRIFT &&
        agent.corridor.moveTargetPosition(&nearest.x, baked.query.get(), &baked.filter) &&
        Distance(ToVec3(agent.corridor.getTarget()), nearest) < 1.0e-3f) {
        // The crowd is not asked for anything on this branch, so its target is written by hand to
        // agree with the corridor. The next drift is measured from it.
        std::copy_n(agent.corridor.getTarget(), 3, agent.targetPos);
        agent.targetRef = agent.corridor.getLastPoly();
        _drift += drift;
    } else {
        // This only files the request; the crowd plans the path during its later updates.
        if (!baked.crowd->requestMoveTarget(_seat, polygon, &nearest.x)) return false;
        _drift = 0.0f;
    }
    _destination = pose.ToWorld(nearest);
    return true;
}

NavAgent::Tuning NavAgent::Wanted() const {
    // Short of the destination it starts braking early enough to come to a halt at the stopping distance.
    float halt = stoppingDistance;
    // Braking from speed v takes v * v / (2 * acceleration). At 3.5 and 8 that is 12.25 / 16,
    // about 0.77, so a stopping distance of 1 halts the agent from 1.77 away.
    if (halt > 0.0f && acceleration > 0.0f) halt += SquaredLength(Velocity()) / (2.0f * acceleration);
    const bool arrived = HasPath() && RemainingDistance() <= halt;
    return {speed, acceleration, radius, height, isStopped || arrived};
}

void NavAgent::Sync() {
    if (!Seated()) {
        if (Seat(Owner().Position()) && _destination) Request(*_destination);
        return;
    }
    const NavPose now = _surface->Pose();
    // A move by the game comes before a move of the mesh: the agent goes where its object was put,
    // and only otherwise is the surface's pose compared.
    if (updatePosition && Owner().Position() != _placed) {
        Reseat(Owner().Position());
    } else if (now != _pose) {
        if (_surface->carryAgents) {
            // The goal rides along with the mesh and must be converted before _pose is
            // overwritten. The agent's own position is local to the mesh and needs no change;
            // Follow then moves the object.
            if (_destination) _destination = now.ToWorld(_pose.ToLocal(*_destination));
            _pose = now;
        } else {
            // NextPosition still uses the old pose, so the agent keeps its place in the world
            // while the mesh moves under it.
            Reseat(NextPosition());
        }
    }
    // Reseat may have found no place, and then there is no crowd to tune.
    if (!Seated()) return;
    const Tuning wanted = Wanted();
    if (wanted == _tuned) return;
    _tuned = wanted;
    dtCrowd& crowd = *_surface->_baked->crowd;
    // Starting from the crowd's own copy keeps the separation weight and the steering flags that
    // SeatAt set.
    dtCrowdAgentParams parameters = crowd.getAgent(_seat)->params;
    parameters.radius = std::max(wanted.radius, 0.01f);
    parameters.height = std::max(wanted.height, 0.01f);
    parameters.maxAcceleration = std::max(wanted.acceleration, 0.0f);
    parameters.maxSpeed = wanted.halted ? 0.0f : std::max(wanted.speed, 0.0f);
    parameters.collisionQueryRange = parameters.radius * NEIGHBOURHOOD;
    parameters.pathOptimizationRange = parameters.radius * PATH_SHORTCUTS;
    crowd.updateAgentParameters(_seat, &parameters);
}

void NavAgent::Follow(float seconds) {
    if (!Seated()) return;
    _pose = _surface->Pose();
    if (updatePosition) {
        Owner().SetPosition(NextPosition());
        _placed = Owner().Position();
    }
    if (!updateRotation || seconds <= 0.0f) return;
    const Vec3 moving = Flat(Velocity());
    if (Length(moving) <= TURNING_SPEED) return;
    Object& object = Owner();
    // At 120 degrees a second, a step of 0.02 seconds turns it by 2.4 degrees at most.
    object.SetRotation(RotateTowards(object.Rotation(), LookRotation(moving), angularSpeed * seconds));
}

bool NavAgent::SetDestination(Vec3 point) {
    if (!IsActiveAndEnabled() || !Seated()) return false;
    return Request(point);
}

std::optional<Vec3> NavAgent::Destination() const {
    if (!HasPath()) return std::nullopt;
    return _pose.ToWorld(ToVec3(_surface->_baked->crowd->getAgent(_seat)->targetPos));
}

// Already true while the crowd is still planning, and false again once planning fails or the
// target is reset.
bool NavAgent::HasPath() const {
    if (!Seated()) return false;
    const unsigned char state = _surface->_baked->crowd->getAgent(_seat)->targetState;
    return state != DT_CROWDAGENT_TARGET_NONE && state != DT_CROWDAGENT_TARGET_FAILED &&
           state != DT_CROWDAGENT_TARGET_VELOCITY;
}

void NavAgent::ResetPath() {
    if (!Seated()) return;
    _surface->_baked->crowd->resetMoveTarget(_seat);
    // Otherwise a later seat would set out for the old goal again.
    _destination.reset();
}

bool NavAgent::IsOnNavMesh() const {
    return IsActiveAndEnabled() && Seated();
}

bool NavAgent::Warp(Vec3 position) {
    if (!IsActiveAndEnabled()) return false;
    const std::optional<Spot> spot = FindSpot(position);
    if (!spot) return false;
    // Leaving first frees its own place, which it may need if that same crowd is full. If SeatAt
    // still fails, the agent stands nowhere and Sync looks again from the object's position.
    Unseat();
    _destination.reset();
    return SeatAt(*spot);
}

void NavAgent::Move(Vec3 offset) {
    if (!IsActiveAndEnabled() || !Seated()) return;
    NavMeshSurface::Baked& baked = *_surface->_baked;
    dtCrowdAgent& agent = *baked.crowd->getEditableAgent(_seat);
    // An offset has a direction but no place, so it is turned into the mesh's space and not
    // shifted.
    const Vec3 wanted = ToVec3(agent.npos) + glm::conjugate(_pose.rotation) * offset;
    agent.corridor.movePosition(&wanted.x, baked.query.get(), &baked.filter);
    std::copy_n(agent.corridor.getPos(), 3, agent.npos);
    // Without a target the corridor is cut down to the polygon underfoot and ends at the new
    // position, not at the one it left.
    if (agent.targetState == DT_CROWDAGENT_TARGET_NONE || agent.targetState == DT_CROWDAGENT_TARGET_VELOCITY)
        agent.corridor.reset(agent.corridor.getFirstPoly(), agent.npos);
    // The walls remembered around the old position no longer fit; the crowd gathers them afresh at
    // its next update.
    agent.boundary.reset();
    if (updatePosition) {
        Owner().SetPosition(NextPosition());
        _placed = Owner().Position();
    }
}

float NavAgent::RemainingDistance() const {
    if (!Seated()) return 0.0f;
    const dtCrowdAgent& agent = *_surface->_baked->crowd->getAgent(_seat);
    const Vec3 at = ToVec3(agent.npos);
    switch (agent.targetState) {
        case DT_CROWDAGENT_TARGET_NONE:
        case DT_CROWDAGENT_TARGET_FAILED:
        case DT_CROWDAGENT_TARGET_VELOCITY: return 0.0f;
        case DT_CROWDAGENT_TARGET_VALID: break;
        // While the path is still being planned, the straight line stands in for it.
        default: return Distance(at, ToVec3(agent.targetPos));
    }
    const Vec3 end = ToVec3(agent.corridor.getTarget());
    if (agent.ncorners == 0) return Distance(at, end);
    float along = 0.0f;
    Vec3 from = at;
    for (int i = 0; i < agent.ncorners; ++i) {
        const Vec3 corner = ToVec3(&agent.cornerVerts[i * 3]);
        along += Distance(from, corner);
        from = corner;
    }
    // The crowd knows only the next few corners. From (0, 0, 0) by (3, 0, 0) to (3, 0, 4) is 7; if
    // the path really ends at (3, 0, 10), a straight 6 is added, making 13. Bends beyond the known
    // corners are not counted.
    if ((agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_END) == 0) along += Distance(from, end);
    return along;
}

// Relative to the mesh: the motion of a surface that carries the agent is not part of it.
Vec3 NavAgent::Velocity() const {
    if (!Seated()) return ZERO;
    return _pose.rotation * ToVec3(_surface->_baked->crowd->getAgent(_seat)->vel);
}

Vec3 NavAgent::NextPosition() const {
    if (!Seated()) return Owner().Position();
    return _pose.ToWorld(ToVec3(_surface->_baked->crowd->getAgent(_seat)->npos));
}

void NavAgent::OnEnable() {
    NavMesh::Add(*this);
    Seat(Owner().Position());
}

void NavAgent::OnDisable() {
    Unseat();
    _destination.reset();
    NavMesh::Remove(*this);
}

} // namespace ostras
