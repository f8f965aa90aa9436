/*
 * Checks the plate over the hero that shows name, title and health. Some tests call its refresh
 * methods directly, others change the hero, the title or the awakening and expect the plate to
 * follow. Which systems exist when a plate is built matters: without an awakening system it waits
 * a set time before its first write, so a test either plays past that wait or creates the systems
 * first and builds a plate of its own.
 */
#include "game/hero/view/PlayerNamePlate.h"

#include "engine/render/WorldCanvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/frame/NumberFormatter.h"
#include "game/hero/combat/RageSystem.h"
#include "game/progression/AwakeningSystem.h"
#include "game/progression/TitleSystem.h"
#include "scenes/screens/hero/NamePlate.h"
#include "tests/game/hero/HeroFixture.h"

namespace ostras {
namespace {

struct NamePlate : test::HeroFixture {
    void SetUp() override {
        HeroFixture::SetUp();
        Ui::Launch({});
        plate = &screens::BuildNamePlate(WorldCanvas::Create());
    }

    PlayerNamePlate* plate = nullptr;
};

TEST_F(NamePlate, TheBarIsEmptyWithoutAMaximumAndFullAboveIt) {
    struct Case {
        float current, max, fill;
        const char* text;
    };
    // Only the fill is held between 0 and 1; the text prints the values as given, even -5/100. The
    // first row is 4212 / 5400 = 0.78, and a maximum of zero yields an empty bar rather than a
    // division by zero.
    for (auto [current, max, fill, text] : {Case{4212.0f, 5400.0f, 0.78f, "4,212/5,400"},
                                            {10.0f, 0.0f, 0.0f, "10/0"},
                                            {900.0f, 600.0f, 1.0f, "900/600"},
                                            {-5.0f, 100.0f, 0.0f, "-5/100"},
                                            {12.5f, 40.0f, 0.3125f, "12.5/40"}}) {
        plate->RefreshHP(current, max);
        EXPECT_NEAR(plate->hpBarFill->fillAmount, fill, 1e-4f) << current << "/" << max;
        EXPECT_EQ(plate->hpText->Get(), text);
    }
}

TEST_F(NamePlate, ItFollowsTheHerosHealthAndShowsItsNameAsTyped) {
    // The name holds a colour tag on purpose: a player's own text must appear letter by letter and
    // not be read as markup.
    hero->stats.heroName = "<color=#ff0000>Vel</color>";
    hero->FullHeal();
    // Without an awakening system the plate waits for one a while before it first writes.
    Play(PlayerNamePlate::AWAKENING_WAIT_SECONDS + 0.1);
    EXPECT_EQ(plate->nameText->Get(), "<color=#ff0000>Vel</color>");
    EXPECT_FALSE(plate->nameText->style.markup);
    EXPECT_EQ(plate->titleText->Get(), "Mortal") << "a hero without a title";
    EXPECT_EQ(plate->titleText->color, WHITE);
    EXPECT_EQ(plate->hpText->Get(),
              NumberFormatter::Format(hero->stats.maxHP) + "/" + NumberFormatter::Format(hero->stats.maxHP));

    // True damage takes exactly 500 off, so the expected fill needs no armour calculation.
    hero->ReceiveDamage({.attack = 500.0f, .silent = true, .trueDamage = true});
    Step();
    EXPECT_NEAR(plate->hpBarFill->fillAmount, (hero->stats.maxHP - 500.0f) / hero->stats.maxHP, 1e-4f);
}

TEST_F(NamePlate, RewrittenDuringTheGodFormItCallsTheHeroAGod) {
    RageSystem& rage = Object::Create("RageSystem").Add<RageSystem>();
    Step(3);
    rage.AddRage(rage.maxRage);
    ASSERT_TRUE(rage.TryActivateGodForm());
    // Plays past the transformation animation before the form is checked and the plate rewritten.
    Play(rage.transformAnimDuration + 0.1);
    ASSERT_TRUE(rage.IsGodForm());
    plate->RefreshName();
    EXPECT_EQ(plate->titleText->Get(), "God Form");
    EXPECT_EQ(plate->titleText->color, (Color{1.0f, 0.84f, 0.0f, 1.0f}));

    rage.ResetRage();
    plate->RefreshName();
    EXPECT_EQ(plate->titleText->Get(), "Mortal");
    EXPECT_EQ(plate->titleText->color, WHITE);
}

TEST_F(NamePlate, ItWearsTheActiveTitleInItsColourAndRedrawsWhenItChanges) {
    auto& titles = Object::Create("Titles").Add<TitleSystem>();
    auto& awakening = Object::Create("Awakening").Add<AwakeningSystem>();
    // The fixture's plate was built in SetUp, before these systems existed. This one finds them,
    // so three frames are enough and the long wait is not needed.
    PlayerNamePlate& fresh = screens::BuildNamePlate(WorldCanvas::Create());
    Step(3);
    EXPECT_EQ(fresh.titleText->Get(), "Mortal");
    titles.UnlockTitle("demigod");
    ASSERT_TRUE(titles.EquipTitle("demigod"));
    // No frame runs between equipping and this check, so the plate must redraw within the equip
    // call itself.
    EXPECT_EQ(fresh.titleText->Get(), "Demigod");
    EXPECT_EQ(fresh.titleText->color, (Color{0.7f, 0.3f, 0.9f, 1.0f}));
    hero->stats.heroName = "Renamed";
    awakening.OnAwakeningChanged.Raise();
    EXPECT_EQ(fresh.nameText->Get(), "Renamed") << "an awakening redraws the plate too";
}

} // namespace
} // namespace ostras
