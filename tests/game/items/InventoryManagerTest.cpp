/*
 * Covers the stacks of equipment pieces a player owns: adding, spending, wearing, reforging,
 * converting, saving and restoring them. Slot, affinity, type and grade are normalised into a key,
 * and that key ties together the stack, its failure count and its attempt count. Reforges pay from
 * an item stock when one exists and otherwise from the inventory's own stone count. GetStack hands
 * out the live stack, so tests set levels on it directly, without an event, while wearing a stack
 * makes a separate piece that successful reforges keep up to date.
 */
#include "game/items/InventoryManager.h"

#include <set>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "game/hero/PlayerController.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentManager.h"
#include "game/items/EquipmentUnlocks.h"
#include "game/items/ItemManager.h"
#include "rules/items/EquipmentTables.h"

namespace ostras {
namespace {

// With four sub-levels to a tier, A2 is 3 * 4 + 1 = 13 and S1 is 4 * 4 + 0 = 16.
constexpr EquipGrade A2 = EquipGrade::FromIndex(13);
constexpr EquipGrade S1 = EquipGrade::FromIndex(16);

class EquipmentInventory : public testing::Test {
protected:
    void SetUp() override {
        inventory = &Object::Create("Inventory").Add<InventoryManager>();
        inventory->OnInventoryChanged.SubscribeForever([this] { ++changes; });
        // Keeps each reforge outcome in order, so a test can check both how many were raised and
        // which stack the last one was about.
        inventory->OnReforgeResult.SubscribeForever(
            [this](bool success, std::shared_ptr<EquipStack> stack) { results.emplace_back(success, stack); });
    }
    // Shutdown also opens the SSS tier again, which the last test here leaves locked.
    void TearDown() override { Engine::Shutdown(); }

    /// An item stock holding these stones, which the reforges then pay from.
    ItemManager& Stock(int64_t stones) {
        // Once this exists, reforges draw on it instead of the inventory's own count, so tests of
        // the other path must not call it.
        auto& stock = Object::Create("Items").Add<ItemManager>();
        stock.AddItem("reforge_stone", stones);
        return stock;
    }

