/*
 * Checks the battle overlay at three levels: HUDManager's static text helpers by value, its
 * widgets through direct calls on `hud`, and the same widgets driven by a StageManager with two
 * chapters. In the last group, moving the progress rewrites the labels, and the boss button either
 * starts a fight or, at the top stage, opens a popup.
 */
#include "game/stage/HUDManager.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/stage/StageManager.h"
#include "tests/game/hero/PlayScreenFixture.h"

namespace ostras {
namespace {

TEST(HUDTexts, ExperienceTimerAndStageReadAsTheScreenShowsThem) {
    struct Exp {
        int64_t current, next;
        const char* shown;
    };
    // A next of 0 gives MAX instead of a division by zero, and 900 of 300 is capped at 100%.
    for (auto [current, next, shown] : {Exp{0, 0, "MAX"}, {75, 300, "25.00%"}, {900, 300, "100.00%"}, {1, 3, "33.33%"}})
        EXPECT_EQ(HUDManager::ExpText(current, next), shown) << current << " of " << next;

    // Seconds are rounded up, so 10.2 reads 11s. The urgent colour begins at exactly 10.0, the
    // same moment the text turns to 10s.
    EXPECT_EQ(HUDManager::BossTimerText(10.2f), "11s");
    EXPECT_EQ(HUDManager::BossTimerColor(10.2f), WHITE);
    EXPECT_EQ(HUDManager::BossTimerText(10.0f), "10s");
    EXPECT_EQ(HUDManager::BossTimerColor(10.0f), HUDManager::BOSS_TIMER_URGENT);

    // An empty chapter name is replaced by the tier's, which is why the tier shows twice here.
    EXPECT_EQ(HUDManager::ChapterLabel("", "Godfall I"), "Godfall I - Godfall I");
    EXPECT_EQ(HUDManager::ChapterLabel("", ""), "Unknown");
    EXPECT_EQ(HUDManager::ChapterLabel("Ashen Causeway", ""), "Ashen Causeway");
    // The chapter number restarts every ten and counts from one: 11 % 10 + 1 = 2. The stage number
    // is printed as given.
    EXPECT_EQ(HUDManager::StageLabel(11, 4), "Stage 2 - 4");
    EXPECT_EQ(HUDManager::StageLabel(0, 10), "Stage 1 - 10");

    const DateTime noon = DateTime::FromUnixSeconds(1772445600);
    // A message takes the place of the clock. With no message and the flag false, nullopt tells
    // the caller to leave the text alone.
    EXPECT_EQ(HUDManager::ClockLine("", true, noon), "Server time: Mar 02, 10:00 (UTC)");
    EXPECT_EQ(HUDManager::ClockLine("Double gold <b>today</b>", true, noon), "Double gold <b>today</b>");
    EXPECT_EQ(HUDManager::ClockLine("", false, noon), std::nullopt) << "the line keeps what it said";
}

class Overlay : public PlayScreenFixture {};

TEST_F(Overlay, ThePopupAtTheLastStageStaysTwoSecondsAfterTheLastPress) {
    hud->ShowMaxStagePopup();
    Play(1.5);
    // The second press restarts the two seconds: the popup is still up 3.4 s after the first press
    // and gone 2.1 s after the second.
    hud->ShowMaxStagePopup();
    Play(1.9);
    EXPECT_TRUE(hud->maxStagePopup->ActiveSelf());
    Play(0.2);
    EXPECT_FALSE(hud->maxStagePopup->ActiveSelf());
}

TEST_F(Overlay, ABossFightShowsItsBarAndNotesAndLeavingClearsThem) {
    EXPECT_FALSE(hud->bossHpPanel->ActiveSelf());
    hud->OnBossReset();
    EXPECT_TRUE(hud->bossHpPanel->ActiveSelf());
    EXPECT_EQ(hud->bossNameText->Get(), "Boss");
    hud->SetBossTimer(9.5f);
    EXPECT_EQ(hud->bossTimerText->Get(), "10s");
    hud->ShowMechanicNotes({"Leaps at the hero", "  ", "Heals below half"});
    Frames(1);
    EXPECT_TRUE(hud->bossMechanicPanel->ActiveSelf());
    EXPECT_EQ(hud->bossMechanicContainer->ChildCount(), 2) << "a blank note shows no line";
    // With only blank notes there is nothing to list, so the whole panel hides.
    hud->ShowMechanicNotes({" "});
    EXPECT_FALSE(hud->bossMechanicPanel->ActiveSelf());
    hud->OnBossExit();
    EXPECT_FALSE(hud->bossHpPanel->ActiveSelf());
    // ActiveSelf reads the object's own switch, so the timer was turned off itself, not just
    // hidden with a parent.
    EXPECT_FALSE(hud->bossTimerText->Owner().ActiveSelf());
}

TEST_F(Overlay, NamesAndTheServersWordsArePrintedAsWritten) {
    hud->SetHeroName("<b>Vel</b>");
    EXPECT_FALSE(hud->nameText->style.markup);
    EXPECT_EQ(hud->nameText->Get(), "<b>Vel</b>");
    EXPECT_FALSE(hud->serverTimeText->style.markup);
    // Whole values drop their decimals, and the bar fills to 12.5 / 40 = 0.3125.
    hud->ShowHealth(12.5f, 40.0f);
    EXPECT_EQ(hud->hpText->Get(), "12.5/40");
    EXPECT_FLOAT_EQ(hud->hpSlider->fillAmount, 0.3125f);
}

} // namespace
} // namespace ostras

