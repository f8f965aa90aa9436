/*
 * Checks which art, name, icon and frame a piece gets, and that a faulty art file is refused with
 * the place of the fault. The art is loaded first and a new config picks it up; lookups then go
 * from slot, affinity and type to one visual, and from tier to a name or icon inside it. When a
 * visual is missing the config falls back to older art, then to plain text. The parser tests need
 * neither config nor scene.
 */
#include "game/items/EquipmentVisualConfig.h"

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "game/items/EquipmentItem.h"

namespace ostras {
namespace {

class EquipmentArtLookUp : public testing::Test {
protected:
    void SetUp() override {
        // Must come before the config is created, since the config takes its art from what is
        // loaded. A failed assert in SetUp also keeps the test body from running with a null
        // config.
        ASSERT_TRUE(EquipmentArt::Load(Content::Root()));
        config = &Object::Create("Visuals").Add<EquipmentVisualConfig>();
    }
    void TearDown() override { Engine::Shutdown(); }

    EquipmentVisualConfig* config = nullptr;
};

TEST_F(EquipmentArtLookUp, ChoosesTheArtOfEachKindOfPiece) {
    ASSERT_EQ(EquipmentVisualConfig::Instance.Get(), config);
    ASSERT_TRUE(config->godslayerScytheVisual) << "a new config takes the shipped art";
    struct Case {
        EquipSlot slot;
        WeaponAffinity affinity;
        WeaponType type;
        // Points at the config's own field, so a row names the field expected and the loop
        // compares what it holds.
        const EquipmentVisualConfig::Visual* chosen;
    };
    // A scythe draws the Godslayer art even when asked for as Divine, and affinity None also
    // counts as Godslayer. The type matters for weapons alone, so boots passed with Scythe get the
    // ordinary boots art.
    for (auto [slot, affinity, type, chosen] :
         {Case{EquipSlot::Weapon, WeaponAffinity::Divine, WeaponType::Scythe, &config->godslayerScytheVisual},
          {EquipSlot::Weapon, WeaponAffinity::Godslayer, WeaponType::Staff, &config->godslayerStaffVisual},
          {EquipSlot::Weapon, WeaponAffinity::Divine, WeaponType::Staff, &config->divineStaffVisual},
          {EquipSlot::Weapon, WeaponAffinity::Godslayer, WeaponType::Sword, &config->godslayerWeaponVisual},
          {EquipSlot::Weapon, WeaponAffinity::Divine, WeaponType::Sword, &config->divineWeaponVisual},
          {EquipSlot::Ring, WeaponAffinity::Divine, WeaponType::Sword, &config->divineRingVisual},
          {EquipSlot::Ring, WeaponAffinity::None, WeaponType::Sword, &config->godslayerRingVisual},
          {EquipSlot::Boots, WeaponAffinity::Godslayer, WeaponType::Scythe, &config->godslayerBootsVisual}})
        EXPECT_EQ(config->GetVisual(slot, affinity, type), *chosen) << EnumName(slot) << " " << EnumName(affinity);
    EXPECT_EQ(config->GetVisual(static_cast<EquipSlot>(8), WeaponAffinity::Divine, WeaponType::Sword), nullptr);

    const auto helmet =
        EquipmentItem::Create(EquipSlot::Helmet, {EquipTier::SS, 1}, WeaponAffinity::Divine, WeaponType::Sword);
    // The name follows the tier and not the sub-level: SS1 reads nameSS.
    EXPECT_EQ(config->GetItemName(helmet.get()), config->divineHelmetVisual->nameSS);
    EXPECT_EQ(config->GetItemIcon(helmet.get()), config->divineHelmetVisual->iconSS);
    // Without an affinity the lookup lands on the Godslayer art.
    EXPECT_EQ(config->GetItemName(EquipSlot::Armor, EquipTier::D), config->godslayerArmorVisual->nameD);
    EXPECT_EQ(config->GetItemName(nullptr), "");
    // For a tier outside the range the name falls back to the asset's own name, while the icon
    // falls back to an empty string.
    EXPECT_EQ(config->divineHelmetVisual->GetName(static_cast<EquipTier>(9)), "divineHelmetVisual");
    EXPECT_EQ(config->divineHelmetVisual->GetIcon(static_cast<EquipTier>(-1)), "");
    ASSERT_TRUE(config->GetTierFrame(EquipTier::SSS));
    EXPECT_EQ(config->GetTierFrame(EquipTier::SSS)->edge, EquipTierColor::Get(EquipTier::SSS));
    EXPECT_EQ(config->GetTierFrame(static_cast<EquipTier>(7)), std::nullopt);
}

TEST_F(EquipmentArtLookUp, FallsBackToTheOlderArtThenToTheSlotsName) {
    // Without its Divine art a ring takes the older ring art, saying so once.
    EquipmentVisualSO legacy{.name = "ringVisual", .slot = EquipSlot::Ring, .nameB = "Plain Ring", .iconB = "ring"};
    // The Divine field has to be emptied first, because the older art is used only when the art
    // for the affinity is missing.
    config->divineRingVisual = nullptr;
    config->ringVisual = std::make_shared<EquipmentVisualSO>(legacy);
    log::Recording logged;
    EXPECT_EQ(config->GetItemName(EquipSlot::Ring, EquipTier::B, WeaponAffinity::Divine, WeaponType::Sword),
              "Plain Ring");
    EXPECT_EQ(config->GetItemIcon(EquipSlot::Ring, EquipTier::B, WeaponAffinity::Divine, WeaponType::Sword), "ring");
    // The name and the icon lookup both fell back, yet they share one warning.
    EXPECT_EQ(logged.Count(log::Level::Warning), 1);
    EXPECT_TRUE(
        logged.Contains("[EquipVisual] No visual SO assigned for Divine Ring — falling back to the legacy "
                        "affinity-less Ring art. Assign it on EquipmentVisualConfig."));

    // With no art at all, the slot's name and no icon; without frames, none.
    config->godslayerBraceletVisual = nullptr;
    EXPECT_EQ(config->GetItemName(EquipSlot::Bracelet, EquipTier::S, WeaponAffinity::Godslayer, WeaponType::Sword),
              "Bracelet");
    EXPECT_EQ(config->GetItemIcon(EquipSlot::Bracelet, EquipTier::S, WeaponAffinity::Godslayer, WeaponType::Sword), "");
    const auto bracelet =
        EquipmentItem::Create(EquipSlot::Bracelet, {EquipTier::S, 3}, WeaponAffinity::Godslayer, WeaponType::Sword);
    // Given a whole piece, the last fallback is its full display name with affinity and grade;
    // given just slot and tier, as above, it is the bare slot name.
    EXPECT_EQ(config->GetItemName(bracelet.get()), "Godslayer Bracelet [S3]");
    config->tierFrames = nullptr;
    EXPECT_EQ(config->GetTierFrame(EquipTier::A), std::nullopt);
    // One warning for the ring and one for the bracelet, however often each was looked up. Missing
    // tier frames add none.
    EXPECT_EQ(logged.Count(log::Level::Warning), 2);
    // A fresh asset holds the default names.
    EXPECT_EQ(EquipmentVisualSO{}.GetName(EquipTier::SSS), "Vharic Sword");
}

TEST(EquipmentArtFile, NamesWhereItIsWrong) {
    struct Case {
        const char* text;
        // Part of the error text: the path to the faulty entry, with the reason too where a row
        // spells it out.
        const char* said;
    };
    // Each row has to be refused: an unknown asset, an unknown slot, too short a name list, a slot
    // or affinity that contradicts the asset's name, a short frame list and an unknown top-level
    // key.
    for (auto [text, said] :
         {Case{R"({"visuals": [{"asset": "shieldVisual", "slot": "Ring", "names": [], "icons": []}]})",
               "visuals[0].asset"},
          {R"({"visuals": [{"asset": "ringVisual", "slot": "Belt", "names": [], "icons": []}]})", "visuals[0].slot"},
          {R"({"visuals": [{"asset": "ringVisual", "slot": "Ring", "names": ["a"], "icons": []}]})",
           "visuals[0].names"},
          // An asset that says another kind of piece than its name would draw that piece in the other's place.
          {R"({"visuals": [{"asset": "divineRingVisual", "slot": "Helmet", "affinity": "Divine"}]})",
           "visuals[0].slot: divineRingVisual draws a Ring"},
          {R"({"visuals": [{"asset": "divineRingVisual", "slot": "Ring", "affinity": "Godslayer"}]})",
           "visuals[0].affinity: divineRingVisual draws a Divine piece"},
          {R"({"tierFrames": [{"edge": "#ffffff"}]})", "tierFrames"},
          {R"({"visual": []})", "visual"}}) {
        Result<EquipmentArt> read = EquipmentArt::Parse(text);
        // Stops here if the text was accepted, since there would be no error to search.
        ASSERT_FALSE(read) << text;
        EXPECT_NE(read.error.find(said), std::string::npos) << read.error;
    }
}

} // namespace
} // namespace ostras
