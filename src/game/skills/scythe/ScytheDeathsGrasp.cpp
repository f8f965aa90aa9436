/*
 * The hit event starts a routine that picks enemies in a cone, switches off their navigation,
 * slides them towards the hero over some frames and then cuts them. `_pulled` and `_tethers`
 * record what the pull has changed in the scene, and they are undone when it finishes, is replaced
 * or is cancelled. Navigation has to be off while positions are written by hand, or agent and
 * routine would both move the same body.
 */
#include "game/skills/scythe/ScytheDeathsGrasp.h"

#include <algorithm>

#include "base/Random.h"
#include "engine/effects/Effects.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/services/Services.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/EnemyTarget.h"

namespace ostras {

ScytheDeathsGrasp::ScytheDeathsGrasp() {
    damageMultiplier = 1.0f;
    cooldown = 10.0f;
    skillIndex = 5;
    shakeMagnitude = 0.35f;
}

void ScytheDeathsGrasp::Grab() {
    if (!ActingHero()) return;
    // The old routine stops before its agents are given back, so that it cannot go on dragging
    // enemies that walk again.
    StopRoutine(_pullRoutine);
    // A pull cut short by a new one lets go first, or its enemies would never walk again.
    RestoreAgents();
    ClearTethers();
    _pullRoutine = StartRoutine(PullRoutine());
}

void ScytheDeathsGrasp::CancelSkill() {
    ScytheSkill::CancelSkill();
    // With nothing held both lists are empty, and these two calls do nothing.
    RestoreAgents();
    ClearTethers();
}

std::vector<Ref<Object>> ScytheDeathsGrasp::FindConeTargets() const {
    const Object* body = _playerTransform.Get();
    if (!body) return {};
    const Vec3 here = body->Position();
    // Height is dropped from the facing and from the offsets, so an enemy up or down a slope is
    // judged by its bearing alone. The overlap sphere still measures in three dimensions.
    const Vec3 forward = Normalized(Flat(body->Forward()));
    struct Seized {
        Ref<Object> enemy;
        float distance;
        size_t found;
    };
    std::vector<Seized> seized;
    for (const EnemyTarget& target : TargetsOf(Physics::OverlapSphere(here, grabRange, Layers::Mask({"Enemy"})))) {
        const Vec3 offset = Flat(target.transform->Position() - here);
        // An enemy within 0.01 of the hero on the plane has no usable direction and is left out.
        if (SquaredLength(offset) < 0.0001f) continue;
        // The angle is measured to one side, so a cone of 120 degrees takes enemies up to 60
        // degrees left or right of the facing.
        if (Angle(forward, offset) <= coneAngle / 2.0f)
            seized.push_back({target.transform, Length(offset), seized.size()});
    }
    // Nearest first; of two as near, the one found first.
    std::ranges::sort(seized, {}, [](const Seized& one) { return std::pair(one.distance, one.found); });
    // This relies on the sort above: with 11 found and a limit of 8, the three farthest are
    // dropped.
    if (std::cmp_greater(seized.size(), std::max(maxTargets, 0))) seized.resize(static_cast<size_t>(maxTargets));
    std::vector<Ref<Object>> found;
    found.reserve(seized.size());
    for (const Seized& one : seized) found.push_back(one.enemy);
    return found;
}

Routine ScytheDeathsGrasp::PullRoutine() {
    const std::vector<Ref<Object>> seized = FindConeTargets();
    const Object* body = _playerTransform.Get();
    if (seized.empty() || !body) co_return;

    // Position and facing are taken once, so the landing points stay put if the hero moves during
    // the pull.
    const Vec3 heroPoint = body->Position();
    const Vec3 forward = Flat(body->Forward());
    std::vector<Haul> hauled;
    for (const Ref<Object>& ref : seized) {
        Object* enemy = ref.Get();
        if (!enemy) continue;
        const Vec3 start = enemy->Position();
        Vec3 direction = Flat(start - heroPoint);
        // Closer than 0.1 on the plane, the direction is too weak to use and the enemy goes along
        // the hero's facing instead.
        direction = SquaredLength(direction) > 0.01f ? Normalized(direction) : forward;
        const float drop = Services::Random().Float(minDropDistance, maxDropDistance);
        // The drop is measured from the hero, not from the enemy. With a drop of 1.8, an enemy 4
        // away is pulled in to 1.8, and one 1 away is pushed out to 1.8. Its height stays as it
        // was.
        hauled.push_back({ref, start, {heroPoint.x + direction.x * drop, start.y, heroPoint.z + direction.z * drop}});
        NavAgent* agent = enemy->Get<NavAgent>();
        if (!agent) agent = enemy->GetInParent<NavAgent>();
        // Only an agent that was active is switched off and remembered, so RestoreAgents never
        // wakes one that something else had disabled.
        if (agent && agent->IsActiveAndEnabled()) {
            if (agent->IsOnNavMesh()) agent->ResetPath();
            agent->SetEnabled(false);
            _pulled.emplace_back(agent);
        }
        if (!tetherVFX.empty())
            if (Object* tether = Effects::Spawn(tetherVFX, start + UP * TETHER_HEIGHT, NO_ROTATION, enemy))
                _tethers.emplace_back(tether);
    }

    // Fast at first, landing softly; the first step goes in the frame of the hit event.
    float elapsed = 0.0f;
    // A duration of zero or less skips the loop, and with it the division below: nobody is moved
    // and the cut comes at once.
    while (elapsed < pullDuration) {
        elapsed += Time::Delta();
        // The last frame usually overshoots the duration; the clamp makes the enemies land exactly
        // on their end points.
        const float t = std::clamp(elapsed / pullDuration, 0.0f, 1.0f);
        // Halfway through the time, t = 0.5 gives 1 - 0.25 = 0.75, so three quarters of the way is
        // already done.
        const float eased = 1.0f - (1.0f - t) * (1.0f - t);
        for (const Haul& haul : hauled)
            if (Object* enemy = haul.enemy.Get()) enemy->SetPosition(haul.start + (haul.end - haul.start) * eased);
        co_await WaitFrame();
    }
    // The cut works from `hauled`, which belongs to the routine, so emptying the two member lists
    // first takes no target from it.
    RestoreAgents();
    ClearTethers();
    DealDamage(hauled);
}

void ScytheDeathsGrasp::RestoreAgents() {
    // A copy: giving an enemy back its walking may run code that reaches this skill.
    const std::vector<Ref<NavAgent>> held = std::exchange(_pulled, {});
    for (const Ref<NavAgent>& ref : held) {
        NavAgent* agent = ref.Get();
        if (!agent) continue;
        // Enabled first, since the questions about the mesh and the warp below are put to a
        // working agent.
        agent->SetEnabled(true);
        const Vec3 at = agent->Owner().Position();
        if (!agent->IsOnNavMesh() && !NavMesh::FindNearest(at, NAV_REACH)) continue;
        agent->Warp(at);
    }
}

void ScytheDeathsGrasp::ClearTethers() {
    const std::vector<Ref<Object>> shown = std::exchange(_tethers, {});
    for (const Ref<Object>& ref : shown)
        if (Object* tether = ref.Get()) Destroy(*tether);
}

// Targets are read anew after the drag, so the strike sees their present state. Range and cone are
// not tested again.
void ScytheDeathsGrasp::DealDamage(const std::vector<Haul>& hauled) {
    std::vector<EnemyTarget> targets;
    for (const Haul& haul : hauled)
        if (const Object* enemy = haul.enemy.Get()) targets.push_back(EnemyTarget::FromScenode(enemy));
    StrikeTargets(std::move(targets), {.tag = damageTag,
                                       .multiplier = GetDamageMultiplier(),
                                       .hitEffect = hitVFX,
                                       .effectLifetime = vfxLifetime,
                                       .hitSound = strikeSFX,
                                       .soundVolume = sfxVolume,
                                       .shake = shakeMagnitude});
}

void ScytheDeathsGrasp::HandleClipEvent(std::string_view moment) {
    if (moment == "VFX") SpawnCastVFX();
    if (moment == "Hit") Grab();
    if (moment == "End") EndSkill();
}

void ScytheDeathsGrasp::SetVFX(std::string cast, std::string tether, std::string hit) {
    castVFX = std::move(cast);
    tetherVFX = std::move(tether);
    hitVFX = std::move(hit);
}

} // namespace ostras
