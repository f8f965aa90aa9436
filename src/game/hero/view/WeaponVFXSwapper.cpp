/*
 * Loads and checks the effect profiles, keeps them in one process-wide slot, and copies the names
 * of a chosen profile into the hero's attacks and skills. Load fills the slot, UseShippedProfiles
 * points the swapper at it, and Refresh picks a profile by the equipped weapon and hands it to the
 * Apply methods. Load must therefore succeed before UseShippedProfiles, and the profiles must be
 * set before Refresh, or nothing is applied. A null profile given to a skill method means "empty
 * these effects", while in Refresh and ForceApply it means "do nothing".
 */
#include "game/hero/view/WeaponVFXSwapper.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Content.h"
#include "engine/effects/Effects.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "game/hero/HeroWeapon.h"
#include "game/hero/PlayerController.h"
#include "game/items/EquipmentManager.h"
#include "game/skills/WeaponSkillManager.h"
#include "game/skills/scythe/ScytheBloodReckoning.h"
#include "game/skills/scythe/ScytheCrescentRend.h"
#include "game/skills/scythe/ScytheDeathsGrasp.h"
#include "game/skills/scythe/ScytheGraveSweep.h"
#include "game/skills/scythe/ScytheReapingCharge.h"
#include "game/skills/scythe/ScytheSoulHarvest.h"
#include "game/skills/staff/ArcaneDetonation.h"
#include "game/skills/staff/ArcaneNova.h"
#include "game/skills/staff/AstralBarrage.h"
#include "game/skills/staff/AstralWell.h"
#include "game/skills/staff/ManaBulwark.h"
#include "game/skills/staff/ManaLance.h"
#include "game/skills/staff/RiftBlink.h"
#include "game/skills/sword/BladeFervor.h"
#include "game/skills/sword/BladeTempest.h"
#include "game/skills/sword/FlashStrike.h"
#include "game/skills/sword/MyriadBladesConvergence.h"
#include "game/skills/sword/PhantomSlash.h"
#include "game/skills/sword/WhirlwindSlash.h"

namespace ostras {
namespace {

struct ShippedSets {
    std::shared_ptr<const WeaponVFXSets> sets;
    // True while a shutdown callback is registered for the slot, so that repeated access does not
    // register another.
    bool resetAtShutdown = false;
};

// The only way to the slot; the first access also arranges for its release.
ShippedSets& TheShipped() {
    static ShippedSets slot;
    if (!slot.resetAtShutdown) {
        slot.resetAtShutdown = true;
        Engine::AtShutdown([] {
            slot.sets.reset();
            // Clearing the flag lets the next access register again, should the engine start anew
            // in the same process.
            slot.resetAtShutdown = false;
        });
    }
    return slot;
}

/// Visits a profile's fields for the effects they name.
struct EffectNameCollector {
    // Points into the visited profile, which must outlive the collector and stay unchanged
    // meanwhile.
    std::vector<const std::string*> names;

