#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "rules/items/EquipmentTypes.h"

/// A weapon with an affinity carries one special option, chosen by its type and affinity and scaled by its grade:
/// divine piercing (part of each hit ignores armour), bleed (stacking damage over time), divine judgment (basic
/// attacks mark, skills detonate the mark) or the abyssal curse, which players know as "Slayer Echo" (stacks that
/// burst at five). `WeaponOptionTable` is the rule book; `WeaponSpecialOption` is the one component on the hero that
/// holds the option of the weapon in hand, keeps the stacks and marks of each enemy, ticks them every frame and deals
/// their extra damage. Enemies are named by the instance id of their body's object.
namespace ostras {

class Object;
struct EnemyTarget;

enum class WeaponOptionType : int32_t { None = 0, DivinePiercing = 1, Bleed = 2, DivineJudgment = 3, AbyssalCurse = 4 };

class WeaponOptionTable {
public:
    static constexpr int GRADE_COUNT = 28;
    /// Percentages by grade index (tier × 4 + level − 1); the four levels of a tier share one value.
    static const std::array<float, GRADE_COUNT> DivinePiercingValues;
    static const std::array<float, GRADE_COUNT> BleedValues;
    static const std::array<float, GRADE_COUNT> DivineJudgmentValues;
    static const std::array<float, GRADE_COUNT> AbyssalCurseValues;

    static WeaponOptionType GetOptionType(WeaponAffinity affinity, WeaponType weaponType);
    /// The index is clamped to 0..27; None is worth 0.
    static float GetValue(WeaponOptionType type, int gradeIndex);
    /// Empty for None.
    static std::string GetOptionName(WeaponOptionType type);
    static std::string GetDescription(WeaponOptionType type, float value);
};

class WeaponSpecialOption : public Component {
public:
    static constexpr int BLEED_MAX_STACKS = 5;
    static constexpr float BLEED_DURATION = 4.0f;
    static constexpr float BLEED_PROC_CHANCE = 0.35f;
    static constexpr float JUDGMENT_DURATION = 5.0f;
    static constexpr float JUDGMENT_REAPPLY_CD = 1.5f;
    static constexpr int CURSE_MAX_STACKS = 5;
    static constexpr float CURSE_DURATION = 5.0f;
    static constexpr float CURSE_PROC_CHANCE = 0.35f;

    struct BleedRecord {
        int32_t stacks = 0;
        float dpsPercent = 0.0f;
        double expireTime = 0.0;
        double nextTick = 0.0;
    };

    static inline Ref<WeaponSpecialOption> Instance;

    /// Effect names: the looping statuses shown on an affected enemy, and the one-shot bursts.
    std::string bleedVFX, judgmentMarkVFX, curseVFX;
    std::string judgmentTriggerVFX, curseTriggerVFX;

    WeaponOptionType ActiveType() const { return _activeType; }
    float ActiveValue() const { return _activeValue; }

    /// After one hero hit on one enemy.
    void OnHit(uint64_t targetID, float atkPower, bool isBasicAttack, const EnemyTarget& target);
    /// A skill cast or a basic-attack hit begins: a hook for options that act on it; none does yet.
    void BeginAction() {}
    /// With divine piercing: v/100 of the hit as the armour-free `rawDmg`, the rest as `finalDmg`.
    float ApplyDivinePiercingDamage(float finalDmg, float defense, float rawDmg) const;
    /// (rest, true damage) of a total.
    std::pair<float, float> ApplyDivinePiercing(float totalDmg) const;
    /// What the bleed had still to deal, at once × `payoutMultiplier`; the bleed ends. The caller deals it.
    float DetonateBleed(uint64_t targetID, float payoutMultiplier);
    bool HasBleed(uint64_t targetID) const { return GetBleedStacks(targetID) > 0; }
    int GetBleedStacks(uint64_t targetID) const;
    bool HasCurse(uint64_t targetID) const { return GetCurseStacks(targetID) > 0; }
    int GetCurseStacks(uint64_t targetID) const;
    bool HasJudgmentMark(uint64_t targetID) const { return _judgmentExpiry.contains(targetID); }
    /// Re-reads the weapon in hand; a change of any equipment clears every stack and mark.
    void RefreshFromEquipment();

    /// The enemy body whose object has this id, among the live enemies of every kind; the empty target when none.
    static EnemyTarget FindEnemyByID(uint64_t targetID);
    static Object* FindTransformByID(uint64_t targetID);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void Update() override;

private:
    bool TryApplyBleed(uint64_t targetID);
    void ApplyJudgmentMark(uint64_t targetID);
    float ConsumeJudgmentMark(uint64_t targetID, float atkPower);
    float TryApplyCurse(uint64_t targetID, float atkPower);
    void TickBleed();
    void TickJudgment();
    void TickCurse();
    void DealMagic(const EnemyTarget& target, float damage, WeaponOptionType colour);
    static float SpecialDamageMultiplier(float targetHPFraction);
    static float ApplyDefenseReduction(float rawDmg, float defense, bool isPhysical);
    static void SetPopupColor(WeaponOptionType type);
    void ShowStatus(std::map<uint64_t, Ref<Object>>& shown, uint64_t targetID, const std::string& effect);
    static void RemoveStatus(std::map<uint64_t, Ref<Object>>& shown, uint64_t targetID);
    void SpawnBurst(uint64_t targetID, const std::string& effect) const;
    void ClearAll();

    WeaponOptionType _activeType = WeaponOptionType::None;
    float _activeValue = 0.0f;
    std::map<uint64_t, BleedRecord> _bleedStacks;
    std::map<uint64_t, double> _judgmentExpiry;
    std::map<uint64_t, double> _judgmentReapplyAt;
    std::map<uint64_t, int32_t> _curseStacks;
    std::map<uint64_t, double> _curseExpiry;
    std::map<uint64_t, Ref<Object>> _bleedVFXInstances;
    std::map<uint64_t, Ref<Object>> _judgmentVFXInstances;
    std::map<uint64_t, Ref<Object>> _curseVFXInstances;
};

} // namespace ostras
