/*
 * Stages the start and end of a boss fight by moving the bodies and switching the two walls.
 * EnterArena places the hero first and then the boss, and turns each toward the other's marker, so
 * neither facing depends on where the other body stands at that moment.
 */
#include "game/stage/BossArena.h"

#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/CharacterMover.h"
#include "engine/scene/Object.h"
#include "game/hero/PlayerController.h"

namespace ostras {
namespace {

/// Turns `body` toward `point` on the ground, unless it stands on it.
void FaceOnGround(Object& body, Vec3 point) {
    const Vec3 toward = Flat(point - body.Position());
    // The squared length of 0.01 means 0.1 on the ground; nearer than that the body keeps its
    // facing, which also keeps a zero vector out of Normalized.
    if (SquaredLength(toward) > 0.01f) body.SetRotation(LookRotation(Normalized(toward)));
}

} // namespace

void BossArena::OnCreate() {
    Instance = this;
    ShowWalls(false);
}

Vec3 BossArena::PlayerPosition() const {
    return playerMarker ? playerMarker->Position() : ZERO;
}

Vec3 BossArena::BossPosition() const {
    return bossMarker ? bossMarker->Position() : ZERO;
}

void BossArena::EnterArena(Object* boss) {
    // A null boss leaves the one set earlier, which is then placed again.
    if (boss) bossTransform = boss;
    if (Ref<PlayerController> hero = PlayerController::Instance) {
        Object& body = hero->Owner();
        CharacterMover* mover = body.Get<CharacterMover>();
        const bool moverOn = mover && mover->IsEnabled();
        if (moverOn) mover->SetEnabled(false);
        body.SetPosition(PlayerPosition());
        // Only a mover that was on before the move comes back on.
        if (moverOn) mover->SetEnabled(true);
        FaceOnGround(body, BossPosition());
    }
    if (bossTransform) {
        Object& body = *bossTransform;
        NavAgent* agent = body.Get<NavAgent>();
        if (agent) agent->SetEnabled(false);
        body.SetPosition(NavMesh::FindNearest(BossPosition(), BOSS_NAV_SEARCH).value_or(BossPosition()));
        if (agent) {
            agent->SetEnabled(true);
            // The agent is warped to where the body now stands, the snapped point or the bare
            // marker.
            agent->Warp(body.Position());
        }
        FaceOnGround(body, PlayerPosition());
    }
    ShowWalls(true);
    _isActive = true;
}

void BossArena::ExitArena() {
    _isActive = false;
    ShowWalls(false);
}

void BossArena::ShowWalls(bool shown) {
    if (wallFront) wallFront->SetActive(shown);
    if (wallBack) wallBack->SetActive(shown);
}

} // namespace ostras
