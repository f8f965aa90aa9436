/*
 * Assembles an enemy body part by part and returns references into it, which hold only as long as
 * the root object lives. Nothing here switches the body on, so that is left to the caller once its
 * brain is added.
 */
#include "game/stage/EnemyRig.h"

#include <algorithm>
#include <utility>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Figure.h"
#include "engine/animation/FigureModel.h"
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/FigureRenderer.h"
#include "engine/scene/Object.h"

namespace ostras {
namespace {

constexpr float AGENT_TURN_RATE = 360.0f;
constexpr float MIN_SHADOW = 0.5f;

} // namespace

EnemyRig EnemyRig::Make(std::string name, Vec3 position, const Shape& shape, Object* parent) {
    Object& root = Object::Create(std::move(name), parent);
    root.SetPosition(position);
    root.tag = std::string(ENEMY);
    root.layer = Layers::Define(ENEMY);
    // Everything is added before the body wakes, so that it finds its parts when it is enabled.
    root.SetActive(false);
    const AnimationLibrary* cast = Animation::Library();
    // Without a library or a known figure the model stays null. The figure and animator are still
    // added, so the rest of the rig and the returned references hold.
    const FigureModel* model = cast ? cast->FindFigure(shape.figure) : nullptr;
    Figure& figure = root.Add<Figure>(model);
    root.Add<FigureRenderer>();
    // A thin body still gets a visible shadow: a collider radius of 0.3 gives 0.5, while 0.8 stays
    // 0.8.
    root.Add<BlobShadow>().radius = std::max(shape.colliderRadius, MIN_SHADOW);
    // On the root, beside the brain, so that the clips' events reach it.
    root.Add<Animator>(model && cast ? cast->FindController(model->controller) : nullptr);
    auto& collider = root.Add<CapsuleCollider>();
    collider.radius = shape.colliderRadius;
    collider.height = shape.colliderHeight;
    // Raising the centre by half the height rests the capsule on the root's origin: a height of 2
    // spans 0 to 2.
    collider.center = {0.0f, shape.colliderHeight * 0.5f, 0.0f};
    auto& agent = root.Add<NavAgent>();
    agent.radius = shape.agentRadius;
    agent.angularSpeed = AGENT_TURN_RATE;
    root.Add<AudioSource>();
    return {.root = root, .figure = figure, .agent = agent};
}

Object* EnemyRig::Muzzle(const std::string& point) const {
    if (point.empty()) return nullptr;
    Object& muzzle = Object::Create("Projectile spawn", &root);
    // Null also when the figure can't attach the named point, so callers must be ready for no
    // muzzle.
    return figure.Attach(muzzle, point) ? &muzzle : nullptr;
}

} // namespace ostras
