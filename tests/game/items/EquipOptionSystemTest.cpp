/*
 * Covers the rolled option lines on equipment: presets of slots with four lines each, their locks,
 * the reroll price, server replies and the save record. A reply is applied to a named slot and
 * preset, and the active preset's lines are then added to the hero's stats. Stones are settled by
 * a separate call that leaves the lines alone. Counters on the two change events show which calls
 * took effect and which were ignored.
 */
#include "game/items/EquipOptionSystem.h"

#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "game/hero/PlayerController.h"
#include "game/items/ItemManager.h"
#include "rules/items/OptionTable.h"

namespace ostras {
namespace {

constexpr int OPT_WEAPON = 0;
constexpr int OPT_HELMET = 1;
constexpr int OPT_ARMOR = 2;

/// A reply of whole rolls, four lines each, given as attribute and tier pairs.
RerollBatchResponse Rolls(std::vector<std::array<std::pair<OptionAttribute, OptionTier>, 4>> rolls) {
    RerollBatchResponse reply{.rollsUsed = static_cast<int32_t>(rolls.size()), .remaining = 0};
    // The reply is flat: line l of roll r sits at index 4 * r + l in both lists, so attributes and
    // tiers must be pushed together.
    for (const auto& roll : rolls)
        for (auto [attribute, tier] : roll) {
            reply.attributes.push_back(static_cast<int32_t>(attribute));
            reply.tiers.push_back(static_cast<int32_t>(tier));
        }
    return reply;
}

using A = OptionAttribute;
using T = OptionTier;

class EquipOptions : public ::testing::Test {
protected:
    void SetUp() override {
        options = &Object::Create("Options").Add<EquipOptionSystem>();
        // The handler captures the fixture, whose counters start at zero for each test. Rolls and
        // preset changes raise this event, lock changes do not.
        options->OnOptionsChanged.SubscribeForever([this] { ++changes; });
        options->OnPresetChanged.SubscribeForever([this] { ++presetChanges; });
    }
    void TearDown() override { Engine::Shutdown(); }

    void AddHero() {
        // Only the test of the stats calls this. The others roll and switch with no hero in the
        // scene, which the system has to bear.
        Object& body = Object::Create("Hero");
        body.Add<Animator>();
        hero = &body.Add<PlayerController>();
    }

    /// Four rolled lines on a slot of the active preset.
    void Roll(int slot, std::array<std::pair<A, T>, 4> lines) {
        // The reply holds a single roll, so its index is 0. The target is the preset active at the
        // time of the call.
        options->ApplyServerRoll(slot, options->ActivePreset(), Rolls({lines}), 0);
    }