    InventoryManager* inventory = nullptr;
    int changes = 0;
    std::vector<std::pair<bool, std::shared_ptr<EquipStack>>> results;
};

TEST_F(EquipmentInventory, KeysStacksBySlotAffinityTypeAndGrade) {
    struct Case {
        EquipSlot slot;
        EquipGrade grade;
        WeaponAffinity affinity;
        WeaponType type;
        const char* key;
    };
    // The key reads slot, affinity, type, grade: a Divine A2 staff is 0, 1, 1 and 13. The two ring
    // rows give one key, because None becomes Godslayer (2) and a type on anything but a weapon
    // becomes Sword (0).
    for (auto [slot, grade, affinity, type, key] :
         {Case{EquipSlot::Weapon, A2, WeaponAffinity::Divine, WeaponType::Staff, "0_1_1_13"},
          {EquipSlot::Ring, EquipGrade::FromIndex(23), WeaponAffinity::Godslayer, WeaponType::Sword, "5_2_0_23"},
          {EquipSlot::Ring, EquipGrade::FromIndex(23), WeaponAffinity::None, WeaponType::Scythe, "5_2_0_23"},
          {EquipSlot::Weapon, S1, WeaponAffinity::None, WeaponType::Scythe, "0_2_2_16"}})
        EXPECT_EQ(InventoryManager::MakeKey(slot, grade, affinity, type), key) << key;

    // An old key held just slot and grade, so 3_17 gains affinity 2 and type 0 in the middle. Keys
    // already in four parts, and those that fit neither form, pass through unchanged.
    for (auto [saved, migrated] : {std::pair{"3_17", "3_2_0_17"}, {"3_2_0_17", "3_2_0_17"}, {"", ""}, {"7", "7"}})
        EXPECT_EQ(InventoryManager::MigrateLegacyKey(saved), migrated) << saved;
}

TEST_F(EquipmentInventory, AddsAndSpendsPiecesAndKeepsEmptyStacks) {
    inventory->AddItem(EquipSlot::Helmet, A2, 2, WeaponAffinity::None, WeaponType::Staff);
    // This overload takes a made piece and adds one of it, joining the two added above.
    inventory->AddItem(EquipmentItem::Create(EquipSlot::Helmet, A2, WeaponAffinity::Godslayer, WeaponType::Sword));
    inventory->AddItem(nullptr);
    // Two adds took effect; the null piece raised nothing.
    EXPECT_EQ(changes, 2);
    const auto helmets = inventory->GetStack(EquipSlot::Helmet, A2, WeaponAffinity::Godslayer, WeaponType::Sword);
    ASSERT_TRUE(helmets);
    EXPECT_EQ(helmets->quantity, 3) << "None and Godslayer fill one stack";
    EXPECT_EQ(helmets->affinity, WeaponAffinity::Godslayer) << "affinity None is made Godslayer in the stack";
    EXPECT_EQ(helmets->weaponType, WeaponType::Sword);
    EXPECT_TRUE(helmets->discovered);
    EXPECT_EQ(helmets->TypeDisplay(), "Godslayer [Helmet]");
    EXPECT_EQ(helmets->StatDisplay(), "HP: 185.0%");

    inventory->AddItems({EquipmentItem::Create(EquipSlot::Helmet, S1, WeaponAffinity::Divine, WeaponType::Sword),
                         EquipmentItem::Create(EquipSlot::Helmet, A2, WeaponAffinity::Divine, WeaponType::Sword),
                         EquipmentItem::Create(EquipSlot::Weapon, A2, WeaponAffinity::Divine, WeaponType::Scythe)});
    EXPECT_EQ(changes, 6) << "one for each piece, and one for the lot";

    // Asking for 4 of 3 spends nothing at all rather than taking what is there. The boots below
    // have no stack, which is refused in the same way.
    EXPECT_FALSE(inventory->SpendItem(EquipSlot::Helmet, A2, 4, WeaponAffinity::Godslayer, WeaponType::Sword));
    EXPECT_FALSE(inventory->SpendItem(EquipSlot::Boots, A2, 1, WeaponAffinity::Godslayer, WeaponType::Sword));
    EXPECT_EQ(changes, 6);
    // Spending normalises its arguments like adding does, so None finds the Godslayer stack.
    EXPECT_TRUE(inventory->SpendItem(EquipSlot::Helmet, A2, 3, WeaponAffinity::None, WeaponType::Sword));
    EXPECT_EQ(changes, 7);
    // An emptied stack and one that never existed both read 0 here; GetStack tells them apart.
    EXPECT_EQ(inventory->GetQuantity(EquipSlot::Helmet, A2, WeaponAffinity::Godslayer, WeaponType::Sword), 0);
    EXPECT_EQ(inventory->GetQuantity(EquipSlot::Armor, A2, WeaponAffinity::Godslayer, WeaponType::Sword), 0);

    // The highest grade first, then Divine before Godslayer; the emptied stack stays listed.
    std::vector<std::string> listed;
    for (const auto& stack : inventory->GetBySlot(EquipSlot::Helmet)) listed.push_back(stack->Key());
    EXPECT_EQ(listed, (std::vector<std::string>{"1_1_0_16", "1_1_0_13", "1_2_0_13"}));
    EXPECT_EQ(inventory->GetBySlot(EquipSlot::Weapon).size(), 1u);
    EXPECT_TRUE(inventory->GetBySlot(EquipSlot::Ring).empty());
}

TEST_F(EquipmentInventory, WearsACopyOfAStackAndKnowsWhichIsWorn) {
    // A quantity of 0 still creates the stack, which lets the test wear a piece the player holds
    // none of.
    inventory->AddItem(EquipSlot::Weapon, A2, 0, WeaponAffinity::Divine, WeaponType::Staff);
    const auto staff = inventory->GetStack(EquipSlot::Weapon, A2, WeaponAffinity::Divine, WeaponType::Staff);
    staff->enhanceLevel = 7;
    // The add above raised an event, so the count starts again here.
    changes = 0;
    inventory->EquipStack(staff);
    EXPECT_EQ(changes, 0) << "without equipment slots nothing is worn";

    auto& equipment = Object::Create("Equipment").Add<EquipmentManager>();
    log::Recording logged;
    inventory->EquipStack(staff);
    EXPECT_EQ(changes, 1);
    const auto worn = equipment.GetEquipped(EquipSlot::Weapon);
    ASSERT_TRUE(worn);
    // The level is copied onto the worn piece along with the type.
    EXPECT_EQ(worn->enhanceLevel, 7);
    EXPECT_EQ(worn->weaponType, WeaponType::Staff);
    EXPECT_EQ(staff->quantity, 0) << "a stack of none can be worn, and keeps its count";
    EXPECT_TRUE(inventory->IsEquipped(staff));
    EXPECT_TRUE(logged.Contains("[Inv] EquipStack: slot=Weapon, grade=A2, affinity=Divine → item.affinity=Divine"));

    // The same slot, grade and type as the worn staff, differing in affinity alone, which is
    // enough for it not to count as worn.
    inventory->AddItem(EquipSlot::Weapon, A2, 1, WeaponAffinity::Godslayer, WeaponType::Staff);
    EXPECT_FALSE(inventory->IsEquipped(
        inventory->GetStack(EquipSlot::Weapon, A2, WeaponAffinity::Godslayer, WeaponType::Staff)));
    EXPECT_FALSE(inventory->IsEquipped(nullptr));
}

TEST(ReforgeRoll, IsFixedByKeyAndAttemptAndStaysBelow100) {
    // The same key and attempt give the same roll, so reloading a save cannot change the outcome
    // of an attempt.
    EXPECT_EQ(InventoryManager::ReforgeRoll("0_1_1_13", 4), InventoryManager::ReforgeRoll("0_1_1_13", 4));
    std::set<float> seen;
    for (const char* key : {"0_1_1_13", "5_2_0_23", "3_2_0_17", ""}) {
        // Starts below 0 so that negative attempts are also held to the range. Four keys times 402
        // attempts make 1608 rolls.
        for (int attempt = -2; attempt < 400; ++attempt) {
            const float roll = InventoryManager::ReforgeRoll(key, attempt);
            EXPECT_GE(roll, 0.0f);
            EXPECT_LT(roll, 100.0f);
            seen.insert(roll);
        }
    }
    // Leaves room for about a hundred coincidences among the 1608, since distinct inputs may still
    // land on the same float.
    EXPECT_GT(seen.size(), 1500u) << "different keys and attempts roll differently";
    // The rolls spread over the whole range.
    EXPECT_LT(*seen.begin(), 1.0f);
    EXPECT_GT(*seen.rbegin(), 99.0f);
}

TEST_F(EquipmentInventory, AReforgeCostsItsStonesWhetherItTakesOrNot) {
    ItemManager& stock = Stock(100);
    inventory->AddItem(EquipSlot::Weapon, S1, 1, WeaponAffinity::Divine, WeaponType::Sword);
    const auto sword = inventory->GetStack(EquipSlot::Weapon, S1, WeaponAffinity::Divine, WeaponType::Sword);
    // Written straight into the stack, which skips the cost and the attempts of the first four
    // levels.
    sword->enhanceLevel = 4;
    EXPECT_EQ(inventory->ReforgeStones(), 100) << "the stock's stones are the ones that count";

    // Level 4 is sure at 25 stones; level 5 at 100 % takes 75 stones.
    EXPECT_TRUE(inventory->TryReforge(sword));
    EXPECT_EQ(stock.GetQuantity("reforge_stone"), 75);
    EXPECT_TRUE(inventory->TryReforge(sword));
    // 100 - 25 - 75 = 0, so the next try is refused for lack of stones.
    EXPECT_EQ(stock.GetQuantity("reforge_stone"), 0);
    EXPECT_EQ(sword->enhanceLevel, 6);
    changes = 0;
    EXPECT_FALSE(inventory->TryReforge(sword)) << "no stones";
    EXPECT_EQ(changes, 0);
    // The refused try reports no result and, as the next line shows, does not count as an attempt.
    // If it did, the roll for the next paid attempt would shift.
    EXPECT_EQ(results.size(), 2u);
    EXPECT_EQ(inventory->GetAttemptCount(sword->Key()), 2);

    // At 90 % some attempts fail: each failure costs the same, counts, and raises the next chance by 9.
    stock.AddItem("reforge_stone", 75 * 40);
    const std::string key = sword->Key();
    int failures = 0;
    // The bound of 40 keeps a broken reforge from looping forever. In practice the chance goes 90,
    // 99, then 108 capped to 100, and as a roll stays below 100 the third attempt must succeed.
    while (sword->enhanceLevel == 6 && failures < 40) {
        // Read before trying, because TryReforge rolls with the current count and then raises it.
        const int32_t attempt = inventory->GetAttemptCount(key);
        const float rate = inventory->GetReforgeRate(sword);
        EXPECT_FLOAT_EQ(rate, std::min(90.0f + 9.0f * static_cast<float>(failures), 100.0f));
        const bool took = inventory->TryReforge(sword);
        // The reforge takes when the chance is strictly above the roll, so a chance of 100 cannot
        // fail and a chance of 0 cannot succeed.
        EXPECT_EQ(took, rate > InventoryManager::ReforgeRoll(key, attempt));
        EXPECT_EQ(inventory->GetAttemptCount(key), attempt + 1);
        ASSERT_EQ(results.back().first, took);
        EXPECT_EQ(results.back().second, sword);
        // The increment feeds the expected chance of the next round, so it has to stay even if the
        // check is rewritten.
        if (!took) EXPECT_EQ(inventory->GetFailCount(key), ++failures);
    }
    EXPECT_EQ(sword->enhanceLevel, 7);
    EXPECT_EQ(inventory->GetFailCount(key), 0) << "a success clears the failures";

    // The grade's cap stops it.
    sword->enhanceLevel = EquipmentTable::GetMaxReforgeLevel(S1);
    EXPECT_FALSE(inventory->TryReforge(sword));
    EXPECT_FALSE(inventory->TryReforge(nullptr));
    EXPECT_EQ(inventory->GetReforgeRate(nullptr), 0.0f);
}

TEST_F(EquipmentInventory, WithoutAStockTheMirrorPaysAndTheWornPieceFollowsOnlyASuccess) {
    Object& body = Object::Create("Hero");
    body.Add<Animator>();
    PlayerController& hero = body.Add<PlayerController>();
    // The base attack is what the hero's composed attack is measured against further down.
    hero.SetBaseAttack(100.0f);
    auto& equipment = Object::Create("Equipment").Add<EquipmentManager>();
    inventory->AddItem(EquipSlot::Weapon, S1, 1, WeaponAffinity::Divine, WeaponType::Sword);
    const auto sword = inventory->GetStack(EquipSlot::Weapon, S1, WeaponAffinity::Divine, WeaponType::Sword);
    // The worn piece starts at level 0, like the stack it was made from.
    inventory->EquipStack(sword);
    // No item stock exists in this test, so this count is the one that pays: 125 + 2250 = 2375
    // stones.
    inventory->SetReforgeStones(25 * 5 + 75 * 30);

    int64_t spent = 0;
    const auto reforge = [&] {
        // The cost is taken before the try, since success raises the level and the next level may
        // cost more: at level 5 it is 75, where level 4 asked 25.
        spent += ReforgeTable::GetMaterialCost(sword->enhanceLevel);
        return inventory->TryReforge(sword);
    };
    while (sword->enhanceLevel < 6) ASSERT_TRUE(reforge());
    EXPECT_EQ(equipment.GetEquipped(EquipSlot::Weapon)->enhanceLevel, 6);
    // 1.148085 is the base attack of an S1 weapon. The test does not recompose the hero itself, so
    // the reforge has to.
    EXPECT_FLOAT_EQ(hero.stats.attack, 100.0f * (1.0f + 1.148085f * ReforgeTable::GetStatMultiplier(6)))
        << "the hero wears each reforge at once";
    // At 90 % a failure leaves the worn piece at its level until the stack rises.
    while (sword->enhanceLevel == 6)
        if (!reforge()) EXPECT_EQ(equipment.GetEquipped(EquipSlot::Weapon)->enhanceLevel, 6);
    EXPECT_EQ(equipment.GetEquipped(EquipSlot::Weapon)->enhanceLevel, 7);
    // Failed tries were added to spent as well, so this holds only if each of them was charged in
    // full.
    EXPECT_EQ(inventory->ReforgeStones(), 25 * 5 + 75 * 30 - spent);
}

TEST_F(EquipmentInventory, ConvertsPairsOfPiecesToTheOppositeAffinity) {
    inventory->AddItem(EquipSlot::Ring, A2, 5, WeaponAffinity::Divine, WeaponType::Sword);
    inventory->AddItem(EquipSlot::Ring, A2, 1, WeaponAffinity::Godslayer, WeaponType::Sword);
    // Nine swords are plenty for a conversion, so the refusal below is down to the slot and not
    // the number.
    inventory->AddItem(EquipSlot::Weapon, A2, 9, WeaponAffinity::Divine, WeaponType::Sword);
    const auto divine = inventory->GetStack(EquipSlot::Ring, A2, WeaponAffinity::Divine, WeaponType::Sword);
    const auto godslayer = inventory->GetStack(EquipSlot::Ring, A2, WeaponAffinity::Godslayer, WeaponType::Sword);
    const auto weapon = inventory->GetStack(EquipSlot::Weapon, A2, WeaponAffinity::Divine, WeaponType::Sword);
    // The two levels differ so that the test can tell whether a conversion carries one over to the
    // other stack.
    divine->enhanceLevel = 3;
    godslayer->enhanceLevel = 9;

    EXPECT_EQ(inventory->GetConvertBlockReason(nullptr, 1), "No item selected");
    EXPECT_EQ(inventory->GetConvertBlockReason(weapon, 1), "Weapons cannot change affinity");
    // The count asked for is the number of pieces to receive, at two spent for each: 3 would need
    // 6 and there are 5, while 2 needs 4 and is allowed.
    EXPECT_EQ(inventory->GetConvertBlockReason(divine, 3), "Need x6");
    EXPECT_EQ(inventory->GetConvertBlockReason(divine, 2), std::nullopt);
    // A count below 1 is taken as 1, which costs 2.
    EXPECT_EQ(InventoryManager::ConvertSourceCost(0), 2);
    EXPECT_FALSE(inventory->ConvertAffinity(divine, 3));
    EXPECT_FALSE(inventory->ConvertAffinity(weapon, 1));
    // Refused conversions take nothing, not even the pairs that were there.
    EXPECT_EQ(divine->quantity, 5);

    log::Recording logged;
    // Counts as one conversion: the Divine stack goes from 5 to 3 and the Godslayer stack from 1
    // to 2.
    EXPECT_TRUE(inventory->ConvertAffinity(divine, 0));
    EXPECT_EQ(divine->quantity, 3);
    EXPECT_EQ(godslayer->quantity, 2);
    EXPECT_EQ(godslayer->enhanceLevel, 9) << "the pieces join the other stack at its level";
    EXPECT_EQ(divine->enhanceLevel, 3);
    EXPECT_TRUE(logged.Contains("[Inv] Converted 2x Divine Ring A2 -> 1x Godslayer"));

    // Into a stack that does not exist yet, at reforge 0.
    inventory->AddItem(EquipSlot::Boots, S1, 4, WeaponAffinity::None, WeaponType::Sword);
    EXPECT_TRUE(inventory->ConvertAffinity(
        inventory->GetStack(EquipSlot::Boots, S1, WeaponAffinity::Godslayer, WeaponType::Sword), 2));
    const auto made = inventory->GetStack(EquipSlot::Boots, S1, WeaponAffinity::Divine, WeaponType::Sword);
    ASSERT_TRUE(made);
    // Four Godslayer boots at two apiece make 2 Divine ones.
    EXPECT_EQ(made->quantity, 2);
    EXPECT_EQ(made->enhanceLevel, 0);
}

TEST_F(EquipmentInventory, TheRecordComesBackStackForStack) {
    Stock(0);
    inventory->AddItem(EquipSlot::Weapon, S1, 3, WeaponAffinity::Divine, WeaponType::Staff);
    // A stack of none is saved too, so it survives the round trip along with its level.
    inventory->AddItem(EquipSlot::Ring, A2, 0, WeaponAffinity::Godslayer, WeaponType::Sword);
    inventory->GetStack(EquipSlot::Weapon, S1, WeaponAffinity::Divine, WeaponType::Staff)->enhanceLevel = 12;
    inventory->SetReforgeStones(900);
    const InventorySaveData saved = inventory->ToSaveData();
    EXPECT_EQ(saved.reforgeStones, 900);
    // Entry i of each list belongs to the same stack: the S1 staff has grade 16 and level 12, the
    // A2 ring 13 and 0.
    EXPECT_EQ(saved.grades, (std::vector<int32_t>{16, 13}));
    EXPECT_EQ(saved.enhanceLevels, (std::vector<int32_t>{12, 0}));

    auto& other = Object::Create("Other").Add<InventoryManager>();
    int raised = 0;
    other.OnInventoryChanged.SubscribeForever([&raised] { ++raised; });
    other.FromSaveData(saved);
    // Comparing whole records covers each list at once, including the order of the stacks.
    EXPECT_EQ(other.ToSaveData(), saved);
    EXPECT_EQ(raised, 0) << "a restore raises nothing";
    other.FromSaveData(std::nullopt);
    EXPECT_EQ(other.ToSaveData(), saved) << "no record changes nothing";
}

TEST_F(EquipmentInventory, AnOldDoubledOrDamagedRecordIsReadAsFarAsItGoes) {
    // The lists are uneven on purpose. Two helmets share a key, the weapon has no level, affinity
    // or type, and the boots have no quantity. One failure key and one attempt key lack a value.
    InventorySaveData record{
        .reforgeStones = 40,
        .slots = {EquipSlot::Helmet, EquipSlot::Helmet, EquipSlot::Weapon, EquipSlot::Boots},
        .grades = {17, 17, 13, 99},
        .quantities = {2, 5, 1},
        .enhanceLevels = {8, 3},
        .affinities = {WeaponAffinity::Godslayer, WeaponAffinity::None},
        .weaponTypes = {WeaponType::Staff},
        .failKeys = {"3_17", "3_2_0_17", "1_2_0_17"},
        .failValues = {4, 6},
        .attemptKeys = {"1_2_0_17", "0_2_0_13"},
        .attemptValues = {9},
    };
    inventory->FromSaveData(record);
    const auto helmets =
        inventory->GetStack(EquipSlot::Helmet, EquipGrade::FromIndex(17), WeaponAffinity::Godslayer, WeaponType::Sword);
    ASSERT_TRUE(helmets);
    // Quantities are added, 2 + 5 = 7, while for levels the higher of 8 and 3 is kept.
    EXPECT_EQ(helmets->quantity, 7) << "two entries of one key are one stack";
    EXPECT_EQ(helmets->enhanceLevel, 8) << "at the higher level";
    EXPECT_EQ(helmets->weaponType, WeaponType::Sword) << "only a weapon has a type";
    // Affinity 0 is None, which is stored as Godslayer, and type 0 is Sword, so the stack is found
    // under those two.
    const auto weapon = inventory->GetStack(EquipSlot::Weapon, A2, WeaponAffinity::Godslayer, WeaponType::Sword);
    ASSERT_TRUE(weapon) << "an affinity or type past its list reads as 0";
    EXPECT_EQ(weapon->enhanceLevel, 0);
    EXPECT_EQ(inventory->AllStacks().size(), 2u) << "an entry without its quantity is not read";
    // 3_17 becomes 3_2_0_17 and meets the newer entry for the same stack; of 4 and 6 the larger
    // stays.
    EXPECT_EQ(inventory->GetFailCount("3_2_0_17"), 6) << "the old key is migrated and the higher count kept";
    EXPECT_EQ(inventory->GetFailCount("1_2_0_17"), 0) << "a key without its value is not read";
    EXPECT_EQ(inventory->GetAttemptCount("1_2_0_17"), 9);
    EXPECT_EQ(inventory->GetAttemptCount("0_2_0_13"), 0);

    // Attempts only ever grow: a reload of an older record keeps the attempts made since, so no roll comes twice.
    record.attemptValues = {3};
    inventory->FromSaveData(record);
    EXPECT_EQ(inventory->GetAttemptCount("1_2_0_17"), 9);
}

TEST_F(EquipmentInventory, TheItemStockGrantsPiecesIntoStacksAndMirrorsTheStones) {
    auto& stock = Object::Create("Items").Add<ItemManager>();
    auto catalogue = std::make_shared<ItemDatabase>();
    // One item has a sub-level above the range of 1 to 4 and the other one below it.
    catalogue->items = {
        ItemSO{.itemId = "high",
               .category = ItemCategory::Equipment,
               .equipSlot = EquipSlot::Weapon,
               .equipTier = EquipTier::S,
               .equipSubLevel = 7,
               .weaponAffinity = WeaponAffinity::Divine,
               .weaponType = WeaponType::Staff},
        ItemSO{.itemId = "low",
               .category = ItemCategory::Equipment,
               .equipSlot = EquipSlot::Boots,
               .equipTier = EquipTier::A,
               .equipSubLevel = 0,
               .weaponAffinity = WeaponAffinity::None,
               .weaponType = WeaponType::Scythe},
    };
    // Has to be set before GetItem is called, as the two ids are looked up in it.
    stock.database = catalogue;
    log::Recording logged;
    stock.GrantItem(stock.GetItem("high"), 2);
    stock.GrantItem(stock.GetItem("low"), 1);
    // Sub-level 7 is held to 4, giving S4 at index 19.
    EXPECT_EQ(
        inventory->GetQuantity(EquipSlot::Weapon, EquipGrade::FromIndex(19), WeaponAffinity::Divine, WeaponType::Staff),
        2);
    // Sub-level 0 is raised to 1, giving A1 at index 12. The scythe type is dropped because boots
    // have none.
    EXPECT_EQ(inventory->GetQuantity(EquipSlot::Boots, EquipGrade::FromIndex(12), WeaponAffinity::Godslayer,
                                     WeaponType::Sword),
              1);
    EXPECT_TRUE(logged.Contains("[Item] Granted 2x Divine Weapon S4 (Staff)"));
    EXPECT_TRUE(logged.Contains("[Item] Granted 1x Godslayer Boots A1"));
    EXPECT_TRUE(logged.Contains("[Item] ItemSO 'low' grants a Boots with no affinity set — defaulting to Godslayer."));
    // The single warning is the one about affinity; sub-levels outside the range are corrected
    // without one.
    EXPECT_EQ(logged.Count(log::Level::Warning), 1);

    stock.AddItem("reforge_stone", 30);
    stock.SpendItem("reforge_stone", 5);
    // 30 - 5 = 25. Both the add and the spend have to reach the inventory for its saved count to
    // match.
    EXPECT_EQ(inventory->ToSaveData().reforgeStones, 25) << "the mirror follows the stock";
}

TEST_F(EquipmentInventory, TheSSSSettingOpensOrLocksTheTier) {
    EXPECT_TRUE(EquipmentUnlocks::SSSUnlocked());
    Object& holder = Object::Create("Locked");
    // The object is switched off while the setting is changed, so the component wakes with the
    // tier already disabled. Added to an active object, it would wake before the assignment.
    holder.SetActive(false);
    holder.Add<InventoryManager>().enableSSSTier = false;
    holder.SetActive(true);
    EXPECT_FALSE(EquipmentUnlocks::SSSUnlocked());
    // The fixture's inventory came first, yet Instance now points at the one that woke last.
    EXPECT_EQ(InventoryManager::Instance.Get(), holder.Get<InventoryManager>());
}

} // namespace
} // namespace ostras
