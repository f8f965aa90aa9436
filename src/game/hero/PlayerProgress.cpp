/*
 * Composes the hero's stats from gear, runes, progression and the passive tree, and keeps currency
 * and experience. RefreshBonusStats is the centre: it works out the main stats from stored bases
 * and the groups built by GroupsFor, and updates shares of other stats through
 * ReplaceContribution, with the _prev fields remembering what was added last. HardRecalcStats
 * wipes the additive stats and those memories together and then refreshes; wiping only one of them
 * would lose shares or count them twice. The currency and experience methods at the end do not
 * call the refresh themselves.
 */
#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/hero/PlayerController.h"
#include "game/hero/StatGroups.h"
#include "game/items/AffinitySetBonus.h"
#include "game/items/EquipOptionSystem.h"
#include "game/items/EquipmentCollectionSystem.h"
#include "game/items/EquipmentManager.h"
#include "game/items/RuneSystem.h"
#include "game/progression/AttributeSystem.h"
#include "game/progression/AwakeningSystem.h"
#include "game/progression/DivineSoulStone.h"
#include "game/progression/ShrineSystem.h"
#include "game/shop/DivineSystem.h"
#include "game/skills/PassiveSkillTree.h"
#include "game/skills/SkillSystem.h"
#include "game/stage/DivinePowerFeedback.h"

