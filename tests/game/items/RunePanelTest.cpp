/*
 * Drives the runes tab through its own widgets and checks that its texts, buttons and pop-up agree
 * with the RuneSystem behind it. The tab is built into an inactive content object; a test first
 * gives the system runes, then shows the tab, selects a rune by its key and clicks. That order
 * matters because the list is filled when the tab opens, not while it shows. Keys are the type's
 * number, an underscore and the rarity's number, so 1_0 is Common crit damage.
 */
#include "scenes/screens/items/RunePanel.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/items/RunePanelUI.h"
#include "game/items/RuneSystem.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

/// The runes tab as the hero panel hosts it: laid out into a content object, shown and hidden with it.
class RuneTab : public LiveOpsFixture {
protected:
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchOnScreen();
        runes = &Object::Create("Runes").Add<RuneSystem>();
        content = &Object::Create("Tab content");
        // Inactive before the tab is built, so that nothing opens until Show and the runes a test
        // adds first are there to be listed.
        content->SetActive(false);
        tab = &screens::BuildRuneTab(*content);
        Step();
    }

    // The step after activating lets the tab run its opening work before a test reads it.
    void Show() {
        content->SetActive(true);
        Step();
    }

    // A missing text gives a readable mismatch instead of a null dereference, and Usable likewise
    // counts a missing button as not usable.
    static std::string Words(const Ref<Text>& text) { return text ? text->Get() : "<none>"; }
    static bool Usable(const Ref<Button>& button) { return button && button->interactable; }

    Ref<RuneSystem> runes;
    Ref<Object> content;
    Ref<RunePanelUI> tab;
};

TEST_F(RuneTab, AnAffordableQuantityIsClampedAndPaidInOneBatch) {
    runes->AddShards(RuneType::CritDamage, RuneRarity::Common, 7, false); // 6 shards: three levels at 2
    Show();
    tab->SelectRune("1_0");
    EXPECT_TRUE(tab->detailPanel->ActiveSelf());
    EXPECT_EQ(Words(tab->detailShards), "6/2");
    EXPECT_EQ(Words(tab->detailDescription), "Crit damage +1.67%");

    tab->qtyInput->SetText("10");
    // Setting the text alone does not commit it; the end-edit event does. The 10 typed is cut to
    // 3, as 6 shards pay for three levels at 2, and the field is rewritten to match.
    tab->qtyInput->OnEndEdit.Raise("10");
    EXPECT_EQ(tab->UpgradeQuantity(), 3);
    EXPECT_EQ(tab->qtyInput->Get(), "3");
    EXPECT_EQ(Words(tab->detailUpgradeCost), "6 shards (3 lv)");
    EXPECT_EQ(Words(tab->upgradeButtonLabel), "Upgrade x3");
    EXPECT_FALSE(Usable(tab->qtyPlusButton));
    EXPECT_TRUE(Usable(tab->qtyMinusButton));

    tab->upgradeButton->Click();
    EXPECT_EQ(runes->GetRune("1_0")->level, 4);
    // The quantity falls back to 1 after an upgrade, so the next click cannot repeat the batch of
    // three.
    EXPECT_EQ(tab->UpgradeQuantity(), 1);
    EXPECT_FALSE(Usable(tab->upgradeButton)) << "no shards left";
    EXPECT_EQ(logged.Count("[Rune] Upgraded 1_0 x3"), 1);
}

TEST_F(RuneTab, ARuneAtTheCapShowsMaxEverywhere) {
    RuneSaveData saved;
    // Shards are left over on purpose: the 40 must not show as progress or enable the button once
    // the level is 200.
    saved.runes = {{.type = RuneType::Bleed, .rarity = RuneRarity::Legend, .level = 200, .shards = 40}};
    runes->FromSaveData(saved);
    Show();
    tab->SelectRune("22_3");
    EXPECT_EQ(Words(tab->detailShards), "MAX");
    EXPECT_EQ(Words(tab->detailUpgradeCost), "MAX");
    EXPECT_EQ(Words(tab->detailLevel), "Lv. 200 / 200");
    EXPECT_FALSE(Usable(tab->upgradeButton));
    EXPECT_EQ(tab->UpgradeQuantity(), 1);
    EXPECT_FALSE(tab->openDismantleButton->Owner().ActiveSelf()) << "a Legend rune has nothing to convert";
}

