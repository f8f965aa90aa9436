/*
 * Supplies the common parts the sword skills build on: the default cast, the handling of clip
 * events, the level lookup and a ready-filled strike. The clip drives the slash skills by naming
 * moments, and each class maps those names to its own methods. Subclasses adjust a strike after
 * SlashStrike has filled it.
 */
#include "game/skills/sword/SwordSkill.h"

#include "engine/scene/Object.h"
#include "game/skills/SkillSystem.h"

namespace ostras {

float SwordSkill::Execute() {
    return CooldownIf(BeginCast());
}

void SwordSkill::OnClipEvent(std::string_view moment) {
    if (moment == "End") EndSkill();
}

const SkillSlotData* SwordSkill::LevelEntry() const {
    const SkillSystem* system = SkillSystem::Instance.Get();
    return system ? system->GetSkill(weaponIndex, skillIndex) : nullptr;
}

void SwordSlashSkill::SpawnSlashVFX() {
    if (!IsEnabled()) return;
    // The event may come before the hero was bound, so binding is tried once more here.
    if (!_playerTransform) Bind();
    const Object* hero = _playerTransform.Get();
    if (!hero) return;
    PlaySound(slashSFX, sfxVolume);
    // The reach is added to the forward part only: a reach of 1.5 shows the slash 1.5 m further
    // ahead.
    const Vec3 offset = slashPositionOffset + Vec3{0.0f, 0.0f, SlashReach()};
    const Vec3 at =
        hero->Position() + UP + hero->Right() * offset.x + hero->Up() * offset.y + hero->Forward() * offset.z;
    SpawnEffect(slashVFX, at, hero->Rotation() * Euler(slashRotationOffset), vfxLifetime);
}

SkillStrike SwordSlashSkill::SlashStrike(Vec3 centre, float radius) const {
    return {.centre = centre,
            .radius = radius,
            .tag = damageTag,
            .multiplier = GetDamageMultiplier(),
            .hitEffect = hitVFX,
            .effectLifetime = vfxLifetime,
            .hitSound = hitSFX,
            .soundVolume = sfxVolume,
            .shake = shakeMagnitude,
            .critShake = 1.5f};
}

void SwordClipSlashSkill::OnClipEvent(std::string_view moment) {
    if (moment == "VFX")
        SpawnSlashVFX();
    else if (moment == "Hit")
        DealDamage();
    else if (moment == "End")
        EndSkill();
}

void SwordClipSlashSkill::EndSkill() {
    // An end event that arrives while disabled leaves the cast as it is.
    if (IsEnabled()) FinishCast();
}

void SwordClipSlashSkill::SetVFX(std::string slash, std::string hit) {
    slashVFX = std::move(slash);
    hitVFX = std::move(hit);
}

} // namespace ostras
