/*
 * Turns the plain values of a snapshot into the state GhostPlayerAI fights with. Init bounds the
 * stats and looks up the ghost's components; ApplySnapshot picks the weapon and, from it,
 * everything that depends on it. Skill levels and equipped ids arrive for all three weapons
 * through calls of their own and are stored whole. WriteSkillLevels and RebuildEquippedMask then
 * work out the current weapon's part, and run both when the weapon is chosen and when new lists
 * arrive, so either may come first. ApplySnapshot uses the agent that Init looks up, so Init
 * belongs before it.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "base/Log.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavAgent.h"
#include "engine/scene/Object.h"
#include "game/arena/GhostPlayerAI.h"
#include "game/hero/PlayerController.h"
#include "game/hero/view/AwakeningRewards.h"

/// The ghost's set-up from another player's snapshot: its stats bounded, its weapon, combo, models, effects and
/// controller chosen, its skill levels and equipped slots read. The fight itself is GhostPlayerAI.cpp's.
namespace ostras {
namespace {

constexpr float BRAIN_MIN_ATTACK_SPEED = 0.5f;
constexpr float BRAIN_DEFAULT_MOVE_SPEED = 5.0f;
/// No snapshot of a real build comes near these; they keep another player's numbers from breaking the fight.
constexpr float BRAIN_STAT_CEILING = 1.0e9f;
constexpr float BRAIN_MOVE_SPEED_CEILING = 30.0f;
constexpr float BRAIN_ATTACK_SPEED_CEILING = 10.0f;
constexpr int32_t BRAIN_LEVEL_CEILING = 10000;
constexpr float BRAIN_STAFF_STOPPING_DISTANCE = 5.0f;
constexpr float BRAIN_STOPPING_SHARE = 0.8f;

/// A number of another player's snapshot: what is not a number counts as 0, and the rest stays within [low, high].
float BrainStat(float value, float low, float high = BRAIN_STAT_CEILING) {
    // NaN compares false with both bounds and would slip through the clamp, so it is caught first.
    // An infinite value also becomes `low`, not the ceiling.
    if (!std::isfinite(value)) return low;
    return std::clamp(value, low, high);
}

// `hits` and `multipliers` run in parallel, one entry for each combo step, so they must stay
// equally long: the sword's third step has 1 hit and a multiplier of 1.5.
struct BrainCombo {
    float range;
    std::vector<int> hits;
    std::vector<float> multipliers;
};

BrainCombo BrainComboOf(WeaponType weapon) {
    switch (weapon) {
        case WeaponType::Staff: return {6.0f, {1, 2, 2}, {1.0f, 1.0f, 1.0f}};
        case WeaponType::Scythe: return {3.0f, {1, 1, 1}, {1.0f, 1.0f, 1.0f}};
        case WeaponType::Sword: break;
    }
    return {2.6f, {2, 2, 1}, {1.0f, 1.0f, 1.5f}};
}

const char* BrainWeaponName(WeaponType weapon) {
    // The weapon's number is the index, so the names must stand in the order of the enum's values,
    // and a new weapon needs its name added here.
    static constexpr std::array<const char*, 3> NAMES{"Sword", "Staff", "Scythe"};
    return NAMES[static_cast<size_t>(weapon)];
}

/// The one of three things that goes with the weapon.
template <class T>
T& BrainOfWeapon(WeaponType weapon, T& sword, T& staff, T& scythe) {
    switch (weapon) {
        case WeaponType::Staff: return staff;
        case WeaponType::Scythe: return scythe;
        case WeaponType::Sword: break;
    }
    return sword;
}

} // namespace

void GhostPlayerAI::Init(const GhostHeroStats& stats, const std::string& displayName, int level) {
    // At least 1, so the ghost does not start at zero health: a snapshot value of -50 is clamped
    // to 0 and then raised to 1.
    _maxHP = std::max(BrainStat(stats.maxHP, 0.0f), 1.0f);
    _currentHP = _maxHP;
    _attack = BrainStat(stats.attack, 0.0f);
    _defense = BrainStat(stats.defense, 0.0f);
    _magicResist = BrainStat(stats.magicResist, 0.0f);
    _critChance = BrainStat(stats.critChance, 0.0f, 1.0f);
    _critDamage = BrainStat(stats.critDamage, 0.0f);
    // Too slow is raised to the minimum, too fast is cut to the ceiling: 0 gives 0.5, 25 gives 10.
    _attackSpeed = std::max(BrainStat(stats.attackSpeed, 0.0f, BRAIN_ATTACK_SPEED_CEILING), BRAIN_MIN_ATTACK_SPEED);
    // Unlike attack speed, there is no minimum here: 0.2 stays 0.2, while 0, a negative value or
    // NaN ends as 0 and takes the default of 5.
    const float moveSpeed = BrainStat(stats.moveSpeed, 0.0f, BRAIN_MOVE_SPEED_CEILING);
    _moveSpeed = moveSpeed > 0.0f ? moveSpeed : BRAIN_DEFAULT_MOVE_SPEED;
    _hpRegen = BrainStat(stats.hpRegen, 0.0f, 1.0f);
    _damageReduction = BrainStat(stats.damageReduction, 0.0f, 1.0f);
    _lifesteal = BrainStat(stats.lifesteal, 0.0f, 1.0f);
    _cooldownReduction = BrainStat(stats.cooldownReduction, 0.0f, 1.0f);
    _displayName = displayName;
    _level = level;

    _agent = Owner().Get<NavAgent>();
    _anim = Owner().GetInChildren<Animator>(true);
    if (_agent) {
        _agent->speed = _moveSpeed;
        _agent->updateRotation = false;
    }
    if (PlayerController* hero = Hero()) _target = &hero->Owner();

    // OnSkillHit and the skill routines stop as soon as they see _isDead, so it must be cleared
    // before the ghost can fight.
    _isDead = false;
    _fighting = true;
    _mitigationMultiplier = 1.0f;
    _mitigationUntil = 0.0;
    SyncBody();
    log::Info("[Ghost] Init: {} Lv.{} HP:{} ATK:{}", _displayName, _level, _maxHP, _attack);
}

void GhostPlayerAI::ApplySnapshot(const std::string& weaponType, const std::string& weaponAffinity,
                                  const std::string& awakeningJson) {
    _isGodslayer = !weaponAffinity.empty() && weaponAffinity.find("Godslayer") != std::string::npos;
    // The match is a case-sensitive search within the text. Scythe is looked for before Staff, and
    // whatever holds neither word, an empty text included, becomes a sword.
    if (weaponType.find("Scythe") != std::string::npos)
        _weaponType = WeaponType::Scythe;
    else if (weaponType.find("Staff") != std::string::npos)
        _weaponType = WeaponType::Staff;
    else
        _weaponType = WeaponType::Sword;
    BrainCombo settings = BrainComboOf(_weaponType);
    _attackRange = settings.range;
    _hitsPerStep = std::move(settings.hits);
    _stepMultiplier = std::move(settings.multipliers);
    const bool staff = _weaponType == WeaponType::Staff;
    const bool scythe = _weaponType == WeaponType::Scythe;
    // Points at one of the ghost's own tables, so writes through it change that table. It must be
    // set before RebuildEquippedMask and WriteSkillLevels below, which both read it together with
    // _weaponType.
    _activeSkills = &BrainOfWeapon(_weaponType, swordSkills, staffSkills, scytheSkills);
    // The ghost stops inside its own attack range: 5 of 6 for the staff, 0.8 * 2.6 = 2.08 for the
    // sword, 0.8 * 3 = 2.4 for the scythe.
    if (_agent) _agent->stoppingDistance = staff ? BRAIN_STAFF_STOPPING_DISTANCE : BRAIN_STOPPING_SHARE * _attackRange;

    std::fill(_skillCD.begin(), _skillCD.end(), 0.0f);
    RebuildEquippedMask();
    _shieldHP = 0.0f;
    _shieldExpiry = 0.0;
    _tempCritChance = 0.0f;
    _tempCritExpiry = 0.0;
    WriteSkillLevels();

    _weaponDmgTag = staff ? DamageTag::RangedMagic : DamageTag::MeleePhysic;
    SetupWeaponSpecial();

    for (const Ref<Object>* model :
         {&divineSwordModel, &godslayerSwordModel, &divineStaffModel, &godslayerStaffModel, &godslayerScytheModel})
        if (*model) (*model)->SetActive(false);
    // The scythe has one model and one effects profile, so affinity makes no difference to them;
    // it still goes into the awakening key below.
    const Ref<Object>& shown = staff    ? (_isGodslayer ? godslayerStaffModel : divineStaffModel)
                               : scythe ? godslayerScytheModel
                                        : (_isGodslayer ? godslayerSwordModel : divineSwordModel);
    if (shown) shown->SetActive(true);
    _activeVFX = staff    ? (_isGodslayer ? godslayerStaffVFX : divineStaffVFX)
                 : scythe ? godslayerScytheVFX
                          : (_isGodslayer ? godslayerSwordVFX : divineSwordVFX);

    const std::string& controllerName = BrainOfWeapon(_weaponType, swordController, staffController, scytheController);
    // An empty name keeps the present controllers without a word; a name the library cannot find
    // keeps them too, but is logged.
    if (!controllerName.empty()) {
        const AnimationLibrary* library = Animation::Library();
        if (const AnimatorController* controller = library ? library->FindController(controllerName) : nullptr) {
            for (Animator* animator : Owner().GetAllInChildren<Animator>(true)) animator->SetController(controller);
            _anim = Owner().GetInChildren<Animator>(true);
        } else {
            log::Warning("[Ghost] No animation controller \"{}\".", controllerName);
        }
    }

    if (AwakeningRewards* rewards = Owner().Get<AwakeningRewards>()) {
        // The key is affinity and weapon joined, such as "GodslayerStaff" or "DivineSword".
        const std::string key = std::string(_isGodslayer ? "Godslayer" : "Divine") + BrainWeaponName(_weaponType);
        rewards->ApplyFromSnapshot(awakeningJson, key);
    }
    log::Info("[Ghost] Snapshot: weapon={} → {}, range={}", weaponType, BrainWeaponName(_weaponType), _attackRange);
}

void GhostPlayerAI::ApplyPassiveRanks(std::vector<int32_t> ranks) {
    _passiveRanks = std::move(ranks);
}

void GhostPlayerAI::ApplySkillLevels(std::vector<int32_t> sword, std::vector<int32_t> staff,
                                     std::vector<int32_t> scythe) {
    _swordLevels = std::move(sword);
    _staffLevels = std::move(staff);
    _scytheLevels = std::move(scythe);
    WriteSkillLevels();
}

void GhostPlayerAI::ApplyEquippedSkills(std::vector<int32_t> sword, std::vector<int32_t> staff,
                                        std::vector<int32_t> scythe) {
    _swordEquipped = std::move(sword);
    _staffEquipped = std::move(staff);
    _scytheEquipped = std::move(scythe);
    RebuildEquippedMask();
}

void GhostPlayerAI::WriteSkillLevels() {
    const std::optional<std::vector<int32_t>>& levels =
        BrainOfWeapon(_weaponType, _swordLevels, _staffLevels, _scytheLevels);
    // Without stored levels the table keeps the levels it has. Without a chosen table there is
    // nothing to write yet, and ApplySnapshot calls again once it has one.
    if (!levels || !_activeSkills) return;
    // Index 0 of the snapshot's array is the basic attack's mastery; skill i is at i + 1, its level 0-based.
    for (size_t slot = 0; slot < _activeSkills->size(); ++slot) {
        const size_t index = slot + 1;
        // With {3, 0, 4}, slot 0 gets level 1, slot 1 gets level 5, and the slots past the end get
        // level 1. Clamping before the addition keeps it from overflowing.
        const int32_t stored = index < levels->size() ? std::clamp((*levels)[index], 0, BRAIN_LEVEL_CEILING) : 0;
        (*_activeSkills)[slot].skillLevel = stored + 1;
    }
}

void GhostPlayerAI::RebuildEquippedMask() {
    const size_t slots = _activeSkills ? _activeSkills->size() : static_cast<size_t>(SKILL_SLOTS);
    std::vector<bool> mask(slots, false);
    const std::optional<std::vector<int32_t>>& equipped =
        BrainOfWeapon(_weaponType, _swordEquipped, _staffEquipped, _scytheEquipped);
    // A missing list and an empty one mean the same: the first four slots are equipped.
    if (equipped && !equipped->empty()) {
        // Ids outside the table are dropped: with six slots, {1, 5, 9} equips slots 1 and 5. The
        // sign is tested before the id is used as an index.
        for (const int32_t id : *equipped)
            if (id >= 0 && std::cmp_less(id, slots)) mask[static_cast<size_t>(id)] = true;
    } else {
        std::fill_n(mask.begin(), std::min<size_t>(slots, 4), true);
    }
    _equippedMask = std::move(mask);
}

} // namespace ostras
