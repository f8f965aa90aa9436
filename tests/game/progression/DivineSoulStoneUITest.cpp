/*
 * Drives the soul stone's window by its buttons and input field, and reads back the amount and
 * texts it shows. The amount to feed starts at 1 and is bounded by the souls held and by the
 * stone's own limit for one feed. Stock changes reach the count labels by themselves, whereas the
 * tests call Refresh or open the panel after restoring the stone.
 */
#include "game/progression/DivineSoulStoneUI.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/items/RuneSystem.h"
#include "game/progression/DivineSoulStone.h"
#include "scenes/screens/progression/SoulStonePanel.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

/// The soul stone's window and tile as the play scene lays them out, over the hero's item stock.
class SoulStoneWindow : public LiveOpsFixture {
protected:
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchOnScreen();
        Object::Create("Runes").Add<RuneSystem>();
        stone = &Object::Create("Soul stone").Add<DivineSoulStone>();
        Object& panels = Object::Create("Panels");
        // The panel stays inactive while the builder fills in its widgets, so the UI is switched
        // on with its references already set.
        panels.SetActive(false);
        Object& column = Object::Create("Side column", &panels);
        ui = &panels.Add<DivineSoulStoneUI>();
        screens::BuildSoulStonePanel(*ui, column);
        panels.SetActive(true);
        Step();
    }

    // A missing button counts as unusable and a missing text gives a placeholder word, so neither
    // helper dereferences null.
    static bool Usable(const Ref<Button>& button) { return button && button->interactable; }
    static std::string Words(const Ref<Text>& text) { return text ? text->Get() : "<none>"; }

    Ref<DivineSoulStone> stone;
    Ref<DivineSoulStoneUI> ui;
};

TEST_F(SoulStoneWindow, WithoutSoulsNothingCanBeFed) {
    ui->hudOpenButton->Click();
    EXPECT_TRUE(ui->IsPanelOpen());
    // The amount rests at 1 even with no souls in stock; the disabled buttons are what prevents a
    // feed.
    EXPECT_EQ(ui->Amount(), 1);
    for (const Ref<Button>& button :
         {ui->consumeButton, ui->amountMinusButton, ui->amountMinButton, ui->amountPlusButton, ui->amountMaxButton})
        EXPECT_FALSE(Usable(button));
    EXPECT_EQ(Words(ui->levelText), "Lv. 1");
    EXPECT_EQ(Words(ui->statBonusText), "Level up to unlock bonuses");
}

TEST_F(SoulStoneWindow, TheAmountStepsGrowWithItAndStopAtTheSoulsHeld) {
    items->AddItem("divine_soul", 120);
    ui->OpenPanel();
    // The plus button adds 1 below a hundred and 10 from there on: 99, 100, 110.
    ui->SetAmount(99);
    ui->amountPlusButton->Click();
    EXPECT_EQ(ui->Amount(), 100);
    ui->amountPlusButton->Click();
    EXPECT_EQ(ui->Amount(), 110);
    ui->amountMaxButton->Click();
    EXPECT_EQ(ui->Amount(), 120);
    ui->amountInput->SetText("500");
    // Raising the event stands for the end of typing. The 500 is cut to the 120 held, and the
    // field is rewritten to match.
    ui->amountInput->OnEndEdit.Raise("500");
    EXPECT_EQ(ui->Amount(), 120);
    EXPECT_EQ(ui->amountInput->Get(), "120");
    EXPECT_TRUE(Usable(ui->consumeButton));
    EXPECT_EQ(Words(ui->soulCountText), "120");

    items->AddItem("divine_soul", 60000);
    EXPECT_EQ(Words(ui->soulCountText), "Divine Soul: 60,120") << "after a change of stock, the labelled count";
    EXPECT_EQ(Words(ui->hudSoulCountText), "60,120");
    // With 60,120 souls held, the limit of 50,000 for one feed is the smaller bound and wins.
    EXPECT_EQ(ui->MaxAmount(), DivineSoulStone::MAX_CONVERT);
}

TEST_F(SoulStoneWindow, TheNoteTellsWhenSoulsWouldOvershootTheTop) {
    items->AddItem("divine_soul", 200);
    stone->FromSaveData(SoulStoneSaveData{.level = 499, .currentExp = 212, .totalRolls = 0}); // 242 − 212 = 30
    ui->OpenPanel();
    ui->SetAmount(100);
    ASSERT_TRUE(ui->amountNoteText->Owner().ActiveSelf());
    EXPECT_EQ(Words(ui->amountNoteText), "Only 30 will raise EXP (max Lv.500). The other 70 convert to shards only.");
    // Exactly the 30 points still missing: no soul goes to waste, so the note is hidden.
    ui->SetAmount(30);
    EXPECT_FALSE(ui->amountNoteText->Owner().ActiveSelf());
    // The attack rate of 0.007352 a level gives 499 × 0.007352 = 3.6686, shown rounded as 367%.
    EXPECT_EQ(Words(ui->statBonusText), "Attack Power: +367%\nHP: +552%");

    stone->FromSaveData(SoulStoneSaveData{.level = 500, .currentExp = 0, .totalRolls = 0});
    // A restore raises no change event, so the window has to be refreshed by hand.
    ui->Refresh();
    EXPECT_EQ(Words(ui->expText), "MAX");
    EXPECT_FLOAT_EQ(ui->expBar->fillAmount, 1.0f);
    ui->SetAmount(100);
    // At the top no soul raises experience any more, yet the note for a partial overshoot stays
    // hidden.
    EXPECT_FALSE(ui->amountNoteText->Owner().ActiveSelf());
}

} // namespace
} // namespace ostras