    // Called by the profile's JsonFields with all its listed fields; the first argument is not
    // needed here. Each field goes to the Collect overload for its type, so a field added to
    // JSON_FIELDS is checked without further work, and one of a type with no matching overload
    // does not compile.
    template <class... Types>
    void Fields(std::string_view, const Types&... fields) {
        (Collect(fields), ...);
    }
    void Collect(const std::string& name) { names.push_back(&name); }
    void Collect(const std::vector<NormalAttackVFX>& steps) {
        for (const NormalAttackVFX& step : steps) {
            names.push_back(&step.slashVFX);
            for (const std::string& hit : step.hitVFX) names.push_back(&hit);
        }
    }
    // Offsets name no effect, but the overload must exist for the visit to compile.
    void Collect(const Vec3&) {}
};

/// The first effect a profile names that no effects file has; none when all are there.
std::optional<std::string> UnknownEffect(const WeaponVFXProfile& profile) {
    std::optional<std::string> unknown;
    const auto check = [&](const std::string& name) {
        // Empty names pass, as they mean "show nothing". Once one unknown name is found, the later
        // ones are no longer looked up.
        if (!unknown && !name.empty() && !Effects::Find(name)) unknown = name;
    };
    EffectNameCollector collector;
    profile.JsonFields(collector);
    for (const std::string* name : collector.names) check(*name);
    return unknown;
}

} // namespace

// Gives the number of profiles checked, 5 on success. The slot is written only after every check
// has passed, so a failed load leaves the earlier sets in place.
Result<int> WeaponVFXSets::Load(const std::filesystem::path& content) {
    Result<WeaponVFXSets> sets = Content::ReadJson<WeaponVFXSets>(content, FILE);
    if (!sets) return Failure{std::move(sets.error)};
    int count = 0;
    // The keys serve the error messages only and should match the field names in JSON_FIELDS. The
    // pointers lead into `sets`, so the loop must end before the sets are moved out. A new profile
    // needs an entry here, or it goes unchecked.
    for (auto [key, profile] : {std::pair{"divineSword", &sets->divineSword},
                                {"godslayerSword", &sets->godslayerSword},
                                {"divineStaff", &sets->divineStaff},
                                {"godslayerStaff", &sets->godslayerStaff},
                                {"godslayerScythe", &sets->godslayerScythe}}) {
        // A list read from the file may have any length, whatever the default in the struct: two
        // steps are refused with "expected 3 steps, got 2".
        if (profile->attackSteps.size() != WeaponVFXProfile::ATTACK_STEPS)
            return Failure{std::string(FILE) + ": " + key + ".attackSteps: expected " +
                           std::to_string(WeaponVFXProfile::ATTACK_STEPS) + " steps, got " +
                           std::to_string(profile->attackSteps.size())};
        if (std::optional<std::string> unknown = UnknownEffect(*profile))
            return Failure{std::string(FILE) + ": " + key + ": no effect \"" + *unknown + "\""};
        ++count;
    }
    // Replaces the pointer and not the sets behind it: holders of the earlier sets keep them alive
    // and unchanged, and see the new ones only after asking again.
    TheShipped().sets = std::make_shared<const WeaponVFXSets>(*std::move(sets));
    return count;
}

// The caller shares ownership, so the sets outlast the shutdown reset for as long as the caller
// holds them.
std::shared_ptr<const WeaponVFXSets> WeaponVFXSets::Shipped() {
    return TheShipped().sets;
}

void WeaponVFXSwapper::OnCreate() {
    Instance = this;
}

// Does not apply anything by itself; a Refresh must follow for the hero to show the new profiles.
// With nothing loaded, the profiles set before stay.
void WeaponVFXSwapper::UseShippedProfiles() {
    const std::shared_ptr<const WeaponVFXSets> sets = WeaponVFXSets::Shipped();
    if (!sets) return;
    // Each profile shares the life of the sets it belongs to.
    divineSwordProfile = std::shared_ptr<const WeaponVFXProfile>(sets, &sets->divineSword);
    godslayerSwordProfile = std::shared_ptr<const WeaponVFXProfile>(sets, &sets->godslayerSword);
    divineStaffProfile = std::shared_ptr<const WeaponVFXProfile>(sets, &sets->divineStaff);
    godslayerStaffProfile = std::shared_ptr<const WeaponVFXProfile>(sets, &sets->godslayerStaff);
    godslayerScytheProfile = std::shared_ptr<const WeaponVFXProfile>(sets, &sets->godslayerScythe);
}

void WeaponVFXSwapper::OnStart() {
    StartRoutine(RefreshWhenEquippedRoutine());
}

Routine WeaponVFXSwapper::RefreshWhenEquippedRoutine() {
    while (!EquipmentManager::Instance) co_await WaitFrame();
    // The save's gear lands a few frames after the equipment comes to life.
    for (int frame = 0; frame < 3; ++frame) co_await WaitFrame();
    Refresh();
}

// The pointer is borrowed from the swapper's own profile and may be null when that was never set.
// Every affinity but Godslayer gets the divine set, except for the scythe, which has a single one.
const WeaponVFXProfile* WeaponVFXSwapper::ChooseProfile(WeaponType type, WeaponAffinity affinity) const {
    const bool godslayer = affinity == WeaponAffinity::Godslayer;
    switch (type) {
        case WeaponType::Staff: return (godslayer ? godslayerStaffProfile : divineStaffProfile).get();
        case WeaponType::Scythe: return godslayerScytheProfile.get();
        // Leaves the switch for the sword's return below, which also gives the function a result
        // for a value outside the enum.
        case WeaponType::Sword: break;
    }
    return (godslayer ? godslayerSwordProfile : divineSwordProfile).get();
}

// Bare hands count as a divine sword, and a weapon without affinity as a divine one.
void WeaponVFXSwapper::Refresh() {
    const std::optional<HeroWeapon> weapon = HeroWeapon::Equipped();
    const WeaponType type = weapon ? weapon->type : WeaponType::Sword;
    const WeaponAffinity affinity =
        !weapon || weapon->affinity == WeaponAffinity::None ? WeaponAffinity::Divine : weapon->affinity;
    // Recorded before the profile is looked up, so CurrentAffinity and CurrentWeaponType follow
    // the weapon even when no profile is applied.
    _currentAffinity = affinity;
    _currentWeaponType = type;
    const WeaponVFXProfile* profile = ChooseProfile(type, affinity);
    // Without its profile the weapon keeps whatever effects it had.
    if (!profile) return;

    ApplyBasicAttack(*profile);
    switch (type) {
        case WeaponType::Scythe:
            // In each case the weapon in hand gets the profile and the other two get null. A new
            // weapon type needs its own case here and a null call in the others.
            ApplyScytheSkills(profile);
            ApplySwordSkills(nullptr);
            ApplyStaffSkills(nullptr);
            break;
        case WeaponType::Staff:
            // Only the staff case writes the bolt and the dash; under a sword or a scythe they
            // keep their last effects.
            ApplyStaffBasics(*profile);
            ApplyStaffSkills(profile);
            ApplySwordSkills(nullptr);
            ApplyScytheSkills(nullptr);
            break;
        case WeaponType::Sword:
            ApplySwordSkills(profile);
            ApplyStaffSkills(nullptr);
            ApplyScytheSkills(nullptr);
            break;
    }
}

// Leaves the recorded affinity and weapon type alone, and the next Refresh that finds a profile
// overwrites what was pushed here. Names the profile leaves empty are pushed as empty into the
// skills; only unset attack steps are skipped.
void WeaponVFXSwapper::ForceApply(const WeaponVFXProfile* profile) {
    if (!profile) return;
    ApplyBasicAttack(*profile);
    ApplyStaffBasics(*profile);
    ApplySwordSkills(profile);
    ApplyStaffSkills(profile);
    ApplyScytheSkills(profile);
}

void WeaponVFXSwapper::ApplyBasicAttack(const WeaponVFXProfile& profile) {
    Ref<PlayerController> hero = PlayerController::Instance;
    if (!hero) return;
    // Pushed even when empty, unlike the steps below.
    hero->SetHitVFX(profile.normalHitVFX);
    // Load guarantees three steps, but ForceApply takes a profile from anywhere: one with two
    // steps sets steps 0 and 1, and one with five is cut off after the third.
    const int steps = std::min<int>(static_cast<int>(profile.attackSteps.size()), WeaponVFXProfile::ATTACK_STEPS);
    for (int step = 0; step < steps; ++step) {
        const NormalAttackVFX& vfx = profile.attackSteps[static_cast<size_t>(step)];
        // A step the profile leaves unset keeps its own effects.
        if (vfx.slashVFX.empty() && vfx.hitVFX.empty()) continue;
        // One name is enough to get here, and then the whole step is replaced: a step with hit
        // effects but no slash passes an empty slash name. Offsets alone do not count, as the test
        // above looks at names only.
        hero->SetAttackStepVFX(step, vfx.slashVFX, vfx.hitVFX, vfx.positionOffset, vfx.rotationOffset);
    }
}

// Takes a reference, since these effects are only ever replaced and never emptied by a null
// profile. The bolt and the dash are looked up separately, so either may be missing.
void WeaponVFXSwapper::ApplyStaffBasics(const WeaponVFXProfile& profile) {
    if (auto* skills = Find<WeaponSkillManager>())
        skills->SetStaffBasicVFX(profile.staffBasicVFX, profile.staffBasicHitVFX);
    if (auto* blink = Find<RiftBlink>()) {
        blink->SetVFX(profile.riftBlinkExplosionVFX, profile.riftBlinkHitVFX);
        blink->gravityRiftVFX = profile.gravityRiftVFX;
    }
}

void WeaponVFXSwapper::ApplySwordSkills(const WeaponVFXProfile* profile) {
    // Null empties every effect: the blades' dash offsets go back to nothing.
    const WeaponVFXProfile none;
    // Both choices are lasting objects of the same type, so this binds a reference and copies no
    // profile. `none` must live to the end of the method.
    const WeaponVFXProfile& p = profile ? *profile : none;
    // The hero may lack any of these skills; each is looked up on its own, and a missing one does
    // not hold up the rest.
    if (auto* phantom = Find<PhantomSlash>())
        phantom->SetVFX(p.phantomSlashVFX, p.phantomDashTrailVFX, p.phantomHitVFX);
    if (auto* flash = Find<FlashStrike>()) flash->SetVFX(p.flashSlashVFX, p.flashHitVFX);
    if (auto* whirlwind = Find<WhirlwindSlash>()) whirlwind->SetVFX(p.whirlwindSlashVFX, p.whirlwindHitVFX);
    if (auto* myriad = Find<MyriadBladesConvergence>())
        myriad->SetVFX(p.myriadDashVFX, p.myriadSlamVFX, p.myriadHitVFX, p.myriadDashPositionOffset,
                       p.myriadDashRotationOffset);
    if (auto* fervor = Find<BladeFervor>()) fervor->SetVFX(p.bladeFervorBuffVFX);
    if (auto* tempest = Find<BladeTempest>()) tempest->SetVFX(p.bladeTempestStormVFX, p.bladeTempestHitVFX);
}

void WeaponVFXSwapper::ApplyStaffSkills(const WeaponVFXProfile* profile) {
    // The staff's basic bolt and its dash are no skills: emptying the staff leaves them as they are.
    const WeaponVFXProfile none;
    const WeaponVFXProfile& p = profile ? *profile : none;
    if (auto* lance = Find<ManaLance>()) lance->SetVFX(p.manaLanceBeamVFX, p.manaLanceHitVFX);
    if (auto* detonation = Find<ArcaneDetonation>())
        detonation->SetVFX(p.arcaneDetonationVFX, p.arcaneDetonationHitVFX);
    if (auto* nova = Find<ArcaneNova>()) nova->SetVFX(p.arcaneNovaVFX, p.arcaneNovaHitVFX);
    if (auto* barrage = Find<AstralBarrage>())
        barrage->SetVFX(p.astralBarrageBurstVFX, p.astralBarrageBurstLiteVFX, p.astralBarrageHitVFX);
    if (auto* well = Find<AstralWell>()) well->SetVFX(p.astralWellFieldVFX, p.astralWellHitVFX);
    if (auto* bulwark = Find<ManaBulwark>())
        bulwark->SetVFX(p.manaBulwarkShieldVFX, p.manaBulwarkBurstVFX, p.manaBulwarkHitVFX);
}

// Works as the other two do: a default profile stands in for null, and its empty names clear the
// six skills.
void WeaponVFXSwapper::ApplyScytheSkills(const WeaponVFXProfile* profile) {
    const WeaponVFXProfile none;
    const WeaponVFXProfile& p = profile ? *profile : none;
    if (auto* charge = Find<ScytheReapingCharge>())
        charge->SetVFX(p.reapingChargeSlashVFX, p.reapingChargeTrailVFX, p.reapingChargeHitVFX,
                       p.reapingChargeExecuteVFX);
    if (auto* crescent = Find<ScytheCrescentRend>()) crescent->SetVFX(p.crescentRendVFX, p.crescentRendHitVFX);
    if (auto* sweep = Find<ScytheGraveSweep>()) sweep->SetVFX(p.graveSweepVFX, p.graveSweepHitVFX);
    if (auto* harvest = Find<ScytheSoulHarvest>())
        harvest->SetVFX(p.soulHarvestCastVFX, p.soulHarvestMarkVFX, p.soulHarvestTickVFX, p.soulHarvestProjectile,
                        p.soulHarvestAbsorbVFX);
    if (auto* grasp = Find<ScytheDeathsGrasp>())
        grasp->SetVFX(p.deathsGraspCastVFX, p.deathsGraspTetherVFX, p.deathsGraspHitVFX);
    if (auto* reckoning = Find<ScytheBloodReckoning>())
        reckoning->SetVFX(p.bloodReckoningCastVFX, p.bloodReckoningHitVFX, p.bloodReckoningDetonateVFX);
}

} // namespace ostras
