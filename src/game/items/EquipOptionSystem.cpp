/*
 * Holds the option lines of all presets and turns the active preset into hero bonuses. A server
 * roll into the active preset, a preset switch and a load all run ApplyAllBonuses, which sums the
 * lines by attribute, keeps eight totals as factors and adds the others into the hero's stats as a
 * difference from the last application. _slotOptions points into _presets and must move together
 * with _activePreset, since the bonuses and slot getters read through it. SaveNow writes the
 * record and spaces out upload requests during a batch.
 */
#include "game/items/EquipOptionSystem.h"

#include <algorithm>
#include <cstddef>

#include "base/Log.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/frame/SaveSystem.h"
#include "game/hero/PlayerController.h"
#include "game/items/ItemManager.h"
#include "game/liveops/TutorialQuestManager.h"
#include "rules/items/OptionTable.h"

namespace ostras {
namespace {

const SlotOptions NO_SLOT_OPTIONS{};

/// The hero's stat that an attribute adds to directly; null for the eight that the composition multiplies by.
float* OptionStatField(PlayerStats& stats, OptionAttribute attribute) {
    // The attributes left to the default are the ones ApplyAllBonuses copies into its own factors.
    // A new attribute handled in neither place would be summed and then dropped without a message.
    switch (attribute) {
        case OptionAttribute::CritChance: return &stats.critChance;
        case OptionAttribute::CritDamage: return &stats.critDamage;
        case OptionAttribute::Accuracy: return &stats.accuracy;
        case OptionAttribute::LifeSteal: return &stats.lifeSteal;
        case OptionAttribute::MeleeDmgIncrease: return &stats.meleeDmgIncrease;
        case OptionAttribute::RangeDmgIncrease: return &stats.rangedDmgIncrease;
        case OptionAttribute::PhysicDmgIncrease: return &stats.physicDmgIncrease;
        case OptionAttribute::MagicDmgIncrease: return &stats.magicDmgIncrease;
        case OptionAttribute::GodDmgIncrease: return &stats.divineDmgIncrease;
        case OptionAttribute::GodSlayerDmgIncrease: return &stats.godslayerDmgIncrease;
        case OptionAttribute::DamageToMonsters: return &stats.damageToMonsterPercent;
        case OptionAttribute::SkillCDReduction: return &stats.skillCooldownReduction;
        case OptionAttribute::HPRegen: return &stats.hpRegenPercent;
        case OptionAttribute::CritResist: return &stats.critResist;
        case OptionAttribute::CritDmgReduction: return &stats.critDamageReduction;
        case OptionAttribute::Evasion: return &stats.evasionChance;
        case OptionAttribute::Block: return &stats.blockChance;
        case OptionAttribute::MeleeDmgTaken: return &stats.meleeDmgTakenReduction;
        case OptionAttribute::RangeDmgTaken: return &stats.rangedDmgTakenReduction;
        case OptionAttribute::PhysicDmgTaken: return &stats.physicDmgTakenReduction;
        case OptionAttribute::MagicDmgTaken: return &stats.magicDmgTakenReduction;
        case OptionAttribute::GodResistance: return &stats.divineDmgResistance;
        case OptionAttribute::GodSlayerResistance: return &stats.godslayerDmgResistance;
        case OptionAttribute::DmgReduction: return &stats.damageTakenReduction;
        default: return nullptr;
    }
}

/// The entry of line 0 to 3 of a slot's record.
template <class Record>
auto& OptionEntry(Record& record, size_t line) {
    // Record is deduced as const or not, so ToSaveData writes through the same helper that
    // LoadPreset reads with. A line past 3 would also land on opt3.
    switch (line) {
        case 0: return record.opt0;
        case 1: return record.opt1;
        case 2: return record.opt2;
        default: return record.opt3;
    }
}

bool IsOptionSlot(int slot) {
    return slot >= 0 && slot < EQUIP_SLOT_COUNT;
}

} // namespace

float EquipOption::Value() const {
    return OptionTable::GetValue(attribute, static_cast<int>(tier));
}

std::string EquipOption::DisplayName() const {
    return OptionTable::GetDisplayName(attribute);
}

std::string EquipOption::TierName() const {
    return std::string(EnumName(tier));
}

bool SlotOptions::IsEmpty() const {
    for (const auto& line : options)
        if (line) return false;
    return true;
}

int SlotOptions::LockedCount() const {
    int count = 0;
    for (const auto& line : options)
        if (line && line->locked) ++count;
    return count;
}

EquipOptionSystem* EquipOptionSystem::Find() {
    if (!Instance) Instance = World::FindFirst<EquipOptionSystem>();
    return Instance.Get();
}

void EquipOptionSystem::OnCreate() {
    Instance = this;
    BuildEmptyPresets();
}

// A newer instance may have taken Instance over in its OnCreate; the test keeps this one's end
// from clearing that reference.
void EquipOptionSystem::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

// Last-applied totals and factors stay as they were, so once bonuses have been applied,
// ApplyAllBonuses must follow to take the old lines off the hero, as it does in FromSaveData.
void EquipOptionSystem::BuildEmptyPresets() {
    _presets = {};
    _activePreset = 0;
    _slotOptions = &_presets[0];
}

SlotOptions* EquipOptionSystem::MutableSlot(int preset, int slot) {
    if (preset < 0 || preset >= PRESET_COUNT || !IsOptionSlot(slot)) return nullptr;
    return &_presets[static_cast<size_t>(preset)][static_cast<size_t>(slot)];
}

const SlotOptions& EquipOptionSystem::GetSlotOptions(EquipSlot slot) const {
    return GetSlotOptions(static_cast<int>(slot));
}

const SlotOptions& EquipOptionSystem::GetSlotOptions(int slotIndex) const {
    if (!IsOptionSlot(slotIndex)) return NO_SLOT_OPTIONS;
    return (*_slotOptions)[static_cast<size_t>(slotIndex)];
}

// The index and pointer change first because the bonuses and the listeners read through them; the
// save comes last, after anything the listeners changed. Going from 0.10 crit chance in total to
// 0.04 lowers the hero's stat by 0.06.
bool EquipOptionSystem::SetActivePreset(int index) {
    if (index < 0 || index >= PRESET_COUNT || index == _activePreset) return false;
    _activePreset = index;
    _slotOptions = &_presets[static_cast<size_t>(index)];
    ApplyAndRefresh();
    OnPresetChanged.Raise();
    OnOptionsChanged.Raise();
    SaveNow();
    return true;
}

bool EquipOptionSystem::IsPresetEmpty(int index) const {
    return GetPresetRolledCount(index) == 0;
}

int EquipOptionSystem::GetPresetRolledCount(int index) const {
    if (index < 0 || index >= PRESET_COUNT) return 0;
    int count = 0;
    for (const SlotOptions& slot : _presets[static_cast<size_t>(index)])
        for (const auto& line : slot.options)
            if (line) ++count;
    return count;
}

// Counts the active preset's locks only: two locked lines cost 10 + 10 * 2 = 30. A number that is
// no slot has no locks and gives the base cost.
int EquipOptionSystem::GetRerollCost(int slot) const {
    return BASE_REROLL_COST + LOCK_COST_PER_LINE * GetSlotOptions(slot).LockedCount();
}

bool EquipOptionSystem::CanReroll(int slot) const {
    const ItemManager* items = ItemManager::Instance.Get();
    return items != nullptr && items->GetQuantity(REROLL_STONE_ID) >= GetRerollCost(slot);
}

std::array<bool, 4> EquipOptionSystem::GetLockFlags(int slot) const {
    return GetLockFlags(slot, _activePreset);
}

std::array<bool, 4> EquipOptionSystem::GetLockFlags(int slot, int preset) const {
    std::array<bool, 4> flags{};
    if (preset < 0 || preset >= PRESET_COUNT || !IsOptionSlot(slot)) return flags;
    const SlotOptions& lines = _presets[static_cast<size_t>(preset)][static_cast<size_t>(slot)];
    for (size_t i = 0; i < flags.size(); ++i) flags[i] = lines.options[i] && lines.options[i]->locked;
    return flags;
}

bool EquipOptionSystem::ToggleLock(int slot, int optionIndex) {
    SlotOptions* lines = MutableSlot(_activePreset, slot);
    if (lines == nullptr || optionIndex < 0 || optionIndex >= LINES_PER_SLOT) return false;
    std::optional<EquipOption>& line = lines->options[static_cast<size_t>(optionIndex)];
    if (!line) return false;
    // Unlocking is dealt with before the cap test, so a slot that has reached MAX_LOCKS can still
    // release a line.
    if (line->locked) {
        line->locked = false;
        return true;
    }
    if (lines->LockedCount() >= MAX_LOCKS) return false;
    line->locked = true;
    return true;
}

void EquipOptionSystem::ApplyServerBatchResult(const std::optional<RerollBatchResponse>& reply) {
    if (!reply || reply->rollsUsed <= 0) return;
    // The server sends what is left, not what was spent: 120 held and 90 remaining spend 30, while
    // 90 held and 120 remaining give -30 and change nothing. Without a count the stones stay, but
    // the tutorial report and the save still follow.
    if (ItemManager* items = ItemManager::Instance.Get(); items != nullptr && reply->remaining) {
        const int64_t held = items->GetQuantity(REROLL_STONE_ID);
        const int64_t spent = held - *reply->remaining;
        if (spent > 0) items->SpendItem(REROLL_STONE_ID, spent);
    }
    if (auto tutorial = TutorialQuestManager::Instance)
        tutorial->ReportEvent(TutorialEvent::OptionReroll, reply->rollsUsed);
    SaveNow();
}

void EquipOptionSystem::ApplyServerRoll(int slot, int preset, const RerollBatchResponse& reply, int rollIndex) {
    SlotOptions* lines = MutableSlot(preset, slot);
    if (lines == nullptr || rollIndex < 0) return;
    // Rolls lie end to end, four entries each: roll 2 starts at 2 * 4 = 8 and needs at least 12
    // entries in both lists. Testing this before the loop means a short reply changes no line at
    // all.
    const size_t first = static_cast<size_t>(rollIndex) * LINES_PER_SLOT;
    if (reply.attributes.size() < first + LINES_PER_SLOT || reply.tiers.size() < first + LINES_PER_SLOT) return;
    for (size_t i = 0; i < LINES_PER_SLOT; ++i) {
        std::optional<EquipOption>& line = lines->options[i];
        if (line && line->locked) continue;
        line = EquipOption{.attribute = static_cast<OptionAttribute>(reply.attributes[first + i]),
                           .tier = static_cast<OptionTier>(reply.tiers[first + i]),
                           .locked = false};
    }
    // Lines of another preset add nothing to the hero, but listeners still need the event, as that
    // preset's line count may have changed.
    if (preset == _activePreset) ApplyAndRefresh();
    OnOptionsChanged.Raise();
}

bool EquipOptionSystem::Reroll(int) {
    log::Error("[EquipOption] Reroll() is server-side now — call POST /equipment/reroll instead. Nothing was rolled.");
    return false;
}

// The stop sets are ignored. Reroll is called at most once, for its log message, and only with a
// positive maxRolls and enough stones; otherwise the refusal is silent.
bool EquipOptionSystem::AutoReroll(int slot, int maxRolls, const std::set<OptionAttribute>&,
                                   const std::set<OptionTier>&) {
    if (maxRolls > 0 && CanReroll(slot)) Reroll(slot);
    return false;
}

// The timer starts now, so the first upload request waits a full interval too. In a batch begun at
// 100 s, a save at 103 s requests none, one at 106 s does, and the next can come from 111 s.
void EquipOptionSystem::BeginBatch() {
    _batching = true;
    _lastBatchSync = Services::Clock().RealSeconds();
}

void EquipOptionSystem::EndBatch() {
    if (!_batching) return;
    // Cleared before SaveNow, so that this last save requests its upload whatever the timer says.
    _batching = false;
    SaveNow();
}

// The live state goes into the save data before either path uses it. Outside a batch each call
// requests an upload; inside one it calls Save each time and requests an upload only when the
// interval has passed.
void EquipOptionSystem::SaveNow() {
    SaveSystem* saves = SaveSystem::Instance.Get();
    if (saves == nullptr) return;
    PlayerInitHelper::WriteToSave(saves->CurrentData());
    if (!_batching) {
        saves->RequestSync();
        return;
    }
    saves->Save();
    const double now = Services::Clock().RealSeconds();
    if (now - _lastBatchSync >= BATCH_SYNC_INTERVAL) {
        _lastBatchSync = now;
        saves->RequestSync();
    }
}

void EquipOptionSystem::Save() {
    SaveNow();
}

// Without a hero it returns before touching the factors or the last-applied totals, so both go on
// describing the earlier application.
void EquipOptionSystem::ApplyAllBonuses() {
    PlayerController* hero = PlayerController::Instance.Get();
    if (hero == nullptr) return;
    std::array<float, OPTION_ATTRIBUTE_COUNT> totals{};
    for (const SlotOptions& slot : *_slotOptions)
        for (const auto& line : slot.options) {
            // AttackPower only stands in to give an empty line an index; the test below keeps it
            // from being added. That test also checks the range, because attributes from a reply
            // or record are taken over as they come and could index past totals.
            const auto index = static_cast<int32_t>(line ? line->attribute : OptionAttribute::AttackPower);
            if (line && index >= 0 && index < OPTION_ATTRIBUTE_COUNT)
                totals[static_cast<size_t>(index)] += line->Value();
        }
    auto total = [&totals](OptionAttribute attribute) { return totals[static_cast<size_t>(attribute)]; };
    _atkPercent = total(OptionAttribute::AttackPower);
    _atkSpeed = total(OptionAttribute::AttackSpeed);
    _armorPen = total(OptionAttribute::ArmorPenetration);
    _magicPen = total(OptionAttribute::MagicPenetration);
    _hpPercent = total(OptionAttribute::MaxHP);
    _defPercent = total(OptionAttribute::Defense);
    _mresPercent = total(OptionAttribute::MagicResist);
    _moveSpeed = total(OptionAttribute::MoveSpeed);
    // Swaps this system's own share of each stat and leaves the rest. A stat of 0.15 with 0.05
    // from here and a new total of 0.08 becomes 0.15 - 0.05 + 0.08 = 0.18; a second run takes off
    // and adds 0.08, so it stays 0.18.
    for (size_t index = 0; index < totals.size(); ++index) {
        const auto attribute = static_cast<OptionAttribute>(index);
        float* field = OptionStatField(hero->stats, attribute);
        float* last = LastApplied(attribute);
        if (field == nullptr || last == nullptr) continue;
        *field = *field - *last + totals[index];
        *last = totals[index];
    }
}

void EquipOptionSystem::ApplyAndRefresh() {
    ApplyAllBonuses();
    if (PlayerController* hero = PlayerController::Instance.Get()) hero->RefreshBonusStats();
}

// Correct only once the hero's stats no longer contain the old totals: with 0.08 still in a stat,
// the next application would add another 0.08. The factors need no reset, as they are overwritten
// each time.
void EquipOptionSystem::ResetTracking() {
    for (size_t index = 0; index < OPTION_ATTRIBUTE_COUNT; ++index)
        if (float* last = LastApplied(static_cast<OptionAttribute>(index))) *last = 0.0f;
}

// Has to cover the same attributes as OptionStatField: ApplyAllBonuses skips one when either
// lookup is null. Each needs its own field, or two attributes would subtract each other's totals.
float* EquipOptionSystem::LastApplied(OptionAttribute attribute) {
    switch (attribute) {
        case OptionAttribute::CritChance: return &_prevCritCh;
        case OptionAttribute::CritDamage: return &_prevCritDmg;
        case OptionAttribute::Accuracy: return &_prevAcc;
        case OptionAttribute::LifeSteal: return &_prevLifeSteal;
        case OptionAttribute::CritResist: return &_prevCritRes;
        case OptionAttribute::CritDmgReduction: return &_prevCritDmgRed;
        case OptionAttribute::Evasion: return &_prevEvasion;
        case OptionAttribute::DmgReduction: return &_prevDmgRed;
        case OptionAttribute::SkillCDReduction: return &_prevSkillCDR;
        case OptionAttribute::DamageToMonsters: return &_prevDmgToMon;
        case OptionAttribute::MeleeDmgIncrease: return &_prevMeleeDmg;
        case OptionAttribute::RangeDmgIncrease: return &_prevRangeDmg;
        case OptionAttribute::PhysicDmgIncrease: return &_prevPhysicDmg;
        case OptionAttribute::MagicDmgIncrease: return &_prevMagicDmg;
        case OptionAttribute::MeleeDmgTaken: return &_prevMeleeTaken;
        case OptionAttribute::RangeDmgTaken: return &_prevRangeTaken;
        case OptionAttribute::PhysicDmgTaken: return &_prevPhysicTaken;
        case OptionAttribute::MagicDmgTaken: return &_prevMagicTaken;
        case OptionAttribute::Block: return &_prevBlock;
        case OptionAttribute::HPRegen: return &_prevHPRegen;
        case OptionAttribute::GodDmgIncrease: return &_prevGodDmg;
        case OptionAttribute::GodSlayerDmgIncrease: return &_prevGodSlayerDmg;
        case OptionAttribute::GodResistance: return &_prevGodRes;
        case OptionAttribute::GodSlayerResistance: return &_prevGodSlayerRes;
        default: return nullptr;
    }
}

EquipOptionSaveData EquipOptionSystem::ToSaveData() const {
    EquipOptionSaveData data;
    data.activePreset = _activePreset;
    for (int p = 0; p < PRESET_COUNT; ++p) {
        EquipOptionPreset preset;
        for (int s = 0; s < EQUIP_SLOT_COUNT; ++s) {
            SlotOptionsSaveData slot;
            const SlotOptions& lines = _presets[static_cast<size_t>(p)][static_cast<size_t>(s)];
            // An empty line leaves its entry at the record's default. The rolled flag lets
            // LoadPreset tell a real tier D line from a blank one.
            for (size_t i = 0; i < LINES_PER_SLOT; ++i)
                if (const auto& line = lines.options[i])
                    OptionEntry(slot, i) = OptionSaveEntry{
                        .rolled = true, .attribute = line->attribute, .tier = line->tier, .locked = line->locked};
            preset.SetSlot(s, slot);
        }
        data.SetPreset(p, preset);
    }
    return data;
}

void EquipOptionSystem::LoadPreset(int index, const EquipOptionPreset& record) {
    for (int s = 0; s < EQUIP_SLOT_COUNT; ++s) {
        const SlotOptionsSaveData* saved = record.GetSlot(s);
        SlotOptions* lines = MutableSlot(index, s);
        if (saved == nullptr || lines == nullptr) continue;
        // One entry with the flag, or with a tier other than D, makes the whole slot count as
        // rolled. Four unflagged entries at tier D leave the slot empty; if one of them has
        // another tier, all four are taken over.
        bool rolled = false;
        for (size_t i = 0; i < LINES_PER_SLOT; ++i)
            if (const auto& entry = OptionEntry(*saved, i); entry && (entry->rolled || entry->tier != OptionTier::D))
                rolled = true;
        if (!rolled) continue;
        for (size_t i = 0; i < LINES_PER_SLOT; ++i) {
            const auto& entry = OptionEntry(*saved, i);
            if (entry)
                lines->options[i] =
                    EquipOption{.attribute = entry->attribute, .tier = entry->tier, .locked = entry->locked};
            else
                lines->options[i].reset();
        }
    }
}

void EquipOptionSystem::FromSaveData(const std::optional<EquipOptionSaveData>& data) {
    BuildEmptyPresets();
    if (data) {
        for (int p = 0; p < PRESET_COUNT; ++p)
            if (const EquipOptionPreset* preset = data->GetPreset(p)) LoadPreset(p, *preset);
        // Asked only after the presets are loaded, so the older set never replaces lines already
        // in preset 0. It passes through LoadPreset and the same test for rolled slots.
        if (IsPresetEmpty(0)) {
            EquipOptionPreset legacy;
            bool any = false;
            for (int s = 0; s < EQUIP_SLOT_COUNT; ++s)
                if (const SlotOptionsSaveData* slot = data->GetLegacySlot(s)) {
                    legacy.SetSlot(s, *slot);
                    any = true;
                }
            if (any) LoadPreset(0, legacy);
        }
        // A stored 7 becomes 4 and -1 becomes 0, which keeps the pointer below inside _presets.
        _activePreset = std::clamp(data->activePreset, 0, PRESET_COUNT - 1);
        _slotOptions = &_presets[static_cast<size_t>(_activePreset)];
    }
    // Needed without a record too: the totals are then 0, which takes the previous lines' share
    // off the hero. RefreshBonusStats is not called here.
    ApplyAllBonuses();
}

} // namespace ostras