// The hero's stat composition, its purse and its experience.
namespace ostras {
namespace {

const char* WeaponName(WeaponType type) {
    switch (type) {
        case WeaponType::Staff: return "Staff";
        case WeaponType::Scythe: return "Scythe";
        case WeaponType::Sword: break;
    }
    return "Sword";
}

/// What the passive tree adds to the stats the controller tracks, for the weapon in hand.
struct PassiveBake {
    // Zero means the tree adds nothing. A field the weapon in hand does not use must stay zero, so
    // that ReplaceContribution takes back what the previous weapon had given.
    float damageReduction = 0.0f;
    float lifeSteal = 0.0f;
    float cooldownReduction = 0.0f;
    float hpRegen = 0.0f;
};

// Each weapon reads its own nodes: the staff gets no life steal, the scythe neither life steal nor
// regeneration, the sword no regeneration. Going from sword to staff thus withdraws the sword's
// life steal at the next refresh.
PassiveBake PassiveBakeFor(WeaponType weapon) {
    const PassiveSkillTree* tree = PassiveSkillTree::Instance.Get();
    if (!tree) return {};
    switch (weapon) {
        case WeaponType::Staff:
            return {.damageReduction = tree->GetMysticGuardReduction(),
                    .cooldownReduction = tree->GetArcaneFlowReduction(),
                    .hpRegen = tree->GetManaRenewalRegen()};
        case WeaponType::Scythe:
            return {.damageReduction = tree->GetBoneArmorReduction(), .cooldownReduction = tree->GetScytheGlobalCDR()};
        case WeaponType::Sword: break;
    }
    return {.damageReduction = tree->GetSwordArmorReduction(),
            .lifeSteal = tree->GetLifeStealBonus(),
            .cooldownReduction = tree->GetGlobalCDR()};
}

/// The passive tree's share of the attack and max HP factors of the growth group.
float PassiveAttackBonus(WeaponType weapon) {
    const PassiveSkillTree* tree = PassiveSkillTree::Instance.Get();
    if (!tree) return 0.0f;
    switch (weapon) {
        case WeaponType::Staff: return tree->GetMysticPowerATK();
        case WeaponType::Scythe: return tree->GetReaperTrainingBonus();
        case WeaponType::Sword: break;
    }
    return tree->GetSwordTrainingBonus();
}

float PassiveHPBonus(WeaponType weapon) {
    const PassiveSkillTree* tree = PassiveSkillTree::Instance.Get();
    if (!tree) return 0.0f;
    // This share counts whatever the weapon, and the staff's or scythe's own node is added to it:
    // 0.10 and 0.05 give 0.15.
    float bonus = tree->GetVitalForceBonus();
    if (weapon == WeaponType::Staff) bonus += tree->GetArcaneVitalityHP();
    if (weapon == WeaponType::Scythe) bonus += tree->GetBloodVitalityHP();
    return bonus;
}

/// The seven groups of each multiplied stat.
struct HeroGroups {
    StatGroups attack, hp, defense, magicResist, armorPen, magicPen;
};

/// Every source of the multiplied stats, by the group it belongs to.
HeroGroups GroupsFor(WeaponType weapon) {
    // A system that is absent is skipped below, and its group keeps the value StatGroups::New gave
    // it. A present one writes fractions: 0.2 in a group of its own is stored as 1.2, while shares
    // of progression are summed there, so 0.2 and 0.1 add 0.3.
    const float tierBonus = SkillSystem::Instance ? SkillSystem::Instance->TierBonusPercent() : 0.0f;
    HeroGroups groups{.attack = StatGroups::New(tierBonus),
                      .hp = StatGroups::New(tierBonus),
                      .defense = StatGroups::New(tierBonus),
                      .magicResist = StatGroups::New(tierBonus),
                      // The penetrations get no share of the skill tier.
                      .armorPen = StatGroups::New(0.0f),
                      .magicPen = StatGroups::New(0.0f)};
    // Several sources share progression, so it takes only +=; an assignment would drop the shares
    // already in it.
    groups.attack.progression += PassiveAttackBonus(weapon);
    groups.hp.progression += PassiveHPBonus(weapon);

    // The gear: each slot's main stat raises its own stat.
    if (const auto equipment = EquipmentManager::Instance) {
        groups.attack.gear = 1.0f + equipment->WeaponATKPercent();
        groups.hp.gear = 1.0f + equipment->HelmetHPPercent();
        groups.defense.gear = 1.0f + equipment->ArmorDEFPercent();
        groups.magicResist.gear = 1.0f + equipment->BootsMRESPercent();
        groups.armorPen.gear = 1.0f + equipment->BraceletAPENPercent();
        groups.magicPen.gear = 1.0f + equipment->RingMPENPercent();
    }
    // Awakening and the soul stone join the growth group; awakening counts attack, HP, armour pen, magic pen,
    // defence, magic resist.
    if (const auto awakening = AwakeningSystem::Instance) {
        // The numbers 0 to 5 follow awakening's own order, which puts both penetrations before
        // defence, unlike the fields of HeroGroups.
        groups.attack.progression += awakening->GetBonusMultiplier(0);
        groups.hp.progression += awakening->GetBonusMultiplier(1);
        groups.armorPen.progression += awakening->GetBonusMultiplier(2);
        groups.magicPen.progression += awakening->GetBonusMultiplier(3);
        groups.defense.progression += awakening->GetBonusMultiplier(4);
        groups.magicResist.progression += awakening->GetBonusMultiplier(5);
    }
    if (const auto stone = DivineSoulStone::Instance) {
        // The stone has two parts in a refresh: these shares here, and later ApplyBonusesToStats
        // for what it adds straight into the stats.
        groups.attack.progression += stone->AttackBonus();
        groups.hp.progression += stone->HPBonus();
    }
    // The shrine: attack and HP each by a factor of its own, defence and penetration inside the growth group.
    if (const auto shrine = ShrineSystem::Instance) {
        groups.attack.shrine = 1.0f + shrine->AttackBonus();
        groups.hp.shrine = 1.0f + shrine->HPBonus();
        groups.defense.progression += shrine->DefenseBonus();
        groups.magicResist.progression += shrine->DefenseBonus();
        groups.armorPen.progression += shrine->PenetrationBonus();
        groups.magicPen.progression += shrine->PenetrationBonus();
    }
    if (const EquipOptionSystem* options = EquipOptionSystem::Find()) {
        groups.attack.option = 1.0f + options->OptionATKPercent();
        groups.hp.option = 1.0f + options->OptionHPPercent();
        groups.defense.option = 1.0f + options->OptionDEFPercent();
        groups.magicResist.option = 1.0f + options->OptionMRESPercent();
        groups.armorPen.option = 1.0f + options->OptionArmorPen();
        groups.magicPen.option = 1.0f + options->OptionMagicPen();
    }
    if (const auto runes = RuneSystem::Instance) {
        // Attack speed and movement runes are missing here because the speeds have no groups;
        // RefreshBonusStats reads them itself.
        groups.attack.rune = 1.0f + runes->GetEquippedStatBonus(RuneType::AttackPower);
        groups.hp.rune = 1.0f + runes->GetEquippedStatBonus(RuneType::Vital);
        groups.defense.rune = 1.0f + runes->GetEquippedStatBonus(RuneType::Defense);
        groups.magicResist.rune = 1.0f + runes->GetEquippedStatBonus(RuneType::MagicResistance);
        groups.armorPen.rune = 1.0f + runes->GetEquippedStatBonus(RuneType::WeaponPenetration);
        groups.magicPen.rune = 1.0f + runes->GetEquippedStatBonus(RuneType::MagicPenetration);
    }
    if (const auto attributes = AttributeSystem::Instance) {
        groups.attack.attribute = 1.0f + attributes->AttackMult();
        groups.hp.attribute = 1.0f + attributes->HPMult();
        groups.defense.attribute = 1.0f + attributes->DefenseMult();
        groups.magicResist.attribute = 1.0f + attributes->MagicResistMult();
        groups.armorPen.attribute = 1.0f + attributes->ArmorPenMult();
        groups.magicPen.attribute = 1.0f + attributes->MagicPenMult();
    }
    if (const auto collection = EquipmentCollectionSystem::Instance) {
        groups.attack.collection = 1.0f + collection->AttackBonus();
        groups.hp.collection = 1.0f + collection->HPBonus();
        groups.defense.collection = 1.0f + collection->DefenseBonus();
        groups.magicResist.collection = 1.0f + collection->MagicResistBonus();
        groups.armorPen.collection = 1.0f + collection->ArmorPenBonus();
        groups.magicPen.collection = 1.0f + collection->MagicPenBonus();
    }
    return groups;
}

/// A bonus the controller adds itself, replacing what it added last time.
void ReplaceContribution(float& stat, float& last, float now) {
    // Adds only the difference to last time, so shares of other sources in the same stat survive.
    // A stat of 0.05 with last 0 and now 0.10 becomes 0.15; when now falls to 0.04 it becomes
    // 0.09. Each contribution needs a last of its own, and if the stat is wiped, last must go to
    // zero with it.
    stat += now - last;
    last = now;
}

} // namespace

// Until a base is stored, the live stat stands in for it, and the other getters below follow the
// same rule.
float PlayerController::BaseMaxHP() const {
    return _baseMaxHP > 0.0f ? _baseMaxHP : stats.maxHP;
}
float PlayerController::BaseAttack() const {
    return _baseAttack > 0.0f ? _baseAttack : stats.attack;
}
float PlayerController::BaseDefense() const {
    return _baseDefense > 0.0f ? _baseDefense : stats.defense;
}
float PlayerController::BaseMagicResist() const {
    return _baseMagicResist > 0.0f ? _baseMagicResist : stats.magicResist;
}
float PlayerController::BaseAttackSpeed() const {
    return _baseAttackSpeed > 0.0f ? _baseAttackSpeed : stats.attackSpeed;
}
float PlayerController::BaseMoveSpeed() const {
    return _baseMoveSpeed > 0.0f ? _baseMoveSpeed : stats.moveSpeed;
}

// A negative base means not yet stored, and only then is the live stat taken. This has to happen
// before the first refresh writes the stats: with attack 100 and a total of 1.5, a base taken
// afterwards would be 150 and the bonuses would count again on top.
void PlayerController::CaptureBases() {
    if (_baseMaxHP < 0.0f) _baseMaxHP = stats.maxHP;
    if (_baseAttack < 0.0f) _baseAttack = stats.attack;
    if (_baseDefense < 0.0f) _baseDefense = stats.defense;
    if (_baseMagicResist < 0.0f) _baseMagicResist = stats.magicResist;
}

// Brings the stats up to date with their sources. The main stats are written anew from their bases
// and shared ones get the difference. The cap, the health event and the power check come last, so
// that they see the finished values.
void PlayerController::RefreshBonusStats() {
    // While the record is being restored, the power climbs to where the hero stands: no gain to show.
    const Ref<DivinePowerFeedback> toast = PlayerInitHelper::IsRestoring() ? nullptr : DivinePowerFeedback::Instance;
    // Taken before the first stat changes, as the counterpart to CheckPowerChange at the end.
    if (toast) toast->SnapshotPower();
    CaptureBases();
    const WeaponType weapon = HeroWeapon::Equipped().value_or(HeroWeapon{}).type;
    HeroGroups groups = GroupsFor(weapon);

    stats.attack = _baseAttack * groups.attack.Total();
    // Taken before maxHP changes, so the hero keeps his share of health: 50 of 100 becomes 75 of
    // 150. A maxHP of zero would mean a division by zero and counts as full health.
    const float hpFraction = stats.maxHP > 0.0f ? stats.currentHP / stats.maxHP : 1.0f;
    stats.maxHP = _baseMaxHP * groups.hp.Total();
    stats.currentHP = stats.maxHP * hpFraction;
    stats.defense = _baseDefense * groups.defense.Total();
    stats.magicResist = _baseMagicResist * groups.magicResist.Total();
    stats.armorPenetration = _baseArmorPen * groups.armorPen.Total();
    stats.magicPenetration = _baseMagicPen * groups.magicPen.Total();

    // Attributes: flat crit, and the element bonuses only while the attribute system is there.
    const AttributeSystem* attributes = AttributeSystem::Instance.Get();
    // An absent attribute system gives 0, so a crit share added earlier is withdrawn.
    ReplaceContribution(stats.critChance, _prevAttrCritCh, attributes ? attributes->CritChanceFlat() : 0.0f);
    ReplaceContribution(stats.critDamage, _prevAttrCritDmg, attributes ? attributes->CritDamageFlat() : 0.0f);
    if (attributes) {
        ReplaceContribution(stats.physicDmgIncrease, _prevAttrPhysicDmg, attributes->PhysicDmgMult());
        ReplaceContribution(stats.magicDmgIncrease, _prevAttrMagicDmg, attributes->MagicDmgMult());
    }

    // The affinity set of the equipped pieces.
    const AffinitySetResult set = AffinitySetBonus::Evaluate(EquipmentManager::Instance.Get());
    // These three are assigned outright, so a refresh replaces whatever stood there. The three
    // after them may hold shares of other sources and only get the difference.
    stats.ascensionPerStack = set.ascensionPerStack;
    stats.executionerHighHPBonus = set.executionerHighHPBonus;
    stats.executionerLowHPBonus = set.executionerLowHPBonus;
    ReplaceContribution(stats.divineDmgIncrease, _prevSetDivineDmg, set.divineDamageBonus);
    ReplaceContribution(stats.godslayerDmgIncrease, _prevSetGodslayerDmg, set.godslayerDamageBonus);
    ReplaceContribution(stats.damageTakenReduction, _prevSetDmgReduction, set.damageReduction);

    // The speeds: one sum of fractions each, on the base.
    const EquipOptionSystem* options = EquipOptionSystem::Find();
    const RuneSystem* runes = RuneSystem::Instance.Get();
    const float runeAttackSpeed = runes ? runes->GetEquippedStatBonus(RuneType::AttackSpeed) : 0.0f;
    const float runeMovement = runes ? runes->GetEquippedStatBonus(RuneType::Movement) : 0.0f;
    const float attackSpeedBase = _baseAttackSpeed > 0.0f ? _baseAttackSpeed : stats.attackSpeed;
    // The fractions are summed before the base is applied: 0.1 from the set, 0.2 from options and
    // 0.1 from runes give a factor of 1.4, not 1.1 * 1.2 * 1.1.
    stats.attackSpeed = (set.attackSpeedBonus + 1.0f + (options ? options->OptionAtkSpeed() : 0.0f) + runeAttackSpeed +
                         (attributes ? attributes->AtkSpeedMult() : 0.0f)) *
                        attackSpeedBase;
    const float moveSpeedBase = _baseMoveSpeed > 0.0f ? _baseMoveSpeed : stats.moveSpeed;
    stats.moveSpeed = (1.0f + (options ? options->OptionMoveSpeed() : 0.0f) + runeMovement +
                       (attributes ? attributes->MoveSpeedMult() : 0.0f)) *
                      moveSpeedBase;
    if (const AwakeningSystem* awakening = AwakeningSystem::Instance.Get())
        stats.moveSpeed += awakening->DivineMoveSpeedBonus();

    // The passive tree's share, by weapon.
    const PassiveBake passives = PassiveBakeFor(weapon);
    // damageTakenReduction already holds the set's share, tracked in _prevSetDmgReduction. The
    // separate _prevPassiveDmgRed lets each share be replaced without disturbing the other.
    ReplaceContribution(stats.damageTakenReduction, _prevPassiveDmgRed, passives.damageReduction);
    ReplaceContribution(stats.lifeSteal, _prevPassiveLifeSteal, passives.lifeSteal);
    ReplaceContribution(stats.skillCooldownReduction, _prevPassiveCDR, passives.cooldownReduction);
    ReplaceContribution(stats.hpRegenPercent, _prevPassiveHPRegen, passives.hpRegen);
    log::Info("{}", format::Fill("[PassiveBake] weapon={0} dmgRed={1:F3} lifeSteal={2:F3} cdr={3:F3} hpRegen={4:F3} "
                                 "→ stats: dmgTaken={5:F3} ls={6:F3} cdr={7:F3} regen={8:F3}",
                                 {WeaponName(weapon), _prevPassiveDmgRed, _prevPassiveLifeSteal, _prevPassiveCDR,
                                  _prevPassiveHPRegen, stats.damageTakenReduction, stats.lifeSteal,
                                  stats.skillCooldownReduction, stats.hpRegenPercent}));

    // The sources that add straight into the stats replace what they added last time.
    if (auto liveRunes = RuneSystem::Instance) liveRunes->ApplyBonusesToStats(stats);
    if (EquipOptionSystem* liveOptions = EquipOptionSystem::Find()) liveOptions->ApplyAllBonuses();
    if (auto stone = DivineSoulStone::Instance) stone->ApplyBonusesToStats(stats);

    // The cap comes after the last source; applied earlier, later shares could lift a stat above
    // it again.
    stats.ClampToHardCaps();
    OnHealthChanged.Raise(stats.currentHP, stats.maxHP);
    if (toast) toast->CheckPowerChange();
}

// Rebuilds the additive stats from their starting values. The order matters: wipe the stats, let
// the ladder add its bonuses, forget what was added before, then refresh.
void PlayerController::HardRecalcStats() {
    log::Info("[PlayerController] HardRecalcStats: resetting all additive stats to base");
    // A stat that tracked sources add into has to be in this list or be set below it. Otherwise
    // its old share stays while the tracker forgets it, and the refresh adds it a second time.
    for (float* additive : {&stats.damageToMonsterPercent,
                            &stats.meleeDmgIncrease,
                            &stats.rangedDmgIncrease,
                            &stats.physicDmgIncrease,
                            &stats.magicDmgIncrease,
                            &stats.divineDmgIncrease,
                            &stats.godslayerDmgIncrease,
                            &stats.ascensionPerStack,
                            &stats.executionerHighHPBonus,
                            &stats.executionerLowHPBonus,
                            &stats.divineSwordDmgIncrease,
                            &stats.godslayerSwordDmgIncrease,
                            &stats.divineStaffDmgIncrease,
                            &stats.godslayerStaffDmgIncrease,
                            &stats.godslayerScytheDmgIncrease,
                            &stats.dmgToBleedingEnemy,
                            &stats.dmgToCursedEnemy,
                            &stats.critResist,
                            &stats.critDamageReduction,
                            &stats.lifeSteal,
                            &stats.evasionChance,
                            &stats.damageTakenReduction,
                            &stats.reduceDmgFromMonsterPercent,
                            &stats.meleeDmgTakenReduction,
                            &stats.rangedDmgTakenReduction,
                            &stats.physicDmgTakenReduction,
                            &stats.magicDmgTakenReduction,
                            &stats.divineDmgResistance,
                            &stats.godslayerDmgResistance,
                            &stats.blockChance,
                            &stats.hpRegenPercent,
                            &stats.skillCooldownReduction,
                            &stats.goldBonusPercent,
                            &stats.expBonusPercent})
        *additive = 0.0f;
    // These three do not start from zero, so they are kept out of the loop: crit chance begins at
    // 5 percent and crit damage at 1.5.
    stats.accuracy = 1.0f;
    stats.critChance = 0.05f;
    stats.critDamage = 1.5f;
    ClearAscension();
    // Must follow the wipe, or these bonuses would be lost: RefreshBonusStats does not call the
    // ladder.
    if (auto ladder = DivineSystem::Instance) ladder->ApplyStatBonuses();
    ResetPassiveTracking();
    // These systems keep their own record of what they added. Left in place, it would count shares
    // as present that the wipe has just removed.
    if (EquipOptionSystem* options = EquipOptionSystem::Find()) options->ResetTracking();
    if (auto runes = RuneSystem::Instance) runes->ResetTracking();
    if (auto stone = DivineSoulStone::Instance) stone->ResetTracking();
    if (auto attributes = AttributeSystem::Instance) attributes->ResetTracking();
    RefreshBonusStats();
    log::Info("{}", format::Fill("[HardRecalc] Result: ATK={0:F0} HP={1:F0} DEF={2:F0} DmgRed={3:P1} LS={4:P1} "
                                 "CDR={5:P1} Regen={6:P2}",
                                 {stats.attack, stats.maxHP, stats.defense, stats.damageTakenReduction, stats.lifeSteal,
                                  stats.skillCooldownReduction, stats.hpRegenPercent}));
}

// Clears only the memory, not the stats. Called without wiping the stats first, it makes the next
// refresh add the shares twice.
void PlayerController::ResetPassiveTracking() {
    for (float* last : {&_prevAttrCritCh, &_prevAttrCritDmg, &_prevAttrPhysicDmg, &_prevAttrMagicDmg,
                        &_prevPassiveDmgRed, &_prevPassiveLifeSteal, &_prevPassiveCDR, &_prevPassiveHPRegen,
                        &_prevSetDivineDmg, &_prevSetGodslayerDmg, &_prevSetDmgReduction})
        *last = 0.0f;
}

bool PlayerController::ApplyServerCurrency(int64_t gold, int64_t diamond, int64_t crystal, std::string_view source) {
    // All three balances are tested before one is written, so a refusal leaves the purse
    // unchanged. Zero is valid. The values replace the old balances and are not added to them.
    if (gold < 0 || diamond < 0 || crystal < 0) {
        log::Error("[Currency] {} returned a negative balance — refused. {}", source,
                   format::Fill("gold={0:N0} diamond={1:N0} crystal={2:N0}", {gold, diamond, crystal}));
        return false;
    }
    stats.gold = gold;
    stats.diamond = diamond;
    stats.crystal = crystal;
    return true;
}

void PlayerController::AddGold(int64_t amount) {
    if (amount <= 0) return;
    // Saturating, so a sum beyond the 64-bit range stays at the limit and does not wrap to a
    // negative balance.
    stats.gold = SaturatingAdd(stats.gold, amount);
    // amount is positive here, so the sum can be negative only if the balance was before: -500
    // plus 200 gives -300.
    if (stats.gold < 0)
        log::Error("[Currency] {}", format::Fill("Gold is negative ({0:N0}) after adding {1:N0} — the stored value "
                                                 "was already corrupt. Repair via GM tool.",
                                                 {stats.gold, amount}));
}

void PlayerController::AddDiamond(int64_t amount) {
    if (amount <= 0) return;
    stats.diamond = SaturatingAdd(stats.diamond, amount);
}

// A large gain may cross several levels. If the next two levels cost 100 and 150, 300 points leave
// 200 after the first and 50 after the second, which stay towards the third.
void PlayerController::AddExp(int64_t amount) {
    if (amount <= 0) return;
    stats.currentExp = SaturatingAdd(stats.currentExp, amount);
    // ExpToNextLevel has to stay above zero, or the loop would not end.
    while (stats.currentExp >= stats.ExpToNextLevel()) {
        // The cost is taken off before the level rises, so that it is the cost of the level being
        // left.
        stats.currentExp -= stats.ExpToNextLevel();
        stats.level = SaturatingAdd(stats.level, 1);
        // Raised once for each level gained, while OnExpChanged follows a single time with the
        // final progress.
        OnLevelUp.Raise(stats.level);
    }
    OnExpChanged.Raise(stats.ExpProgress());
}

} // namespace ostras
