/*
 * Shows or hides the objects that mark an awakened hero: weapon effects and auras, a back piece, a
 * head piece and the god-form button. The Activate methods switch them directly, and an equipment
 * change swaps the back and head pieces to suit the weapon in hand. ApplyFromSnapshot instead
 * dresses a hero from stored data, taking rank and weapon from its arguments rather than from the
 * equipment.
 */
#include "game/hero/view/AwakeningRewards.h"

#include <array>

#include "base/Log.h"
#include "engine/scene/Object.h"
#include "game/hero/HeroWeapon.h"
#include "game/items/EquipmentManager.h"

namespace ostras {
namespace {

bool Showing(const Ref<Object>& object) {
    return object && object->ActiveSelf();
}

bool HoldsGodslayer() {
    const std::optional<HeroWeapon> weapon = HeroWeapon::Equipped();
    return weapon && weapon->affinity == WeaponAffinity::Godslayer;
}

/// The index among the five weapon kinds (divine sword, godslayer sword, divine staff, godslayer staff, scythe)
/// that an opponent's weapon key names.
size_t KindOfKey(std::string_view key) {
    // The exact keys come first: "GodslayerStaff" also contains "Staff" and would otherwise end as
    // the divine kind. A key that matches nothing, the empty one included, falls back to the
    // divine sword.
    if (key == "DivineSword") return 0;
    if (key == "GodslayerSword") return 1;
    if (key == "DivineStaff") return 2;
    if (key == "GodslayerStaff") return 3;
    if (key.find("Scythe") != std::string_view::npos) return 4;
    if (key.find("Staff") != std::string_view::npos) return 2;
    return 0;
}

} // namespace

void AwakeningRewards::OnCreate() {
    // An object tagged as an enemy keeps out of Instance, so it can't displace the hero's own.
    if (Owner().tag != "Enemy") Instance = this;
}

void AwakeningRewards::OnEnable() {
    if (Ref<EquipmentManager> equipment = EquipmentManager::Instance)
        equipment->OnEquipmentChanged.Subscribe(this, [this] { OnEquipmentChanged(); });
}

void AwakeningRewards::OnDisable() {
    if (Ref<EquipmentManager> equipment = EquipmentManager::Instance)
        equipment->OnEquipmentChanged.UnsubscribeAll(*this);
}

void AwakeningRewards::OnEquipmentChanged() {
    // Wings turn into the halo, and the holy crown into the dark one, as a godslayer weapon comes into the hand.
    const bool godslayer = HoldsGodslayer();
    // What is showing is read before anything changes, so a hidden slot stays hidden and only the
    // choice within a visible one changes.
    ShowBackSlot(BackSlotShowing(), godslayer);
    ShowHeadSlot(HeadSlotShowing(), godslayer);
}

void AwakeningRewards::ActivateWeaponEffects(bool active) {
    for (const Ref<Object>& effect :
         {divineSwordEffect, godslayerSwordEffect, divineStaffEffect, godslayerStaffEffect, godslayerScytheEffect})
        SetShown(effect, active);
}

void AwakeningRewards::ActivateWeaponAuras(bool active) {
    for (const Ref<Object>& aura :
         {divineSwordAura, godslayerSwordAura, divineStaffAura, godslayerStaffAura, godslayerScytheAura})
        SetShown(aura, active);
}

void AwakeningRewards::ActivateWings(bool active) {
    ShowBackSlot(active, HoldsGodslayer());
}

void AwakeningRewards::ActivateHolyCrown(bool active) {
    ShowHeadSlot(active, HoldsGodslayer());
}

void AwakeningRewards::ActivateGodFormButton(bool active) {
    SetShown(godFormButtonObj, active);
}

// At most one of the two is shown, whatever the arguments; with active false both go.
void AwakeningRewards::ShowBackSlot(bool active, bool godslayer) {
    SetShown(wingsObject, active && !godslayer);
    SetShown(haloObject, active && godslayer);
}

void AwakeningRewards::ShowHeadSlot(bool active, bool godslayer) {
    SetShown(holyCrownObject, active && !godslayer);
    SetShown(darkCrownObject, active && godslayer);
}

bool AwakeningRewards::BackSlotShowing() const {
    return Showing(wingsObject) || Showing(haloObject);
}

bool AwakeningRewards::HeadSlotShowing() const {
    return Showing(holyCrownObject) || Showing(darkCrownObject);
}

void AwakeningRewards::ApplyFromSnapshot(std::string_view awakeningJson, std::string_view weaponType) {
    if (awakeningJson.empty() || awakeningJson == "{}") return;
    Result<AwakeningSnapshotData> snapshot = json::Read<AwakeningSnapshotData>(awakeningJson);
    if (!snapshot) {
        log::Warning("[AwakeningRewards] Snapshot parse failed: {}", snapshot.error);
        return;
    }
    const int rank = snapshot->rankIndex;
    const size_t kind = KindOfKey(weaponType);
    // Both arrays must keep the order of KindOfKey, whose result indexes them.
    const std::array<Ref<Object>, 5> effects{divineSwordEffect, godslayerSwordEffect, divineStaffEffect,
                                             godslayerStaffEffect, godslayerScytheEffect};
    const std::array<Ref<Object>, 5> auras{divineSwordAura, godslayerSwordAura, divineStaffAura, godslayerStaffAura,
                                           godslayerScytheAura};
    // The rank steps add up: rank 2 brings the effect, 3 the aura as well, 5 the back and head
    // pieces too. A lower rank hides nothing that was already on.
    if (rank > 1) {
        // All five are hidden first, so only the one for this weapon is left on.
        ActivateWeaponEffects(false);
        SetShown(effects[kind], true);
    }
    if (rank > 2) {
        ActivateWeaponAuras(false);
        SetShown(auras[kind], true);
    }
    if (rank > 4) {
        // Read from the key, since HoldsGodslayer would look at the equipped weapon, not the one
        // passed in.
        const bool godslayer = weaponType.find("Godslayer") != std::string_view::npos;
        ShowBackSlot(true, godslayer);
        ShowHeadSlot(true, godslayer);
    }
    log::Info("[AwakeningRewards] Ghost snapshot: rank={}, weapon={}", rank, weaponType);
}

} // namespace ostras
