/*
 * Puts the sword's skills on the hero's root one after another, gives each its effects and sounds,
 * and returns their addresses as a row. The skills are added directly and stay in the state Add
 * leaves them in: nothing here switches them off or sets a layer to search.
 */
#include "scenes/actors/SwordSkills.h"

#include "engine/audio/Sounds.h"
#include "engine/scene/Object.h"
#include "game/skills/sword/BladeFervor.h"
#include "game/skills/sword/BladeTempest.h"
#include "game/skills/sword/FlashStrike.h"
#include "game/skills/sword/MyriadBladesConvergence.h"
#include "game/skills/sword/PhantomSlash.h"
#include "game/skills/sword/WhirlwindSlash.h"

namespace ostras {

WeaponSkillManager::SkillRow AddSwordSkills(Object& heroRoot) {
    auto& phantom = heroRoot.Add<PhantomSlash>();
    phantom.SetVFX("phantom_slash", "phantom_dash_trail", "phantom_hit");
    // The lookup runs once, as the skill is built, and its result is stored in the skill.
    phantom.slashSFX = Sounds::FindIfLoaded("phantom_slash");
    phantom.hitSFX = Sounds::FindIfLoaded("phantom_hit");

    auto& flash = heroRoot.Add<FlashStrike>();
    flash.SetVFX("flash_slash", "flash_hit");
    flash.slashSFX = Sounds::FindIfLoaded("flash_slash");
    flash.hitSFX = Sounds::FindIfLoaded("flash_hit");

    auto& whirlwind = heroRoot.Add<WhirlwindSlash>();
    whirlwind.SetVFX("whirlwind_slash", "whirlwind_hit");
    whirlwind.slashSFX = Sounds::FindIfLoaded("whirlwind_slash");
    whirlwind.hitSFX = Sounds::FindIfLoaded("whirlwind_hit");

    // Besides its three names, this SetVFX takes two vectors: an offset of -0.1 on y, then zero.
    auto& myriad = heroRoot.Add<MyriadBladesConvergence>();
    // Each dash's streak trails behind the hero, at the height of the blade.
    myriad.SetVFX("myriad_dash", "myriad_slam", "myriad_hit", {0.0f, -0.1f, 0.0f}, ZERO);
    myriad.dashSFX = Sounds::FindIfLoaded("myriad_dash");
    myriad.slamSFX = Sounds::FindIfLoaded("myriad_slam");
    myriad.hitSFX = Sounds::FindIfLoaded("myriad_hit");

    auto& fervor = heroRoot.Add<BladeFervor>();
    // An aura has no blow to show, so one effect and a cast sound are all it gets.
    fervor.SetVFX("blade_fervor_aura");
    fervor.castSFX = Sounds::FindIfLoaded("blade_fervor_cast");

    auto& tempest = heroRoot.Add<BladeTempest>();
    tempest.SetVFX("blade_tempest_storm", "blade_tempest_hit");
    tempest.castSFX = Sounds::FindIfLoaded("blade_tempest_cast");
    tempest.tickSFX = Sounds::FindIfLoaded("blade_tempest_tick");
    // Callers count on this order: phantom is at index 0, tempest at index 5.
    return {&phantom, &flash, &whirlwind, &myriad, &fervor, &tempest};
}

} // namespace ostras
