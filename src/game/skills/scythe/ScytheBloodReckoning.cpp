/*
 * Clip events drive the skill, and the "Hit" event does the work. Strike reports the enemies it
 * met through callbacks, and TearBleed turns what is left of a bleed into direct damage and adds
 * it to a running total. The heal, sound, shake and rage come after Strike, because they depend on
 * both totals and on whether a bleed was torn.
 */
#include "game/skills/scythe/ScytheBloodReckoning.h"

#include "base/Numbers.h"
#include "engine/scene/Object.h"
#include "game/frame/NumberFormatter.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/DamagePopup.h"
#include "game/hero/combat/EnemyTarget.h"
#include "game/hero/combat/WeaponSpecialOption.h"
#include "game/skills/PassiveSkillTree.h"

namespace ostras {

ScytheBloodReckoning::ScytheBloodReckoning() {
    damageMultiplier = 1.0f;
    cooldown = 10.0f;
    skillIndex = 6;
    shakeMagnitude = 0.4f;
}

void ScytheBloodReckoning::Detonate() {
    // Cleared before the hero check, so a call without a hero leaves zeros and not the numbers of
    // the detonation before.
    _lastSkillDamage = 0.0f;
    _lastDetonatedBleed = 0.0f;
    PlayerController* hero = ActingHero();
    if (!hero) return;
    const Object& body = hero->Owner();

    bool detonated = false;
    // TearBleed stands left of the || on purpose: with `detonated` first, the short circuit would
    // skip the bleeds after the first one torn.
    auto tear = [this, &detonated](const EnemyTarget& met) { detonated = TearBleed(met) || detonated; };
    // Both callbacks reach locals by reference, so they must not be kept beyond this call. Rage is
    // off here because GainRage below gives it once for blow and bleeds together.
    const StrikeReport report = Strike({.centre = body.Position() + UP * HIT_HEIGHT,
                                        .radius = aoeRadius,
                                        .tag = damageTag,
                                        .multiplier = GetDamageMultiplier(),
                                        .callOnHit = false,
                                        .hitEffect = hitVFX,
                                        .effectLifetime = vfxLifetime,
                                        .rage = false,
                                        .onDamaged = [&tear](const EnemyTarget& met, float, bool) { tear(met); },
                                        .onMiss = tear});
    _lastSkillDamage = report.totalDamage;

    // Blood Feast: a share of the blow and of the bleeds back to the hero.
    if (const PassiveSkillTree* tree = PassiveSkillTree::Instance.Get()) {
        const float ratio = tree->GetBloodFeastRatio();
        const float dealt = _lastSkillDamage + _lastDetonatedBleed;
        // With a ratio of 0.1, a blow of 200 and bleeds of 180, the hero is healed by 38.
        if (ratio > 0.0f && dealt > 0.0f) HealHero(ratio * dealt);
    }
    if (detonated) PlaySound(detonateSFX, sfxVolume);
    // A blow that missed but tore a bleed still shakes and gives rage.
    if (!detonated && report.damaged == 0) return;
    Shake(shakeMagnitude);
    GainRage();
}

bool ScytheBloodReckoning::TearBleed(const EnemyTarget& met) {
    WeaponSpecialOption* option = WeaponSpecialOption::Instance.Get();
    if (!option) return false;
    // The blow may have killed it: only a body still standing has a bleed to tear.
    const EnemyTarget target = EnemyTarget::FromScenode(met.transform.Get());
    if (!target.isValid || target.isDead) return false;
    // With 50 damage left in the bleed, the payout is 50 * 1.8 = 90.
    const float payout = option->DetonateBleed(target.InstanceId(), BLEED_PAYOUT_MULT);
    if (payout <= 0.0f) return false;
    target.TakeDamage(payout, false, true);
    // Counts the payout in full, even when the target had less HP left.
    _lastDetonatedBleed += payout;
    const Vec3 at = target.transform ? target.transform->Position() : met.transform->Position();
    DamagePopup::Spawn(at + UP * PAYOUT_POPUP_HEIGHT, NumberFormatter::Format(SaturateCast<int64_t>(payout)),
                       bleedPopupColor, true, false);
    SpawnEffect(detonateVFX, at + UP * HIT_HEIGHT, NO_ROTATION, vfxLifetime);
    return true;
}

void ScytheBloodReckoning::HandleClipEvent(std::string_view moment) {
    if (moment == "VFX") SpawnCastVFX();
    if (moment == "Hit") Detonate();
    if (moment == "End") EndSkill();
}

void ScytheBloodReckoning::SetVFX(std::string cast, std::string hit, std::string detonate) {
    castVFX = std::move(cast);
    hitVFX = std::move(hit);
    detonateVFX = std::move(detonate);
}

} // namespace ostras
