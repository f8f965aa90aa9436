/*
 * Turns calls made on a plain `WeaponSkill` into calls on the concrete sword, staff or scythe
 * class, and looks skills up by weapon and row. The cast functions try a list of classes by
 * `dynamic_cast`, and the first that fits runs its own `Execute`. The lookup goes through a
 * constant table of finder functions that search below the object they are given. Nothing is
 * stored between calls, so no order among them is needed.
 */
#include <array>

#include "engine/scene/Object.h"
#include "game/skills/SkillContract.h"
#include "game/skills/WeaponSkillManager.h"
#include "game/skills/scythe/ScytheBloodReckoning.h"
#include "game/skills/scythe/ScytheCrescentRend.h"
#include "game/skills/scythe/ScytheDeathsGrasp.h"
#include "game/skills/scythe/ScytheGraveSweep.h"
#include "game/skills/scythe/ScytheReapingCharge.h"
#include "game/skills/scythe/ScytheSkill.h"
#include "game/skills/scythe/ScytheSoulHarvest.h"
#include "game/skills/staff/ArcaneDetonation.h"
#include "game/skills/staff/ArcaneNova.h"
#include "game/skills/staff/AstralBarrage.h"
#include "game/skills/staff/AstralWell.h"
#include "game/skills/staff/ManaBulwark.h"
#include "game/skills/staff/ManaLance.h"
#include "game/skills/staff/RiftBlink.h"
#include "game/skills/staff/StaffSkill.h"
#include "game/skills/sword/BladeFervor.h"
#include "game/skills/sword/BladeTempest.h"
#include "game/skills/sword/FlashStrike.h"
#include "game/skills/sword/MyriadBladesConvergence.h"
#include "game/skills/sword/PhantomSlash.h"
#include "game/skills/sword/SwordSkill.h"
#include "game/skills/sword/WhirlwindSlash.h"

// Each skill's `Execute` answers in its weapon's terms (a sword skill with the cooldown the hero keeps, the others
// with whether the cast began), so the callers reach it through the skill's own class.
namespace ostras {
namespace {

// The return value says only that the class fits; whether the cast began goes into `started`. A
// fitting skill that refuses its cast therefore still returns true, and no further class is tried
// on it.
template <class Skill>
bool TryCast(WeaponSkill& skill, bool& started) {
    auto* own = dynamic_cast<Skill*>(&skill);
    if (!own) return false;
    started = own->Execute();
    return true;
}

template <class Skill>
bool TrySwordCast(WeaponSkill& skill, float& cooldown) {
    auto* own = dynamic_cast<Skill*>(&skill);
    if (!own) return false;
    cooldown = own->Execute();
    return true;
}

// The `||` fold stops at the first fitting class, so `Execute` runs at most once. Its own result
// is dropped because it means "class found"; a skill of none of these classes leaves `started`
// false.
template <class... Skills>
bool CastAny(WeaponSkill& skill) {
    bool started = false;
    static_cast<void>((TryCast<Skills>(skill, started) || ...));
    return started;
}

template <class... Skills>
float CastAnySword(WeaponSkill& skill) {
    float cooldown = 0.0f;
    static_cast<void>((TrySwordCast<Skills>(skill, cooldown) || ...));
    return cooldown;
}

/// The first component of that class on the root or below it, inactive ones included.
template <class Skill>
WeaponSkill* FirstOnHero(const Object& root) {
    // The pointer converts to the base here, which gives every instance the one signature
    // `SkillFinder` needs.
    return root.GetInChildren<Skill>(true);
}

using SkillFinder = WeaponSkill* (*)(const Object&);

/// Each weapon's skill classes in row order.
constexpr std::array<std::array<SkillFinder, WeaponSkillManager::SKILLS_PER_WEAPON>, WeaponSkillManager::WEAPON_COUNT>
    SKILL_CLASSES{{
        {&FirstOnHero<PhantomSlash>, &FirstOnHero<FlashStrike>, &FirstOnHero<WhirlwindSlash>,
         &FirstOnHero<MyriadBladesConvergence>, &FirstOnHero<BladeFervor>, &FirstOnHero<BladeTempest>},
        {&FirstOnHero<ManaLance>, &FirstOnHero<ArcaneDetonation>, &FirstOnHero<ArcaneNova>, &FirstOnHero<AstralBarrage>,
         &FirstOnHero<AstralWell>, &FirstOnHero<ManaBulwark>},
        {&FirstOnHero<ScytheReapingCharge>, &FirstOnHero<ScytheCrescentRend>, &FirstOnHero<ScytheGraveSweep>,
         &FirstOnHero<ScytheSoulHarvest>, &FirstOnHero<ScytheDeathsGrasp>, &FirstOnHero<ScytheBloodReckoning>},
    }};

} // namespace

// Weapons count from 0 but rows from 1: weapon 1, row 3 reads `SKILL_CLASSES[1][2]`, the finder
// for `ArcaneNova`. The range check must come before the casts, since a negative index would turn
// into a huge `size_t`.
WeaponSkill* WeaponSkillManager::FindSkillOfRow(const Object& root, int weaponIndex, int row) {
    if (weaponIndex < 0 || weaponIndex >= WEAPON_COUNT || row < 1 || row > SKILLS_PER_WEAPON) return nullptr;
    return SKILL_CLASSES[static_cast<size_t>(weaponIndex)][static_cast<size_t>(row - 1)](root);
}

bool WeaponSkillManager::ExecuteSkill(WeaponSkill& skill) {
    return CastAny<StaffSkill, RiftBlink, ScytheSkill>(skill);
}

// A skill that is no `SwordSkill` is not cast and gives 0.
float WeaponSkillManager::ExecuteSwordSkill(WeaponSkill& skill) {
    return CastAnySword<SwordSkill>(skill);
}

// Goes straight to `ExecuteInstant`, past `ExecuteSkill`, and finds the nova even when its
// component is inactive.
void WeaponSkillManager::CrisisNova(Object& hero) {
    if (ArcaneNova* nova = hero.GetInChildren<ArcaneNova>(true)) nova->ExecuteInstant(hero.Position());
}

// Sword is tested first, then scythe; for any other skill the moment is dropped silently.
void WeaponSkillManager::DeliverSkillEvent(WeaponSkill& skill, std::string_view moment) {
    // Each weapon's skill knows which of its moments it hears.
    if (auto* sword = dynamic_cast<SwordSkill*>(&skill)) {
        sword->OnClipEvent(moment);
        return;
    }
    if (auto* scythe = dynamic_cast<ScytheSkill*>(&skill)) scythe->HandleClipEvent(moment);
}

} // namespace ostras
