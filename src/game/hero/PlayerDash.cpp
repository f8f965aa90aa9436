/*
 * Starts the hero's dash and weapon skills and hands animation moments to the skill components.
 * TryDash and TryUseSkill first test whether the hero is free to act, then end the basic attack
 * and clear its triggers. Staff and scythe casts go through WeaponSkillManager, while sword casts
 * run from here and keep their cooldowns in _skillCooldowns, which TickTimers counts down. Skill
 * references are looked up late, on a press or an animation event, through SkillRef. A dash only
 * sets state here; Update moves the hero.
 */
#include <algorithm>
#include <array>

#include "base/Log.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "game/hero/PlayerController.h"
#include "game/liveops/TutorialQuestManager.h"
#include "game/skills/PassiveSkillTree.h"
#include "game/skills/SkillContract.h"
#include "game/skills/SkillSystem.h"
#include "game/skills/WeaponSkillManager.h"

// The hero's dash and the start of its weapon skills.
namespace ostras {

namespace {

using HeroSkillField = Ref<WeaponSkill> PlayerController::*;
using HeroCtl = PlayerController;

/// The sword's and the scythe's skill references by skill id.
constexpr std::array<HeroSkillField, HeroCtl::SKILL_SLOTS> SWORD_SKILL_FIELDS{
    &HeroCtl::phantomSlash, &HeroCtl::flashStrike, &HeroCtl::whirlwindSlash,
    &HeroCtl::myriadBlades, &HeroCtl::bladeFervor, &HeroCtl::bladeTempest};
// The position in the table is the zero-based skill index, and FindSkillRefs looks up row index +
// 1, so entry 2 must be the skill of row 3.
constexpr std::array<HeroSkillField, HeroCtl::SKILL_SLOTS> SCYTHE_SKILL_FIELDS{
    &HeroCtl::scytheReapingCharge, &HeroCtl::scytheCrescentRend, &HeroCtl::scytheGraveSweep,
    &HeroCtl::scytheSoulHarvest,   &HeroCtl::scytheDeathsGrasp,  &HeroCtl::scytheBloodReckoning};

} // namespace

bool PlayerController::TryDash() {
    if (_inputLocked) return false;
    WeaponSkillManager* skills = WeaponSkillManager::Instance.Get();
    // This branch comes before the _dashTimer test, so a running cooldown of the ordinary dash
    // does not hold back the blink.
    if (skills && skills->IsStaff()) {
        // The staff blinks with a skill of its own, on its own cooldown.
        if (_isDashing || _isUsingSkill) return false;
        StopBasicAttack();
        ClearAllCombatTriggers();
        return skills->TryStaffDash();
    }
    if (_dashTimer > 0.0f || _isDashing || _isUsingSkill) return false;
    StopBasicAttack();
    ClearAllCombatTriggers();
    _isDashing = true;
    _dashElapsed = 0.0f;
    // A quick step backwards, without turning.
    _dashDir = -Owner().Forward();
    // The cooldown starts with the dash, not after it: 3 seconds with a dash of 0.2 leave 2.8 when
    // the dash ends.
    _dashTimer = dashCooldown;
    if (_anim) _anim->SetTrigger("Dash");
    return true;
}

float PlayerController::DashCooldownRemaining() const {
    return std::max(_dashTimer, 0.0f);
}

bool PlayerController::TryUseSkill(int index) {
    if (_inputLocked || index < 0 || index >= SKILL_SLOTS || IsSilenced()) return false;
    if (Ref<TutorialQuestManager> tutorial = TutorialQuestManager::Instance;
        tutorial && !tutorial->IsSkillUnlocked(index))
        return false;
    WeaponSkillManager* skills = WeaponSkillManager::Instance.Get();
    if (SkillSystem* system = SkillSystem::Instance.Get();
        system && skills && !system->IsSkillEquipped(skills->ActiveWeaponIndex(), index))
        return false;
    if (_isUsingSkill || _isDashing) return false;
    // Pressing a skill ends the basic attack even when the skill then turns out to be cooling.
    StopBasicAttack();
    ClearAllCombatTriggers();

    if (skills && skills->IsScythe()) {
        EnsureScytheSkillRefs();
        // The manager counts skills from 1, so index 0 is its skill 1. _skillCooldowns is neither
        // read nor set on this path.
        return skills->TryExecuteSkill(index + 1);
    }
    PassiveSkillTree* tree = PassiveSkillTree::Instance.Get();
    if (skills && skills->IsStaff()) {
        const bool cast = skills->TryExecuteSkill(index + 1);
        // Mana Lance arms the next staff swing.
        if (cast && index == 0 && tree) tree->riftEmpowermentReady = true;
        return cast;
    }

    if (std::ranges::any_of(SWORD_SKILL_FIELDS, [this](HeroSkillField field) { return !(this->*field); }))
        FindSwordSkillRefs();
    if (_skillCooldowns[static_cast<size_t>(index)] > 0.0f) return false;
    WeaponSkill* skill = SwordSkill(index);
    if (!skill) return false;
    // The call returns the cooldown to start. Zero or less counts as no cast, so nothing starts
    // cooling and the caller gets false.
    float cooldown = WeaponSkillManager::ExecuteSwordSkill(*skill);
    if (cooldown <= 0.0f) return false;
    if (tree) {
        // The reductions multiply instead of adding up: 10 seconds with 0.2 and 0.1 become 10 *
        // 0.8 * 0.9 = 7.2.
        if (index == 0) cooldown *= 1.0f - tree->GetPhantomSlashCDR();
        cooldown *= 1.0f - tree->GetGlobalCDR();
    }
    _skillCooldowns[static_cast<size_t>(index)] = cooldown;
    if (index == 0 && tree) tree->ActivatePhantomAssassin();
    return true;
}

bool PlayerController::SwordEvents() const {
    const WeaponSkillManager* skills = WeaponSkillManager::Instance.Get();
    return !skills || skills->IsSword();
}

bool PlayerController::ScytheEvents() const {
    const WeaponSkillManager* skills = WeaponSkillManager::Instance.Get();
    return skills && skills->IsScythe();
}

// Returns the address of the member, so FindSkillRefs can fill it in place. The staff has no table
// here: a weapon other than sword or scythe, or an index out of range, gives nullptr.
Ref<WeaponSkill>* PlayerController::SkillRef(int weaponIndex, int index) {
    if (index < 0 || index >= SKILL_SLOTS) return nullptr;
    const auto slot = static_cast<size_t>(index);
    if (weaponIndex == static_cast<int>(WeaponType::Sword)) return &(this->*SWORD_SKILL_FIELDS[slot]);
    if (weaponIndex == static_cast<int>(WeaponType::Scythe)) return &(this->*SCYTHE_SKILL_FIELDS[slot]);
    return nullptr;
}

// The cast drops const only to share SkillRef; nothing is written. The literal 0 must stay equal
// to WeaponType::Sword.
WeaponSkill* PlayerController::SwordSkill(int index) const {
    const Ref<WeaponSkill>* skill = const_cast<PlayerController*>(this)->SkillRef(0, index);
    return skill ? skill->Get() : nullptr;
}

// Fills only empty references. The result of SkillRef is dereferenced unchecked, so weaponIndex
// must be the sword's or the scythe's.
void PlayerController::FindSkillRefs(int weaponIndex) {
    for (int index = 0; index < SKILL_SLOTS; ++index)
        if (Ref<WeaponSkill>& skill = *SkillRef(weaponIndex, index); !skill)
            skill = WeaponSkillManager::FindSkillOfRow(Owner(), weaponIndex, index + 1);
}

// The first skill's reference stands for the whole set: once it is filled, no search runs from
// here.
void PlayerController::EnsureScytheSkillRefs() {
    if (scytheReapingCharge) return;
    FindSkillRefs(static_cast<int>(WeaponType::Scythe));
    if (!scytheReapingCharge)
        log::Error(
            "[Scythe] No ScytheReapingCharge component found on the player. Add the six Scythe skill components "
            "to the Player root — skills will animate but deal no damage without them.");
}

void PlayerController::FindSwordSkillRefs() {
    FindSkillRefs(static_cast<int>(WeaponType::Sword));
    FindSkillRefs(static_cast<int>(WeaponType::Scythe));
}

void PlayerController::CancelAllSkills() {
    for (ICancellableSkill* skill : Owner().GetAllInChildren<ICancellableSkill>(true)) skill->CancelSkill();
}

// True means the name was a skill event, even if no skill took it, as with the staff in hand.
// "OnSkill3Hit" gives row 3 and the moment "Hit", so the skill at index 2 receives it.
bool PlayerController::ForwardSkillEvent(std::string_view name) {
    // "OnSkill" + row 1..6 + the moment: "VFX", "Hit", "SlamHit" or "End".
    constexpr std::string_view PREFIX = "OnSkill";
    if (!name.starts_with(PREFIX) || name.size() <= PREFIX.size() + 1) return false;
    const int row = name[PREFIX.size()] - '0';
    if (row < 1 || row > SKILL_SLOTS) return false;
    const std::string_view moment = name.substr(PREFIX.size() + 1);
    if (moment != "VFX" && moment != "Hit" && moment != "SlamHit" && moment != "End") return false;
    // The first skills of the sword and the scythe end their casts from their own routines.
    if (row == 1 && moment == "End") return true;
    WeaponSkill* skill = nullptr;
    if (ScytheEvents()) {
        if (moment == "Hit") EnsureScytheSkillRefs();
        skill = SkillRef(static_cast<int>(WeaponType::Scythe), row - 1)->Get();
    } else if (SwordEvents()) {
        if (!SwordSkill(row - 1)) FindSwordSkillRefs();
        skill = SwordSkill(row - 1);
    }
    if (skill) WeaponSkillManager::DeliverSkillEvent(*skill, moment);
    return true;
}

// The deadline lets Update end a skill that never reports its end; 0.0 means that none is set.
void PlayerController::SetSkillActive(bool active) {
    _isUsingSkill = active;
    if (_anim) _anim->SetBool("IsAttacking", active);
    _actionResetTime = active ? Time::PreciseNow() + SKILL_DEADLINE : 0.0;
}

void PlayerController::OnSkillEnd() {
    _isUsingSkill = false;
    _actionResetTime = 0.0;
}

// percent is a fraction of what remains, not of the full cooldown: 8 seconds left with 0.25 become
// 6.
void PlayerController::RefundSkillCooldown(int index, float percent) {
    if (index < 0 || index >= SKILL_SLOTS) return;
    float& cooldown = _skillCooldowns[static_cast<size_t>(index)];
    cooldown = std::max(cooldown - cooldown * std::clamp(percent, 0.0f, 1.0f), 0.0f);
}

float PlayerController::GetSkillCooldownRemaining(int index) const {
    if (index < 0 || index >= SKILL_SLOTS) return 0.0f;
    return _skillCooldowns[static_cast<size_t>(index)];
}

// Leaves out the tree's reductions that TryUseSkill applies to a cast. An index out of range gives
// 1, which a caller can divide by.
float PlayerController::GetSkillMaxCooldown(int index) const {
    if (index < 0 || index >= SKILL_SLOTS) return 1.0f;
    const WeaponSkill* skill = SwordSkill(index);
    // Before the first cast has found the sword's skills, the manager knows them.
    if (const WeaponSkillManager* skills = WeaponSkillManager::Instance.Get(); !skill && skills)
        skill = skills->GetSkill(static_cast<int>(WeaponType::Sword), index + 1);
    if (skill) return skill->GetCooldown();
    return DEFAULT_SKILL_COOLDOWNS[static_cast<size_t>(index)];
}

} // namespace ostras
