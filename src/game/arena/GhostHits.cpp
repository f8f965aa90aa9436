// Every blow the ghost deals the hero: its passive-tree bonuses, executions, the Crisis Nova, and the special of
// its weapon with the statuses that special leaves on the hero.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Color.h"
#include "base/Math.h"
#include "engine/effects/Effects.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/services/Services.h"
#include "game/arena/ArenaBattleManager.h"
#include "game/arena/GhostPlayerAI.h"
#include "game/frame/NumberFormatter.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/CombatCalculator.h"
#include "game/hero/combat/DamagePopup.h"
#include "game/hero/combat/EnemyHit.h"
#include "game/hero/combat/WeaponSpecialOption.h"
#include "game/skills/PassiveSkillTree.h"

namespace ostras {
namespace {

constexpr float IMMORTAL_BLADE_DEFAULT_COOLDOWN = 45.0f;
constexpr float MAX_CRIT_CHANCE = 0.75f;
// An execution's attack is the hero's remaining HP times this, so that what the defences take off
// hardly matters: 300 HP left makes a blow of 300000.
constexpr float EXECUTE_ATTACK_SCALE = 1000.0f;
constexpr float SOUL_TITHE_CAP_ATTACK_MULT = 10.0f;
constexpr float DYING_BREATH_STEP = 0.1f;
constexpr int DYING_BREATH_MAX_STEPS = 10;
constexpr float CRISIS_NOVA_RADIUS = 6.0f;
constexpr float CRISIS_NOVA_FALLBACK_MULTIPLIER = 4.0f;
constexpr size_t CRISIS_NOVA_SLOT = 2;
constexpr float CRISIS_NOVA_KNOCKBACK = 5.0f;
constexpr float CRISIS_NOVA_KNOCKBACK_TIME = 0.3f;
constexpr float BLEED_TICK = 1.0f;
constexpr float BLEED_DETONATION_SCALE = 1.8f;
constexpr float HERO_STATUS_HEIGHT = 1.0f;
constexpr float HERO_BURST_HEIGHT = 0.5f;
constexpr float HERO_BURST_LIFETIME = 2.0f;
constexpr float HERO_NUMBER_HEIGHT = 1.2f;
constexpr float HERO_TEXT_HEIGHT = 1.4f;
constexpr Color GHOST_EXECUTE_COLOR{0.75f, 0.1f, 0.9f, 1.0f};
constexpr Color GHOST_IMMORTAL_COLOR{1.0f, 0.92156863f, 0.015686275f, 1.0f};
constexpr Color GHOST_HIT_WITHOUT_SETTINGS{0.9f, 0.35f, 0.1f, 1.0f};
/// The counter holds 64-bit whole numbers; anything beyond this is a broken snapshot's number, not a blow.
constexpr float MAX_COUNTED = 9.0e18f;

/// Runs a momentum counter down; all its stacks go when the timer runs out.
void RunMomentumDown(int& stacks, float& timer, float dt) {
    // With no stacks the timer is left as it is; RaiseMomentum sets it afresh with the next stack.
    if (stacks <= 0) return;
    timer -= dt;
    if (timer <= 0.0f) {
        stacks = 0;
        timer = 0.0f;
    }
}

// At the cap the count stays but the timer still starts over, so steady blows keep the full bonus.
void RaiseMomentum(int& stacks, float& timer, float duration, int max) {
    timer = duration;
    stacks = std::min(stacks + 1, max);
}

/// A ghost is Godslayer or else Divine; it never fights without an affinity.
WeaponAffinity GhostAffinity(bool godslayer) {
    return godslayer ? WeaponAffinity::Godslayer : WeaponAffinity::Divine;
}

/// What armour (or magic resist) of `defense` leaves of a blow.
float AfterArmour(float amount, float defense) {
    // Zero or negative defence changes nothing; it never makes a blow larger.
    return defense > 0.0f ? amount * (1.0f - CombatCalculator::Mitigation(defense)) : amount;
}

/// A magic burst on the hero: its magic resist, then its reductions of ranged magic.
float AfterMagicDefence(float amount, const PlayerStats& stats) {
    // The two reductions multiply: 100 with 20 % lost to resist and a reduction of 0.25 leaves 100
    // * 0.8 * 0.75 = 60.
    return AfterArmour(amount, stats.magicResist) * (1.0f - stats.GetIncomingReduction(DamageTag::RangedMagic));
}

// The effect may have gone already, so the reference is checked first, and it is emptied either
// way so that a later call does nothing.
void DestroyHeroStatus(Ref<Object>& instance) {
    if (Object* shown = instance.Get()) Destroy(*shown);
    instance.Reset();
}

} // namespace

// Passive values

float GhostPlayerAI::PSO(int branch, int node) const {
    // The node is checked against its own branch because the ranks lie in one flat row, where a
    // node past the end would read the next branch's rank. Were a branch four nodes long, branch
    // 2, node 3 would be entry 11. A missing row, rank, tree or node gives 0, which callers take
    // as no bonus.
    if (!_passiveRanks || branch < 0 || node < 0 || node >= PassiveSkillTree::NODES_PER_BRANCH) return 0.0f;
    const auto index = static_cast<size_t>(branch) * PassiveSkillTree::NODES_PER_BRANCH + static_cast<size_t>(node);
    if (index >= _passiveRanks->size()) return 0.0f;
    const int32_t rank = (*_passiveRanks)[index];
    if (rank <= 0) return 0.0f;
    const PassiveSkillTree* tree = PassiveSkillTree::Instance.Get();
    const PassiveSkillSO* found = tree ? tree->GetNode(branch, node) : nullptr;
    return found ? found->GetValue(rank) : 0.0f;
}

float GhostPlayerAI::GetBladeMomentumPerStack() const {
    return PSO(0, 0);
}
float GhostPlayerAI::GetSwordFocusBonus() const {
    return PSO(0, 3);
}
float GhostPlayerAI::GetPhantomSlashCDR() const {
    return PSO(1, 0);
}
float GhostPlayerAI::GetPhantomAssassinBonus() const {
    return PSO(1, 3);
}
float GhostPlayerAI::GetImmortalBladeCooldownSeconds() const {
    const float seconds = PSO(2, 3);
    // An unlearnt node reads 0 and gets the default too, so this value cannot tell whether the
    // ghost owns the passive; TryConsumeImmortalBlade asks for the rank instead.
    return seconds > 0.0f ? seconds : IMMORTAL_BLADE_DEFAULT_COOLDOWN;
}
float GhostPlayerAI::GetCrisisNovaThreshold() const {
    return PSO(3, 3);
}
float GhostPlayerAI::GetArcaneMomentumPerStack() const {
    return PSO(4, 0);
}
float GhostPlayerAI::GetFocusedBlastBonus() const {
    return PSO(4, 3);
}
float GhostPlayerAI::GetReaperMomentumPerStack() const {
    return PSO(6, 0);
}
float GhostPlayerAI::GetSoulRendPerStack() const {
    return PSO(6, 2);
}
float GhostPlayerAI::GetReaperFocusBonus() const {
    return PSO(6, 3);
}
float GhostPlayerAI::GetReapingChargeCDR() const {
    return PSO(7, 0);
}
float GhostPlayerAI::GetExecuteThresholdBonus() const {
    return PSO(7, 2);
}
float GhostPlayerAI::GetSoulTitheRatio() const {
    // Already a fraction: a node value of 20 gives 0.2, and callers must not divide by 100 again.
    return PSO(7, 3) / 100.0f;
}
float GhostPlayerAI::GetDyingBreathBonus() const {
    return PSO(8, 2);
}
float GhostPlayerAI::GetBloodFeastRatio() const {
    return PSO(8, 3) / 100.0f;
}

bool GhostPlayerAI::TryConsumeImmortalBlade() {
    // Checks and spends in one step: a true answer has already started the cooldown, so ask only
    // when the ghost would otherwise die.
    if (_weaponType != WeaponType::Sword || PassiveRank(2, 3) <= 0 || _immortalBladeCooldown > 0.0f) return false;
    _immortalBladeCooldown = GetImmortalBladeCooldownSeconds();
    return true;
}

int32_t GhostPlayerAI::PassiveRank(int branch, int node) const {
    const auto index = static_cast<size_t>(branch) * PassiveSkillTree::NODES_PER_BRANCH + static_cast<size_t>(node);
    return _passiveRanks && index < _passiveRanks->size() ? (*_passiveRanks)[index] : 0;
}

// The bonuses multiply: a staff with 3 stacks of 5 % and a focus bonus of 10 % gives 1.15 * 1.10 =
// 1.265 on a basic attack. A call spends a waiting Phantom Assassin bonus, so call it once for a
// blow and not merely to look the factor up.
float GhostPlayerAI::PassiveHitFactor(bool isBasicAttack) {
    float factor = 1.0f;
    switch (_weaponType) {
        case WeaponType::Scythe: {
            if (_reaperMomentumStacks > 0)
                factor *= 1.0f + GetReaperMomentumPerStack() * static_cast<float>(_reaperMomentumStacks) / 100.0f;
            if (isBasicAttack) factor *= 1.0f + GetReaperFocusBonus() / 100.0f;
            // In float, as the hero's own passive reads it: at 70 % HP that is three steps, not two.
            const float fraction = _maxHP > 0.0f ? std::clamp(_currentHP / _maxHP, 0.0f, 1.0f) : 1.0f;
            const int steps = std::clamp(static_cast<int>(std::floor((1.0f - fraction) / DYING_BREATH_STEP)), 0,
                                         DYING_BREATH_MAX_STEPS);
            // At 45 % HP the lost 0.55 makes 5 whole steps; a bonus of 4 then gives 1 + 4 * 5 /
            // 100 = 1.2.
            factor *= 1.0f + GetDyingBreathBonus() * static_cast<float>(steps) / 100.0f;
            break;
        }
        case WeaponType::Staff:
            if (_arcaneMomentumStacks > 0)
                factor *= 1.0f + GetArcaneMomentumPerStack() * static_cast<float>(_arcaneMomentumStacks) / 100.0f;
            if (isBasicAttack) factor *= 1.0f + GetFocusedBlastBonus() / 100.0f;
            break;
        case WeaponType::Sword:
            if (_bladeMomentumStacks > 0)
                factor *= 1.0f + GetBladeMomentumPerStack() * static_cast<float>(_bladeMomentumStacks) / 100.0f;
            factor *= 1.0f + GetSwordFocusBonus() / 100.0f;
            // One sword blow carries this bonus, and the flag falls even if the hero then dodges.
            if (_phantomAssassinReady) {
                factor *= 1.0f + GetPhantomAssassinBonus() / 100.0f;
                _phantomAssassinReady = false;
            }
            break;
    }
    return factor;
}

// Blows

void GhostPlayerAI::DealDamageToPlayer(float multiplier, bool isBasicAttack) {
    if (_isDead || !_target) return;
    const float raw = _attack * multiplier * PassiveHitFactor(isBasicAttack);
    PlayerController* hero = Hero();
    // A broken snapshot can make the product infinite or NaN, which must not reach the hero or the
    // healing below.
    if (!hero || !std::isfinite(raw)) return;

    float armorPen = 0.0f;
    // Armour to ignore, as a flat amount: 200 defence, 3 % a stack and 4 stacks give 200 * 3 * 4 /
    // 100 = 24.
    if (_weaponType == WeaponType::Scythe && _soulRendStacks > 0)
        armorPen = hero->stats.defense * GetSoulRendPerStack() * static_cast<float>(_soulRendStacks) / 100.0f;
    // Lasting and temporary crit chance share one cap: 0.6 + 0.3 is sent as 0.75.
    hero->ReceiveDamage({.attack = raw,
                         .critChance = std::min(_critChance + _tempCritChance, MAX_CRIT_CHANCE),
                         .critDamage = _critDamage,
                         .tag = _weaponDmgTag,
                         .armorPen = armorPen,
                         .magicPen = 0.0f,
                         .affinity = GhostAffinity(_isGodslayer)});
    // Dodged, blocked or not, the blow was dealt.
    CountOpponentDamage(raw);
    // The hero's answer to the blow (its own Crisis Nova) may have ended the ghost.
    if (_isDead || !Hero()) return;

    if (_specialOption != GhostWeaponOption::None) ApplyWeaponSpecial(isBasicAttack);
    if (_isDead) return;
    // Raised after the blow, so a new stack strengthens the next one and not this one.
    if (isBasicAttack) RaiseBasicStacks();
    // Healing is a share of the blow before the hero's defences, and Heal stops it at full HP.
    if (_lifesteal > 0.0f) Heal(raw * _lifesteal);
}

void GhostPlayerAI::DealDamageInRadius(Vec3 center, float radius, float multiplier, bool isBasicAttack) {
    const PlayerController* hero = Hero();
    // Measured to the hero's position, the edge included. A miss leaves before DealDamageToPlayer,
    // so it neither spends the Phantom Assassin bonus nor counts as damage.
    if (_isDead || !hero || Distance(hero->Owner().Position(), center) > radius) return;
    DealDamageToPlayer(multiplier, isBasicAttack);
}

bool GhostPlayerAI::TryExecutePlayer(const GhostSkillConfig* cfg) {
    if (!cfg || !cfg->canExecute) return false;
    PlayerController* hero = Hero();
    if (!hero || hero->IsDead()) return false;
    // The config holds a fraction and the passive a percentage: 0.2 and 10 make a threshold of
    // 0.3.
    const float threshold = std::clamp(cfg->executeThreshold + GetExecuteThresholdBonus() / 100.0f, 0.0f, 1.0f);
    const float fraction = hero->stats.maxHP > 0.0f ? hero->stats.currentHP / hero->stats.maxHP : 1.0f;
    if (fraction > threshold) return false;

    const float before = hero->stats.currentHP;
    hero->ReceiveDamage({.attack = before * EXECUTE_ATTACK_SCALE,
                         .critChance = 0.0f,
                         .critDamage = 1.0f,
                         .tag = _weaponDmgTag,
                         .affinity = GhostAffinity(_isGodslayer),
                         .silent = true});
    // Looked up again because the blow may have removed the hero; a hero that is gone counts as
    // killed.
    hero = Hero();
    const bool killed = !hero || hero->IsDead();
    ShowStatusText(killed ? "EXECUTE" : "IMMORTAL", killed ? GHOST_EXECUTE_COLOR : GHOST_IMMORTAL_COLOR);
    // A kill counts the HP the hero had left and not the thousandfold attack. A survivor may stand
    // with more HP than before, hence the floor of 0.
    CountOpponentDamage(killed ? before : std::max(0.0f, before - hero->stats.currentHP));
    if (!killed) return false;
    const float ratio = GetSoulTitheRatio();
    // With 5000 HP taken, a ratio of 0.2 and an attack of 80, the healing of 1000 is cut to 800.
    if (ratio > 0.0f) Heal(std::min(before * ratio, _attack * SOUL_TITHE_CAP_ATTACK_MULT));
    return true;
}

float GhostPlayerAI::DetonateBleed() {
    PlayerController* hero = Hero();
    if (_bleedStacks <= 0 || !hero) return 0.0f;
    // The damage of the time left falls at once: 3 s, attack 100, 20 % and 2 stacks give 3 * 20 *
    // 2 * 1.8 = 216 before armour.
    const auto left = static_cast<float>(_bleedExpire - Time::PreciseNow());
    float amount = left > 0.0f ? left * _attack * _bleedDpsPercent / 100.0f * static_cast<float>(_bleedStacks) *
                                     BLEED_DETONATION_SCALE
                               : 0.0f;
    // Ended after the sum that needs its values but before the damage falls, so the same bleed
    // cannot tick or detonate again.
    EndBleed();
    if (amount <= 0.0f || !std::isfinite(amount)) return 0.0f;
    amount = AfterArmour(amount, hero->stats.defense);
    DealExtraDamage(amount);
    // This amount has been dealt and counted already; the caller must not deal it again.
    return amount;
}

void GhostPlayerAI::TickCrisisNova(float dt) {
    if (_weaponType != WeaponType::Staff) return;
    // Runs down at any HP, so the nova can be ready the moment HP falls under the threshold.
    _crisisNovaCooldown -= dt;
    const float threshold = GetCrisisNovaThreshold() / 100.0f;
    // A threshold of 0 means the passive gives nothing. The HP test is strict: with 30 the nova
    // waits at exactly 30 % and fires below it.
    if (_crisisNovaCooldown > 0.0f || threshold <= 0.0f || _maxHP <= 0.0f || _currentHP / _maxHP >= threshold ||
        !Hero())
        return;
    // Set before the blow, so the wait begins even when the hero stands outside the radius.
    _crisisNovaCooldown = CRISIS_NOVA_CD;
    const GhostSkillTable& skills = *_activeSkills;
    // The nova borrows the multiplier of the third skill; a table with fewer than three entries
    // gives 4.
    const float multiplier = skills.size() > CRISIS_NOVA_SLOT ? skills[CRISIS_NOVA_SLOT].GetDamageMultiplier()
                                                              : CRISIS_NOVA_FALLBACK_MULTIPLIER;
    const Vec3 at = Owner().Position();
    DealDamageInRadius(at, CRISIS_NOVA_RADIUS, multiplier, false);
    if (_isDead) return;
    if (PlayerController* hero = Hero()) hero->ApplyKnockBack(at, CRISIS_NOVA_KNOCKBACK, CRISIS_NOVA_KNOCKBACK_TIME);
    SpawnSkillCastVFX(static_cast<int>(CRISIS_NOVA_SLOT));
}

// Timers

void GhostPlayerAI::TickPassiveTimers(float dt) {
    // This may fall far below zero; what counts is whether it is above 0.
    _immortalBladeCooldown -= dt;
    RunMomentumDown(_reaperMomentumStacks, _reaperMomentumTimer, dt);
    // Counters that run on dt stand still while Step is held up by a skill. The two below end by
    // the clock, so they can run out during the skill and are cleared by the first tick after it.
    const double now = Time::PreciseNow();
    if (_soulRendStacks > 0 && now >= _soulRendExpiry) _soulRendStacks = 0;
    if (_tempCritChance != 0.0f && now >= _tempCritExpiry) _tempCritChance = 0.0f;
}

void GhostPlayerAI::TickMomentum(float dt) {
    // Both counters run whatever the weapon; one without stacks returns at once.
    RunMomentumDown(_bladeMomentumStacks, _bladeMomentumTimer, dt);
    RunMomentumDown(_arcaneMomentumStacks, _arcaneMomentumTimer, dt);
}

void GhostPlayerAI::RaiseBasicStacks() {
    switch (_weaponType) {
        case WeaponType::Scythe:
            RaiseMomentum(_reaperMomentumStacks, _reaperMomentumTimer, REAPER_MOMENTUM_DURATION, REAPER_MOMENTUM_MAX);
            _soulRendStacks = std::min(_soulRendStacks + 1, SOUL_REND_MAX);
            // The new end holds for all the stacks together; they do not run out one by one.
            _soulRendExpiry = Time::PreciseNow() + SOUL_REND_DURATION;
            break;
        case WeaponType::Staff:
            RaiseMomentum(_arcaneMomentumStacks, _arcaneMomentumTimer, ARCANE_MOMENTUM_DURATION, ARCANE_MOMENTUM_MAX);
            break;
        case WeaponType::Sword:
            RaiseMomentum(_bladeMomentumStacks, _bladeMomentumTimer, BLADE_MOMENTUM_DURATION, BLADE_MOMENTUM_MAX);
            break;
    }
}

// Weapon special

void GhostPlayerAI::SetupWeaponSpecial() {
    // Comes first so that no stack, mark or effect of the former weapon outlives the change.
    ResetWeaponSpecial();
    const WeaponOptionType type = WeaponOptionTable::GetOptionType(GhostAffinity(_isGodslayer), _weaponType);
    // The two enums are joined by number, so a value added or moved in one must be matched in the
    // other.
    _specialOption = static_cast<GhostWeaponOption>(static_cast<int32_t>(type));
    // A grade outside the table is held at its nearest end.
    _specialValue =
        WeaponOptionTable::GetValue(type, std::clamp(weaponGradeIndex, 0, WeaponOptionTable::GRADE_COUNT - 1));
}

// Clears the statuses but leaves _specialOption and _specialValue, so the same weapon can build
// them up again.
void GhostPlayerAI::ResetWeaponSpecial() {
    _bleedStacks = 0;
    _bleedDpsPercent = 0.0f;
    _bleedExpire = 0.0;
    _bleedNextTick = 0.0;
    _hasJudgmentMark = false;
    _judgmentExpiry = 0.0;
    _curseStacks = 0;
    _curseExpiry = 0.0;
    ClearHeroStatusEffects();
}

void GhostPlayerAI::EndBleed() {
    // _bleedNextTick may stay as it is: the first stack of a new bleed sets it.
    _bleedStacks = 0;
    _bleedDpsPercent = 0.0f;
    _bleedExpire = 0.0;
    DestroyHeroStatus(_bleedVFXInstance);
}

void GhostPlayerAI::ApplyWeaponSpecial(bool isBasicAttack) {
    PlayerController* hero = Hero();
    if (!hero) return;
    const double now = Time::PreciseNow();
    // Taken from plain attack, without the blow's multiplier or passives: 200 attack and a value
    // of 30 give 60.
    const float extra = _attack * _specialValue / 100.0f;
    switch (_specialOption) {
        case GhostWeaponOption::None: return;
        case GhostWeaponOption::DivinePiercing: {
            // Armour is left out here; the hero's reduction for this damage type still applies.
            const float amount = extra * (1.0f - hero->stats.GetIncomingReduction(_weaponDmgTag));
            if (amount > 0.0f) DealExtraDamage(amount);
            return;
        }
        case GhostWeaponOption::Bleed:
            if (Services::Random().Value() > BLEED_PROC_CHANCE) return;
            // Done for the first stack alone: if later stacks moved the tick, quick blows could
            // put it off again and again.
            if (_bleedStacks <= 0) {
                _bleedNextTick = now + BLEED_TICK;
                ShowStatusEffect(_bleedVFXInstance, bleedStatusVFX);
            }
            _bleedDpsPercent = _specialValue;
            // A proc renews the time of the whole bleed, even when the stacks are at their cap.
            _bleedExpire = now + BLEED_DURATION;
            _bleedStacks = std::min(_bleedStacks + 1, BLEED_MAX_STACKS);
            return;
        case GhostWeaponOption::DivineJudgment:
            // Basic attacks place or renew the mark and a skill blow spends it; a skill blow
            // without a mark adds nothing.
            if (isBasicAttack) {
                _hasJudgmentMark = true;
                _judgmentExpiry = now + JUDGMENT_DURATION;
                ShowStatusEffect(_judgmentVFXInstance, judgmentStatusVFX);
                return;
            }
            if (!_hasJudgmentMark) return;
            _hasJudgmentMark = false;
            DestroyHeroStatus(_judgmentVFXInstance);
            BurstOnHero(AfterMagicDefence(extra, hero->stats), judgmentTriggerVFX);
            return;
        case GhostWeaponOption::AbyssalCurse:
            if (Services::Random().Value() > CURSE_PROC_CHANCE) return;
            if (_curseStacks <= 0) ShowStatusEffect(_curseVFXInstance, curseStatusVFX);
            ++_curseStacks;
            _curseExpiry = now + CURSE_DURATION;
            // The stack that reaches the maximum sets off the burst, and the count starts again
            // from zero.
            if (_curseStacks < CURSE_MAX_STACKS) return;
            _curseStacks = 0;
            DestroyHeroStatus(_curseVFXInstance);
            BurstOnHero(AfterMagicDefence(extra, hero->stats), curseTriggerVFX);
            return;
    }
}

void GhostPlayerAI::BurstOnHero(float amount, const std::string& effect) {
    // The hero is looked up after the damage, which may have removed it. The effect plays even for
    // a burst of 0.
    if (amount > 0.0f) DealExtraDamage(amount);
    const PlayerController* hero = Hero();
    if (effect.empty() || !hero) return;
    if (Object* burst = Effects::Spawn(effect, hero->Owner().Position() + Vec3{0.0f, HERO_BURST_HEIGHT, 0.0f}))
        Destroy(*burst, HERO_BURST_LIFETIME);
}

void GhostPlayerAI::TickWeaponSpecial() {
    const double now = Time::PreciseNow();
    if (_specialOption == GhostWeaponOption::Bleed && _bleedStacks > 0) {
        // Expiry is asked first, so a tick that falls due in the same frame as the end is not
        // dealt.
        if (now >= _bleedExpire) {
            EndBleed();
        } else if (now >= _bleedNextTick) {
            // Counted from now and not from when it was due: after a hold-up of 3 s one tick
            // falls, not three.
            _bleedNextTick = now + BLEED_TICK;
            if (const PlayerController* hero = Hero()) {
                // Attack 100, 20 % and 3 stacks make 60 a tick; armour and then the melee
                // reduction lower it.
                const float amount = AfterArmour(_attack * _bleedDpsPercent / 100.0f * static_cast<float>(_bleedStacks),
                                                 hero->stats.defense) *
                                     (1.0f - hero->stats.GetIncomingReduction(DamageTag::MeleePhysic));
                DealExtraDamage(amount);
            }
        }
    }
    // An unspent mark fades without damage.
    if (_hasJudgmentMark && now >= _judgmentExpiry) {
        _hasJudgmentMark = false;
        DestroyHeroStatus(_judgmentVFXInstance);
    }
    if (_curseStacks > 0 && now >= _curseExpiry) {
        _curseStacks = 0;
        DestroyHeroStatus(_curseVFXInstance);
    }
}

// What the hero sees and the battle counts

void GhostPlayerAI::DealExtraDamage(float amount) {
    PlayerController* hero = Hero();
    // A snapshot's broken numbers reach no one's HP.
    if (!hero || !std::isfinite(amount)) return;
    // This goes straight to the hero's stats and not through ReceiveDamage, so callers must have
    // applied the defences. It raises no stacks, special or lifesteal, which keeps one special
    // from setting off another.
    hero->stats.TakeDamage(amount);
    // The ghost's own colours: a one-shot override when one is set, else its plain hit colour; never a crit.
    std::optional<Color> color;
    DamagePopupConfig* config = DamagePopupConfig::Instance.Get();
    if (config) color = config->ConsumeColorOverride();
    if (!color) color = config ? config->normalHitColor : GHOST_HIT_WITHOUT_SETTINGS;
    // The clamp must stand before the cast: a float outside the 64-bit range has no defined
    // whole-number result.
    DamagePopup::Spawn(hero->Owner().Position() + Vec3{0.0f, HERO_NUMBER_HEIGHT, 0.0f},
                       NumberFormatter::Format(static_cast<int64_t>(std::clamp(amount, 0.0f, MAX_COUNTED))), *color,
                       false, false);
    CountOpponentDamage(amount);
}

void GhostPlayerAI::ShowStatusEffect(Ref<Object>& instance, const std::string& effect) {
    // The old effect goes first, so a renewed mark does not leave two on the hero. With an empty
    // name the reference stays empty.
    DestroyHeroStatus(instance);
    PlayerController* hero = Hero();
    if (effect.empty() || !hero) return;
    instance = Effects::Spawn(effect, hero->Owner().Position() + Vec3{0.0f, HERO_STATUS_HEIGHT, 0.0f}, NO_ROTATION,
                              &hero->Owner());
}

void GhostPlayerAI::ClearHeroStatusEffects() {
    DestroyHeroStatus(_bleedVFXInstance);
    DestroyHeroStatus(_judgmentVFXInstance);
    DestroyHeroStatus(_curseVFXInstance);
}

void GhostPlayerAI::ShowStatusText(std::string_view text, Color color) {
    if (const PlayerController* hero = Hero())
        DamagePopup::Spawn(hero->Owner().Position() + Vec3{0.0f, HERO_TEXT_HEIGHT, 0.0f}, text, color, true, false);
}

// Main blows arrive here as dealt, before the hero's defences, while extra damage arrives after
// them, so the total is not the HP the hero lost. Without a battle the amount is dropped.
void GhostPlayerAI::CountOpponentDamage(float amount) {
    ArenaBattleManager* battle = ArenaBattleManager::Instance.Get();
    if (!battle || !std::isfinite(amount)) return;
    battle->RecordOpponentDamage(std::clamp(amount, 0.0f, MAX_COUNTED));
}

} // namespace ostras
