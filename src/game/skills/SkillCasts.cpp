#include "engine/scene/Object.h"
#include "game/skills/SkillContract.h"
#include "game/skills/WeaponSkillManager.h"
#include "game/skills/staff/ArcaneNova.h"
#include "game/skills/staff/RiftBlink.h"
#include "game/skills/staff/StaffSkill.h"

// Each skill's `Execute` answers in its weapon's terms (a sword skill with the cooldown the hero keeps, the others
// with whether the cast began), so the callers reach it through the skill's own class.
namespace ostras {
namespace {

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

} // namespace

bool WeaponSkillManager::ExecuteSkill(WeaponSkill& skill) {
    return CastAny<StaffSkill, RiftBlink>(skill);
}

float WeaponSkillManager::ExecuteSwordSkill(WeaponSkill& skill) {
    return CastAnySword<>(skill);
}

void WeaponSkillManager::CrisisNova(Object& hero) {
    if (ArcaneNova* nova = hero.GetInChildren<ArcaneNova>(true)) nova->ExecuteInstant(hero.Position());
}

void WeaponSkillManager::DeliverSkillEvent(WeaponSkill& skill, std::string_view moment) {
    if (moment == "End") skill.EndSkill();
}

} // namespace ostras
