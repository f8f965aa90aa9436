/*
 * Keeps the lists of enabled surfaces and agents, answers questions across all those surfaces, and
 * drives the agents once a frame. The first surface or agent added hooks Step into the frame and
 * Reset into the shutdown. The lists hold plain pointers, so each component must take itself out
 * when it is disabled.
 */
#include "engine/navigation/NavMesh.h"

#include <algorithm>

#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshParts.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"

namespace ostras {
namespace {

struct Navigation {
    std::vector<NavMeshSurface*> surfaces;
    std::vector<NavAgent*> agents;
    // Reset clears this with the lists, so the next Add hooks in again.
    bool joined = false;
};

Navigation& Navigating() {
    static Navigation navigation;
    return navigation;
}

} // namespace

std::optional<Vec3> NavMesh::FindNearest(Vec3 point, float maxDistance) {
    std::optional<Vec3> best;
    for (const NavMeshSurface* surface : Navigating().surfaces)
        if (auto found = surface->FindNearest(point, maxDistance);
            found && (!best || Distance(*found, point) < Distance(*best, point)))
            best = found;
    return best;
}

// Picks the surface nearest to `from` and walks on that one alone; the walk does not cross onto
// another mesh.
NavMeshHit NavMesh::Raycast(Vec3 from, Vec3 to) {
    const NavMeshSurface* under = nullptr;
    float nearest = 0.0f;
    for (const NavMeshSurface* surface : Navigating().surfaces)
        if (auto distance = surface->StandingDistance(from); distance && (!under || *distance < nearest)) {
            under = surface;
            nearest = *distance;
        }
    if (!under) return {.blocked = true, .point = from};
    return under->Raycast(from, to);
}

void NavMesh::Join() {
    auto& navigation = Navigating();
    if (navigation.joined) return;
    navigation.joined = true;
    Engine::AddHook(FramePhase::Animate, [] { Step(); });
    Engine::AtShutdown([] { Reset(); });
}

// Sync must see the game's moves before Follow overwrites the objects' positions. At zero seconds
// the crowds stand still, yet agents are still seated and placed.
void NavMesh::Step() {
    const float seconds = Time::Delta();
    auto& navigation = Navigating();
    for (NavAgent* agent : navigation.agents) agent->Sync();
    if (seconds > 0.0f)
        for (NavMeshSurface* surface : navigation.surfaces)
            if (surface->_baked) surface->_baked->crowd->update(seconds, nullptr);
    for (NavAgent* agent : navigation.agents) agent->Follow(seconds);
}

void NavMesh::Reset() {
    Navigating() = Navigation{};
}

void NavMesh::Add(NavMeshSurface& surface) {
    Join();
    Navigating().surfaces.push_back(&surface);
}

void NavMesh::Remove(NavMeshSurface& surface) {
    std::erase(Navigating().surfaces, &surface);
}

void NavMesh::Add(NavAgent& agent) {
    Join();
    Navigating().agents.push_back(&agent);
}

void NavMesh::Remove(NavAgent& agent) {
    std::erase(Navigating().agents, &agent);
}

const std::vector<NavMeshSurface*>& NavMesh::Surfaces() {
    return Navigating().surfaces;
}

// Called once a surface is built or enabled, so that agents resume their remembered destinations
// without waiting for the next Step.
void NavMesh::SeatWaiting() {
    for (NavAgent* agent : Navigating().agents)
        if (!agent->Seated() && agent->Seat(agent->Owner().Position()) && agent->_destination)
            agent->Request(*agent->_destination);
}

} // namespace ostras
