#pragma once

#include <memory>

#include "engine/scene/Object.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentManager.h"
#include "game/skills/SkillContract.h"
#include "tests/game/hero/HeroFixture.h"

/// A skill of any weapon and row that does nothing of its own: the shared steps of every skill, opened up, with a
/// count of its cancels. And the hero's gear, to change weapons by.
namespace ostras::test {

class TestSkill : public WeaponSkill, public ISkillDamageTag {
public:
    float reach = 5.0f;
    int cancels = 0;

    float CombatRange() const override { return reach; }
    DamageTag GetDamageTag() const override { return damageTag; }
    void CancelSkill() override {
        ++cancels;
        WeaponSkill::CancelSkill();
    }

    bool Execute() { return BeginCast(); }
    float ExecuteSword() { return BeginCast() ? CastCooldown() : 0.0f; }
    StrikeReport Hit(const SkillStrike& strike) { return Strike(strike); }
    void Leech(float damage) { StealLife(damage); }
};

inline TestSkill& AddTestSkill(Object& root, int weaponIndex, int row, float reach = 5.0f) {
    auto& skill = root.Add<TestSkill>();
    skill.weaponIndex = weaponIndex;
    skill.skillIndex = row;
    skill.reach = reach;
    return skill;
}

inline EquipmentManager& AddGear() {
    return Object::Create("Items").Add<EquipmentManager>();
}

inline void Wield(EquipmentManager& gear, WeaponType type, WeaponAffinity affinity = WeaponAffinity::Godslayer) {
    gear.Equip(EquipmentItem::Create(EquipSlot::Weapon, EquipGrade{}, affinity, type));
}

} // namespace ostras::test
