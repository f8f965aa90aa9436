/*
 * Rolls an enemy's curse, adds a stack to the hero and, once the count is full, turns the stacks
 * into one blow. The hero keeps the count; nothing is stored here.
 */
#include "game/hero/combat/OnHitCurse.h"

#include "engine/effects/Effects.h"
#include "engine/scene/Object.h"
#include "engine/services/Services.h"
#include "game/hero/PlayerController.h"

namespace ostras {

bool OnHitCurse::Apply(const OnHitCurse* cfg, float sourceAttack, float critChance, float critDamage, DamageTag tag,
                       float armorPen, float magicPen, float defIgnorePercent) {
    if (!cfg || cfg->chance <= 0.0f) return false;
    if (Services::Random().Value() > cfg->chance) return false;
    PlayerController* hero = PlayerController::Instance.Get();
    if (!hero || hero->IsDead()) return false;
    // A limit of 0 or less counts as 1 in the comparison below, while the hero is handed the
    // configured number.
    const int maxStacks = cfg->maxStacks > 1 ? cfg->maxStacks : 1;
    if (hero->ApplyCurseStack(cfg->duration, cfg->maxStacks, cfg->statusVFX) < maxStacks) return false;

    if (!cfg->detonationVFX.empty()) {
        const Vec3 at = hero->Owner().Position() + Vec3{0.0f, cfg->detonationVFXHeight, 0.0f};
        if (Object* burst = Effects::Spawn(cfg->detonationVFX, at)) Destroy(*burst, DETONATION_VFX_LIFETIME);
    }
    // The stacks go before the blow lands, so the hero takes it with the curse already cleared.
    hero->ClearCurse();
    // An attack of 200 at 1.5 makes a blow of 300, before the hero's own defences.
    const float damage = cfg->detonationPercent * sourceAttack;
    if (damage > 0.0f)
        hero->ReceiveDamage({.attack = damage,
                             .critChance = critChance,
                             .critDamage = critDamage,
                             .tag = tag,
                             .armorPen = armorPen,
                             .magicPen = magicPen,
                             .defIgnorePercent = defIgnorePercent});
    return true;
}

} // namespace ostras