TEST_F(RuneTab, EquippingShowsInTheSlotsTheListAndTheEffects) {
    runes->AddShards(RuneType::CritDamage, RuneRarity::Common, 1, false);
    runes->AddShards(RuneType::CritDamage, RuneRarity::Epic, 1, false);
    Show();
    tab->SelectRune("1_0");
    EXPECT_EQ(Words(tab->equipButtonLabel), "Equip");
    tab->equipButton->Click();
    EXPECT_TRUE(runes->IsEquipped("1_0"));
    EXPECT_EQ(Words(tab->equipButtonLabel), "Unequip");
    ASSERT_EQ(tab->equippedInfoContainer->ChildCount() > 0, true);

    // A second crit damage rune of another rarity is refused, and the button keeps offering Equip
    // because nothing changed.
    tab->SelectRune("1_2");
    tab->equipButton->Click();
    EXPECT_FALSE(runes->IsEquipped("1_2")) << "one rune of a type";
    EXPECT_EQ(Words(tab->equipButtonLabel), "Equip");

    // Tapping the slot picks the rune in it.
    tab->equipSlotContainer->Child(0).Get<Button>()->Click();
    ASSERT_TRUE(tab->SelectedKey());
    EXPECT_EQ(*tab->SelectedKey(), "1_0");
}

TEST_F(RuneTab, ConvertingRareShardsToEpicOrLegend) {
    runes->AddShards(RuneType::Divine, RuneRarity::Rare, 251, false); // 250 shards
    runes->AddShards(RuneType::Divine, RuneRarity::Epic, 1, false);
    Show();
    tab->SelectRune("12_1");
    tab->SetQuantity(7, tab->SelectedRune());
    tab->OpenDismantlePopup();
    EXPECT_TRUE(tab->dismantlePopup->ActiveSelf());
    EXPECT_EQ(tab->DismantleTarget(), RuneRarity::Epic);
    // 250 shards at 100 for each Epic make 2 whole units; the remaining 50 are not enough for a
    // third.
    EXPECT_EQ(tab->MaxDismantle(), 2);
    EXPECT_EQ(Words(tab->dismantleTitleText), "Dismantle Rare Divine");
    EXPECT_EQ(Words(tab->dismantleRateText), "100 → 1 Epic");
    // The button of the target already chosen is disabled, and Epic is the target when the pop-up
    // opens.
    EXPECT_FALSE(Usable(tab->dismantleToEpicButton));

    tab->dismantleToLegendButton->Click();
    // 250 shards fall short of the Legend rate, so the maximum is 0. The quantity still reads 1,
    // which is why every control that could act on it has to be disabled.
    EXPECT_EQ(tab->MaxDismantle(), 0);
    EXPECT_EQ(tab->DismantleQuantity(), 1);
    for (const Ref<Button>& button : {tab->dismantleMinButton, tab->dismantleMinusButton, tab->dismantlePlusButton,
                                      tab->dismantleMaxButton, tab->dismantleButton})
        EXPECT_FALSE(Usable(button));
    EXPECT_FALSE(tab->dismantleQtyInput->interactable);

    tab->dismantleToEpicButton->Click();
    tab->dismantleMaxButton->Click();
    EXPECT_EQ(tab->DismantleQuantity(), 2);
    EXPECT_EQ(Words(tab->dismantleCostText), "200 / 250");
    tab->dismantleButton->Click();
    // Two units cost 200 of the 250 shards. Both arrive as Epic shards because the Epic rune was
    // already owned; otherwise the first would have become the rune.
    EXPECT_EQ(runes->GetRune("12_1")->shards, 50);
    EXPECT_EQ(runes->GetRune("12_2")->shards, 2);
    EXPECT_EQ(tab->DismantleQuantity(), 1);

    tab->SelectRune("12_2");
    EXPECT_FALSE(tab->dismantlePopup->ActiveSelf()) << "another rune closes the pop-up";
    EXPECT_FALSE(tab->openDismantleButton->Owner().ActiveSelf());

    // A rune a bad record brought in, of a type the game does not know, is still named.
    runes->AddShards(static_cast<RuneType>(40), RuneRarity::Rare, 101, false);
    tab->SelectRune("40_1");
    tab->OpenDismantlePopup();
    // With no name for type 40, its number takes the name's place in the title.
    EXPECT_EQ(Words(tab->dismantleTitleText), "Dismantle Rare 40");
}

TEST_F(RuneTab, RunesGrantedWhileTheTabShowsAppearWhenItOpensAgain) {
    Show();
    EXPECT_TRUE(tab->emptyNote->ActiveSelf());
    runes->AddShards(RuneType::Vital, RuneRarity::Rare, 3, true);
    EXPECT_TRUE(tab->emptyNote->ActiveSelf()) << "frozen while it shows";
    // Hiding and showing again is what rebuilds the list; the grant alone left the empty note up,
    // although it asked to notify.
    content->SetActive(false);
    Step();
    Show();
    EXPECT_FALSE(tab->emptyNote->ActiveSelf());
    EXPECT_EQ(tab->scrollContent->ChildCount(), 1);

    tab->SelectRune("24_1");
    // The first selection opens the detail panel, so the second has something to close.
    tab->SelectRune("24_9");
    EXPECT_FALSE(tab->detailPanel->ActiveSelf()) << "a key not owned shows no detail";
}

} // namespace
} // namespace ostras
