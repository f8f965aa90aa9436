/*
 * Checks how owned and reforged equipment variants turn into set bonuses. The first test reads the
 * static list of sets; the others drive a live system through inventory events, frame steps and
 * direct recomputes. Writing a level into a stack raises no event, so the tests follow it with a
 * frame, an add, a spend or a recompute before they expect a new bonus. The fixture leaves the
 * inventory null, because one test needs the system to exist before an inventory does.
 */
#include "game/items/EquipmentCollectionSystem.h"

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "game/items/InventoryManager.h"

namespace ostras {
namespace {

constexpr double FRAME = 1.0 / 60.0;
// Grades count four sub-levels to a tier from 0: 27 = 6 * 4 + 3 is the fourth step of the seventh
// tier, and 20 = 5 * 4 + 0 is the first step of the sixth.
constexpr EquipGrade SSS4 = EquipGrade::FromIndex(27);
constexpr EquipGrade SS1 = EquipGrade::FromIndex(20);

class Collection : public testing::Test {
protected:
    void SetUp() override {
        collection = &Object::Create("Collection").Add<EquipmentCollectionSystem>();
        EquipmentCollectionSystem::OnCollectionChanged().SubscribeForever([this] { ++raised; });
    }
    void TearDown() override { Engine::Shutdown(); }

    /// Every variant of the set's slot and grade, at that reforge level.
    void Own(const EquipmentCollectionSystem::CollectionSet& set, int level) {
        // Needs inventory to be set. AddItem raises its event while a new stack is still at level
        // 0 and the level is written afterwards, so the last piece added is not seen at its level
        // until something else triggers a recompute.
        for (const auto& piece : set.pieces) {
            inventory->AddItem(set.slot, set.grade, 1, piece.affinity, piece.weaponType);
            inventory->GetStack(set.slot, set.grade, piece.affinity, piece.weaponType)->enhanceLevel = level;
        }
    }

    static const EquipmentCollectionSystem::CollectionSet& Set(std::string_view id) {
        for (const auto& set : EquipmentCollectionSystem::Sets())
            if (set.id == id) return set;
        // An unknown id fails the test but still yields a valid reference, so the caller runs on
        // with the first set instead of crashing.
        ADD_FAILURE() << "no set " << id;
        return EquipmentCollectionSystem::Sets().front();
    }