    Ref<EquipOptionSystem> options;
    Ref<PlayerController> hero;
    int changes = 0;
    int presetChanges = 0;
};

// Attributes and tiers all differ, so a line that ends up in the wrong place shows at once.
const std::array<std::pair<A, T>, 4> WEAPON_LINES{
    {{A::AttackPower, T::D}, {A::AttackSpeed, T::C}, {A::MeleeDmgIncrease, T::B}, {A::PhysicDmgIncrease, T::SSS}}};

TEST_F(EquipOptions, AFreshSystemHoldsFiveEmptyPresets) {
    EXPECT_EQ(options->ActivePreset(), 0);
    // Presets run from 0 to 4. The loop also asks for -1 and 5, which must read as empty instead
    // of failing.
    for (int preset = -1; preset <= 5; ++preset) {
        EXPECT_TRUE(options->IsPresetEmpty(preset)) << preset;
        EXPECT_EQ(options->GetPresetRolledCount(preset), 0) << preset;
    }
    EXPECT_EQ(options->OptionATKPercent(), 0.0f);
    EXPECT_EQ(options->GetRerollCost(OPT_WEAPON), 10);
    EXPECT_FALSE(options->CanReroll(OPT_WEAPON)) << "no item stock";
    EXPECT_FALSE(options->Reroll(OPT_WEAPON));
    EXPECT_TRUE(options->GetSlotOptions(9).IsEmpty());
}

TEST_F(EquipOptions, LocksAreAtMostThreeAndRaiseThePrice) {
    EXPECT_FALSE(options->ToggleLock(OPT_WEAPON, 0)) << "an empty line cannot be locked";
    Roll(OPT_WEAPON, WEAPON_LINES);
    EXPECT_EQ(changes, 1);
    for (int line = 0; line < 3; ++line) {
        // Read before each lock is set: 10, 20, then 30. The price is 10 plus 10 for each locked
        // line.
        EXPECT_EQ(options->GetRerollCost(OPT_WEAPON), 10 + 10 * line);
        EXPECT_TRUE(options->ToggleLock(OPT_WEAPON, line));
    }
    EXPECT_EQ(options->GetRerollCost(OPT_WEAPON), 40);
    EXPECT_FALSE(options->ToggleLock(OPT_WEAPON, 3)) << "a fourth lock";
    EXPECT_EQ(options->GetLockFlags(OPT_WEAPON), (std::array<bool, 4>{true, true, true, false}));
    EXPECT_TRUE(options->ToggleLock(OPT_WEAPON, 1)) << "unlocking always succeeds";
    EXPECT_FALSE(options->ToggleLock(OPT_WEAPON, 4));
    EXPECT_EQ(changes, 1) << "a lock raises nothing itself";

    auto& items = Object::Create("Items").Add<ItemManager>();
    items.AddItem("reroll_stone", 29);
    EXPECT_FALSE(options->CanReroll(OPT_WEAPON));
    items.AddItem("reroll_stone", 1);
    EXPECT_TRUE(options->CanReroll(OPT_WEAPON));

    // A record may hold four locks, and its price is what it is.
    EquipOptionSaveData record = options->ToSaveData();
    EquipOptionPreset preset = *record.GetPreset(0);
    SlotOptionsSaveData slot = *preset.GetSlot(OPT_WEAPON);
    slot.opt1->locked = slot.opt3->locked = true;
    preset.SetSlot(OPT_WEAPON, slot);
    record.SetPreset(0, preset);
    options->FromSaveData(record);
    EXPECT_EQ(options->GetRerollCost(OPT_WEAPON), 50);
}

TEST_F(EquipOptions, ARollKeepsLockedLinesAndIgnoresAShortReply) {
    Roll(OPT_WEAPON, WEAPON_LINES);
    options->ToggleLock(OPT_WEAPON, 0);
    options->ToggleLock(OPT_WEAPON, 2);
    const RerollBatchResponse two = Rolls(
        {{{{A::MagicDmgIncrease, T::A}, {A::AttackPower, T::S}, {A::AttackSpeed, T::S}, {A::RangeDmgIncrease, T::SS}}},
         {{{A::AttackSpeed, T::B}, {A::AttackSpeed, T::B}, {A::AttackSpeed, T::B}, {A::MagicDmgIncrease, T::C}}}});
    options->ApplyServerRoll(OPT_WEAPON, 0, two, 0);
    // Kept as a reference through the later rolls, so the checks below rely on lines being changed
    // in place.
    const SlotOptions& lines = options->GetSlotOptions(OPT_WEAPON);
    EXPECT_EQ(lines.options[0]->attribute, A::AttackPower) << "locked";
    EXPECT_TRUE(lines.options[0]->locked);
    EXPECT_EQ(lines.options[1]->attribute, A::AttackPower);
    EXPECT_EQ(lines.options[1]->tier, T::S);
    EXPECT_FALSE(lines.options[1]->locked);
    EXPECT_EQ(lines.options[2]->tier, T::B) << "locked";
    EXPECT_EQ(lines.options[3]->attribute, A::RangeDmgIncrease);

    options->ApplyServerRoll(OPT_WEAPON, 0, two, 1);
    EXPECT_EQ(lines.options[3]->attribute, A::MagicDmgIncrease);
    const int before = changes;
    // The reply holds rolls 0 and 1, so 2 and -1 are out of range, as are preset 5 and slot 6. One
    // unchanged counter proves that all four calls return without raising the event.
    options->ApplyServerRoll(OPT_WEAPON, 0, two, 2);
    options->ApplyServerRoll(OPT_WEAPON, 0, two, -1);
    options->ApplyServerRoll(OPT_WEAPON, 5, two, 0);
    options->ApplyServerRoll(6, 0, two, 0);
    EXPECT_EQ(changes, before) << "a roll the reply does not hold, or a preset or slot that is none, is ignored";
    EXPECT_EQ(lines.options[3]->attribute, A::MagicDmgIncrease);
}

TEST_F(EquipOptions, ARollLandsOnThePresetItWasAskedFor) {
    Roll(OPT_HELMET, {{{A::MaxHP, T::D}, {A::HPRegen, T::D}, {A::MaxHP, T::D}, {A::HPRegen, T::D}}});
    EXPECT_TRUE(options->SetActivePreset(2));
    // The player has switched to preset 2 while a reply for preset 0 is still due. The preset
    // number passed in decides where it lands, not the one active now.
    options->ApplyServerRoll(
        OPT_HELMET, 0, Rolls({{{{A::MaxHP, T::SSS}, {A::MaxHP, T::SSS}, {A::MaxHP, T::SSS}, {A::MaxHP, T::SSS}}}}), 0);
    EXPECT_TRUE(options->GetSlotOptions(OPT_HELMET).IsEmpty()) << "the preset switched to is left alone";
    EXPECT_EQ(options->GetPresetRolledCount(0), 4);
    EXPECT_TRUE(options->SetActivePreset(0));
    EXPECT_EQ(options->GetSlotOptions(OPT_HELMET).options[2]->tier, T::SSS);
}

TEST_F(EquipOptions, SwitchingPresetsRaisesBothEventsAndOnlyForAnotherPreset) {
    // Preset 0 is already active and the other two numbers do not exist: all are refused, and no
    // event is raised.
    EXPECT_FALSE(options->SetActivePreset(0));
    EXPECT_FALSE(options->SetActivePreset(5));
    EXPECT_FALSE(options->SetActivePreset(-1));
    EXPECT_EQ(changes + presetChanges, 0);
    EXPECT_TRUE(options->SetActivePreset(3));
    EXPECT_EQ(options->ActivePreset(), 3);
    EXPECT_EQ(presetChanges, 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(EquipOptions, TheActivePresetsLinesReachTheHeroOnce) {
    AddHero();
    // A copy taken before any roll, so the expected stats are base plus lines whatever the hero
    // starts with.
    const PlayerStats base = hero->stats;
    Roll(OPT_ARMOR, {{{A::MaxHP, T::A}, {A::Block, T::S}, {A::DmgReduction, T::D}, {A::Defense, T::B}}});
    Roll(OPT_HELMET, {{{A::MaxHP, T::SSS}, {A::HPRegen, T::C}, {A::MeleeDmgTaken, T::B}, {A::MaxHP, T::D}}});
    // MaxHP comes from three lines in two slots: A on the armour, SSS and D on the helmet. D is
    // 0.01171875, A eight times and SSS sixty-four times that, together 0.85546875.
    EXPECT_FLOAT_EQ(options->OptionHPPercent(), 0.09375f + 0.75f + 0.01171875f) << "lines of one attribute add up";
    EXPECT_FLOAT_EQ(options->OptionDEFPercent(), 0.02344f);
    const float block = base.blockChance + 0.025f;
    // Nothing has called ApplyAllBonuses yet; the rolls themselves brought the lines to the hero.
    EXPECT_FLOAT_EQ(hero->stats.blockChance, block);
    EXPECT_FLOAT_EQ(hero->stats.hpRegenPercent, base.hpRegenPercent + 0.00031f);

    // The system remembers what it has added, so repeated calls do not pile up another 0.025 of
    // block.
    options->ApplyAllBonuses();
    options->ApplyAllBonuses();
    EXPECT_FLOAT_EQ(hero->stats.blockChance, block) << "applying again changes nothing";

    // The hero resets its additive stats to base and forgets what was applied: the lines go on once again.
    hero->stats.blockChance = base.blockChance;
    // Resetting the stat and forgetting what was applied belong together. Forgetting alone would
    // add the lines a second time on top of those still there.
    options->ResetTracking();
    options->ApplyAllBonuses();
    EXPECT_FLOAT_EQ(hero->stats.blockChance, block);

    // Another preset takes them off; coming back puts them on.
    options->SetActivePreset(1);
    // Block must return to its starting value, so what is taken off has to match what was put on.
    EXPECT_FLOAT_EQ(hero->stats.blockChance, base.blockChance);
    EXPECT_EQ(options->OptionHPPercent(), 0.0f);
    options->SetActivePreset(0);
    EXPECT_FLOAT_EQ(hero->stats.blockChance, block);
}

TEST_F(EquipOptions, AReplysStonesOnlyEverFallToTheServersCount) {
    auto& items = Object::Create("Items").Add<ItemManager>();
    items.AddItem("reroll_stone", 100);
    RerollBatchResponse reply{.rollsUsed = 4, .remaining = 60};
    options->ApplyServerBatchResult(reply);
    EXPECT_EQ(items.GetQuantity("reroll_stone"), 60);
    // The server now reports more stones than are held. Stock is only lowered to the reported
    // count, so it stays at 60.
    reply.remaining = 120;
    options->ApplyServerBatchResult(reply);
    EXPECT_EQ(items.GetQuantity("reroll_stone"), 60);
    // With no roll used, the remaining count of 0 must not be believed, or all 60 stones would
    // vanish.
    reply = {.rollsUsed = 0, .remaining = 0};
    options->ApplyServerBatchResult(reply);
    options->ApplyServerBatchResult(std::nullopt);
    EXPECT_EQ(items.GetQuantity("reroll_stone"), 60) << "a reply that paid no roll spends nothing";
    EXPECT_TRUE(options->GetSlotOptions(OPT_WEAPON).IsEmpty()) << "the bookkeeping leaves the lines alone";
}

TEST_F(EquipOptions, TheRecordKeepsEveryPresetAndReadsTheOlderForm) {
    Roll(OPT_WEAPON, WEAPON_LINES);
    options->ToggleLock(OPT_WEAPON, 3);
    options->SetActivePreset(4);
    // Preset 4 is active now, so these lines go there while the weapon lines stay in preset 0. The
    // record must carry both.
    Roll(5, {{{A::SkillCDReduction, T::SS},
              {A::GodDmgIncrease, T::D},
              {A::DamageToMonsters, T::A},
              {A::ArmorPenetration, T::C}}});
    const EquipOptionSaveData record = options->ToSaveData();
    EXPECT_EQ(record.activePreset, 4);
    EXPECT_FALSE(record.slot0.has_value()) << "the older form is never written";
    EXPECT_EQ(record.preset0.slot0.opt3, (OptionSaveEntry{true, A::PhysicDmgIncrease, T::SSS, true}));
    EXPECT_FALSE(record.preset0.slot1.opt0.has_value());

    auto& other = Object::Create("Other").Add<EquipOptionSystem>();
    other.FromSaveData(record);
    // Writing what was just read must give an equal record, so nothing is lost or altered on the
    // way.
    EXPECT_EQ(other.ToSaveData(), record);

    // An entry written as a default (never rolled, tier D) reads back as empty.
    EquipOptionSaveData blank;
    blank.preset1.slot2.opt0 = OptionSaveEntry{};
    // Loading replaces everything: the presets read just before do not show through the blank
    // record.
    other.FromSaveData(blank);
    EXPECT_EQ(other.GetPresetRolledCount(1), 0);

    // The older single set fills an empty preset 0.
    EquipOptionSaveData legacy{.activePreset = 7};
    legacy.slot2 = SlotOptionsSaveData{.opt0 = OptionSaveEntry{true, A::Block, T::S, false},
                                       .opt1 = OptionSaveEntry{true, A::Defense, T::D, true},
                                       .opt2 = OptionSaveEntry{true, A::MaxHP, T::D, false},
                                       .opt3 = OptionSaveEntry{true, A::CritResist, T::C, false}};
    other.FromSaveData(legacy);
    // Preset 7 does not exist, so the highest one, 4, becomes active.
    EXPECT_EQ(other.ActivePreset(), 4) << "clamped";
    EXPECT_EQ(other.GetPresetRolledCount(0), 4);
    // GetSlotOptions reads the active preset, so preset 0 must be chosen before its lines can be
    // checked.
    other.SetActivePreset(0);
    EXPECT_EQ(other.GetSlotOptions(OPT_ARMOR).options[0]->attribute, A::Block);
    EXPECT_EQ(other.GetSlotOptions(OPT_ARMOR).LockedCount(), 1);

    legacy.activePreset = -1;
    // A single line in preset 0 is enough to set the older set aside whole. The two are not
    // merged, even though they fill different slots.
    legacy.preset0.slot4.opt0 = OptionSaveEntry{true, A::CritChance, T::D, false};
    other.FromSaveData(legacy);
    EXPECT_EQ(other.ActivePreset(), 0);
    EXPECT_TRUE(other.GetSlotOptions(OPT_ARMOR).IsEmpty()) << "a preset 0 of its own wins over the older set";
    EXPECT_EQ(other.GetSlotOptions(4).options[0]->attribute, A::CritChance);
    EXPECT_FALSE(other.GetSlotOptions(4).options[1].has_value()) << "absent entries stay empty";

    // No record at all also clears what was loaded before, here the CritChance line.
    other.FromSaveData(std::nullopt);
    EXPECT_TRUE(other.IsPresetEmpty(0));
}

} // namespace
} // namespace ostras
