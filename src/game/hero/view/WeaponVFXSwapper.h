#pragma once

#include <filesystem>
#include <memory>

#include "base/Json.h"
#include "base/Result.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/hero/view/WeaponVFXProfile.h"
#include "rules/items/EquipmentTypes.h"

/// Dresses every attack of the hero in the effects of the weapon in hand: it picks that weapon's profile, pushes it
/// into the basic attack, the staff's basic bolt and dash, and that weapon's six skills, and empties the skills of the
/// other two weapons, so that nothing of a weapon put away shows. The weapon skill manager calls `Refresh` after each
/// change of weapon; a scripted scene may `ForceApply` one profile of its choice.
///
/// On the hero's root: `WeaponVFXSwapper::Instance`. The five profiles ship in content/weapons/effect_sets.json.
namespace ostras {

/// The shipped profiles, one for each kind of weapon; a scythe of any affinity uses the godslayer one.
struct WeaponVFXSets {
    WeaponVFXProfile divineSword;
    WeaponVFXProfile godslayerSword;
    WeaponVFXProfile divineStaff;
    WeaponVFXProfile godslayerStaff;
    WeaponVFXProfile godslayerScythe;
    JSON_FIELDS(divineSword, godslayerSword, divineStaff, godslayerStaff, godslayerScythe)

    static constexpr const char* FILE = "weapons/effect_sets.json";
    /// Reads the file and checks that every effect it names exists; Shipped from then on. Effects load first.
    static Result<int> Load(const std::filesystem::path& content);
    /// What Load read, or none; the engine forgets it at shutdown.
    static std::shared_ptr<const WeaponVFXSets> Shipped();
};

class WeaponVFXSwapper : public Component {
public:
    static inline Ref<WeaponVFXSwapper> Instance;

    std::shared_ptr<const WeaponVFXProfile> divineSwordProfile;
    std::shared_ptr<const WeaponVFXProfile> godslayerSwordProfile;
    std::shared_ptr<const WeaponVFXProfile> divineStaffProfile;
    std::shared_ptr<const WeaponVFXProfile> godslayerStaffProfile;
    std::shared_ptr<const WeaponVFXProfile> godslayerScytheProfile;

    /// The five profiles of the shipped sets.
    void UseShippedProfiles();
    /// Applies the equipped weapon's profile and clears the other weapons' skills; a missing profile changes nothing.
    void Refresh();
    /// Pushes one profile into everything at once, clearing nothing.
    void ForceApply(const WeaponVFXProfile* profile);

    WeaponAffinity CurrentAffinity() const { return _currentAffinity; }
    WeaponType CurrentWeaponType() const { return _currentWeaponType; }

private:
    void OnCreate() override;
    void OnStart() override;
    Routine RefreshWhenEquippedRoutine();

    /// A skill on the swapper's own object, else below it; null when the hero has none.
    template <class T>
    T* Find() const {
        if (T* own = Owner().Get<T>()) return own;
        return Owner().GetInChildren<T>(true);
    }
    const WeaponVFXProfile* ChooseProfile(WeaponType type, WeaponAffinity affinity) const;
    void ApplyBasicAttack(const WeaponVFXProfile& profile);
    void ApplyStaffBasics(const WeaponVFXProfile& profile);
    /// Each weapon's six skills; null empties them.
    void ApplySwordSkills(const WeaponVFXProfile* profile);
    void ApplyStaffSkills(const WeaponVFXProfile* profile);
    void ApplyScytheSkills(const WeaponVFXProfile* profile);

    WeaponAffinity _currentAffinity = WeaponAffinity::Divine;
    WeaponType _currentWeaponType = WeaponType::Sword;
};

} // namespace ostras