    EquipmentCollectionSystem* collection = nullptr;
    InventoryManager* inventory = nullptr;
    int raised = 0;
};

TEST_F(Collection, HasFortyEightSetsOfTheTopGrades) {
    const auto& sets = EquipmentCollectionSystem::Sets();
    ASSERT_EQ(sets.size(), 48u);
    EXPECT_EQ(sets.front().id, "sss4_weapon");
    EXPECT_EQ(sets[1].id, "sss4_helmet");
    EXPECT_EQ(sets.back().id, "ss1_ring");
    EXPECT_EQ(sets.back().grade, SS1);
    EXPECT_EQ(sets.back().reforgeTarget, 40);
    EXPECT_EQ(sets.front().reforgeTarget, 50);
    // No Divine scythe is ever made, so none is asked for.
    ASSERT_EQ(sets.front().pieces.size(), 5u);
    for (const auto& piece : sets.front().pieces)
        EXPECT_FALSE(piece.affinity == WeaponAffinity::Divine && piece.weaponType == WeaponType::Scythe);
    EXPECT_EQ(Set("sss1_boots").pieces.size(), 2u);
    EXPECT_EQ(Set("sss4_weapon").BonusDisplay(), "Attack +4%");
    EXPECT_EQ(Set("ss2_bracelet").BonusDisplay(), "Armor Pen +1%");
    EXPECT_EQ(Set("ss2_ring").stat, EquipmentCollectionSystem::BonusStat::MagicPen);

    // With every set complete.
    std::array<float, 6> totals{};
    for (const auto& set : sets) totals[static_cast<size_t>(set.stat)] += set.bonus;
    EXPECT_FLOAT_EQ(totals[0], 0.24f);
    EXPECT_FLOAT_EQ(totals[1], 0.24f);
    for (size_t stat = 2; stat < totals.size(); ++stat) EXPECT_FLOAT_EQ(totals[stat], 0.12f) << stat;
}

TEST_F(Collection, CompletesASetWhenEveryVariantReachesItsReforge) {
    // It listens to the inventory from the frame after it appears, and works the sets out one frame later.
    Engine::Step(FRAME);
    inventory = &Object::Create("Inventory").Add<InventoryManager>();
    Own(Set("sss4_helmet"), 50);
    // The pieces are all there, but no frame has run since the inventory appeared, so the bonus is
    // still 0.
    EXPECT_EQ(collection->HPBonus(), 0.0f);
    Engine::Step(FRAME);
    Engine::Step(FRAME);
    Engine::Step(FRAME);
    EXPECT_FLOAT_EQ(collection->HPBonus(), 0.04f);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(collection->IsUnlocked(&Set("sss4_helmet")));
    EXPECT_FALSE(collection->IsUnlocked(nullptr));

    // Four of five weapons at 50 and one at 49 leave the weapon set open.
    log::Recording logged;
    Own(Set("sss4_weapon"), 50);
    inventory->GetStack(EquipSlot::Weapon, SSS4, WeaponAffinity::Divine, WeaponType::Staff)->enhanceLevel = 49;
    raised = 0;
    // The ring is a trigger: its event makes the system look again and find the staff at 49. The
    // ring itself is new at level 0 against a target of 40, so it completes nothing either.
    inventory->AddItem(EquipSlot::Ring, SS1, 1, WeaponAffinity::Divine, WeaponType::Sword);
    EXPECT_EQ(raised, 0) << "a change that completes or breaks no set raises nothing";
    EXPECT_EQ(collection->AttackBonus(), 0.0f);
    EXPECT_FALSE(logged.Contains("[Collection]"));

    inventory->GetStack(EquipSlot::Weapon, SSS4, WeaponAffinity::Divine, WeaponType::Staff)->enhanceLevel = 50;
    // Spending the only staff takes its stack to 0 and raises the event through which the system
    // sees level 50.
    inventory->SpendItem(EquipSlot::Weapon, SSS4, 1, WeaponAffinity::Divine, WeaponType::Staff);
    EXPECT_EQ(raised, 1) << "a stack merged away to nothing still counts";
    EXPECT_FLOAT_EQ(collection->AttackBonus(), 0.04f);
    EXPECT_TRUE(logged.Contains("[Collection] 2/48 sets — ATK +4% HP +4% DEF +0% MRES +0% APen +0% MPen +0%"));
    EXPECT_EQ(collection->CompletedCount(), 2);

    // A restore raises nothing of its own; recomputing after it finds the sets again.
    const InventorySaveData saved = inventory->ToSaveData();
    inventory->FromSaveData(InventorySaveData{});
    collection->Recompute();
    EXPECT_EQ(collection->AttackBonus(), 0.0f);
    inventory->FromSaveData(saved);
    // The stacks are back, but the bonus is a stored result and stays at 0 until Recompute runs.
    EXPECT_EQ(collection->AttackBonus(), 0.0f);
    collection->Recompute();
    EXPECT_FLOAT_EQ(collection->AttackBonus(), 0.04f);
}

TEST_F(Collection, WithoutAnInventoryNothingIsHeldAndASecondSystemGoes) {
    EXPECT_FALSE(EquipmentCollectionSystem::IsPieceUnlocked(Set("ss1_ring"), Set("ss1_ring").pieces.front()));
    // A Ref turns false once its object is destroyed, which a plain reference could not show.
    Ref<Object> second = Object::Create("Second");
    second->Add<EquipmentCollectionSystem>();
    Engine::Step(FRAME);
    EXPECT_EQ(EquipmentCollectionSystem::Instance.Get(), collection);
    EXPECT_FALSE(second) << "the second system's object is gone";
}

} // namespace
} // namespace ostras
