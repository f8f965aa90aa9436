/*
 * Runs the shrine on a hand-driven clock and checks its blessing, its experience and the window
 * that shows them. An activation opens four hours in which the hero's stats are raised and
 * experience comes in at 100 a minute. While the game runs, experience follows game time; for time
 * spent closed, a restore credits the clock time since the last claim, up to the end of the
 * window. The lifetime pass in the item stock takes the place of an activation and has no end.
 */
#include "game/progression/ShrineSystem.h"

#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hero/PlayerController.h"
#include "game/items/ItemManager.h"
#include "game/progression/ShrinePanelUI.h"
#include "scenes/screens/progression/ShrinePanel.h"

namespace ostras {
namespace {

constexpr double SHRINE_FRAME = 1.0 / 60.0;
constexpr double HOUR = 3600.0;

/// A restored hero on the stat bases of a new save, an item stock, the shrine and its window, on a clock that only
/// moves when the test moves it.
class Shrine : public testing::Test {
protected:
    void SetUp() override {
        auto clock = std::make_unique<SteppedClock>();
        // Services takes ownership of the clock in the next line. This raw pointer stays behind so
        // that the tests can move the time.
        _clock = clock.get();
        Services::Install({.clock = std::move(clock)});
        Object& root = Object::Create("Hero");
        root.tag = "Player";
        hero = &root.Add<PlayerController>();
        hero->SetBaseAttack(120.0f);
        hero->SetBaseMaxHP(3000.0f);
        hero->SetBaseArmorPen(20.0f);
        hero->SetBaseDefense(60.0f);
        hero->SetBaseMagicResist(60.0f);
        hero->SetBaseMagicPen(20.0f);
        hero->MarkSaveDataApplied("player");
        items = &Object::Create("Items").Add<ItemManager>();
        shrine = &Object::Create("Shrine").Add<ShrineSystem>();
        shrine->OnShrineChanged.Subscribe(shrine, [this] { ++changes; });
        Object& panels = Object::Create("Panels");
        // Inactive until the builder has set the panel's widgets, then switched on before the
        // first frame.
        panels.SetActive(false);
        panel = &panels.Add<ShrinePanelUI>();
        screens::BuildShrinePanel(*panel);
        panels.SetActive(true);
        Engine::Step(SHRINE_FRAME);
    }
    void TearDown() override { Engine::Shutdown(); }

    /// Game time and the clock together, a frame at a time.
    void Play(double seconds) {
        // Adding up sixtieths leaves a rounding error, and without the small tolerance a call
        // could play one frame too many. The clock moves first, so each frame already sees its new
        // time.
        for (double passed = 0; passed < seconds - 1e-9; passed += SHRINE_FRAME) {
            _clock->Advance(SHRINE_FRAME);
            Engine::Step(SHRINE_FRAME);
        }
    }
    /// The clock alone: the game is closed.
    void Away(double seconds) { _clock->Advance(seconds); }

    /// The record as a save made now writes it, restored into the shrine, as a relaunch does.
    void Relaunch(const ShrineSaveData& saved) {
        shrine->FromSaveData(saved);
        Engine::Step(SHRINE_FRAME);
    }

    /// All the experience a level and the experience inside it stand for.
    static int TotalExp(int level, int exp) {
        // Level 1 with 5 points inside it gives 100 + 5 = 105, which lets a credit be compared as
        // one number however many levels it bought.
        for (int below = 0; below < level; ++below) exp += ShrineSystem::GetExpRequired(below);
        return exp;
    }

    static ShrineSaveData NeverActivated(int level) { return {.level = level, .lastExpClaimTicks = 0}; }

    ShrineSaveData Saved(int level, int exp, double activatedHoursAgo) const {
        // The activation may lie in the past, but the last claim is now, so the hours between them
        // are not credited again.
        const DateTime now = ShrineSystem::ServerTime();
        return {.level = level,
                .currentExp = exp,
                .lastActivatedTicks = now.AddSeconds(-activatedHoursAgo * HOUR).Ticks(),
                .lastExpClaimTicks = now.Ticks()};
    }

