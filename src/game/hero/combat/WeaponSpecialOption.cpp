/*
 * Works out which special option the equipped weapon grants and applies it to the enemies the hero
 * hits. RefreshFromEquipment sets the active type and value from the table; OnHit then branches on
 * that type to bleed, mark or curse the target, while divine piercing goes through two methods of
 * its own that split a hit. Stacks, marks and expiry times live in maps keyed by enemy id, with a
 * parallel map for the effect shown on each enemy, and Update expires them. Damage dealt here is
 * scaled by the hero's outgoing multiplier, then reduced by defence or magic resistance.
 */
#include "game/hero/combat/WeaponSpecialOption.h"

#include <algorithm>
#include <vector>

#include "base/Format.h"
#include "base/Math.h"
#include "engine/effects/Effects.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/CombatCalculator.h"
#include "game/hero/combat/DamagePopup.h"
#include "game/hero/combat/EnemyBody.h"
#include "game/hero/combat/EnemyTarget.h"
#include "game/items/EquipmentManager.h"

namespace ostras {
namespace {

/// Seven tiers of four levels, each tier one value.
constexpr std::array<float, WeaponOptionTable::GRADE_COUNT> ByTier(std::array<float, 7> tiers) {
    // Index i belongs to tier i / 4: indices 8 to 11 read tiers[2], and the last, 27, reads
    // tiers[6]. A GRADE_COUNT above 28 would read past the seven tiers.
    std::array<float, WeaponOptionTable::GRADE_COUNT> values{};
    for (size_t i = 0; i < values.size(); ++i) values[i] = tiers[i / 4];
    return values;
}

constexpr float BURST_LIFETIME = 2.0f;
constexpr float BURST_HEIGHT = 0.5f;
constexpr float STATUS_HEIGHT = 1.0f;

} // namespace

const std::array<float, WeaponOptionTable::GRADE_COUNT> WeaponOptionTable::DivinePiercingValues =
    ByTier({2, 4, 6, 9, 12, 16, 20});
const std::array<float, WeaponOptionTable::GRADE_COUNT> WeaponOptionTable::BleedValues =
    ByTier({2, 4, 6, 9, 12, 16, 22});
const std::array<float, WeaponOptionTable::GRADE_COUNT> WeaponOptionTable::DivineJudgmentValues =
    ByTier({18, 30, 48, 70, 95, 130, 180});
const std::array<float, WeaponOptionTable::GRADE_COUNT> WeaponOptionTable::AbyssalCurseValues =
    ByTier({50, 80, 130, 200, 265, 365, 500});

// Divine scythes have no option. Among godslayer weapons only the scythe bleeds; every other type
// gets the curse, so a newly added weapon type would get it too.
WeaponOptionType WeaponOptionTable::GetOptionType(WeaponAffinity affinity, WeaponType weaponType) {
    switch (affinity) {
        case WeaponAffinity::Divine:
            switch (weaponType) {
                case WeaponType::Sword: return WeaponOptionType::DivinePiercing;
                case WeaponType::Staff: return WeaponOptionType::DivineJudgment;
                case WeaponType::Scythe: return WeaponOptionType::None;
            }
            break;
        case WeaponAffinity::Godslayer:
            return weaponType == WeaponType::Scythe ? WeaponOptionType::Bleed : WeaponOptionType::AbyssalCurse;
        case WeaponAffinity::None: break;
    }
    return WeaponOptionType::None;
}

float WeaponOptionTable::GetValue(WeaponOptionType type, int gradeIndex) {
    const auto i = static_cast<size_t>(std::clamp(gradeIndex, 0, GRADE_COUNT - 1));
    switch (type) {
        case WeaponOptionType::DivinePiercing: return DivinePiercingValues[i];
        case WeaponOptionType::Bleed: return BleedValues[i];
        case WeaponOptionType::DivineJudgment: return DivineJudgmentValues[i];
        case WeaponOptionType::AbyssalCurse: return AbyssalCurseValues[i];
        case WeaponOptionType::None: break;
    }
    return 0.0f;
}

std::string WeaponOptionTable::GetOptionName(WeaponOptionType type) {
    switch (type) {
        case WeaponOptionType::DivinePiercing: return "Divine Piercing";
        case WeaponOptionType::Bleed: return "Bleed";
        case WeaponOptionType::DivineJudgment: return "Divine Judgment";
        case WeaponOptionType::AbyssalCurse: return "Slayer Echo";
        case WeaponOptionType::None: break;
    }
    return {};
}

// The 35% chance, the stack limits and the durations of bleed and curse are written into the text,
// so a change to those constants must be made here as well; only the mark's cooldown is taken from
// its constant.
std::string WeaponOptionTable::GetDescription(WeaponOptionType type, float value) {
    switch (type) {
        case WeaponOptionType::DivinePiercing:
            return format::Fill("Convert {0:F0}% of your damage into True Damage, ignoring enemy Defense.", {value});
        case WeaponOptionType::Bleed:
            return format::Fill(
                "Your attack has 35% chance to apply Bleed. Max 5 stacks, lasts 4s. Each stack deals "
                "{0:F1}% ATK Power as Physical damage per second.",
                {value});
        case WeaponOptionType::DivineJudgment:
            return format::Fill(
                "Basic attacks apply Judgment Mark. Skills consume the mark to deal {0:F0}% ATK Power "
                "as bonus Magic Damage to the target. Does not stack. After a detonation, that target "
                "cannot be marked again for {1:F1}s.",
                {value, WeaponSpecialOption::JUDGMENT_REAPPLY_CD});
        case WeaponOptionType::AbyssalCurse:
            return format::Fill(
                "Your attack has 35% chance to apply Slayer Echo. Max 5 stacks, lasts 5s. At 5 stacks, "
                "the echo detonates, dealing {0:F0}% ATK Power to the target.",
                {value});
        case WeaponOptionType::None: break;
    }
    return {};
}

void WeaponSpecialOption::OnCreate() {
    Instance = this;
}

void WeaponSpecialOption::OnStart() {
    RefreshFromEquipment();
    if (EquipmentManager* equipment = EquipmentManager::Instance.Get())
        equipment->OnEquipmentChanged.Subscribe(this, [this] { RefreshFromEquipment(); });
}

void WeaponSpecialOption::OnDestroy() {
    ClearAll();
    if (Instance == this) Instance.Reset();
}

void WeaponSpecialOption::RefreshFromEquipment() {
    const EquipmentManager* equipment = EquipmentManager::Instance.Get();
    const std::shared_ptr<EquipmentItem> weapon = equipment ? equipment->GetEquipped(EquipSlot::Weapon) : nullptr;
    if (!weapon) {
        // Whatever is running runs out on its own.
        _activeType = WeaponOptionType::None;
        _activeValue = 0.0f;
        return;
    }
    _activeType = WeaponOptionTable::GetOptionType(weapon->affinity, weapon->weaponType);
    _activeValue = WeaponOptionTable::GetValue(_activeType, weapon->grade.Index());
    // Without this, marks and stacks from the previous option would linger with nothing in OnHit
    // left to consume or build on them.
    ClearAll();
}

// Bleed only records a stack here, and TickBleed deals its damage later. Judgment and curse return
// a raw amount, 0 when nothing detonated, which DealMagic reduces and deals at once. Piercing does
// nothing here because it alters the hit itself in ApplyDivinePiercingDamage.
void WeaponSpecialOption::OnHit(uint64_t targetID, float atkPower, bool isBasicAttack, const EnemyTarget& target) {
    switch (_activeType) {
        case WeaponOptionType::Bleed: TryApplyBleed(targetID); break;
        case WeaponOptionType::DivineJudgment:
            // A basic attack only marks; any other hit tries to consume the mark, which is spent
            // even if the target is invalid and no damage is dealt.
            if (isBasicAttack) {
                ApplyJudgmentMark(targetID);
            } else if (const float damage = ConsumeJudgmentMark(targetID, atkPower); damage > 0.0f && target.isValid) {
                DealMagic(target, damage, WeaponOptionType::DivineJudgment);
            }
            break;
        case WeaponOptionType::AbyssalCurse:
            if (const float damage = TryApplyCurse(targetID, atkPower); damage > 0.0f && target.isValid)
                DealMagic(target, damage, WeaponOptionType::AbyssalCurse);
            break;
        case WeaponOptionType::DivinePiercing:
        case WeaponOptionType::None: break;
    }
}

float WeaponSpecialOption::ApplyDivinePiercingDamage(float finalDmg, float /*defense*/, float rawDmg) const {
    if (_activeType != WeaponOptionType::DivinePiercing || _activeValue <= 0.0f) return finalDmg;
    // At 20%, a raw hit of 200 that defence cut to 120 becomes 0.2 × 200 + 0.8 × 120 = 136.
    const float share = _activeValue / 100.0f;
    return share * rawDmg + (1.0f - share) * finalDmg;
}

std::pair<float, float> WeaponSpecialOption::ApplyDivinePiercing(float totalDmg) const {
    if (_activeType != WeaponOptionType::DivinePiercing) return {totalDmg, 0.0f};
    const float trueDamage = _activeValue / 100.0f * totalDmg;
    return {totalDmg - trueDamage, trueDamage};
}

int WeaponSpecialOption::GetBleedStacks(uint64_t targetID) const {
    const auto found = _bleedStacks.find(targetID);
    return found == _bleedStacks.end() ? 0 : found->second.stacks;
}

int WeaponSpecialOption::GetCurseStacks(uint64_t targetID) const {
    const auto found = _curseStacks.find(targetID);
    return found == _curseStacks.end() ? 0 : found->second;
}

bool WeaponSpecialOption::TryApplyBleed(uint64_t targetID) {
    if (_activeType != WeaponOptionType::Bleed) return false;
    if (Services::Random().Value() > BLEED_PROC_CHANCE) return false;
    const double now = Time::PreciseNow();
    auto [entry, added] = _bleedStacks.try_emplace(targetID);
    BleedRecord& record = entry->second;
    // The first tick comes a second after the bleed begins. A later proc leaves nextTick alone, or
    // fast attacks would keep pushing the tick away.
    if (added) {
        record.nextTick = now + 1.0;
        ShowStatus(_bleedVFXInstances, targetID, bleedVFX);
    }
    // Every proc renews the value and the full four seconds for all stacks together, even at the
    // limit of five, where only the count stays.
    record.dpsPercent = _activeValue;
    record.expireTime = now + BLEED_DURATION;
    if (record.stacks < BLEED_MAX_STACKS) ++record.stacks;
    return true;
}

float WeaponSpecialOption::DetonateBleed(uint64_t targetID, float payoutMultiplier) {
    const auto found = _bleedStacks.find(targetID);
    if (found == _bleedStacks.end()) return 0.0f;
    // Copied because the erase destroys the map's record. The bleed ends even when nothing is left
    // to pay.
    const BleedRecord record = found->second;
    _bleedStacks.erase(found);
    RemoveStatus(_bleedVFXInstances, targetID);
    const auto remaining = static_cast<float>(record.expireTime - Time::PreciseNow());
    if (remaining <= 0.0f) return 0.0f;
    const PlayerController* hero = PlayerController::Instance.Get();
    const float attack = hero ? hero->stats.attack : 0.0f;
    // With 2.5 s left, 200 attack, 9% and 3 stacks this is 2.5 × 200 × 0.09 × 3 = 135, before the
    // hero's multiplier and the payout multiplier. Time left is paid by the fraction, not by whole
    // ticks, health counts as full, and defence is not subtracted.
    return SpecialDamageMultiplier(1.0f) * remaining * attack * record.dpsPercent / 100.0f *
           static_cast<float>(record.stacks) * payoutMultiplier;
}

void WeaponSpecialOption::ApplyJudgmentMark(uint64_t targetID) {
    if (_activeType != WeaponOptionType::DivineJudgment) return;
    const double now = Time::PreciseNow();
    if (const auto blocked = _judgmentReapplyAt.find(targetID);
        blocked != _judgmentReapplyAt.end() && now < blocked->second)
        return;
    // Tested before the next line adds the entry: a fresh mark spawns the effect, while a repeat
    // hit only extends the expiry.
    if (!_judgmentExpiry.contains(targetID)) ShowStatus(_judgmentVFXInstances, targetID, judgmentMarkVFX);
    _judgmentExpiry[targetID] = now + JUDGMENT_DURATION;
}

float WeaponSpecialOption::ConsumeJudgmentMark(uint64_t targetID, float atkPower) {
    if (_activeType != WeaponOptionType::DivineJudgment || !_judgmentExpiry.contains(targetID)) return 0.0f;
    _judgmentExpiry.erase(targetID);
    RemoveStatus(_judgmentVFXInstances, targetID);
    _judgmentReapplyAt[targetID] = Time::PreciseNow() + JUDGMENT_REAPPLY_CD;
    const EnemyTarget target = FindEnemyByID(targetID);
    if (target.isValid) SpawnBurst(targetID, judgmentTriggerVFX);
    return _activeValue / 100.0f * atkPower * SpecialDamageMultiplier(target.HPFraction());
}

float WeaponSpecialOption::TryApplyCurse(uint64_t targetID, float atkPower) {
    if (_activeType != WeaponOptionType::AbyssalCurse) return 0.0f;
    if (Services::Random().Value() > CURSE_PROC_CHANCE) return 0.0f;
    auto [entry, added] = _curseStacks.try_emplace(targetID, 0);
    if (added) ShowStatus(_curseVFXInstances, targetID, curseVFX);
    ++entry->second;
    // One expiry covers the whole pile, so each proc gives all stacks another five seconds.
    _curseExpiry[targetID] = Time::PreciseNow() + CURSE_DURATION;
    // Four procs build up and return 0; the fifth detonates and clears the count, so the next proc
    // starts again at one. The erase must come after this last use of entry, which it invalidates.
    if (entry->second < CURSE_MAX_STACKS) return 0.0f;
    _curseStacks.erase(targetID);
    _curseExpiry.erase(targetID);
    RemoveStatus(_curseVFXInstances, targetID);
    const EnemyTarget target = FindEnemyByID(targetID);
    if (target.isValid) SpawnBurst(targetID, curseTriggerVFX);
    return _activeValue / 100.0f * atkPower * SpecialDamageMultiplier(target.HPFraction());
}

void WeaponSpecialOption::Update() {
    TickBleed();
    TickJudgment();
    TickCurse();
}

// Deals each bleed's damage once a second and collects the finished ones, which are removed after
// the walk. Without a hero nothing ticks or is removed, as the attack value is read from the hero
// on each frame rather than stored with the bleed.
void WeaponSpecialOption::TickBleed() {
    const PlayerController* hero = PlayerController::Instance.Get();
    if (_bleedStacks.empty() || !hero) return;
    const double now = Time::PreciseNow();
    const float attack = hero->stats.attack;
    std::vector<uint64_t> ended;
    // A tick may kill, and a death may reach back here: walk a copy of the ids.
    std::vector<uint64_t> ids;
    for (const auto& [id, record] : _bleedStacks) ids.push_back(id);
    for (const uint64_t id : ids) {
        const auto found = _bleedStacks.find(id);
        if (found == _bleedStacks.end()) continue;
        BleedRecord& record = found->second;
        const EnemyTarget target = FindEnemyByID(id);
        // Expiry is tested before the tick, so a bleed that has run out deals nothing more even if
        // a tick was due.
        if (!target.isValid || target.isDead || now >= record.expireTime) {
            ended.push_back(id);
            continue;
        }
        if (now < record.nextTick) continue;
        // Set before TakeDamage, which may reach back and erase this record; the reference must
        // not be used after that call.
        record.nextTick = now + 1.0;
        const float raw = attack * record.dpsPercent / 100.0f * static_cast<float>(record.stacks) *
                          SpecialDamageMultiplier(target.HPFraction());
        SetPopupColor(WeaponOptionType::Bleed);
        target.TakeDamage(ApplyDefenseReduction(raw, target.defense, true), false, true);
    }
    for (const uint64_t id : ended) {
        _bleedStacks.erase(id);
        RemoveStatus(_bleedVFXInstances, id);
    }
}

void WeaponSpecialOption::TickJudgment() {
    const double now = Time::PreciseNow();
    // Cooldowns show no effect, so they can be erased on the spot; expired marks are gathered
    // first because their effect has to go as well and erasing inside the loop would invalidate
    // its iterator.
    std::erase_if(_judgmentReapplyAt, [now](const auto& entry) { return entry.second <= now; });
    std::vector<uint64_t> ended;
    for (const auto& [id, end] : _judgmentExpiry)
        if (end <= now) ended.push_back(id);
    for (const uint64_t id : ended) {
        _judgmentExpiry.erase(id);
        RemoveStatus(_judgmentVFXInstances, id);
    }
}

void WeaponSpecialOption::TickCurse() {
    // _curseStacks and _curseExpiry are filled and erased together, so an empty first map means an
    // empty second one.
    if (_curseStacks.empty()) return;
    const double now = Time::PreciseNow();
    std::vector<uint64_t> ended;
    for (const auto& [id, end] : _curseExpiry)
        if (end <= now) ended.push_back(id);
    for (const uint64_t id : ended) {
        _curseStacks.erase(id);
        _curseExpiry.erase(id);
        RemoveStatus(_curseVFXInstances, id);
    }
}

void WeaponSpecialOption::DealMagic(const EnemyTarget& target, float damage, WeaponOptionType colour) {
    const float reduced = ApplyDefenseReduction(damage, target.magicResist, false);
    // The colour is set right before TakeDamage because popupColorOverride is one shared value
    // that another hit would overwrite.
    SetPopupColor(colour);
    target.TakeDamage(reduced, false, false);
}

float WeaponSpecialOption::SpecialDamageMultiplier(float targetHPFraction) {
    const PlayerController* hero = PlayerController::Instance.Get();
    // Target id 0: the options' own damage earns no bonus against bleeding or cursed enemies.
    return hero ? hero->stats.GetOutgoingMultiplier(DamageTag::MeleePhysic, 0, targetHPFraction) : 1.0f;
}

float WeaponSpecialOption::ApplyDefenseReduction(float rawDmg, float defense, bool isPhysical) {
    const PlayerController* hero = PlayerController::Instance.Get();
    const float penetration = !hero ? 0.0f : isPhysical ? hero->stats.armorPenetration : hero->stats.magicPenetration;
    const float d = std::max(defense - penetration, 0.0f);
    if (d <= 0.0f) return rawDmg;
    // The cut is half when d equals the armour constant and reaches its cap of 80% at four times
    // the constant, so at least a fifth gets through.
    return rawDmg * (1.0f - std::min(d / (d + CombatCalculator::ArmorConstant()), 0.8f));
}

void WeaponSpecialOption::SetPopupColor(WeaponOptionType type) {
    DamagePopupConfig* config = DamagePopupConfig::Instance.Get();
    if (!config) return;
    switch (type) {
        case WeaponOptionType::Bleed: config->popupColorOverride = config->bleedColor; break;
        case WeaponOptionType::DivineJudgment: config->popupColorOverride = config->judgmentColor; break;
        case WeaponOptionType::AbyssalCurse: config->popupColorOverride = config->curseColor; break;
        case WeaponOptionType::DivinePiercing:
        case WeaponOptionType::None: break;
    }
}

EnemyTarget WeaponSpecialOption::FindEnemyByID(uint64_t targetID) {
    return EnemyTarget::FromScenode(FindTransformByID(targetID));
}

// Matches live bodies only, so a killed enemy is found no more: TickBleed then ends its bleed, and
// ShowStatus and SpawnBurst do nothing. The world is searched on every call and no pointer is
// kept.
Object* WeaponSpecialOption::FindTransformByID(uint64_t targetID) {
    if (targetID == 0) return nullptr;
    // Main-map enemies first, then dungeon bodies, then arena ghosts.
    for (const EnemyBodyKind kind : {EnemyBodyKind::Stage, EnemyBodyKind::Dungeon, EnemyBodyKind::Arena})
        for (EnemyBody* body : World::FindAll<EnemyBody>())
            if (body->BodyKind() == kind && !body->IsDead() && body->Owner().InstanceId() == targetID)
                return &body->Owner();
    return nullptr;
}

void WeaponSpecialOption::ShowStatus(std::map<uint64_t, Ref<Object>>& shown, uint64_t targetID,
                                     const std::string& effect) {
    if (effect.empty()) return;
    Object* enemy = FindTransformByID(targetID);
    if (!enemy) return;
    // Any earlier effect of this kind goes first, or overwriting its map entry would leave it in
    // the world with nothing to remove it.
    RemoveStatus(shown, targetID);
    if (Object* status =
            Effects::Spawn(effect, enemy->Position() + Vec3{0.0f, STATUS_HEIGHT, 0.0f}, NO_ROTATION, enemy))
        shown[targetID] = status;
}

void WeaponSpecialOption::RemoveStatus(std::map<uint64_t, Ref<Object>>& shown, uint64_t targetID) {
    const auto found = shown.find(targetID);
    if (found == shown.end()) return;
    if (Object* status = found->second.Get()) Destroy(*status);
    shown.erase(found);
}

// A burst is given a fixed lifetime and isn't kept in a map, unlike a status, which stays until
// RemoveStatus or ClearAll takes it down.
void WeaponSpecialOption::SpawnBurst(uint64_t targetID, const std::string& effect) const {
    if (effect.empty()) return;
    if (const Object* enemy = FindTransformByID(targetID))
        if (Object* burst = Effects::Spawn(effect, enemy->Position() + Vec3{0.0f, BURST_HEIGHT, 0.0f}))
            Destroy(*burst, BURST_LIFETIME);
}

// The maps are the only place these effects are kept, so the objects are destroyed before the
// clear. Mark cooldowns go too, so a fresh mark can land at once.
void WeaponSpecialOption::ClearAll() {
    for (auto* shown : {&_bleedVFXInstances, &_judgmentVFXInstances, &_curseVFXInstances}) {
        for (auto& [id, status] : *shown)
            if (Object* object = status.Get()) Destroy(*object);
        shown->clear();
    }
    _bleedStacks.clear();
    _judgmentExpiry.clear();
    _judgmentReapplyAt.clear();
    _curseStacks.clear();
    _curseExpiry.clear();
}

} // namespace ostras
