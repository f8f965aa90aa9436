#include "game/hero/view/PlayerModelSwapper.h"

#include <optional>
#include <string>
#include <tuple>

#include "engine/animation/Animator.h"
#include "engine/animation/Figure.h"
#include "engine/scene/Object.h"
#include "game/hero/AnimEventRelay.h"
#include "game/hero/HeroWeapon.h"
#include "game/hero/PlayerController.h"
#include "game/items/EquipmentManager.h"
#include "game/progression/SkinSystem.h"

namespace ostras {
namespace {

/// The first animator of a body, on it or below it, hidden or not.
Animator* BodyAnimator(Object& model) {
    if (Animator* own = model.Get<Animator>()) return own;
    return model.GetInChildren<Animator>(true);
}

/// Only the body shown passes its clips' events to the hero.
void SetRelaying(Object& model, bool relaying) {
    for (AnimEventRelay* relay : model.GetAllInChildren<AnimEventRelay>(true)) relay->SetActive(relaying);
    if (AnimEventRelay* relay = model.Get<AnimEventRelay>()) relay->SetActive(relaying);
}

} // namespace

void PlayerModelSwapper::OnCreate() {
    Instance = this;
    KeepBodiesPosed();
}

void PlayerModelSwapper::KeepBodiesPosed() {
    // A body shown again carries on where it stood rather than starting its clips afresh.
    for (const Ref<Object>& model : {modelDefault, modelGod}) {
        if (!model) continue;
        for (Animator* animator : model->GetAllInChildren<Animator>(true)) animator->keepStateWhenDisabled = true;
        if (Animator* own = model->Get<Animator>()) own->keepStateWhenDisabled = true;
    }
}

void PlayerModelSwapper::OnStart() {
    // The bodies may have been handed over after this component came to life.
    KeepBodiesPosed();
    SetShown(modelGod, false);
    ShowModel(modelDefault.Get(), modelGod.Get());
    _isGodActive = false;
    // A worn skin may make another body the base.
    if (SkinSystem* skins = SkinSystem::Instance.Get()) skins->ReapplyVisuals();
    RefreshWeaponVisual();
    StartRoutine(FollowEquipmentRoutine());
}

void PlayerModelSwapper::OnDestroy() {
    if (Ref<EquipmentManager> equipment = EquipmentManager::Instance)
        equipment->OnEquipmentChanged.UnsubscribeAll(*this);
}

Routine PlayerModelSwapper::FollowEquipmentRoutine() {
    while (!EquipmentManager::Instance) co_await WaitFrame();
    EquipmentManager::Instance->OnEquipmentChanged.Subscribe(this, [this] { RefreshWeaponVisual(); });
    // The save's gear lands a frame or two after the equipment itself comes to life.
    co_await WaitFrame();
    co_await WaitFrame();
    RefreshWeaponVisual();
}

void PlayerModelSwapper::ActivateGod() {
    _overrideActive = true;
    ShowGodModel();
}

void PlayerModelSwapper::ActivateDefault() {
    _overrideActive = false;
    ShowBase();
}

void PlayerModelSwapper::SetBaseModel(BaseModel baseModel) {
    if (baseModel == _base) return;
    _base = baseModel;
    // A god form under way keeps the god body; the default body shows once it ends.
    if (_overrideActive && baseModel == BaseModel::Default) return;
    ShowBase();
}

void PlayerModelSwapper::ShowBase() {
    if (_base == BaseModel::God) {
        ShowGodModel();
        return;
    }
    ShowModel(modelDefault.Get(), modelGod.Get());
    _isGodActive = false;
    ApplyWeaponVisual(_currentWeaponAffinity, _currentWeaponType);
}

void PlayerModelSwapper::ShowGodModel() {
    ShowModel(modelGod.Get(), modelDefault.Get());
    _isGodActive = true;
    ApplyWeaponVisual(_currentWeaponAffinity, _currentWeaponType);
}

void PlayerModelSwapper::ShowModel(Object* shown, Object* hidden) {
    if (hidden) {
        hidden->SetActive(false);
        SetRelaying(*hidden, false);
    }
    if (!shown) return;
    shown->SetActive(true);
    Figure* to = shown->Get<Figure>();
    if (Figure* from = hidden ? hidden->Get<Figure>() : nullptr; from && to)
        for (const Ref<Object>& worn : carried)
            if (worn)
                if (std::optional<std::string> point = from->AttachedPoint(*worn)) to->Attach(*worn, *point);
    shown->localRotation = NO_ROTATION;
    SetRelaying(*shown, true);
    if (Ref<PlayerController> hero = PlayerController::Instance)
        if (Animator* animator = BodyAnimator(*shown)) hero->RebindAnimator(animator);
}

void PlayerModelSwapper::RefreshWeaponVisual() {
    // No weapon in hand: the hero fights as with a divine sword.
    const HeroWeapon weapon = HeroWeapon::Equipped().value_or(HeroWeapon{.affinity = WeaponAffinity::Divine});
    ApplyWeaponVisual(weapon.affinity == WeaponAffinity::None ? WeaponAffinity::Divine : weapon.affinity, weapon.type);
}

void PlayerModelSwapper::ApplyWeaponVisual(WeaponAffinity affinity, WeaponType weaponType) {
    _currentWeaponAffinity = affinity;
    _currentWeaponType = weaponType;
    const bool godslayer = affinity == WeaponAffinity::Godslayer;
    const bool sword = weaponType == WeaponType::Sword;
    const bool staff = weaponType == WeaponType::Staff;
    // There is one scythe, whatever its affinity.
    const bool scythe = weaponType == WeaponType::Scythe;
    for (auto [divineSword, godslayerSword, divineStaff, godslayerStaff, godslayerScythe] :
         {std::tuple{defaultDivineSword, defaultGodslayerSword, defaultDivineStaff, defaultGodslayerStaff,
                     defaultGodslayerScythe},
          std::tuple{godDivineSword, godGodslayerSword, godDivineStaff, godGodslayerStaff, godGodslayerScythe}}) {
        SetShown(divineSword, sword && !godslayer);
        SetShown(godslayerSword, sword && godslayer);
        SetShown(divineStaff, staff && !godslayer);
        SetShown(godslayerStaff, staff && godslayer);
        SetShown(godslayerScythe, scythe);
    }
}

} // namespace ostras