namespace ostras {
namespace {

/// The overlay over a ladder of two chapters of ten stages, each with a boss: one of the first tier, named, and one
/// of the tier "Godfall I" without a name of its own.
class OverlayOnTheLadder : public PlayScreenFixture {
protected:
    void SetUp() override {
        PlayScreenFixture::SetUp();
        std::vector<ChapterDataSO> chapters(2);
        for (int index = 0; index < 2; ++index) {
            chapters[index].chapterIndex = 10 + index;
            chapters[index].chapterName = index == 0 ? "Ashen Causeway" : "";
            // The first tier goes without a name; the tenth is the first of the gods'.
            chapters[index].tierIndex = index == 0 ? 0 : 10;
            auto boss = std::make_shared<EnemyDataSO>();
            boss->id = boss->enemyName = "chief";
            boss->isBoss = true;
            chapters[index].defaultBossTemplate = boss;
        }
        Object& holder = Object::Create("Stage");
        // Kept inactive until allChapters is filled, so the manager does not come to life with an
        // empty ladder.
        holder.SetActive(false);
        stages = &holder.Add<StageManager>();
        stages->allChapters = std::move(chapters);
        holder.SetActive(true);
        Frames(2);
    }

    StageManager* stages = nullptr;
};

TEST_F(OverlayOnTheLadder, TheStageLabelFollowsTheLadderAndTheBossButtonChallengesItsBoss) {
    EXPECT_EQ(hud->chapterNameLabel->Get(), "Ashen Causeway");
    EXPECT_EQ(hud->stageNumberLabel->Get(), "Stage 1 - 1") << "chapter index 10 is the first of its tier";
    // Both arguments count from zero and the first is a place in allChapters, not a chapterIndex:
    // place 1 holds index 11, shown as 2, and stage 3 is shown as 4.
    stages->SetProgress(1, 3);
    EXPECT_EQ(hud->chapterNameLabel->Get(), "Godfall I - Godfall I") << "a chapter without a name takes its tier's";
    EXPECT_EQ(hud->stageNumberLabel->Get(), "Stage 2 - 4");

    hud->bossButton->Click();
    EXPECT_TRUE(stages->IsBossFight());
    EXPECT_TRUE(hud->bossHpPanel->ActiveSelf());
    EXPECT_EQ(hud->bossNameText->Get(), "Boss");
    stages->EndBossFight();
}

TEST_F(OverlayOnTheLadder, AtTheTopTheBossButtonSaysSoInsteadOfChallenging) {
    // Last chapter, tenth stage: the ladder has nothing beyond it.
    stages->SetProgress(1, 9);
    ASSERT_TRUE(stages->IsMaxStage());
    hud->bossButton->Click();
    EXPECT_FALSE(stages->IsBossFight());
    EXPECT_TRUE(hud->maxStagePopup->ActiveSelf());
}

} // namespace
} // namespace ostras
