#pragma once

#include <string>
#include <vector>

#include "base/ContentJson.h"
#include "base/Json.h"
#include "base/Math.h"

/// Every effect of one kind of weapon: a divine sword slashes, strikes and casts with other effects than a godslayer
/// sword. A profile holds the three basic-attack steps and the basic hit, the staff's basic bolt and dash, and the
/// six skills of each weapon; the weapon effect swapper pushes the profile of the weapon in hand into the basic
/// attack and the skills, and empties the skills of the other weapons. Effects are named as content/effects names
/// them; an empty name shows nothing. The five profiles are content (content/weapons/effect_sets.json).
namespace ostras {

/// One basic-attack step: its slash, the effect of each of its hits, and where the slash sits relative to the hero.
struct NormalAttackVFX {
    std::string slashVFX;
    /// One per hit of the step; an empty or missing entry uses the slash.
    std::vector<std::string> hitVFX;
    /// Metres along the hero's right, up and forward axes; Euler degrees.
    Vec3 positionOffset = ZERO;
    Vec3 rotationOffset = ZERO;
    JSON_FIELDS(slashVFX, hitVFX, positionOffset, rotationOffset)
};

struct WeaponVFXProfile {
    static constexpr int ATTACK_STEPS = 3;

    // The hero's basic attack.
    std::vector<NormalAttackVFX> attackSteps = std::vector<NormalAttackVFX>(ATTACK_STEPS);
    std::string normalHitVFX;

    // The staff's basic bolt and its dash.
    std::string staffBasicVFX;
    std::string staffBasicHitVFX;
    std::string riftBlinkExplosionVFX;
    std::string riftBlinkHitVFX;
    std::string gravityRiftVFX;

    // The sword's skills.
    std::string phantomSlashVFX;
    std::string phantomDashTrailVFX;
    std::string phantomHitVFX;
    std::string flashSlashVFX;
    std::string flashHitVFX;
    std::string whirlwindSlashVFX;
    std::string whirlwindHitVFX;
    std::string myriadDashVFX;
    std::string myriadSlamVFX;
    std::string myriadHitVFX;
    Vec3 myriadDashPositionOffset = ZERO;
    Vec3 myriadDashRotationOffset = ZERO;
    std::string bladeFervorBuffVFX;
    std::string bladeTempestStormVFX;
    std::string bladeTempestHitVFX;

    // The staff's skills.
    std::string manaLanceBeamVFX;
    std::string manaLanceHitVFX;
    std::string arcaneDetonationVFX;
    std::string arcaneDetonationHitVFX;
    std::string arcaneNovaVFX;
    std::string arcaneNovaHitVFX;
    std::string astralBarrageBurstVFX;
    std::string astralBarrageBurstLiteVFX;
    std::string astralBarrageHitVFX;
    std::string astralWellFieldVFX;
    std::string astralWellHitVFX;
    std::string manaBulwarkShieldVFX;
    std::string manaBulwarkBurstVFX;
    std::string manaBulwarkHitVFX;

    // The scythe's skills.
    std::string reapingChargeSlashVFX;
    std::string reapingChargeTrailVFX;
    std::string reapingChargeHitVFX;
    std::string reapingChargeExecuteVFX;
    std::string crescentRendVFX;
    std::string crescentRendHitVFX;
    std::string graveSweepVFX;
    std::string graveSweepHitVFX;
    std::string soulHarvestCastVFX;
    std::string soulHarvestMarkVFX;
    std::string soulHarvestTickVFX;
    std::string soulHarvestProjectile;
    std::string soulHarvestAbsorbVFX;
    std::string deathsGraspCastVFX;
    std::string deathsGraspTetherVFX;
    std::string deathsGraspHitVFX;
    std::string bloodReckoningCastVFX;
    std::string bloodReckoningHitVFX;
    std::string bloodReckoningDetonateVFX;

    JSON_FIELDS(attackSteps, normalHitVFX, staffBasicVFX, staffBasicHitVFX, riftBlinkExplosionVFX, riftBlinkHitVFX,
                gravityRiftVFX, phantomSlashVFX, phantomDashTrailVFX, phantomHitVFX, flashSlashVFX, flashHitVFX,
                whirlwindSlashVFX, whirlwindHitVFX, myriadDashVFX, myriadSlamVFX, myriadHitVFX,
                myriadDashPositionOffset, myriadDashRotationOffset, bladeFervorBuffVFX, bladeTempestStormVFX,
                bladeTempestHitVFX, manaLanceBeamVFX, manaLanceHitVFX, arcaneDetonationVFX, arcaneDetonationHitVFX,
                arcaneNovaVFX, arcaneNovaHitVFX, astralBarrageBurstVFX, astralBarrageBurstLiteVFX, astralBarrageHitVFX,
                astralWellFieldVFX, astralWellHitVFX, manaBulwarkShieldVFX, manaBulwarkBurstVFX, manaBulwarkHitVFX,
                reapingChargeSlashVFX, reapingChargeTrailVFX, reapingChargeHitVFX, reapingChargeExecuteVFX,
                crescentRendVFX, crescentRendHitVFX, graveSweepVFX, graveSweepHitVFX, soulHarvestCastVFX,
                soulHarvestMarkVFX, soulHarvestTickVFX, soulHarvestProjectile, soulHarvestAbsorbVFX, deathsGraspCastVFX,
                deathsGraspTetherVFX, deathsGraspHitVFX, bloodReckoningCastVFX, bloodReckoningHitVFX,
                bloodReckoningDetonateVFX)
};

} // namespace ostras
