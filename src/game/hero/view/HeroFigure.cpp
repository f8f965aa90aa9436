/*
 * Builds what a body wears and leaves the awakening's parts hidden. WearFigure makes an object and
 * attaches it to a named point; WearHeroWeapons repeats that for the weapon list, and
 * DressAwakening takes the resulting array to hang a glow and an aura under each weapon before it
 * puts wings, halo and crowns on the body. Weapons, effects and reward fields are matched by array
 * index alone, so a change of order must be made in all of them.
 */
#include "game/hero/view/HeroFigure.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Figure.h"
#include "engine/effects/Effects.h"
#include "engine/render/FigureRenderer.h"
#include "engine/scene/Object.h"
#include "game/hero/view/AwakeningRewards.h"

namespace ostras {
namespace {

/// A looping effect authored hidden under `parent`.
Ref<Object> HiddenWornEffect(const char* effect, const char* name, Object& parent, Vec3 offset) {
    // The offset is in the parent's own space, so the glow's 0.6 runs along the weapon's y axis
    // however the hand turns it.
    Object* spawned = Effects::Spawn(effect, parent.TransformPoint(offset), parent.Rotation(), &parent);
    if (!spawned) return {};
    spawned->name = name;
    spawned->SetActive(false);
    return spawned;
}

} // namespace

Ref<Object> WearFigure(Figure& body, const char* name, const char* figure, const char* point, float scale) {
    Object& worn = Object::Create(name, &body.Owner());
    // Without a figure no renderer is added, yet the object is still scaled, attached and
    // returned, so callers may use the ref unchecked.
    if (Animation::AddFigure(worn, figure)) worn.Add<FigureRenderer>();
    worn.localScale = Vec3(scale);
    body.Attach(worn, point);
    return worn;
}

std::array<Ref<Object>, 5> WearHeroWeapons(Figure& body, float scale) {
    std::array<Ref<Object>, 5> weapons;
    for (size_t i = 0; i < HERO_WEAPON_FIGURES.size(); ++i)
        weapons[i] = WearFigure(body, HERO_WEAPON_NAMES[i], HERO_WEAPON_FIGURES[i], "weapon_r", scale);
    return weapons;
}

AwakeningRewards& DressAwakening(Object& root, Figure* body, const std::array<Ref<Object>, 5>& weapons,
                                 std::vector<Ref<Object>>* carried) {
    auto& rewards = root.Add<AwakeningRewards>();
    std::array<Ref<Object>, 5> effects;
    std::array<Ref<Object>, 5> auras;
    for (size_t i = 0; i < weapons.size(); ++i) {
        if (!weapons[i]) continue;
        // Indices 1, 3 and 4 are the godslayer sword, staff and scythe; 0 and 2 are divine.
        const bool godslayer = i == 1 || i == 3 || i == 4;
        effects[i] = HiddenWornEffect(godslayer ? "awakening_weapon_glow_godslayer" : "awakening_weapon_glow_divine",
                                      "Awakening glow", *weapons[i], {0.0f, 0.6f, 0.0f});
        auras[i] = HiddenWornEffect(godslayer ? "awakening_aura_godslayer" : "awakening_aura_divine", "Awakening aura",
                                    *weapons[i], ZERO);
    }
    rewards.divineSwordEffect = effects[0];
    rewards.godslayerSwordEffect = effects[1];
    rewards.divineStaffEffect = effects[2];
    rewards.godslayerStaffEffect = effects[3];
    rewards.godslayerScytheEffect = effects[4];
    rewards.divineSwordAura = auras[0];
    rewards.godslayerSwordAura = auras[1];
    rewards.divineStaffAura = auras[2];
    rewards.godslayerStaffAura = auras[3];
    rewards.godslayerScytheAura = auras[4];

    // Without a body the weapon effects stay assigned, the four cosmetic refs stay empty and
    // `carried` is untouched.
    if (!body) return rewards;
    const auto cosmetic = [&](const char* name, const char* figure, const char* point) {
        Ref<Object> worn = WearFigure(*body, name, figure, point, 1.0f);
        worn->SetActive(false);
        if (carried) carried->push_back(worn);
        return worn;
    };
    rewards.wingsObject = cosmetic("Wings", "cosmetic_wings", "wings");
    rewards.haloObject = cosmetic("Halo", "cosmetic_halo", "halo");
    rewards.holyCrownObject = cosmetic("Holy crown", "cosmetic_holy_crown", "crown");
    rewards.darkCrownObject = cosmetic("Dark crown", "cosmetic_dark_crown", "crown");
    return rewards;
}

} // namespace ostras
