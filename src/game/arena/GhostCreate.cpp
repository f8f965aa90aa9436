#include <memory>

#include "base/Log.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/navigation/NavAgent.h"
#include "engine/scene/Object.h"
#include "game/arena/GhostPlayerAI.h"
#include "game/arena/GhostSkillLibrary.h"
#include "game/hero/view/HeroFigure.h"
#include "game/hero/view/WeaponVFXSwapper.h"
#include "game/stage/EnemyRig.h"

/// The making of an arena opponent: the hero's figure as an enemy body, the five weapons and their effects, the
/// ghost's own clips, and copies of the content's skill tables.
namespace ostras {
namespace {

constexpr const char* TEMPLATE_FIGURE = "hero";
/// The hero's own measure, so that the hero's blows and the ghost's reach meet the same body.
constexpr float TEMPLATE_BODY_RADIUS = 0.4f;
constexpr float TEMPLATE_BODY_HEIGHT = 1.8f;
constexpr float TEMPLATE_ACCELERATION = 40.0f;

} // namespace

GhostPlayerAI* GhostPlayerAI::Create(Vec3 position, Quat rotation, Object* parent) {
    const AnimationLibrary* library = Animation::Library();
    if (!library || !library->FindFigure(TEMPLATE_FIGURE)) {
        log::Error("[Ghost] The hero's figure \"{}\" is missing from content/figures.", TEMPLATE_FIGURE);
        return nullptr;
    }
    EnemyRig rig = EnemyRig::Make("Arena opponent", position,
                                  {.figure = TEMPLATE_FIGURE,
                                   .colliderRadius = TEMPLATE_BODY_RADIUS,
                                   .colliderHeight = TEMPLATE_BODY_HEIGHT,
                                   .agentRadius = TEMPLATE_BODY_RADIUS},
                                  parent);
    Object& root = rig.root;
    root.SetRotation(rotation);
    rig.agent.acceleration = TEMPLATE_ACCELERATION;

    // The rig tagged the root "Enemy" already, so the cosmetics dress this body and not the hero's.
    const std::array<Ref<Object>, 5> weapons = WearHeroWeapons(rig.figure, 1.0f);
    DressAwakening(root, &rig.figure, weapons, nullptr);

    auto& ghost = root.Add<GhostPlayerAI>();
    ghost.swordController = "ghost_sword";
    ghost.staffController = "ghost_staff";
    ghost.scytheController = "ghost_scythe";
    ghost.divineSwordModel = weapons[0];
    ghost.godslayerSwordModel = weapons[1];
    ghost.divineStaffModel = weapons[2];
    ghost.godslayerStaffModel = weapons[3];
    ghost.godslayerScytheModel = weapons[4];
    if (std::shared_ptr<const WeaponVFXSets> sets = WeaponVFXSets::Shipped()) {
        // Each profile shares the life of the sets it belongs to.
        ghost.divineSwordVFX = std::shared_ptr<const WeaponVFXProfile>(sets, &sets->divineSword);
        ghost.godslayerSwordVFX = std::shared_ptr<const WeaponVFXProfile>(sets, &sets->godslayerSword);
        ghost.divineStaffVFX = std::shared_ptr<const WeaponVFXProfile>(sets, &sets->divineStaff);
        ghost.godslayerStaffVFX = std::shared_ptr<const WeaponVFXProfile>(sets, &sets->godslayerStaff);
        ghost.godslayerScytheVFX = std::shared_ptr<const WeaponVFXProfile>(sets, &sets->godslayerScythe);
    }
    if (const GhostSkillLibrary* skills = GhostSkillLibrary::Current()) {
        ghost.swordSkills = skills->tables.sword;
        ghost.staffSkills = skills->tables.staff;
        ghost.scytheSkills = skills->tables.scythe;
    } else {
        log::Warning("[Ghost] No skill tables loaded: the opponent fights with the default records.");
    }
    ghost.bleedStatusVFX = "bleed_drip";
    ghost.judgmentStatusVFX = "boss_judgment_mark";
    ghost.curseStatusVFX = "hex_mark";
    ghost.judgmentTriggerVFX = "boss_judgment_blast";
    ghost.curseTriggerVFX = "hex_detonation";
    for (const Ref<Object>& weapon : weapons)
        if (weapon) weapon->SetActive(false);
    if (weapons[0]) weapons[0]->SetActive(true);
    root.SetActive(true);
    return &ghost;
}

} // namespace ostras
