/*
 * Exercises the hero's controller inside a running engine, from movement, swings and damage in
 * both directions to status effects, death, currency and stat recomposition. A test calls the
 * controller, passes time with Play or Step, and then reads the stats, the dummies' recorded
 * blows, the numbers in the world or values gathered by event callbacks. Many tests call
 * OnAttackHitFrame directly, which gives one hit without waiting for a clip. Later parts of a test
 * start from the state the earlier parts left, so their order matters.
 */
#include "game/hero/PlayerController.h"

#include <cmath>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/hero/combat/DamagePopup.h"
#include "game/stage/CameraController.h"
#include "tests/game/hero/HeroFixture.h"

namespace ostras::test {
namespace {

using Hero = HeroFixture;

/// The numbers standing in the world now, with their colours and where they stand.
struct Shown {
    std::string text;
    Color color;
    Vec3 at;
    // Lets a whole list be compared at once. The comparison is exact, in colour and position too.
    bool operator==(const Shown&) const = default;
};
// Copies the values out, so the list stays valid after the popups are gone.
std::vector<Shown> NumbersShown() {
    std::vector<Shown> shown;
    for (const DamagePopup* popup : World::FindAll<DamagePopup>())
        shown.push_back({popup->Label()->Get(), popup->Label()->color, popup->Position()});
    return shown;
}
// Matches the whole text, so counting "1" does not count "100".
int CountShown(std::string_view text) {
    int count = 0;
    for (const Shown& number : NumbersShown()) count += number.text == text ? 1 : 0;
    return count;
}

TEST_F(Hero, OnAutoWithNoEnemyRunsDownTheMapAndOtherwiseStopsToSwingAtTheNearest) {
    hero->autoAttack = true;
    const Vec3 start = Root().Position();
    Play(1.0);
    const Vec3 run = Root().Position() - start;
    EXPECT_NEAR(run.z, -5.0f, 0.2f) << "along world −Z at the move speed";
    EXPECT_NEAR(run.x, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.0f);

    // One on the way, one behind: it stops within reach of the nearer and faces it.
    Dummy& near = AddEnemy(Root().Position() + Vec3{0.5f, 0.0f, -3.0f});
    // The nearer enemy is about 3.04 m away, so this one at 5 m must be passed over.
    AddEnemy(Root().Position() + Vec3{0.0f, 0.0f, 5.0f});
    Play(0.6);
    EXPECT_EQ(hero->ComboStep(), 1) << "a swing began";
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
    EXPECT_LE(Distance(Root().Position(), near.Owner().Position()), hero->attackStopDistance + 0.1f);
    // A dot product above 0.99 means facing within about 8 degrees.
    EXPECT_GT(Dot(Root().Forward(), Normalized(near.Owner().Position() - Root().Position())), 0.99f);
    // Nothing here calls the hit handler, so the blow has to come from the playing clip.
    Play(0.5);
    EXPECT_FALSE(near.blows.empty()) << "the clip's hit event struck it";
}

TEST_F(Hero, TheStickWalksAtFullSpeedPastASmallDeflectionAndSlowsShortenTheStride) {
    struct Case {
        Vec2 stick;
        float slow;
        float metres;
    };
    // A deflection of about 0.07 leaves the hero standing, while 0.2 already gives the full 5 m in
    // a second. A slow of 0.4 leaves 0.6 × 5 = 3 m, and one of 1.2 stops at zero and does not turn
    // the walk around.
    for (auto [stick, slow, metres] : {Case{{0.05f, 0.05f}, 0.0f, 0.0f},
                                       {{0.2f, 0.0f}, 0.0f, 5.0f},
                                       {{1.0f, 0.0f}, 0.4f, 3.0f},
                                       {{1.0f, 0.0f}, 1.2f, 0.0f}}) {
        Root().SetPosition(ZERO);
        // Slows here last 10 s, longer than a case, so the one before would otherwise carry over.
        hero->ClearSlow();
        hero->ApplySlow(slow, 10.0f);
        hero->SetMoveInput(stick.x, stick.y);
        Play(1.0);
        EXPECT_NEAR(Length(Flat(Root().Position())), metres, 0.15f) << stick.x << " slowed " << slow;
        // Playback slows with the stride, 3 / 5 = 0.6, which keeps the feet from sliding. Cases
        // that stand still are not checked.
        if (metres > 0.0f) EXPECT_NEAR(animator->speed, metres / 5.0f, 1e-3f);
    }
}

TEST_F(Hero, TheComboRunsOnWithinItsResetTimeAndTheAttackSpeedGatesEachSwing) {
    ASSERT_TRUE(hero->TryNormalAttack());
    // Counts the swing under way from zero, whereas ComboStep reads 1 once the first has begun.
    EXPECT_EQ(hero->CurrentAttackStep(), 0);
    Play(1.1);
    ASSERT_TRUE(hero->TryNormalAttack());
    EXPECT_EQ(hero->CurrentAttackStep(), 1);
    // A wait of 1.1 s continued the combo and 1.3 s does not, so the reset time lies between the
    // two.
    Play(1.3);
    ASSERT_TRUE(hero->TryNormalAttack());
    EXPECT_EQ(hero->CurrentAttackStep(), 0) << "the combo ran out";

    hero->stats.attackSpeed = 0.5f;
    // This is enough even though the speed is now 0.5, because the wait after the previous swing
    // was fixed at the old speed. Only the swing that follows is gated for 1 / 0.5 = 2 s: refused
    // at 1.9 s, allowed at 2.1 s.
    Play(1.1);
    ASSERT_TRUE(hero->TryNormalAttack());
    Play(1.9);
    EXPECT_FALSE(hero->TryNormalAttack()) << "two seconds between swings";
    Play(0.2);
    EXPECT_TRUE(hero->TryNormalAttack());
}

TEST_F(Hero, ASwingStrikesTheConeWithItsShareOfTheStepAndStealsLife) {
    // Facing +Z; 2.4 m away at 55 and at 70 degrees off the forward.
    auto around = [](float degrees) {
        return Vec3{2.4f * std::sin(degrees * DEG_TO_RAD), 0.0f, 2.4f * std::cos(degrees * DEG_TO_RAD)};
    };
    Dummy& inside = AddEnemy(around(55.0f));
    // On the other side of the forward, so the pair shows that the edge of the cone lies between
    // 55 and 70 degrees.
    Dummy& outside = AddEnemy(around(-70.0f));
    auto step = std::make_shared<AttackStepConfig>();
    // The step's multiplier is shared among its hits: 1.2 / 3 = 0.4 for each.
    step->damageMultiplier = 1.2f;
    step->hitCount = 3;
    // No swing has begun, so the hit handler uses the configuration of step 0.
    hero->attackConfigs[0] = step;
    // A critical hit would take the damage out of the narrow range expected below.
    hero->stats.critChance = 0.0f;
    hero->stats.lifeSteal = 0.5f;
    hero->stats.currentHP = 1000.0f;
    Root().SetRotation(NO_ROTATION);
    hero->OnAttackHitFrame();
    ASSERT_EQ(inside.blows.size(), 1u);
    EXPECT_TRUE(outside.blows.empty());
    // 120 attack against no defence, 0.4 of a hit, within the variance.
    EXPECT_NEAR(inside.blows[0].damage, 48.0f, 48.0f * 0.051f);
    // Life steal is taken from the damage actually dealt, about 24 HP here, so the variance does
    // not loosen this check.
    EXPECT_NEAR(hero->stats.currentHP, 1000.0f + inside.blows[0].damage * 0.5f, 1e-3f);
    // Each hit event moves the index on, which tells the hits of one step apart.
    EXPECT_EQ(hero->CurrentHitIndex(), 1);

    // The first hit found no boss, so the reference can only come from the second.
    inside.boss = true;
    hero->OnAttackHitFrame();
    EXPECT_EQ(hero->LastHitBoss(), Ref<EnemyBody>(&inside));
}

TEST_F(Hero, ASwingShakesTheCameraHarderOnACritAndAMissSaysSoOverTheEnemy) {
    CameraController& rig = Object::Create("Camera").Add<CameraController>();
    Dummy& near = AddEnemy({0.0f, 0.0f, 1.5f});
    Root().SetRotation(NO_ROTATION);
    // An even chance, so that twenty hits show both kinds. The two bounds after the loop make sure
    // neither branch went untested.
    hero->stats.critChance = 0.5f;
    int crits = 0;
    for (int i = 0; i < 20; ++i) {
        // Set back before each hit, so the magnitude read afterwards belongs to that hit alone.
        rig.Shake(0.0f);
        hero->OnAttackHitFrame();
        const bool crit = near.blows.back().isCrit;
        crits += crit ? 1 : 0;
        EXPECT_FLOAT_EQ(rig.ShakeMagnitude(), crit ? 0.3f : hero->hitShakeMagnitude);
    }
    EXPECT_GT(crits, 0);
    EXPECT_LT(crits, 20);

    rig.Shake(0.0f);
    // Evasion is certain now. A miss never reaches TakeDamage, so the dummy's list must not grow.
    near.evasionChance = 1.0f;
    const size_t blows = near.blows.size();
    hero->OnAttackHitFrame();
    EXPECT_EQ(near.blows.size(), blows);
    EXPECT_EQ(CountShown("MISS"), 1);
    EXPECT_FLOAT_EQ(rig.ShakeMagnitude(), 0.0f) << "a miss shakes nothing";
}

TEST_F(Hero, AnAttackEndsEarlyOnlyWithAnEnemyNearAndTheClipEndsItAnyway) {
    Dummy& far = AddEnemy({0.0f, 0.0f, 6.0f});
    ASSERT_TRUE(hero->TryNormalAttack());
    // Called by hand right after the swing starts, long before the clip could end it.
    hero->OnAttackEnd();
    EXPECT_TRUE(hero->IsAttacking()) << "nobody within 4 m";
    far.Owner().SetPosition({0.0f, 0.0f, 3.5f});
    hero->OnAttackEnd();
    EXPECT_FALSE(hero->IsAttacking());

    far.Owner().SetPosition({0.0f, 0.0f, 6.0f});
    hero->stats.attackSpeed = 3.0f;
    // Lets the wait set by the first swing run out before the next is asked for.
    Play(1.1);
    ASSERT_TRUE(hero->TryNormalAttack());
    // With the enemy back at 6 m the early end does not apply, so the swing can only finish at the
    // end of its clip.
    Play(1.0);
    EXPECT_FALSE(hero->IsAttacking()) << "the clip's full end";
}

TEST_F(Hero, TheDashStepsBackFourMetresAndCoolsForThreeSeconds) {
    // A quarter turn about the vertical points the forward along +X, so stepping back means moving
    // towards -X.
    Root().SetRotation(Euler(0.0f, 90.0f, 0.0f));
    ASSERT_TRUE(hero->TryDash());
    Play(0.3);
    EXPECT_NEAR(Root().Position().x, -4.0f, 0.4f);
    EXPECT_NEAR(Root().Forward().x, 1.0f, 1e-3f) << "without turning";
    Play(0.7);
    EXPECT_FALSE(hero->TryDash());
    // 0.3 s and 0.7 s have passed since the dash, which leaves 2 of its 3 seconds.
    EXPECT_NEAR(hero->DashCooldownRemaining(), 2.0f, 0.05f);
    Play(2.05);
    EXPECT_TRUE(hero->TryDash());
}

TEST_F(Hero, SkillsAreRefusedOutsideTheirSlotsAndWhileSilencedAndTheirCooldownsRefund) {
    // The slots run from 0 to 5, so these are the first indices outside on either side.
    EXPECT_FALSE(hero->TryUseSkill(6));
    EXPECT_FALSE(hero->TryUseSkill(-1));
    hero->ApplySilence(2.0f);
    EXPECT_TRUE(hero->IsSilenced());
    // Silence stops skills but not normal attacks.
    ASSERT_TRUE(hero->TryNormalAttack());
    EXPECT_FALSE(hero->TryUseSkill(0));
    EXPECT_TRUE(hero->IsAttacking()) << "a refused skill leaves the swing alone";
    Play(2.1);
    EXPECT_FALSE(hero->IsSilenced());
    EXPECT_FLOAT_EQ(hero->GetSkillMaxCooldown(5), 25.0f);
    // An index without a slot gets a cooldown of 1 and no failure.
    EXPECT_FLOAT_EQ(hero->GetSkillMaxCooldown(9), 1.0f);
}

TEST_F(Hero, ABlowGoesThroughTheShieldFirstAndTellsItsDealer) {
    // Adds up what it is told, so a second call for the same blow would show in the total.
    struct Dealer : Component, IPlayerDamageDealer {
        float told = 0.0f;
        void OnDamageDealtToPlayer(float hpLost) override { told += hpLost; }
    };
    Dealer& dealer = Object::Create("Dealer").Add<Dealer>();
    hero->stats.currentHP = 500.0f;
    hero->stats.SetShield(50.0f);
    std::vector<float> heard;
    hero->OnHealthChanged.SubscribeForever([&](float current, float) { heard.push_back(current); });
    // True damage lands as exactly 100: the shield takes 50 and HP falls from 500 to 450. The
    // dealer hears only of the 50 HP lost.
    hero->ReceiveDamage({.attack = 100.0f, .trueDamage = true, .dealer = &dealer});
    EXPECT_FLOAT_EQ(hero->stats.currentHP, 450.0f);
    EXPECT_FLOAT_EQ(dealer.told, 50.0f);
    EXPECT_EQ(heard, std::vector<float>{450.0f});
    // Without a look for them, the absorbed part in blue a little higher, the HP lost in white.
    const Vec3 at = Root().Position();
    EXPECT_EQ(NumbersShown(),
              (std::vector<Shown>{{"(50)", Color{0.35f, 0.75f, 1.0f, 1.0f}, at + Vec3{0.0f, 0.5f, 0.0f}},
                                  {"50", WHITE, at}}));
    // Gives the earlier numbers time to vanish, so an empty list proves the silent blow added
    // none.
    Play(1.0);
    hero->ReceiveDamage({.attack = 10.0f, .silent = true, .trueDamage = true});
    EXPECT_FLOAT_EQ(hero->stats.currentHP, 440.0f);
    EXPECT_TRUE(NumbersShown().empty()) << "a silent blow shows nothing";

    hero->stats.evasionChance = 0.75f;
    // With no defence an attack of 1 shows as "1", which the count below relies on.
    hero->stats.defense = 0.0f;
    int dodged = 0;
    for (int i = 0; i < 200; ++i) {
        const float before = hero->stats.currentHP;
        hero->ReceiveDamage({.attack = 1.0f});
        // A dodge is recognised by unchanged HP.
        dodged += hero->stats.currentHP == before ? 1 : 0;
    }
    EXPECT_NEAR(dodged, 150, 25);
    // The two blows before the loop were heard as well, hence the 2.
    EXPECT_EQ(static_cast<int>(heard.size()), 2 + 200 - dodged) << "a dodge tells nobody";
    // No frame runs between the blows and this count, so every popup is still in the world.
    EXPECT_EQ(CountShown("DODGE"), dodged);
    EXPECT_EQ(CountShown("1"), 200 - dodged);
    Play(1.0);

    hero->stats.evasionChance = 0.0f;
    hero->stats.blockChance = 0.75f;
    // Enough health that forty blows of about 100 come nowhere near killing the hero.
    hero->stats.maxHP = hero->stats.currentHP = 1e6f;
    int lost = 0;
    for (int i = 0; i < 40; ++i) {
        const float before = hero->stats.currentHP;
        hero->ReceiveDamage({.attack = 100.0f});
        // A full blow costs about 95 to 105 and a blocked one about half, so 75 separates them
        // whatever the variance.
        lost += before - hero->stats.currentHP < 75.0f ? 1 : 0;
        ASSERT_FALSE(hero->IsDead());
    }
    EXPECT_EQ(CountShown("BLOCK"), lost) << "each blocked blow, at half, says so";
    EXPECT_NEAR(lost, 30, 8);
}

TEST_F(Hero, DeathOnTheMapCountsDownAndStandsTheHeroAtItsSpawn) {
    Object& popup = Object::Create("Respawn");
    Text& countdown = Object::Create("Count", &popup).Add<Text>();
    // Hidden at first, so finding it active later shows that the death opened it.
    popup.SetActive(false);
    hero->respawnPopup = &popup;
    hero->respawnCountdownText = &countdown;
    int died = 0;
    int respawned = 0;
    hero->OnPlayerDied.SubscribeForever([&] { ++died; });
    float hpOnReturn = 0.0f;
    hero->OnPlayerRespawned.SubscribeForever([&] {
        ++respawned;
        // Read inside the callback, because the bleed goes on after the respawn and could lower HP
        // before the test looks.
        hpOnReturn = hero->stats.currentHP;
    });
    // Lasts 30 s, far longer than the respawn takes.
    hero->ApplyBleedStack(5.0f, 30.0f, 1.0f, 3);
    // Well away from the spawn, so that the return can be told from standing still.
    Root().SetPosition({3.0f, 0.0f, -40.0f});

    hero->ReceiveDamage({.attack = 1e6f, .trueDamage = true});
    EXPECT_TRUE(hero->IsDead());
    EXPECT_TRUE(hero->IsInputLocked());
    EXPECT_TRUE(animator->GetBool("isKnockedDown"));
    EXPECT_EQ(died, 1);
    EXPECT_TRUE(popup.ActiveSelf());
    EXPECT_EQ(countdown.Get(), "3");
    hero->ReceiveDamage({.attack = 1e6f, .trueDamage = true});
    EXPECT_EQ(died, 1) << "the dead take no blows";
    Play(1.5);
    // The countdown rounds up: after 1.5 of 3 seconds, 1.5 remain and it reads 2.
    EXPECT_EQ(countdown.Get(), "2");
    EXPECT_FALSE(hero->TryNormalAttack());
    // Brings the time since death to 3.1 s, just past the delay.
    Play(1.6);
    EXPECT_EQ(respawned, 1);
    EXPECT_FALSE(popup.ActiveSelf());
    EXPECT_FLOAT_EQ(hpOnReturn, hero->stats.maxHP);
    EXPECT_NEAR(Distance(Root().Position(), hero->SpawnPosition()), 0.0f, 0.05f);
    EXPECT_FALSE(hero->IsInputLocked());
    EXPECT_TRUE(hero->IsBleeding()) << "a bleed outlives the respawn";
}

TEST_F(Hero, LifeStealRaisesNoDeadHero) {
    AddEnemy({0.0f, 0.0f, 1.5f});
    hero->stats.lifeSteal = 1.0f;
    // Set directly and not through a blow, so no death sequence runs and zero HP alone has to hold
    // back the healing.
    hero->stats.currentHP = 0.0f;
    hero->OnAttackHitFrame();
    EXPECT_FLOAT_EQ(hero->stats.currentHP, 0.0f);
    hero->stats.Heal(100.0f);
    EXPECT_FLOAT_EQ(hero->stats.currentHP, 0.0f);
}

TEST_F(Hero, StatusEffectsStackAsTheyShould) {
    hero->ApplySlow(0.3f, 5.0f);
    // Stronger but shorter than the first. The two combine into the strength of this one and the
    // time of the other.
    hero->ApplySlow(0.5f, 2.0f);
    EXPECT_FLOAT_EQ(hero->SlowMultiplier(), 0.5f);
    Play(4.9);
    EXPECT_TRUE(hero->IsSlowed()) << "the longer time wins too";
    Play(0.2);
    EXPECT_FALSE(hero->IsSlowed());

    EXPECT_TRUE(hero->ApplyBleedStack(10.0f, 4.0f, 0.05f, 5));
    // Far more health than the bleed can take, so the loss measured is not cut short by death.
    hero->stats.currentHP = hero->stats.maxHP = 100000.0f;
    hero->stats.defense = 0.0f;
    const float before = hero->stats.currentHP;
    Play(1.05);
    // At least 0.1 s between ticks: about ten ticks of 10 in a second.
    EXPECT_NEAR(before - hero->stats.currentHP, 100.0f, 15.0f);
    // Removes the earlier stack of 10, so that the detonation counts only the three added next.
    hero->ClearBleed();
    for (int i = 0; i < 3; ++i) hero->ApplyBleedStack(20.0f, 4.5f, 1.0f, 5);
    hero->stats.evasionChance = 0.0f;
    EXPECT_FLOAT_EQ(hero->DetonateBleed(DamageTag::MeleePhysic), 540.0f);
    EXPECT_FALSE(hero->IsBleeding());

    EXPECT_EQ(hero->ApplyCurseStack(4.0f, 3), 1);
    EXPECT_EQ(hero->ApplyCurseStack(4.0f, 3), 2);
    EXPECT_EQ(hero->ApplyCurseStack(4.0f, 3), 3);
    Play(2.0);
    // At the cap of 3 the count stays, but the time starts again: from 2 s the curse now runs to 6
    // s. It is therefore still there at 5 s and gone at 6.1 s.
    EXPECT_EQ(hero->ApplyCurseStack(4.0f, 3), 3);
    Play(3.0);
    EXPECT_TRUE(hero->IsCursed()) << "the fourth call moved the expiry";
    Play(1.1);
    EXPECT_FALSE(hero->IsCursed());

    hero->ApplyMitigationWindow(0.5f, 2.0f);
    Play(1.0);
    hero->ApplyMitigationWindow(0.2f, 3.0f);
    // The first window's 0.5 is kept, while the end moves out to that of the second, 1 + 3 = 4 s.
    // Hence it is present at 3.9 s and gone at 4.1 s.
    EXPECT_FLOAT_EQ(hero->GetMitigationMultiplier(), 0.5f);
    Play(2.9);
    EXPECT_TRUE(hero->HasMitigationWindow());
    Play(0.2);
    EXPECT_FALSE(hero->HasMitigationWindow());

    hero->stats.ascensionPerStack = 0.1f;
    hero->ApplyAscensionStack();
    hero->ApplyAscensionStack();
    EXPECT_EQ(hero->AscensionStacks(), 1) << "once a frame";
    for (int i = 0; i < 5; ++i) {
        // A frame must pass before each call for it to count. One stack and five more would make
        // 6, so the 5 expected below is the cap.
        Step();
        hero->ApplyAscensionStack();
    }
    EXPECT_EQ(hero->AscensionStacks(), 5);
}

TEST_F(Hero, AKnockBackSlowsToRestAndFreesTheHeroAfterAMoment) {
    Root().SetRotation(NO_ROTATION);
    hero->ApplyKnockBack({0.0f, 0.0f, 1.0f}, 3.0f, 0.3f);
    EXPECT_TRUE(hero->IsInputLocked());
    EXPECT_FALSE(hero->TryDash());
    Play(0.35);
    // The hero moves against the vector passed in. Speed falls evenly to zero, so the distance is
    // half of the 3 m that full speed would cover.
    EXPECT_NEAR(Root().Position().z, -1.5f, 0.12f);
    // The slide ended at 0.3 s, but the lock lasts a little longer and is gone by 0.6 s.
    EXPECT_TRUE(hero->IsInputLocked());
    Play(0.25);
    EXPECT_FALSE(hero->IsInputLocked());

    hero->ApplyKnockBack({0.0f, 0.0f, 1.0f}, 3.0f, 0.3f);
    hero->ReceiveDamage({.attack = 1e6f, .trueDamage = true});
    hero->respawnDelay = 10.0f;
    // Long enough for the knock-back's own lock to end, so the one still in place comes from the
    // death.
    Play(0.6);
    EXPECT_TRUE(hero->IsInputLocked()) << "the dead stay down";
}

TEST_F(Hero, ExperienceLevelsUpOnceALevelAndThePurseRefusesNegativeBalances) {
    std::vector<int> levels;
    std::vector<float> progress;
    hero->OnLevelUp.SubscribeForever([&](int level) { levels.push_back(level); });
    hero->OnExpChanged.SubscribeForever([&](float value) { progress.push_back(value); });
    // Exactly the sum of the first two level costs, so nothing is left over at level 3.
    hero->AddExp(8319);
    EXPECT_EQ(hero->stats.level, 3);
    EXPECT_EQ(hero->stats.currentExp, 0);
    EXPECT_EQ(levels, (std::vector<int>{2, 3}));
    // Levels are announced one by one, but progress only once, with the final value.
    EXPECT_EQ(progress, std::vector<float>{0.0f});
    hero->AddExp(-4);
    EXPECT_EQ(progress.size(), 1u);

    hero->AddGold(0);
    hero->AddGold(-5);
    EXPECT_EQ(hero->stats.gold, 0);
    hero->AddGold(INT64_MAX);
    hero->AddGold(10);
    EXPECT_EQ(hero->stats.gold, INT64_MAX) << "a sum of currency saturates";
    EXPECT_TRUE(hero->ApplyServerCurrency(100, 0, 5, "Shop buy"));
    log::Recording logged;
    EXPECT_FALSE(hero->ApplyServerCurrency(7, -1, 9, "Shop buy"));
    EXPECT_EQ(logged.Count("[Currency] Shop buy returned a negative balance — refused. gold=7 diamond=-1 crystal=9"),
              1);
    // The refused call changes nothing at all: its gold of 7 and crystal of 9 are dropped along
    // with the negative diamond. The accepted one had replaced the full purse with 100, not added
    // to it.
    EXPECT_EQ(hero->stats.gold, 100);
    EXPECT_EQ(hero->stats.crystal, 5);
}

TEST_F(Hero, RecompositionKeepsTheHPShareAndRepeatsToTheSameStats) {
    // Starts at half health, so keeping the share means 2500 of the new 5000.
    hero->stats.currentHP = hero->stats.maxHP / 2.0f;
    hero->SetBaseMaxHP(5000.0f);
    hero->RefreshBonusStats();
    EXPECT_FLOAT_EQ(hero->stats.maxHP, 5000.0f);
    EXPECT_FLOAT_EQ(hero->stats.currentHP, 2500.0f);
    // A copy, so the second refresh is compared with the values as they were.
    const PlayerStats once = hero->stats;
    hero->RefreshBonusStats();
    EXPECT_EQ(hero->stats.CombatPower(), once.CombatPower());
    EXPECT_FLOAT_EQ(hero->stats.currentHP, once.currentHP);

    // Written straight into the stats with no source behind them, so a hard recalculation has to
    // drop both and return to 0 and 0.05.
    hero->stats.lifeSteal = 0.3f;
    hero->stats.critChance = 0.6f;
    hero->HardRecalcStats();
    const PlayerStats hard = hero->stats;
    EXPECT_FLOAT_EQ(hard.lifeSteal, 0.0f);
    EXPECT_FLOAT_EQ(hard.critChance, 0.05f);
    // Repeating it must add nothing on top of the first result.
    hero->HardRecalcStats();
    EXPECT_EQ(hero->stats.CombatPower(), hard.CombatPower());
}

} // namespace
} // namespace ostras::test
