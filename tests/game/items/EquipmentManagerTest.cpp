/*
 * Exercises the six equipment slots: putting pieces on and off, the stat each slot offers, the
 * effect on the hero, and saving and restoring. Equip and Unequip raise the change event and
 * recompose the hero, while a restore raises the event but leaves the hero's stats alone. The
 * saved record is a group of parallel lists indexed by slot, and the last test feeds in lists of
 * uneven length. Tests count events through the fixture's counter, so its expected values are
 * running totals within a test.
 */
#include "game/items/EquipmentManager.h"

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "game/hero/HeroWeapon.h"
#include "game/hero/PlayerController.h"
#include "rules/items/EquipmentTables.h"

namespace ostras {
namespace {

class EquippedSlots : public testing::Test {
protected:
    void SetUp() override {
        equipment = &Object::Create("Equipment").Add<EquipmentManager>();
        equipment->OnEquipmentChanged.SubscribeForever([this] { ++changes; });
    }
    void TearDown() override { Engine::Shutdown(); }

    // Defaults to a Divine Sword. For slots other than the weapon the type makes no difference,
    // since making the piece resets it to Sword.
    static std::shared_ptr<EquipmentItem> Piece(EquipSlot slot, int gradeIndex,
                                                WeaponAffinity affinity = WeaponAffinity::Divine,
                                                WeaponType type = WeaponType::Sword) {
        return EquipmentItem::Create(slot, EquipGrade::FromIndex(gradeIndex), affinity, type);
    }

