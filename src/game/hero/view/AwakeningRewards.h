#pragma once

#include <string>
#include <string_view>

#include "base/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// What the hero's awakening ranks let it wear: a glow on the weapon, an aura about it, wings (a halo with a
/// godslayer weapon) on the back, a crown (dark with a godslayer weapon) on the head, and the god-form button on the
/// battle screen. Everything is authored hidden and shows only when a rank grants it. The hero's own component is
/// `AwakeningRewards::Instance`; an arena opponent's (its object tagged "Enemy") is dressed from its snapshot.
namespace ostras {

class Object;

/// An opponent's awakening as its snapshot records it.
struct AwakeningSnapshotData {
    int rankIndex = 0;
    JSON_FIELDS(rankIndex)
};

class AwakeningRewards : public Component {
public:
    static inline Ref<AwakeningRewards> Instance;

    Ref<Object> divineSwordEffect;
    Ref<Object> godslayerSwordEffect;
    Ref<Object> divineStaffEffect;
    Ref<Object> godslayerStaffEffect;
    Ref<Object> godslayerScytheEffect;
    Ref<Object> divineSwordAura;
    Ref<Object> godslayerSwordAura;
    Ref<Object> divineStaffAura;
    Ref<Object> godslayerStaffAura;
    Ref<Object> godslayerScytheAura;
    Ref<Object> wingsObject;
    Ref<Object> haloObject;
    Ref<Object> holyCrownObject;
    Ref<Object> darkCrownObject;
    Ref<Object> godFormButtonObj;

    /// All five at once.
    void ActivateWeaponEffects(bool active);
    void ActivateWeaponAuras(bool active);
    /// Wings, or the halo with a godslayer weapon.
    void ActivateWings(bool active);
    /// The holy crown, or the dark one with a godslayer weapon.
    void ActivateHolyCrown(bool active);
    void ActivateGodFormButton(bool active);
    /// Dresses an opponent from its awakening record ({"rankIndex":5}) and the key of its weapon ("DivineSword").
    void ApplyFromSnapshot(std::string_view awakeningJson, std::string_view weaponType);

    bool BackSlotShowing() const;
    bool HeadSlotShowing() const;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void ShowBackSlot(bool active, bool godslayer);
    void ShowHeadSlot(bool active, bool godslayer);
    void OnEquipmentChanged();
};

} // namespace ostras
