/*
 * Tests access by slot or preset number to fields that are stored one by one. Writing to a number
 * outside the range changes nothing, and reading one gives a null pointer, or empty text for
 * runes.
 */
#include "rules/items/EquipOptionSaveData.h"

#include <gtest/gtest.h>

#include "rules/items/RuneSaveData.h"

namespace ostras {

TEST(SaveSlots, ReachTheirFieldByIndexAndIgnoreAnyOther) {
    SlotOptionsSaveData rolled{.opt0 = OptionSaveEntry{.rolled = true, .tier = OptionTier::S}};
    EquipOptionPreset preset;
    preset.SetSlot(5, rolled);
    preset.SetSlot(6, rolled);
    preset.SetSlot(-1, rolled);
    EXPECT_EQ(preset.slot5, rolled);
    // The getter must point into the preset itself, not at a copy, so addresses are compared.
    EXPECT_EQ(preset.GetSlot(5), &preset.slot5);
    EXPECT_EQ(preset.GetSlot(0), &preset.slot0);
    EXPECT_EQ(preset.GetSlot(6), nullptr);
    EXPECT_EQ(preset.GetSlot(-1), nullptr);
    EXPECT_EQ(preset.slot0, SlotOptionsSaveData{});

    EquipOptionSaveData options;
    options.SetPreset(4, preset);
    options.SetPreset(5, preset);
    EXPECT_EQ(options.preset4, preset);
    EXPECT_EQ(options.GetPreset(4), &options.preset4);
    EXPECT_EQ(options.GetPreset(5), nullptr);
    EXPECT_EQ(options.preset0, EquipOptionPreset{});
    options.slot2 = rolled;
    EXPECT_EQ(options.GetLegacySlot(2), &*options.slot2);
    // Null has two causes here: legacy slot 1 exists but is unset, while 6 is no slot.
    EXPECT_EQ(options.GetLegacySlot(1), nullptr) << "not in the record";
    EXPECT_EQ(options.GetLegacySlot(6), nullptr);

    RuneSaveData runes;
    runes.SetSlot(3, "5_2");
    runes.SetSlot(6, "24_3");
    EXPECT_EQ(runes.slot3, "5_2");
    EXPECT_EQ(runes.GetSlot(3), "5_2");
    EXPECT_EQ(runes.GetSlot(0), "");
    EXPECT_EQ(runes.GetSlot(6), "");
    EXPECT_EQ(runes.GetSlot(-1), "");
    // A failed write turns into empty text and fails the comparison.
    EXPECT_EQ(json::Write(runes).ValueOr(""),
              R"({"runes":[],"slot0":"","slot1":"","slot2":"","slot3":"5_2","slot4":"","slot5":""})");
}

} // namespace ostras
