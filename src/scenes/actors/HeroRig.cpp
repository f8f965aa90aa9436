#include "scenes/actors/HeroRig.h"

#include <array>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Figure.h"
#include "engine/effects/Effects.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Layers.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/Object.h"
#include "game/frame/BanKickHandler.h"
#include "game/frame/TessrinTrail.h"
#include "game/frame/TessrinUpdater.h"
#include "game/hero/AnimEventRelay.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/RageSystem.h"
#include "game/hero/combat/WeaponSpecialOption.h"
#include "game/hero/view/AwakeningRewards.h"
#include "game/hero/view/HeroFigure.h"
#include "game/hero/view/PlayerAuraLight.h"
#include "game/hero/view/PlayerModelSwapper.h"
#include "game/hero/view/WeaponVFXSwapper.h"
#include "game/items/EquipOptionSystem.h"
#include "game/items/EquipmentCollectionSystem.h"
#include "game/items/EquipmentManager.h"
#include "game/items/EquipmentVisualConfig.h"
#include "game/items/InventoryManager.h"
#include "game/items/ItemManager.h"
#include "game/items/RuneSystem.h"
#include "game/progression/AttributeSystem.h"
#include "game/progression/AwakeningSystem.h"
#include "game/progression/CharacterUpgradeManager.h"
#include "game/progression/DivineSoulStone.h"
#include "game/progression/ShrineSystem.h"
#include "game/progression/SkinSystem.h"
#include "game/progression/TitleSystem.h"
#include "game/skills/PassiveSkillTree.h"
#include "game/skills/SkillSystem.h"
#include "game/skills/WeaponSkillManager.h"
#include "game/skills/staff/RiftBlink.h"
#include "scenes/actors/AttackSteps.h"
#include "scenes/actors/ScytheSkills.h"
#include "scenes/actors/StaffSkills.h"
#include "scenes/actors/SwordSkills.h"
#include "scenes/screens/items/RunePanel.h"