    EquipmentManager* equipment = nullptr;
    int changes = 0;
};

TEST_F(EquippedSlots, APieceGoesIntoItsOwnSlotAndEachSlotOffersItsStat) {
    EXPECT_EQ(EquipmentManager::Instance.Get(), equipment);
    for (int s = 0; s < EQUIP_SLOT_COUNT; ++s) EXPECT_FALSE(equipment->HasEquipped(static_cast<EquipSlot>(s)));
    EXPECT_EQ(equipment->WeaponATKPercent(), 0.0f) << "an empty slot multiplies the hero's stat by exactly 1";

    // Index 12 is A1, whose base attack is the 0.399779 expected below before the reforge
    // multiplier for level 5.
    auto weapon = Piece(EquipSlot::Weapon, 12);
    weapon->enhanceLevel = 5;
    auto firstRing = Piece(EquipSlot::Ring, 3);
    auto secondRing = Piece(EquipSlot::Ring, 20);
    equipment->Equip(weapon);
    equipment->Equip(Piece(EquipSlot::Boots, 9));
    equipment->Equip(firstRing);
    equipment->Equip(secondRing);
    // A null piece is ignored: five calls to Equip, but four changes. It does not empty a slot;
    // that is what Unequip is for.
    equipment->Equip(nullptr);
    EXPECT_EQ(changes, 4);

    EXPECT_EQ(equipment->GetEquipped(EquipSlot::Ring), secondRing) << "the new ring replaces the old";
    EXPECT_EQ(equipment->GetEquipped(EquipSlot::Weapon), weapon);
    EXPECT_FALSE(equipment->HasEquipped(EquipSlot::Helmet));
    EXPECT_EQ(equipment->WeaponATKPercent(), 0.399779f * ReforgeTable::GetStatMultiplier(5));
    // Boots at reforge 0 give exactly their base value, so no multiplier appears here.
    EXPECT_EQ(equipment->BootsMRESPercent(), 0.148445f);
    EXPECT_EQ(equipment->RingMPENPercent(), 2.127638f);
    EXPECT_EQ(equipment->ArmorDEFPercent(), 0.0f);

    equipment->Unequip(EquipSlot::Ring);
    EXPECT_EQ(changes, 5);
    EXPECT_FALSE(equipment->HasEquipped(EquipSlot::Ring));
    EXPECT_EQ(equipment->RingMPENPercent(), 0.0f);
    EXPECT_TRUE(equipment->HasEquipped(EquipSlot::Boots));

    // A piece whose slot is no slot goes nowhere, and a question about such a slot finds nothing.
    log::Recording logged;
    // Making a piece for slot 7 works, so it is Equip that has to refuse it. The two calls
    // together log one error and raise no event.
    equipment->Equip(Piece(static_cast<EquipSlot>(7), 0));
    equipment->Unequip(static_cast<EquipSlot>(-1));
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(logged.Count(log::Level::Error), 1);
    // 6 is the first value past Ring, which is 5, so this checks the upper edge of the range.
    EXPECT_EQ(equipment->GetEquipped(static_cast<EquipSlot>(6)), nullptr);
}

TEST_F(EquippedSlots, PuttingAPieceOnOrTakingItOffRecomposesTheHeroButARestoreDoesNot) {
    Object& body = Object::Create("Hero");
    body.Add<Animator>();
    PlayerController& hero = body.Add<PlayerController>();
    hero.SetBaseAttack(300.0f);
    hero.SetBaseMaxHP(1000.0f);
    // 1 is a marker that composing would overwrite with 300, so finding it unchanged proves the
    // restore did not touch the hero's stats.
    hero.stats.attack = 1.0f;
    equipment->FromSaveData(EquipmentSaveData{});
    EXPECT_EQ(hero.stats.attack, 1.0f) << "the restore's last phase recomposes the hero";
    EXPECT_EQ(HeroWeapon::Equipped(), std::nullopt) << "no weapon in the slot";

    auto staff = Piece(EquipSlot::Weapon, 12, WeaponAffinity::Divine, WeaponType::Staff);
    staff->enhanceLevel = 10;
    equipment->Equip(staff);
    equipment->Equip(Piece(EquipSlot::Helmet, 4));
    // The slot's percentage is added to 1 before multiplying, so a piece adds to the base attack
    // of 300 instead of replacing it.
    EXPECT_FLOAT_EQ(hero.stats.attack, 300.0f * (1.0f + 0.399779f * ReforgeTable::GetStatMultiplier(10)));
    EXPECT_FLOAT_EQ(hero.stats.maxHP, 1000.0f * (1.0f + 0.216223f));
    EXPECT_EQ(HeroWeapon::Equipped(), (HeroWeapon{WeaponType::Staff, WeaponAffinity::Divine}))
        << "the hero's hand follows the weapon slot";

    // The marker again: Unequip has to recompose the hero for 300 to come back.
    hero.stats.attack = 1.0f;
    equipment->Unequip(EquipSlot::Weapon);
    EXPECT_FLOAT_EQ(hero.stats.attack, 300.0f) << "an empty weapon slot multiplies attack by exactly 1";
    EXPECT_EQ(HeroWeapon::Equipped(), std::nullopt);
}

TEST_F(EquippedSlots, TheRecordComesBackPieceForPiece) {
    auto weapon = Piece(EquipSlot::Weapon, 17, WeaponAffinity::Divine, WeaponType::Staff);
    weapon->enhanceLevel = 12;
    equipment->Equip(weapon);
    equipment->Equip(Piece(EquipSlot::Bracelet, 26, WeaponAffinity::Godslayer));

    const EquipmentSaveData saved = equipment->ToSaveData();
    // List positions are slot numbers: 0 is the weapon and 4 the bracelet. Empty slots keep their
    // place with zeroes, so the lists stay aligned.
    EXPECT_EQ(saved.hasItem, (std::vector<bool>{true, false, false, false, true, false}));
    EXPECT_EQ(saved.gradeIndex, (std::vector<int32_t>{17, 0, 0, 0, 26, 0}));
    EXPECT_EQ(saved.enhanceLevel, (std::vector<int32_t>{12, 0, 0, 0, 0, 0}));
    EXPECT_EQ(saved.affinity[0], WeaponAffinity::Divine);
    EXPECT_EQ(saved.affinity[1], WeaponAffinity::None) << "an empty slot's entries are 0";
    EXPECT_EQ(saved.weaponType[0], WeaponType::Staff);

    auto& other = Object::Create("Again").Add<EquipmentManager>();
    // The helmet is put on first so that the restore has something to remove.
    other.Equip(Piece(EquipSlot::Helmet, 4));
    other.FromSaveData(saved);
    EXPECT_EQ(other.ToSaveData(), saved);
    EXPECT_FALSE(other.HasEquipped(EquipSlot::Helmet)) << "a restore empties what the record leaves empty";
    EXPECT_EQ(other.GetEquipped(EquipSlot::Weapon)->DisplayName(), "Divine Staff [S2]");
    EXPECT_NE(other.GetEquipped(EquipSlot::Weapon), weapon) << "the restore makes pieces of its own";
}

TEST_F(EquippedSlots, AnOldOrShortRecordEmptiesOrZeroesWhatItLacks) {
    EquipmentSaveData old;
    old.hasItem = {true, true, false, true, true, true};
    old.gradeIndex = {8, 9, 0, 10, 11, 99};
    old.enhanceLevel = {1, 2, 0, 3, 4, 5};
    // The affinities reach slots 0 to 2 and the weapon types slots 0 and 1. Boots, bracelet and
    // ring read 0, which is None, and so come back as Godslayer.
    old.affinity = {WeaponAffinity::None, WeaponAffinity::Divine, WeaponAffinity::Divine};
    old.weaponType = {WeaponType::Scythe, WeaponType::Scythe};
    equipment->FromSaveData(old);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(equipment->GetEquipped(EquipSlot::Weapon)->affinity, WeaponAffinity::Godslayer);
    EXPECT_EQ(equipment->GetEquipped(EquipSlot::Weapon)->weaponType, WeaponType::Scythe);
    EXPECT_EQ(equipment->GetEquipped(EquipSlot::Helmet)->weaponType, WeaponType::Sword);
    EXPECT_EQ(equipment->GetEquipped(EquipSlot::Helmet)->affinity, WeaponAffinity::Divine);
    for (EquipSlot slot : {EquipSlot::Boots, EquipSlot::Bracelet, EquipSlot::Ring})
        EXPECT_EQ(equipment->GetEquipped(slot)->affinity, WeaponAffinity::Godslayer) << static_cast<int>(slot);
    // A grade past the tables keeps its number and gives no stat.
    EXPECT_EQ(equipment->GetEquipped(EquipSlot::Ring)->grade.Index(), 99);
    EXPECT_EQ(equipment->RingMPENPercent(), 0.0f);

    // Lists that end early: only the slots they reach hold a piece, and a missing number reads as 0.
    EquipmentSaveData damaged;
    damaged.hasItem = {false, true, true};
    // Helmet has a grade of 13 here, but the list stops before Armor, whose grade therefore reads
    // as 0. Armor is still worn, because hasItem alone decides that.
    damaged.gradeIndex = {0, 13};
    damaged.enhanceLevel = {};
    damaged.affinity = {};
    damaged.weaponType = {};
    equipment->FromSaveData(damaged);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(equipment->GetEquipped(EquipSlot::Helmet)->grade.Index(), 13);
    EXPECT_EQ(equipment->GetEquipped(EquipSlot::Helmet)->enhanceLevel, 0);
    EXPECT_EQ(equipment->GetEquipped(EquipSlot::Armor)->grade.Index(), 0);
    for (EquipSlot slot : {EquipSlot::Weapon, EquipSlot::Boots, EquipSlot::Bracelet, EquipSlot::Ring})
        EXPECT_FALSE(equipment->HasEquipped(slot)) << static_cast<int>(slot);

    equipment->FromSaveData(EquipmentSaveData{});
    EXPECT_EQ(changes, 3) << "a record of six empty slots is still a change";
    // No record at all differs from an empty one: nothing is emptied and no event is raised.
    equipment->FromSaveData(std::nullopt);
    EXPECT_EQ(changes, 3);
}

} // namespace
} // namespace ostras
