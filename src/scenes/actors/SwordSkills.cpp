#include "scenes/actors/SwordSkills.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Sounds.h"
#include "engine/scene/Object.h"
#include "game/skills/sword/BladeFervor.h"
#include "game/skills/sword/BladeTempest.h"
#include "game/skills/sword/FlashStrike.h"
#include "game/skills/sword/MyriadBladesConvergence.h"
#include "game/skills/sword/PhantomSlash.h"
#include "game/skills/sword/WhirlwindSlash.h"

namespace ostras {
namespace {

/// The clip of that name, or none while the game's sounds are not loaded (a test of the rig alone).
std::shared_ptr<const AudioClip> SkillSound(std::string_view name) {
    const std::vector<std::string> names = Sounds::Names();
    return std::ranges::find(names, name) != names.end() ? Sounds::Find(name) : nullptr;
}

} // namespace

WeaponSkillManager::SkillRow AddSwordSkills(Object& heroRoot) {
    auto& phantom = heroRoot.Add<PhantomSlash>();
    phantom.SetVFX("phantom_slash", "phantom_dash_trail", "phantom_hit");
    phantom.slashSFX = SkillSound("phantom_slash");
    phantom.hitSFX = SkillSound("phantom_hit");

    auto& flash = heroRoot.Add<FlashStrike>();
    flash.SetVFX("flash_slash", "flash_hit");
    flash.slashSFX = SkillSound("flash_slash");
    flash.hitSFX = SkillSound("flash_hit");

    auto& whirlwind = heroRoot.Add<WhirlwindSlash>();
    whirlwind.SetVFX("whirlwind_slash", "whirlwind_hit");
    whirlwind.slashSFX = SkillSound("whirlwind_slash");
    whirlwind.hitSFX = SkillSound("whirlwind_hit");

    auto& myriad = heroRoot.Add<MyriadBladesConvergence>();
    // Each dash's streak trails behind the hero, at the height of the blade.
    myriad.SetVFX("myriad_dash", "myriad_slam", "myriad_hit", {0.0f, -0.1f, 0.0f}, ZERO);
    myriad.dashSFX = SkillSound("myriad_dash");
    myriad.slamSFX = SkillSound("myriad_slam");
    myriad.hitSFX = SkillSound("myriad_hit");

    auto& fervor = heroRoot.Add<BladeFervor>();
    fervor.SetVFX("blade_fervor_aura");
    fervor.castSFX = SkillSound("blade_fervor_cast");

    auto& tempest = heroRoot.Add<BladeTempest>();
    tempest.SetVFX("blade_tempest_storm", "blade_tempest_hit");
    tempest.castSFX = SkillSound("blade_tempest_cast");
    tempest.tickSFX = SkillSound("blade_tempest_tick");
    return {&phantom, &flash, &whirlwind, &myriad, &fervor, &tempest};
}

} // namespace ostras
