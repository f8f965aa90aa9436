/*
 * Checks how a piece is normalised when it is made, how its name and stat are shown, and how the
 * SSS lock limits the highest grade. Pieces need no scene, but the lock and its listeners are
 * global state, so the second test shuts the engine down to put them back.
 */
#include "game/items/EquipmentItem.h"

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "game/items/EquipmentUnlocks.h"
#include "rules/items/EquipmentTables.h"

namespace ostras {
namespace {

TEST(EquipmentItem, MadePiecesAreNormalisedAndNamedForThePlayer) {
    auto oldWeapon =
        EquipmentItem::Create(EquipSlot::Weapon, {EquipTier::D, 1}, WeaponAffinity::None, WeaponType::Scythe);
    EXPECT_EQ(oldWeapon->affinity, WeaponAffinity::Godslayer);
    EXPECT_EQ(oldWeapon->itemName, "Scythe");
    EXPECT_EQ(oldWeapon->enhanceLevel, 0);
    EXPECT_EQ(oldWeapon->DisplayName(), "Godslayer Scythe [D1]");
    EXPECT_EQ(oldWeapon->StatDisplay(), "Attack: 2.6%");

    // A weapon type means nothing on a helmet, so the Scythe passed here becomes Sword, the type
    // with value 0.
    auto helmet =
        EquipmentItem::Create(EquipSlot::Helmet, {EquipTier::SS, 3}, WeaponAffinity::Divine, WeaponType::Scythe);
    EXPECT_EQ(helmet->weaponType, WeaponType::Sword);
    EXPECT_EQ(helmet->itemName, "Helmet");
    EXPECT_EQ(helmet->DisplayName(), "Divine Helmet [SS3]");
    // The stat is held as a fraction: about 20.097 is shown times 100, with one decimal and a
    // comma at the thousands.
    EXPECT_EQ(helmet->StatDisplay(), "HP: 2,009.7%");
    EXPECT_EQ(helmet->TierColor(), (Color{1.0f, 0.5f, 0.0f}));

    auto staff = EquipmentItem::Create(EquipSlot::Weapon, {EquipTier::A, 2}, WeaponAffinity::Divine, WeaponType::Staff);
    EXPECT_EQ(staff->DisplayName(), "Divine Staff [A2]");
    staff->enhanceLevel = 10;
    EXPECT_EQ(staff->BaseStat(), 0.514304f);
    EXPECT_EQ(staff->EffectiveStat(), 0.514304f * ReforgeTable::GetStatMultiplier(10));

    // Slots run from 0 to 5, so 8 is none of them. The piece is still made, with a fallback name
    // and a stat of 0, and callers get no null.
    auto stranger =
        EquipmentItem::Create(static_cast<EquipSlot>(8), {EquipTier::B, 1}, WeaponAffinity::Divine, WeaponType::Staff);
    EXPECT_EQ(stranger->itemName, "Unknown");
    EXPECT_EQ(stranger->weaponType, WeaponType::Sword);
    EXPECT_EQ(stranger->EffectiveStat(), 0.0f);
    EXPECT_EQ(EquipTierColor::Get(static_cast<EquipTier>(7)), WHITE);
    EXPECT_EQ(EquipTierColor::Get(EquipTier::D), (Color{0.75f, 0.75f, 0.75f}));
}

TEST(EquipmentUnlocks, LockingSssStopsMergesAtSs4AndIsSaidOncePerChange) {
    log::Recording logged;
    int heard = 0;
    EquipmentUnlocks::OnUnlocksChanged().SubscribeForever([&heard] { ++heard; });
    EXPECT_TRUE(EquipmentUnlocks::SSSUnlocked());
    EXPECT_EQ(EquipmentUnlocks::MaxGradeIndex(), 27);

    EquipmentUnlocks::SetSSSUnlocked(true);
    EXPECT_EQ(heard, 0) << "no change, no event";
    EquipmentUnlocks::SetSSSUnlocked(false);
    EquipmentUnlocks::SetSSSUnlocked(false);
    EXPECT_EQ(heard, 1);
    // 23 is SS4, right below SSS1 at 24, so a merge from SS4 finds no next grade within the limit.
    EXPECT_EQ(EquipmentUnlocks::MaxGradeIndex(), 23);
    EquipGrade next;
    const EquipGrade top{EquipTier::SS, 4};
    EXPECT_FALSE(top.TryGetNext(next, EquipmentUnlocks::MaxGradeIndex()));
    EXPECT_TRUE(logged.Contains("[Equipment] SSS tier locked"));

    // The next launch starts open again, with nobody listening.
    Engine::Shutdown();
    EXPECT_TRUE(EquipmentUnlocks::SSSUnlocked());
    EquipmentUnlocks::SetSSSUnlocked(false);
    EXPECT_EQ(heard, 1);
    // Without this the lock set above would carry over into later tests of the same process.
    Engine::Shutdown();
}

} // namespace
} // namespace ostras
