#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/hero/AttackStepConfig.h"
#include "rules/hero/DamageTag.h"
#include "rules/items/EquipmentTypes.h"

/// Binds the hero's eighteen weapon skills (six a weapon) and the staff's dash to the weapon in hand. It follows the
/// equipped weapon's type: only that weapon's skill components are enabled, the hero's animator takes that weapon's
/// controller and the basic attack that weapon's three steps, and every check announces the type. It casts the staff's
/// and the scythe's skills and the staff's dash (the hero casts the sword's itself and keeps their cooldowns), tells
/// the automatic battle which skill to use at a distance and how far the hero reaches, finds the staff's basic-attack
/// target and shows its effects, resets every cooldown, and gives the skills panel a skill's damage tag.
///
/// Each skill has a reference of its own, set by the rig; one left empty is filled with the first component of that
/// skill's class on the hero's root or below, inactive ones included. The dash is never searched for: the rig sets
/// `riftBlink`.
namespace ostras {

class AnimatorController;
class AudioClip;
class IAutoSkill;
class Object;
class WeaponSkill;

class WeaponSkillManager : public Component {
public:
    static constexpr int WEAPON_COUNT = 3;
    static constexpr int SKILLS_PER_WEAPON = 6;
    static constexpr float SWORD_ATTACK_RANGE = 2.6f;
    static constexpr float DASH_COOLDOWN_WITHOUT_DASH = 8.0f;
    static constexpr float STAFF_EFFECT_LIFETIME = 1.5f;

    /// A weapon's six skills in row order, as the rig adds them.
    using SkillRow = std::array<WeaponSkill*, SKILLS_PER_WEAPON>;

    static inline Ref<WeaponSkillManager> Instance;

    /// The sword's skills, rows 1 to 6.
    Ref<WeaponSkill> phantomSlash, flashStrike, whirlwindSlash, myriadBlades, bladeFervor, bladeTempest;
    /// The staff's skills, rows 1 to 6.
    Ref<WeaponSkill> manaLance, arcaneDetonation, arcaneNova, astralBarrage, astralWell, manaBulwark;
    /// The staff's dash, wired by the rig.
    Ref<WeaponSkill> riftBlink;
    /// The scythe's skills, rows 1 to 6.
    Ref<WeaponSkill> scytheReapingCharge, scytheCrescentRend, scytheGraveSweep, scytheSoulHarvest, scytheDeathsGrasp,
        scytheBloodReckoning;

    /// The staff's basic attack: its cast and hit effects (names), its hit sound, and its reach.
    std::string arcaneVFX;
    std::string arcaneHitVFX;
    std::shared_ptr<const AudioClip> arcaneHitSFX;
    float arcaneHitSFXVolume = 0.5f;
    float staffAttackRange = 8.0f;
    /// The combo steps of the staff and the scythe; the sword's are taken from the hero.
    std::vector<std::shared_ptr<AttackStepConfig>> staffAttackConfigs =
        std::vector<std::shared_ptr<AttackStepConfig>>(3);
    std::vector<std::shared_ptr<AttackStepConfig>> scytheAttackConfigs =
        std::vector<std::shared_ptr<AttackStepConfig>>(3);
    float scytheAttackRange = 3.0f;
    /// The hero's animator controllers: the sword's is the base, the staff's and the scythe's override its swings.
    const AnimatorController* swordController = nullptr;
    const AnimatorController* staffOverrideController = nullptr;
    const AnimatorController* scytheOverrideController = nullptr;

    /// Raised at every check of the weapon, changed or not.
    Event<WeaponType> OnWeaponTypeChanged;

    WeaponType ActiveType() const { return _activeType; }
    int ActiveWeaponIndex() const { return static_cast<int>(_activeType); }
    bool IsSword() const { return _activeType == WeaponType::Sword; }
    bool IsStaff() const { return _activeType == WeaponType::Staff; }
    bool IsScythe() const { return _activeType == WeaponType::Scythe; }
    /// The skill of a weapon at row 1..6; null outside them or when the hero has none there.
    WeaponSkill* GetSkill(int weaponIndex, int row) const;
    /// The reference that holds a weapon's skill at row 1..6; null outside them.
    Ref<WeaponSkill>* SkillRef(int weaponIndex, int row);
    const Ref<WeaponSkill>* SkillRef(int weaponIndex, int row) const;
    /// Sets a weapon's six references from the skills the rig added, in row order.
    void SetWeaponSkills(int weaponIndex, const SkillRow& skills);
    /// The active weapon's skill at row 1..6.
    WeaponSkill* ActiveSkill(int row) const { return GetSkill(ActiveWeaponIndex(), row); }
    /// Every skill component found, of every weapon.
    std::vector<WeaponSkill*> AllSkills() const;

    /// Follows the equipped weapon.
    void Refresh();
    /// Casts row 1..6 of the staff or the scythe in hand; false for the sword, a missing skill or a refusal.
    bool TryExecuteSkill(int index);
    bool TryStaffDash();
    float StaffDashCooldownRemaining() const;
    float StaffDashCooldown() const;
    float BasicAttackRange() const;
    /// The automatic battle's candidates: the active weapon's skills in row order, only the equipped ones when the
    /// skill system is there.
    std::vector<IAutoSkill*> GetAutoSkills() const;
    float GetMaxCombatRange() const;
    /// The skill id to cast at `dist`: the shortest-reaching ready skill that still reaches; -1 for none.
    int GetBestSkillForRange(float dist) const;
    /// The staff's basic-attack target: the nearest valid enemy within `staffAttackRange`.
    Object* FindStaffTarget() const;
    void SpawnStaffCastEffect(Vec3 position) const;
    void SpawnStaffHitEffect(Vec3 position) const;
    void SetStaffBasicVFX(std::string vfx, std::string hitVfx);
    void ResetAllCooldowns();
    /// The damage tag of a weapon's skill at row 1..6, in hand or not.
    std::optional<DamageTag> GetSkillDamageTag(int weaponIndex, int slot) const;
    /// Fills the empty skill references from the hero's components, inactive ones included.
    void FindSkills();
    /// The first component of the class of a weapon's skill at row 1..6 on `root` or below, inactive ones included;
    /// null when there is none or outside the rows.
    static WeaponSkill* FindSkillOfRow(const Object& root, int weaponIndex, int row);

    /// A staff or scythe skill's (or the dash's) own `Execute`: whether the cast started.
    static bool ExecuteSkill(WeaponSkill& skill);
    /// A sword skill's own `Execute`: the cooldown the hero must keep, 0 when refused.
    static float ExecuteSwordSkill(WeaponSkill& skill);
    /// Crisis Nova: the staff's nova on the hero, at once, wherever the staff is.
    static void CrisisNova(Object& hero);
    /// A sword or scythe clip's event ("VFX", "Hit", "SlamHit", "End") to the handler of the skill's own class.
    static void DeliverSkillEvent(WeaponSkill& skill, std::string_view moment);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Routine StartUpRoutine();
    void SwapController(WeaponType type);
    void SwapAttackConfigs(WeaponType type);
    void CancelWeapon(int weaponIndex);

    std::vector<std::shared_ptr<AttackStepConfig>> _swordAttackConfigs;
    WeaponType _activeType = WeaponType::Sword;
    bool _initialized = false;
    bool _subscribed = false;
};

} // namespace ostras
