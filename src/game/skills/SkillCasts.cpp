#include "engine/scene/Object.h"
#include "game/skills/SkillContract.h"
#include "game/skills/WeaponSkillManager.h"
#include "game/skills/scythe/ScytheSkill.h"
#include "game/skills/staff/ArcaneNova.h"
#include "game/skills/staff/RiftBlink.h"
#include "game/skills/staff/StaffSkill.h"
#include "game/skills/sword/SwordSkill.h"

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
    return CastAny<StaffSkill, RiftBlink, ScytheSkill>(skill);
}

float WeaponSkillManager::ExecuteSwordSkill(WeaponSkill& skill) {
    return CastAnySword<SwordSkill>(skill);
}

void WeaponSkillManager::CrisisNova(Object& hero) {
    ArcaneNova* nova = hero.Get<ArcaneNova>();
    if (!nova) nova = hero.GetInChildren<ArcaneNova>(true);
    if (nova) nova->ExecuteInstant(hero.Position());
}

void WeaponSkillManager::DeliverSkillEvent(WeaponSkill& skill, std::string_view moment) {
    // Each weapon's skill knows which of its moments it hears.
    if (auto* sword = dynamic_cast<SwordSkill*>(&skill)) {
        sword->OnClipEvent(moment);
        return;
    }
    if (auto* scythe = dynamic_cast<ScytheSkill*>(&skill)) scythe->HandleClipEvent(moment);
}

} // namespace ostras
