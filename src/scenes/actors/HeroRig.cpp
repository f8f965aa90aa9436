#include "scenes/actors/HeroRig.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Figure.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Layers.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/Lights.h"
#include "engine/render/Material.h"
#include "engine/scene/Object.h"
#include "game/frame/BanKickHandler.h"
#include "game/frame/TessrinTrail.h"
#include "game/frame/TessrinUpdater.h"
#include "game/hero/AnimEventRelay.h"
#include "game/hero/PlayerController.h"
#include "game/items/EquipmentManager.h"
#include "game/items/ItemManager.h"
#include "game/hero/combat/WeaponSpecialOption.h"
#include "game/skills/WeaponSkillManager.h"
#include "scenes/actors/AttackSteps.h"
#include "engine/animation/AnimationLibrary.h"
#include "game/skills/PassiveSkillTree.h"
#include "game/skills/SkillSystem.h"
#include "scenes/actors/ScytheSkills.h"

namespace ostras {
namespace {

/// The dispatcher and its two companions that run before and after it.
void AddDispatcher() {
    Object& dispatcher = Object::Create("TessrinUpdater");
    dispatcher.Add<TessrinUpdaterPre>();
    dispatcher.Add<TessrinUpdater>();
    dispatcher.Add<TessrinUpdaterPost>();
}

/// The ribbon behind the sword: its blade runs along the weapon's grip, which points along the hand.
TessrinTrail* AddTrail(Figure& figure) {
    Object& blade = Object::Create("Weapon trail");
    if (!figure.Attach(blade, "weapon_r")) return nullptr;
    auto& trail = blade.Add<TessrinTrail>();
    trail.Length = 1.1f;
    trail.Steps = 8;
    trail.Interpolation = TrailInterpolation::FOURTHS;
    trail.Edges = TrailEdges::ONE;
    // A cold blue glow, like the edge of the blade catching the light, rather than a white sheet.
    auto glow = Material::Create(ShaderKind::Additive);
    glow->SetColor("color", Color{0.45f, 0.75f, 1.0f, 0.6f});
    trail.TrailMaterial = glow;
    return &trail;
}

} // namespace

HeroRig BuildHeroRig(Vec3 at, float yaw) {
    AddDispatcher();
    Object::Create("BanKickHandler").Add<BanKickHandler>();
    // What the hero carries and wears, which its stats and rewards go through.
    Object& gear = Object::Create("Items");
    gear.Add<ItemManager>();
    gear.Add<EquipmentManager>();
    // The skill levels and the passive tree always come together: the points owed are counted from both.
    Object& skills = Object::Create("Skills");
    skills.Add<SkillSystem>();
    skills.Add<PassiveSkillTree>();

    HeroRig rig;
    Object& root = Object::Create("Player");
    root.tag = "Player";
    root.layer = Layers::Define("Player");
    root.localPosition = at;
    root.localRotation = AngleAxis(yaw, UP);
    rig.root = root;
    auto& mover = root.Add<CharacterMover>();
    mover.radius = 0.4f;
    mover.height = 1.8f;
    mover.center = {0.0f, 0.9f, 0.0f};

    Object& model = Object::Create("Model", &root);
    rig.model = model;
    if (Figure* figure = Animation::AddFigure(model, "knight")) {
        model.Add<FigureRenderer>();
        if (TessrinTrail* trail = AddTrail(*figure)) rig.trail = trail;
    }
    model.Add<BlobShadow>().radius = 0.75f;
    rig.animator = model.Get<Animator>();
    rig.relay = model.Add<AnimEventRelay>();

    // The warm light that keeps about the hero, so that the road ahead is never wholly dark.
    Object& aura = Object::Create("Aura", &root);
    aura.localPosition = {0.0f, 1.4f, 0.0f};
    auto& light = aura.Add<PointLight>();
    light.color = Color{0.9f, 0.75f, 0.5f, 1.0f};
    light.intensity = 0.9f;
    light.range = 9.0f;

    auto& controller = root.Add<PlayerController>();
    controller.weaponTrail = rig.trail;
    // The swing clips start and stop the trail by name through the relay, and each blow that lands sparks.
    root.Add<AnimationEvents>().Trail = rig.trail;
    controller.hitVFXTemplate = "hit_sparks";
    rig.controller = controller;
    AddScytheSkills(root);

    // The weapon in hand picks the skills, the swings and the clips; its special option rides every hit.
    root.Add<WeaponSpecialOption>();
    auto& binder = root.Add<WeaponSkillManager>();
    if (const AnimationLibrary* library = Animation::Library()) {
        binder.swordController = library->FindController("humanoid");
        binder.staffOverrideController = library->FindController("hero_staff");
        binder.scytheOverrideController = library->FindController("hero_scythe");
    }
    GiveAttackSteps(controller, binder);
    return rig;
}

} // namespace ostras