    PlayerController* hero = nullptr;
    ItemManager* items = nullptr;
    ShrineSystem* shrine = nullptr;
    ShrinePanelUI* panel = nullptr;
    int changes = 0;

private:
    SteppedClock* _clock = nullptr;
};

TEST(ShrineCurve, NeedsAHundredUpToLevelTwentyFiveThenGrowsWithTheSquareOfTheLevel) {
    struct Case {
        int level;
        int required;
    };
    // From level 25 on, the need is the whole part of 0.16 × level²: 100 at 25, then 108.16 gives
    // 108 at 26, and 159,680.16 gives 159,680 at 999. At level 1000 and above the result is −1, as
    // there is no next level.
    for (auto [level, required] :
         {Case{0, 100}, {25, 100}, {26, 108}, {100, 1600}, {500, 40000}, {999, 159680}, {1000, -1}, {1200, -1}})
        EXPECT_EQ(ShrineSystem::GetExpRequired(level), required) << level;
}

TEST_F(Shrine, AnActivationBlessesTheHeroForFourHoursAndEarnsAHundredAMinute) {
    EXPECT_FALSE(shrine->IsActive());
    EXPECT_EQ(shrine->RemainingSeconds(), 0.0f);
    shrine->FromSaveData(ShrineSaveData{.level = 100});
    hero->RefreshBonusStats();
    // Level 100 alone lends nothing; the blessing needs an activation or the pass.
    EXPECT_FLOAT_EQ(hero->stats.attack, 120.0f);

    // The activation recomposes the hero itself, with no refresh call from the test. Attack
    // becomes 120 × 1.07 = 128.4 and HP 3000 × 1.075 = 3225.
    shrine->Activate();
    EXPECT_TRUE(shrine->IsActive());
    EXPECT_EQ(changes, 1);
    // Attack and HP by factors of their own; defence and penetration inside the growth sum.
    EXPECT_FLOAT_EQ(hero->stats.attack, 120.0f * (1.0f + 100 * 0.0007f));
    EXPECT_FLOAT_EQ(hero->stats.maxHP, 3000.0f * (1.0f + 100 * 0.00075f));
    EXPECT_FLOAT_EQ(hero->stats.defense, 60.0f * (1.0f + 100 * 0.00297f));
    EXPECT_FLOAT_EQ(hero->stats.magicResist, 60.0f * (1.0f + 100 * 0.00297f));
    EXPECT_FLOAT_EQ(hero->stats.armorPenetration, 20.0f * (1.0f + 100 * 0.00243f));
    EXPECT_FLOAT_EQ(hero->stats.magicPenetration, 20.0f * (1.0f + 100 * 0.00243f));

    // A second activation while it blesses is refused and does not extend the window.
    Away(HOUR);
    Play(1.0);
    shrine->Activate();
    EXPECT_NEAR(shrine->RemainingSeconds(), 3 * HOUR - 1.0, 0.5);
    // One second of play earns 100 / 60 = 1.67 points, of which one is credited. The hour the
    // clock jumped ahead while the game was running adds nothing.
    EXPECT_EQ(shrine->CurrentExp(), 1);

    // Once the window runs out the blessing goes by itself, and the hero's stats with it.
    const int before = changes;
    Away(3 * HOUR);
    // The clock is now past the end of the window, but it takes a frame for the shrine to notice.
    Play(SHRINE_FRAME);
    EXPECT_FALSE(shrine->IsActive());
    EXPECT_EQ(shrine->AttackBonus(), 0.0f);
    EXPECT_FLOAT_EQ(hero->stats.attack, 120.0f);
    EXPECT_GT(changes, before);
    const int afterExpiry = changes;
    Play(1.0);
    EXPECT_EQ(changes, afterExpiry) << "no further change while it stays inactive";

    // Activating again restarts the window from now.
    shrine->Activate();
    EXPECT_NEAR(shrine->RemainingSeconds(), 4 * HOUR, 0.5);
}

TEST(ShrineWithoutASave, BlessesAHeroThatHadNoSaveToRestore) {
    Services::Install({.clock = std::make_unique<SteppedClock>()});
    Object& root = Object::Create("Hero");
    root.tag = "Player";
    // Unlike the fixture's hero, this one is not marked as having its save data applied, and the
    // blessing must reach it all the same.
    auto& hero = root.Add<PlayerController>();
    hero.SetBaseAttack(120.0f);
    auto& shrine = Object::Create("Shrine").Add<ShrineSystem>();
    Engine::Step(SHRINE_FRAME);
    shrine.FromSaveData(ShrineSaveData{.level = 100});
    shrine.Activate();
    EXPECT_FLOAT_EQ(hero.stats.attack, 120.0f * (1.0f + 100 * 0.0007f));
    Engine::Shutdown();
}

TEST_F(Shrine, PlayEarnsByGameTimeAndKeepsTheFractionForLaterFrames) {
    shrine->Activate();
    // A minute earns 100 points, exactly what level 0 needs, so the shrine stands at level 1 with
    // nothing left over.
    Play(60.0);
    EXPECT_EQ(shrine->Level(), 1);
    EXPECT_EQ(shrine->CurrentExp(), 0);
    // Under a point a frame, nothing is credited until the pieces add up to one.
    Play(0.5);
    EXPECT_EQ(shrine->CurrentExp(), 0);
    // Half a second made 0.83 of a point; this tenth brings it to 0.6 × 100 / 60 = 1.
    Play(0.1);
    EXPECT_EQ(shrine->CurrentExp(), 1);
}

TEST_F(Shrine, TheGameClosedCountsOnlyTheRestOfTheWindowUnlessThePassIsOwned) {
    struct Case {
        const char* name;
        bool pass;
        double activatedHoursAgo;
        double awayHours;
        int credited;
        bool active;
    };
    for (auto [name, pass, activatedHoursAgo, awayHours, credited, active] : {
             // The 180 minutes left of the window.
             Case{"an hour in, back five hours later", false, 1.0, 5.0, 18000, false},
             {"with the pass, ten hours later", true, 1.0, 10.0, 60000, true},
             {"never activated", false, 0.0, 5.0, 0, false},
         }) {
        SCOPED_TRACE(name);
        // The pass has to be in stock before the restore, since the restored shrine credits the
        // time away by it. Ten hours with it give 600 × 100 = 60,000 points.
        if (pass) items->AddItem(ShrineSystem::LIFETIME_PASS_ID, 1);
        ShrineSaveData saved = Saved(0, 0, activatedHoursAgo);
        // Zero hours stands for "never" in the table, so the activation time that Saved wrote is
        // wiped.
        if (activatedHoursAgo == 0.0) saved.lastActivatedTicks = 0;
        // The save is made before the clock moves, which puts its last claim at the start of the
        // absence.
        Away(awayHours * HOUR);
        Relaunch(saved);
        EXPECT_EQ(TotalExp(shrine->Level(), shrine->CurrentExp()), credited);
        EXPECT_EQ(shrine->IsActive(), active);
        // An expired window is forgotten.
        EXPECT_EQ(shrine->ToSaveData().lastActivatedTicks != 0, pass);
        // The cases share one shrine and one stock, so the pass must go before the next case runs.
        if (pass) items->SpendItem(ShrineSystem::LIFETIME_PASS_ID, 1);
    }
}

TEST_F(Shrine, AtTheTopLevelItGainsNothingAndLendsItsLargestBlessings) {
    items->AddItem(ShrineSystem::LIFETIME_PASS_ID, 1);
    // Level 1200 is cut to 1000, while the 500 points are kept. The two minutes played below would
    // have earned 200 more.
    Relaunch(Saved(1200, 500, 2.0));
    EXPECT_EQ(shrine->Level(), ShrineSystem::MAX_LEVEL);
    EXPECT_TRUE(shrine->IsMaxLevel());
    Play(120.0);
    EXPECT_EQ(shrine->CurrentExp(), 500) << "nothing more is earned at the top";
    EXPECT_FLOAT_EQ(shrine->AttackBonus(), 0.7f);
    EXPECT_FLOAT_EQ(shrine->HPBonus(), 0.75f);
    EXPECT_FLOAT_EQ(shrine->PenetrationBonus(), 2.43f);
    EXPECT_FLOAT_EQ(shrine->DefenseBonus(), 2.97f);
    // The pass has no end, and the largest float stands for that; the window shows it as
    // "Permanent".
    EXPECT_EQ(shrine->RemainingSeconds(), std::numeric_limits<float>::max());

    panel->OpenPanel();
    EXPECT_EQ(panel->levelText->Get(), "Level 1000");
    EXPECT_EQ(panel->expText->Get(), "MAX");
    EXPECT_EQ(panel->expFill->fillAmount, 1.0f);
    EXPECT_EQ(panel->timerText->Get(), "Permanent");
    // Attack is a factor, 1 + 0.7, and is shown as one; penetration and defence are shares of the
    // growth sum and are shown as percentages.
    EXPECT_EQ(panel->attackText->Get(), "ATK x1.70");
    EXPECT_EQ(panel->penetrationText->Get(), "Armor Pen +243%\nMagic Pen +243%");
    EXPECT_EQ(panel->defenseText->Get(), "DEF +297%\nMRES +297%");
    EXPECT_TRUE(panel->lifetimeBadge->ActiveSelf());
    EXPECT_FALSE(panel->activateButton->Owner().ActiveSelf());
}

TEST_F(Shrine, ThePassArrivingOrGoingComposesTheHeroAgain) {
    Relaunch(NeverActivated(200));
    hero->RefreshBonusStats();
    EXPECT_FLOAT_EQ(hero->stats.attack, 120.0f);
    items->AddItem(ShrineSystem::LIFETIME_PASS_ID, 1);
    // One frame is enough for the shrine to see the change of stock and recompose the hero: 200 ×
    // 0.0007 = 0.14 on top of the base.
    Play(SHRINE_FRAME);
    EXPECT_FLOAT_EQ(hero->stats.attack, 120.0f * 1.14f);
    EXPECT_EQ(changes, 1);
    items->SpendItem(ShrineSystem::LIFETIME_PASS_ID, 1);
    Play(SHRINE_FRAME);
    EXPECT_FLOAT_EQ(hero->stats.attack, 120.0f);
    EXPECT_EQ(changes, 2);
}

TEST_F(Shrine, TheWindowShowsTheTimeLeftRedInItsLastTenMinutes) {
    panel->OpenPanel();
    EXPECT_EQ(panel->timerText->Get(), "Inactive");
    // At level 0 the factor is 1.00 with or without a blessing, so the word in brackets is what
    // tells the two apart.
    EXPECT_EQ(panel->attackText->Get(), "ATK x1.00 (Inactive)");
    EXPECT_EQ(panel->hpText->Get(), "HP x1.00 (Inactive)");
    EXPECT_EQ(panel->expText->Get(), "0 / 100");
    EXPECT_TRUE(panel->activateButton->Owner().ActiveSelf());
    EXPECT_FALSE(panel->lifetimeBadge->ActiveSelf());

    panel->activateButton->Click();
    Play(0.5);
    // 3:59:59.5 is left, and the half second is cut off, not rounded up.
    EXPECT_EQ(panel->timerText->Get(), "03:59:59");
    EXPECT_EQ(panel->timerText->color, WHITE);
    EXPECT_EQ(panel->attackText->Get(), "ATK x1.00");
    EXPECT_FALSE(panel->activateButton->Owner().ActiveSelf());
    // Leaves 600.5 seconds, and the second played next brings it to 599.5, just under the ten
    // minutes where the text turns red.
    Away(4 * HOUR - 601.0);
    Play(1.0);
    EXPECT_EQ(panel->timerText->Get(), "00:09:59");
    EXPECT_EQ(panel->timerText->color, (Color{1.0f, 0.3f, 0.3f, 1.0f}));
    // The experience earned meanwhile redraws the bar as it comes.
    EXPECT_EQ(panel->levelText->Get(), "Level 0");
    // The 1.5 seconds played earned 2.5 points and two are credited; the hours the clock skipped
    // add none.
    EXPECT_EQ(panel->expText->Get(), "2 / 100");

    panel->closeButton->Click();
    EXPECT_FALSE(panel->IsOpen());
}

} // namespace
} // namespace ostras
