#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "rules/items/EquipmentTypes.h"

/// The hero's two bodies, the knight and the god, and the weapon in their hand. Only one body shows at a time, and
/// the hero controller drives that body's animator; each body carries all five weapon models, and exactly the one
/// that matches the equipped weapon's kind and affinity shows. The god form shows the god body for its duration
/// (`ActivateGod`, `ActivateDefault`); the base body is the one shown otherwise.
///
/// On the hero's root: `PlayerModelSwapper::Instance`.
namespace ostras {

class Animator;
class Object;

class PlayerModelSwapper : public Component {
public:
    enum class BaseModel { Default = 0, God = 1 };

    static inline Ref<PlayerModelSwapper> Instance;

    Ref<Object> modelDefault;
    Ref<Object> modelGod;
    Ref<Object> defaultDivineSword;
    Ref<Object> defaultGodslayerSword;
    Ref<Object> defaultDivineStaff;
    Ref<Object> defaultGodslayerStaff;
    Ref<Object> defaultGodslayerScythe;
    Ref<Object> godDivineSword;
    Ref<Object> godGodslayerSword;
    Ref<Object> godDivineStaff;
    Ref<Object> godGodslayerStaff;
    Ref<Object> godGodslayerScythe;
    /// What the hero wears over either body (the swing trail, the cosmetics): attached to a point of the shown
    /// body, it moves to the same point of the other body when that one shows.
    std::vector<Ref<Object>> carried;

    bool IsGodActive() const { return _isGodActive; }
    BaseModel CurrentBase() const { return _base; }
    WeaponAffinity CurrentWeaponAffinity() const { return _currentWeaponAffinity; }
    WeaponType CurrentWeaponType() const { return _currentWeaponType; }

    /// The god form's override: the god body until `ActivateDefault`.
    void ActivateGod();
    /// Ends the override and shows the base body.
    void ActivateDefault();
    /// A Default base chosen during the override shows once the override ends.
    void SetBaseModel(BaseModel baseModel);
    /// The weapon model of the equipped weapon; a divine sword without a weapon.
    void RefreshWeaponVisual();
    /// Shows, on both bodies, the one weapon model of that kind and affinity and hides the other nine.
    void ApplyWeaponVisual(WeaponAffinity affinity, WeaponType weaponType);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void KeepBodiesPosed();
    void ShowBase();
    void ShowGodModel();
    /// Shows `model` upright, hides the other, and hands its animator to the hero.
    void ShowModel(Object* shown, Object* hidden);
    Routine FollowEquipmentRoutine();

    bool _isGodActive = false;
    bool _overrideActive = false;
    BaseModel _base = BaseModel::Default;
    WeaponAffinity _currentWeaponAffinity = WeaponAffinity::Divine;
    WeaponType _currentWeaponType = WeaponType::Sword;
};

} // namespace ostras
