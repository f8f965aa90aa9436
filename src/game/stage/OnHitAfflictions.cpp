/*
 * Both functions roll the record's chance first, then need a living hero, and leave the counting
 * of stacks to the hero. A bleed ends there; a curse compares the count it gets back with the
 * maximum and goes on to the burst.
 */
#include "game/stage/OnHitAfflictions.h"

#include <algorithm>

#include "engine/effects/Effects.h"
#include "engine/scene/Object.h"
#include "engine/services/Services.h"
#include "game/hero/PlayerController.h"

namespace ostras {

bool TryBleedHero(const OnHitBleed& bleed, float sourceAttack) {
    if (!bleed.Enabled() || Services::Random().Value() > bleed.chance) return false;
    Ref<PlayerController> hero = PlayerController::Instance;
    if (!hero || hero->IsDead()) return false;
    return hero->ApplyBleedStack(sourceAttack * bleed.percentPerTick, bleed.duration, bleed.tickInterval,
                                 bleed.maxStacks, bleed.statusVFX);
}

bool TryCurseHero(const OnHitCurse& curse, const CurseSource& source) {
    if (!curse.Enabled() || Services::Random().Value() > curse.chance) return false;
    Ref<PlayerController> hero = PlayerController::Instance;
    if (!hero || hero->IsDead()) return false;
    const int stacks = hero->ApplyCurseStack(curse.duration, curse.maxStacks, curse.statusVFX);
    // A maximum of 0 or less is taken as 1, so such a curse bursts on its first stack. With a
    // maximum of 3, counts of 1 and 2 end here.
    if (stacks < std::max(curse.maxStacks, 1)) return false;

    if (!curse.detonationVFX.empty()) {
        const Vec3 at = hero->Owner().Position() + Vec3{0.0f, curse.detonationVFXHeight, 0.0f};
        if (Object* burst = Effects::Spawn(curse.detonationVFX, at)) Destroy(*burst, 3.0);
    }
    hero->ClearCurse();
    const float damage = curse.detonationPercent * source.attack;
    // A detonationPercent of 1.5 and an attack of 200 give a blow of 300; at 0 no blow lands, yet
    // the burst still counts.
    if (damage > 0.0f) {
        hero->ReceiveDamage({.attack = damage,
                             .critChance = source.critChance,
                             .critDamage = source.critDamage,
                             .tag = source.tag,
                             .armorPen = source.armorPen,
                             .magicPen = source.magicPen,
                             .defIgnorePercent = source.defIgnorePercent});
    }
    return true;
}

} // namespace ostras