namespace ostras {
namespace {

/// The dispatcher and its two companions that run before and after it.
void AddDispatcher() {
    Object& dispatcher = Object::Create("TessrinUpdater");
    dispatcher.Add<TessrinUpdaterPre>();
    dispatcher.Add<TessrinUpdater>();
    dispatcher.Add<TessrinUpdaterPost>();
}

/// The rune system, with the icon each rune type shows: set before it wakes.
void AddRunes(Object& gear) {
    Object& holder = Object::Create("Runes", &gear);
    holder.SetActive(false);
    auto& runes = holder.Add<RuneSystem>();
    const std::vector<std::string>& icons = screens::RuneIconNames();
    for (size_t i = 0; i < icons.size(); ++i)
        runes.runeIconEntries.push_back({.type = static_cast<RuneType>(i + 1), .icon = icons[i]});
    holder.SetActive(true);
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

/// One of the hero's bodies: its figure, drawn and animated, with the relay that hands its clips' events to the
/// root, and the five weapon models in its hand (divine and godslayer sword, divine and godslayer staff, scythe).
struct Body {
    Ref<Object> model;
    std::array<Ref<Object>, 5> weapons;
};

constexpr float GOD_SCALE_NONE = 1.0f;
/// The god stands a head taller than the knight, and so do its weapons.
constexpr float GOD_SCALE = 1.1f;

Body AddBody(Object& root, const char* name, const char* figureName, float scale) {
    Body body;
    Object& model = Object::Create(name, &root);
    body.model = model;
    if (Figure* figure = Animation::AddFigure(model, figureName)) {
        model.Add<FigureRenderer>();
        body.weapons = WearHeroWeapons(*figure, scale);
    }
    model.Add<BlobShadow>().radius = 0.75f * scale;
    model.Add<AnimEventRelay>();
    return body;
}

} // namespace

HeroRig BuildHeroRig(Vec3 at, float yaw) {
    AddDispatcher();
    Object::Create("BanKickHandler").Add<BanKickHandler>();
    // What the hero carries and wears, which its stats and rewards go through.
    Object& gear = Object::Create("Items");
    gear.Add<ItemManager>();
    gear.Add<EquipmentManager>();
    gear.Add<InventoryManager>();
    gear.Add<EquipmentCollectionSystem>();
    gear.Add<EquipmentVisualConfig>();
    gear.Add<EquipOptionSystem>();
    AddRunes(gear);
    // The hero's growth, which every scene it fights in composes its stats from.
    Object& growth = Object::Create("Growth");
    growth.Add<CharacterUpgradeManager>();
    growth.Add<AttributeSystem>();
    growth.Add<AwakeningSystem>();
    growth.Add<DivineSoulStone>();
    growth.Add<ShrineSystem>();
    growth.Add<TitleSystem>();
    SkinSystem::Assemble(Object::Create("Skins", &growth));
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

    // The two bodies, the knight and the god, each with the five weapons in its hand; the knight shows first.
    Body knight = AddBody(root, "Knight model", "hero", GOD_SCALE_NONE);
    Body god = AddBody(root, "God model", "hero_god", GOD_SCALE);
    rig.model = knight.model;
    rig.godModel = god.model;
    rig.animator = knight.model->Get<Animator>();
    rig.relay = knight.model->Get<AnimEventRelay>();
    if (Figure* figure = knight.model->Get<Figure>())
        if (TessrinTrail* trail = AddTrail(*figure)) rig.trail = trail;
    // The god's glow is its own, and goes where it goes.
    if (Object* glow = Effects::Spawn("god_form_aura", god.model->Position(), NO_ROTATION, god.model.Get()))
        glow->name = "God aura";
    god.model->SetActive(false);

    auto& swapper = root.Add<PlayerModelSwapper>();
    swapper.modelDefault = knight.model;
    swapper.modelGod = god.model;
    swapper.defaultDivineSword = knight.weapons[0];
    swapper.defaultGodslayerSword = knight.weapons[1];
    swapper.defaultDivineStaff = knight.weapons[2];
    swapper.defaultGodslayerStaff = knight.weapons[3];
    swapper.defaultGodslayerScythe = knight.weapons[4];
    swapper.godDivineSword = god.weapons[0];
    swapper.godGodslayerSword = god.weapons[1];
    swapper.godDivineStaff = god.weapons[2];
    swapper.godGodslayerStaff = god.weapons[3];
    swapper.godGodslayerScythe = god.weapons[4];
    if (rig.trail) swapper.carried.emplace_back(&rig.trail->Owner());
    rig.rewards = DressAwakening(root, knight.model->Get<Figure>(), knight.weapons, &swapper.carried);
    rig.swapper = swapper;

    // The warm light that keeps about the hero, so that the road ahead is never wholly dark.
    auto& aura = root.Add<PlayerAuraLight>();
    aura.intensity = 0.9f;
    aura.range = 9.0f;
    aura.heightOffset = 1.4f;

    auto& controller = root.Add<PlayerController>();
    controller.weaponTrail = rig.trail;
    // The swing clips start and stop the trail by name through the relay, and each blow that lands sparks.
    root.Add<AnimationEvents>().Trail = rig.trail;
    controller.hitVFXTemplate = "hit_sparks";
    const WeaponSkillManager::SkillRow sword = AddSwordSkills(root);
    const StaffSkillSet staff = AddStaffSkills(root);
    const WeaponSkillManager::SkillRow scythe = AddScytheSkills(root);
    for (int index = 0; index < PlayerController::SKILL_SLOTS; ++index) {
        *controller.SkillRef(static_cast<int>(WeaponType::Sword), index) = sword[static_cast<size_t>(index)];
        *controller.SkillRef(static_cast<int>(WeaponType::Scythe), index) = scythe[static_cast<size_t>(index)];
    }
    rig.controller = controller;

    // The weapon in hand picks the skills, the swings and the clips; its special option rides every hit.
    root.Add<WeaponSpecialOption>();
    auto& binder = root.Add<WeaponSkillManager>();
    binder.SetWeaponSkills(static_cast<int>(WeaponType::Sword), sword);
    binder.SetWeaponSkills(static_cast<int>(WeaponType::Staff), staff.skills);
    binder.SetWeaponSkills(static_cast<int>(WeaponType::Scythe), scythe);
    binder.riftBlink = staff.dash;
    if (const AnimationLibrary* library = Animation::Library()) {
        binder.swordController = library->FindController("humanoid");
        binder.staffOverrideController = library->FindController("hero_staff");
        binder.scytheOverrideController = library->FindController("hero_scythe");
    }
    GiveAttackSteps(controller, binder);

    // Each weapon's effects, as the weapon in hand has them.
    root.Add<WeaponVFXSwapper>().UseShippedProfiles();

    // The gauge that the hero's hits fill, and the god form it buys.
    auto& rage = Object::Create("RageSystem").Add<RageSystem>();
    rage.transformVFX = "god_form_transform";
    rage.revertVFX = "god_form_revert";
    rage.transformSFX = "god_form_transform";
    rage.revertSFX = "god_form_revert";
    rig.rage = rage;
    return rig;
}

} // namespace ostras
