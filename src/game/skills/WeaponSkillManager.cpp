/*
 * Switches the hero between weapons and answers casting and range queries for the weapon in hand.
 * Start-up fills the skill references, waits for the equipment manager, copies the hero's own
 * attack steps as the sword's, then subscribes Refresh to equipment changes. Refresh alone writes
 * _activeType; row casts, basic reach and the automatic battle's choices read it, so they answer
 * for the weapon seen at the last Refresh. Lookups by weapon and row go through SkillRef, whose
 * table ties each pair to a member reference. The sword's steps must be copied before a staff or
 * scythe is applied, because that replaces them on the hero.
 */
#include "game/skills/WeaponSkillManager.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/effects/Effects.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/EnemyTarget.h"
#include "game/hero/view/WeaponVFXSwapper.h"
#include "game/items/EquipmentManager.h"
#include "game/liveops/TutorialQuestManager.h"
#include "game/skills/PassiveSkillTree.h"
#include "game/skills/SkillContract.h"
#include "game/skills/SkillSystem.h"

namespace ostras {
namespace {

constexpr Vec3 STAFF_EFFECT_LIFT{0.0f, 0.5f, 0.0f};

bool IsWeaponIndex(int weaponIndex) {
    return weaponIndex >= 0 && weaponIndex < WeaponSkillManager::WEAPON_COUNT;
}

// Rows start at 1 here: row 0 is the basic attack in the skill catalogue and has no skill
// component.
bool IsSkillRow(int row) {
    return row >= 1 && row <= WeaponSkillManager::SKILLS_PER_WEAPON;
}

using SkillField = Ref<WeaponSkill> WeaponSkillManager::*;
using Binder = WeaponSkillManager;

/// Each weapon's skill references in row order.
constexpr std::array<std::array<SkillField, Binder::SKILLS_PER_WEAPON>, Binder::WEAPON_COUNT> SKILL_FIELDS{{
    {&Binder::phantomSlash, &Binder::flashStrike, &Binder::whirlwindSlash, &Binder::myriadBlades, &Binder::bladeFervor,
     &Binder::bladeTempest},
    {&Binder::manaLance, &Binder::arcaneDetonation, &Binder::arcaneNova, &Binder::astralBarrage, &Binder::astralWell,
     &Binder::manaBulwark},
    {&Binder::scytheReapingCharge, &Binder::scytheCrescentRend, &Binder::scytheGraveSweep, &Binder::scytheSoulHarvest,
     &Binder::scytheDeathsGrasp, &Binder::scytheBloodReckoning},
}};

} // namespace

void WeaponSkillManager::OnCreate() {
    Instance = this;
    FindSkills();
}

void WeaponSkillManager::OnStart() {
    // Skills added to the hero after this component are found too.
    FindSkills();
    StartRoutine(StartUpRoutine());
}

void WeaponSkillManager::OnDestroy() {
    // The subscribed callback captures this component, so it must be gone before the component is.
    if (EquipmentManager* equipment = EquipmentManager::Instance.Get())
        equipment->OnEquipmentChanged.UnsubscribeAll(*this);
    // Cleared only while it still points here, so a manager created in the meantime keeps its
    // place.
    if (Instance == this) Instance.Reset();
}

Routine WeaponSkillManager::StartUpRoutine() {
    while (!EquipmentManager::Instance) co_await WaitFrame();
    // Copied once, while the list is empty. After a staff or scythe has been applied the hero
    // would hand back that weapon's steps instead.
    if (const PlayerController* hero = PlayerController::Instance.Get(); hero && _swordAttackConfigs.empty())
        _swordAttackConfigs = hero->GetAttackConfigs();
    // From here on any equipment change runs Refresh, even during the two frames waited below; the
    // call at the end then finds the type already applied.
    if (EquipmentManager* equipment = EquipmentManager::Instance.Get(); equipment && !_subscribed) {
        equipment->OnEquipmentChanged.Subscribe(this, [this] { Refresh(); });
        _subscribed = true;
    }
    co_await WaitFrame();
    co_await WaitFrame();
    Refresh();
}

// Fills only empty references, so those set by the rig stay and repeated calls are harmless.
void WeaponSkillManager::FindSkills() {
    const PlayerController* hero = PlayerController::Instance.Get();
    // Without a hero the search starts from this component's own object.
    const Object& root = hero ? hero->Owner() : Owner();
    for (int weapon = 0; weapon < WEAPON_COUNT; ++weapon)
        for (int row = 1; row <= SKILLS_PER_WEAPON; ++row)
            if (Ref<WeaponSkill>& skill = *SkillRef(weapon, row); !skill) skill = FindSkillOfRow(root, weapon, row);
}

// Example: weapon 1, row 3 reads SKILL_FIELDS[1][2], which is arcaneNova. The table's outer order
// must therefore match the WeaponType numbers, and its inner order the rows.
Ref<WeaponSkill>* WeaponSkillManager::SkillRef(int weaponIndex, int row) {
    if (!IsWeaponIndex(weaponIndex) || !IsSkillRow(row)) return nullptr;
    return &(this->*SKILL_FIELDS[static_cast<size_t>(weaponIndex)][static_cast<size_t>(row - 1)]);
}

// Reuses the lookup above by dropping const; nothing is written, and the caller gets a pointer to
// a const reference.
const Ref<WeaponSkill>* WeaponSkillManager::SkillRef(int weaponIndex, int row) const {
    return const_cast<WeaponSkillManager*>(this)->SkillRef(weaponIndex, row);
}

// Overwrites the references whether filled or not; a bad weapon index changes nothing.
void WeaponSkillManager::SetWeaponSkills(int weaponIndex, const SkillRow& skills) {
    for (int row = 1; row <= SKILLS_PER_WEAPON; ++row)
        if (Ref<WeaponSkill>* skill = SkillRef(weaponIndex, row)) *skill = skills[static_cast<size_t>(row - 1)];
}

WeaponSkill* WeaponSkillManager::GetSkill(int weaponIndex, int row) const {
    const Ref<WeaponSkill>* skill = SkillRef(weaponIndex, row);
    return skill ? skill->Get() : nullptr;
}

// The dash is not among them, as it has no row.
std::vector<WeaponSkill*> WeaponSkillManager::AllSkills() const {
    std::vector<WeaponSkill*> all;
    for (int weapon = 0; weapon < WEAPON_COUNT; ++weapon)
        for (int row = 1; row <= SKILLS_PER_WEAPON; ++row)
            if (WeaponSkill* skill = GetSkill(weapon, row)) all.push_back(skill);
    return all;
}

void WeaponSkillManager::Refresh() {
    // No equipment manager or an empty weapon slot counts as the sword.
    WeaponType type = WeaponType::Sword;
    if (const EquipmentManager* equipment = EquipmentManager::Instance.Get())
        if (const std::shared_ptr<EquipmentItem> weapon = equipment->GetEquipped(EquipSlot::Weapon))
            type = weapon->weaponType;

    // _activeType starts as Sword, so without _initialized a hero who begins with a sword would
    // never have the other weapons' skills disabled.
    if (type != _activeType || !_initialized) {
        // What the weapon put down was doing ends with it: no buff, shield or held enemy stays behind.
        if (_initialized) CancelWeapon(static_cast<int>(_activeType));
        // Set after the old weapon is cancelled, which needs the old type, and before the loop
        // below, which compares against the new one.
        _activeType = type;
        _initialized = true;
        for (int weapon = 0; weapon < WEAPON_COUNT; ++weapon)
            for (int row = 1; row <= SKILLS_PER_WEAPON; ++row)
                if (WeaponSkill* skill = GetSkill(weapon, row)) skill->SetEnabled(weapon == ActiveWeaponIndex());
        if (WeaponSkill* dash = riftBlink.Get()) dash->SetEnabled(type == WeaponType::Staff);
        SwapController(type);
        SwapAttackConfigs(type);
    }
    // Outside the type check, so exchanging one sword for another still refreshes the looks.
    WeaponVFXSwapper* looks = Owner().Get<WeaponVFXSwapper>();
    if (!looks) looks = Owner().GetInChildren<WeaponVFXSwapper>(true);
    if (looks) looks->Refresh();
    OnWeaponTypeChanged.Raise(_activeType);
}

void WeaponSkillManager::CancelWeapon(int weaponIndex) {
    bool wasCasting = false;
    auto cancel = [&wasCasting](WeaponSkill* skill) {
        if (!skill) return;
        // Read before CancelSkill, which may end the cast and lose the answer.
        wasCasting = wasCasting || skill->IsCasting();
        skill->CancelSkill();
    };
    for (int row = 1; row <= SKILLS_PER_WEAPON; ++row) cancel(GetSkill(weaponIndex, row));
    if (weaponIndex == static_cast<int>(WeaponType::Staff)) cancel(riftBlink.Get());
    // The hero's skill flag is dropped only if one of these skills was casting; otherwise it is
    // left alone.
    if (PlayerController* hero = PlayerController::Instance.Get(); hero && wasCasting) hero->SetSkillActive(false);
}

void WeaponSkillManager::SwapController(WeaponType type) {
    const AnimatorController* controller = type == WeaponType::Scythe  ? scytheOverrideController
                                           : type == WeaponType::Staff ? staffOverrideController
                                                                       : swordController;
    const PlayerController* hero = PlayerController::Instance.Get();
    // With no controller set for the weapon, the animators keep the one they have.
    if (!controller || !hero) return;
    for (Animator* animator : hero->Owner().GetAllInChildren<Animator>(true)) {
        if (animator->Controller() == controller) continue;
        // Speed is read only from an active animator that already has a controller; otherwise 0 is
        // carried over.
        const bool live = animator->IsActiveAndEnabled() && animator->Controller();
        // A running walk is carried over, not interrupted.
        const float speed = live ? animator->GetFloat("Speed") : 0.0f;
        animator->SetController(controller);
        if (animator->IsActiveAndEnabled()) animator->SetFloat("Speed", speed);
    }
}

void WeaponSkillManager::SwapAttackConfigs(WeaponType type) {
    PlayerController* hero = PlayerController::Instance.Get();
    if (!hero) return;
    if (type == WeaponType::Staff) {
        hero->SetAttackConfigs(staffAttackConfigs);
    } else if (type == WeaponType::Scythe) {
        if (!scytheAttackConfigs.empty()) hero->SetAttackConfigs(scytheAttackConfigs);
    } else if (!_swordAttackConfigs.empty()) {
        // Until StartUpRoutine has copied the sword's steps, the hero keeps its current ones.
        hero->SetAttackConfigs(_swordAttackConfigs);
    }
}

bool WeaponSkillManager::TryExecuteSkill(int index) {
    if (!IsSkillRow(index) || IsSword()) return false;
    // Searches again before a scythe cast, so a skill added to the hero since start-up can still
    // be found.
    if (IsScythe()) FindSkills();
    WeaponSkill* skill = ActiveSkill(index);
    return skill && ExecuteSkill(*skill);
}

// Refresh enables the dash only with the staff, so the enabled check refuses it for other weapons.
bool WeaponSkillManager::TryStaffDash() {
    WeaponSkill* dash = riftBlink.Get();
    return dash && dash->IsEnabled() && ExecuteSkill(*dash);
}

float WeaponSkillManager::StaffDashCooldownRemaining() const {
    const WeaponSkill* dash = riftBlink.Get();
    return dash ? dash->CooldownRemaining() : 0.0f;
}

// Without a dash the two getters answer 0 remaining out of 8, so a ratio of them still has a
// nonzero divisor.
float WeaponSkillManager::StaffDashCooldown() const {
    const WeaponSkill* dash = riftBlink.Get();
    return dash ? dash->cooldown : DASH_COOLDOWN_WITHOUT_DASH;
}

float WeaponSkillManager::BasicAttackRange() const {
    if (IsScythe()) return scytheAttackRange;
    if (IsStaff()) return staffAttackRange;
    return SWORD_ATTACK_RANGE;
}

std::vector<IAutoSkill*> WeaponSkillManager::GetAutoSkills() const {
    std::vector<IAutoSkill*> skills;
    for (int row = 1; row <= SKILLS_PER_WEAPON; ++row) {
        WeaponSkill* skill = ActiveSkill(row);
        if (!skill) continue;
        // Without a skill system no equip filter applies and every skill found is a candidate.
        if (SkillSystem* system = SkillSystem::Instance.Get();
            system && !system->IsSkillEquipped(ActiveWeaponIndex(), skill->SkillIndex()))
            continue;
        skills.push_back(skill);
    }
    return skills;
}

// Skills on cooldown count too, so the reach does not shrink after a cast. With a basic reach of 3
// and equipped skills reaching 2 and 5, the answer is 5.
float WeaponSkillManager::GetMaxCombatRange() const {
    float range = BasicAttackRange();
    for (const IAutoSkill* skill : GetAutoSkills()) range = std::max(range, skill->CombatRange());
    return range;
}

// Example: reaches 6, 3 and 4 sort to 3, 4, 6; at distance 3.5 the 3 is skipped and the 4 is
// chosen, or the 6 if the 4 is not ready. The result is a skill id, while TryExecuteSkill takes a
// row: id 2 is row 3.
int WeaponSkillManager::GetBestSkillForRange(float dist) const {
    std::vector<IAutoSkill*> skills = GetAutoSkills();
    // By reach, equal reaches keeping their row order (an insertion sort: six at most).
    for (size_t i = 1; i < skills.size(); ++i)
        for (size_t j = i; j > 0 && skills[j]->CombatRange() < skills[j - 1]->CombatRange(); --j)
            std::swap(skills[j], skills[j - 1]);
    const PlayerController* hero = PlayerController::Instance.Get();
    if (hero && hero->IsSilenced()) return -1;
    const TutorialQuestManager* tutorial = TutorialQuestManager::Instance.Get();
    const IAutoSkill* firstReady = nullptr;
    for (const IAutoSkill* skill : skills) {
        // A reach exactly equal to the distance still qualifies.
        if (skill->CombatRange() < dist || !skill->IsReady()) continue;
        if (tutorial && !tutorial->IsSkillUnlocked(skill->SkillIndex())) continue;
        // For the staff, IsReady is enough. With the sword or scythe the hero's own cooldown for
        // that id must have run out as well, or the next longer reach is tried.
        if (IsStaff() || !hero) {
            firstReady = skill;
            break;
        }
        if (hero->GetSkillCooldownRemaining(skill->SkillIndex()) <= 0.0f) {
            firstReady = skill;
            break;
        }
    }
    return firstReady ? firstReady->SkillIndex() : -1;
}

Object* WeaponSkillManager::FindStaffTarget() const {
    const PlayerController* hero = PlayerController::Instance.Get();
    if (!hero) return nullptr;
    const Vec3 here = hero->Owner().Position();
    Object* best = nullptr;
    float bestDistance = 0.0f;
    for (const Collider* collider : Physics::OverlapSphere(here, staffAttackRange, Layers::Mask({"Enemy"}))) {
        const EnemyTarget target = EnemyTarget::FromCollider(*collider);
        Object* at = target.transform.Get();
        if (!target.isValid || !at) continue;
        // Measured to the target's position, not its collider, so an enemy whose edge touches the
        // sphere can be chosen with its centre beyond staffAttackRange. On a tie the first one
        // found stays.
        const float distance = Distance(here, at->Position());
        if (!best || distance < bestDistance) {
            best = at;
            bestDistance = distance;
        }
    }
    return best;
}

void WeaponSkillManager::SpawnStaffCastEffect(Vec3 position) const {
    if (arcaneVFX.empty()) return;
    if (Object* effect = Effects::Spawn(arcaneVFX, position + STAFF_EFFECT_LIFT))
        Destroy(*effect, STAFF_EFFECT_LIFETIME);
}

void WeaponSkillManager::SpawnStaffHitEffect(Vec3 position) const {
    if (!arcaneHitVFX.empty())
        if (Object* effect = Effects::Spawn(arcaneHitVFX, position + STAFF_EFFECT_LIFT))
            Destroy(*effect, STAFF_EFFECT_LIFETIME);
    // The sound does not depend on the effect: it plays from the hero's audio source even when no
    // hit effect is named.
    const PlayerController* hero = PlayerController::Instance.Get();
    AudioSource* audio = hero ? hero->Owner().Get<AudioSource>() : nullptr;
    if (arcaneHitSFX && audio) audio->PlayOneShot(arcaneHitSFX, arcaneHitSFXVolume);
}

void WeaponSkillManager::SetStaffBasicVFX(std::string vfx, std::string hitVfx) {
    arcaneVFX = std::move(vfx);
    arcaneHitVFX = std::move(hitVfx);
}

void WeaponSkillManager::ResetAllCooldowns() {
    if (PassiveSkillTree* tree = PassiveSkillTree::Instance.Get()) tree->ResetCooldowns();
    if (WeaponSkill* dash = riftBlink.Get()) dash->ResetCooldown();
    // Sword rows are left out because the hero keeps their cooldowns.
    for (const int weapon : {static_cast<int>(WeaponType::Staff), static_cast<int>(WeaponType::Scythe)})
        for (int row = 1; row <= SKILLS_PER_WEAPON; ++row)
            if (WeaponSkill* skill = GetSkill(weapon, row)) skill->ResetCooldown();
}

// Here slot means row 1 to 6, not an equip slot. The cast of a null skill is null, so a bad index,
// an absent skill and a skill without a tag all give nullopt.
std::optional<DamageTag> WeaponSkillManager::GetSkillDamageTag(int weaponIndex, int slot) const {
    const auto* tagged = dynamic_cast<const ISkillDamageTag*>(GetSkill(weaponIndex, slot));
    if (!tagged) return std::nullopt;
    return tagged->GetDamageTag();
}

} // namespace ostras
