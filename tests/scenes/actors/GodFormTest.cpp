/*
 * Runs the hero's god form on the full hero rig with real content, frame by frame. Hits fill the
 * rage gauge, a press starts a timed transformation, the god body then replaces the knight for ten
 * seconds, and a second transformation leads back. Most tests drive the RageSystem and watch the
 * effect on the hero's hold, damage factor, animator and visible body; others drive the model
 * swapper or the awakening cosmetics directly. SetUp loads the scene and subscribes recorders to
 * the rage events, so a test starts with an empty gauge and the knight showing.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Clip.h"
#include "engine/content/Content.h"
#include "engine/render/Lights.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "game/frame/TessrinTrail.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/RageSystem.h"
#include "game/hero/view/AwakeningRewards.h"
#include "game/hero/view/PlayerAuraLight.h"
#include "game/hero/view/PlayerModelSwapper.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentManager.h"
#include "scenes/Game.h"
#include "scenes/actors/HeroRig.h"

namespace ostras {
namespace {

/// The hero as every scene has it, with the rage system the rig gives it, and what the rage system says.
class GodFormTest : public testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    void SetUp() override {
        Services::Install({.seed = 3});
        ASSERT_EQ(LoadContent(Content::Root()), std::nullopt);
        // Registering only names the scene; the lambda builds the rig when the scene is loaded, so
        // rig is empty until then. It captures the fixture, which outlives the engine because
        // TearDown shuts that down first.
        World::RegisterScene("Battle", [this] { rig = BuildHeroRig({0.0f, 0.0f, 0.0f}, 0.0f); });
        World::LoadScene("Battle");
        Step(3);
        // A failed assertion in SetUp keeps the test body from running, so the tests can use these
        // references without checking them again.
        ASSERT_TRUE(rig.rage && rig.swapper && rig.controller);
        hero = rig.controller.Get();
        rage = rig.rage.Get();
        // Left on, the hero could swing by itself and disturb the exact gauge values and the
        // timing of the presses.
        hero->autoAttack = false;
        // The recorders are added after the first frames, so events from the start of the scene
        // are not in the lists.
        rage->OnRageChanged.SubscribeForever([this](int current, int) { gauge.push_back(current); });
        rage->OnGodFormReady.SubscribeForever([this] { ++readyCalls; });
        rage->OnGodFormChanged.SubscribeForever([this](bool active) { changes.push_back(active); });
    }
    void TearDown() override { Engine::Shutdown(); }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Step(FRAME);
    }
    static void Play(double seconds) {
        // Runs whole frames until at least the given time has passed: 0.05 s is three frames. The
        // 1e-9 keeps a rounding error in the sum from adding one more.
        for (double passed = 0; passed < seconds - 1e-9; passed += FRAME) Engine::Step(FRAME);
    }

    void FillGauge() {
        // A skill hit adds 2, so fifty of them fill an empty gauge to 100.
        for (int hit = 0; hit < 50; ++hit) rage->OnSkillHit();
    }
    /// Full gauge, the button, and the transformation played out.
    void BecomeGod() {
        FillGauge();
        ASSERT_TRUE(rage->TryActivateGodForm());
        // Three frames beyond the transformation's length leave room for the change of body.
        Play(rage->transformAnimDuration + 0.05);
        ASSERT_TRUE(rage->IsGodForm());
    }
    // Both bodies are checked, so a moment with both or neither on screen satisfies neither this
    // helper nor the next.
    bool GodShows() const { return rig.godModel->ActiveSelf() && !rig.model->ActiveSelf(); }
    bool KnightShows() const { return rig.model->ActiveSelf() && !rig.godModel->ActiveSelf(); }

    HeroRig rig;
    // These two point into the loaded scene and are good until TearDown shuts the engine down.
    PlayerController* hero = nullptr;
    RageSystem* rage = nullptr;
    std::vector<int> gauge;
    int readyCalls = 0;
    std::vector<bool> changes;
};

TEST_F(GodFormTest, AFullGaugeBuysTheGodFormForItsTimeAndThenTheKnightComesBack) {
    // A hundred basic hits or fifty skill hits fill the gauge, and it stops at the top.
    for (int hit = 0; hit < 99; ++hit) rage->OnNormalAttackHit();
    EXPECT_EQ(rage->CurrentRage(), 99);
    EXPECT_FALSE(rage->IsGodFormReady());
    EXPECT_FALSE(rage->TryActivateGodForm()) << "one short";
    EXPECT_EQ(readyCalls, 0);
    // The first hit takes 99 to the top of 100 instead of 101. The second adds nothing, yet it
    // raises the ready event again, hence two calls.
    rage->OnSkillHit();
    rage->OnSkillHit();
    EXPECT_EQ(rage->CurrentRage(), 100);
    EXPECT_EQ(readyCalls, 2) << "ready again on every gain while full";
    EXPECT_TRUE(rage->IsGodFormReady());

    // The press plays the transformation first: the hero is held, the knight still shows and deals no more.
    ASSERT_TRUE(rage->TryActivateGodForm());
    EXPECT_FALSE(rage->TryActivateGodForm()) << "not twice";
    EXPECT_TRUE(rage->IsTransforming());
    EXPECT_TRUE(hero->IsUsingSkill());
    // The steps from here add up to 0.6 s, still inside the transformation, and the later 0.25 s
    // brings them to 0.85 s, past its end.
    Play(0.2);
    EXPECT_EQ(rig.animator->CurrentStateInfo().name, "Transform");
    Play(0.4);
    EXPECT_TRUE(KnightShows());
    EXPECT_FLOAT_EQ(hero->stats.godFormMultiplier, 1.0f);
    rage->OnNormalAttackHit();
    EXPECT_EQ(rage->CurrentRage(), 100) << "the gauge stays full while it plays";

    // Then the god: its body drives the hero, it deals 1.2 times as much, and the gauge is spent.
    Play(0.25);
    EXPECT_TRUE(rage->IsGodForm());
    EXPECT_FALSE(rage->IsTransforming());
    EXPECT_TRUE(GodShows());
    EXPECT_EQ(hero->Anim(), rig.godModel->Get<Animator>());
    EXPECT_TRUE(rig.swapper->IsGodActive());
    // The swap deactivates one body and brings it back later, so both animators have to keep their
    // state while hidden.
    EXPECT_TRUE(rig.animator->keepStateWhenDisabled && rig.godModel->Get<Animator>()->keepStateWhenDisabled);
    EXPECT_FLOAT_EQ(hero->stats.godFormMultiplier, 1.2f);
    EXPECT_FLOAT_EQ(rage->GodFormStatMultiplier(), 1.2f);
    EXPECT_FALSE(hero->IsUsingSkill()) << "free to fight as a god";
    EXPECT_EQ(rage->CurrentRage(), 0);
    // The god form began a few frames before this check, so a little of its ten seconds is already
    // gone.
    EXPECT_NEAR(rage->GodFormTimeRemaining(), 10.0f, 0.1f);
    EXPECT_EQ(changes, std::vector<bool>{true});
    ASSERT_TRUE(rig.swapper->godDivineSword);
    EXPECT_TRUE(rig.swapper->godDivineSword->ActiveInHierarchy()) << "the god holds the weapon in hand";

    // Nothing fills the gauge during the god form, and the button does nothing.
    rage->OnNormalAttackHit();
    rage->OnSkillHit();
    EXPECT_EQ(rage->CurrentRage(), 0);
    EXPECT_FALSE(rage->TryActivateGodForm());

    // After 9.7 s the form still holds. The 0.3 s that follow take it past ten seconds, since it
    // had started before this wait.
    Play(9.7);
    EXPECT_TRUE(rage->IsGodForm());
    Play(0.3);
    // The way back: hits count again at once, while the god's factor stays until the knight is back.
    EXPECT_FALSE(rage->IsGodForm());
    EXPECT_TRUE(rage->IsTransforming());
    EXPECT_FLOAT_EQ(hero->stats.godFormMultiplier, 1.2f);
    rage->OnSkillHit();
    EXPECT_EQ(rage->CurrentRage(), 2);
    Play(rage->transformAnimDuration + 0.05);
    EXPECT_FALSE(rage->IsTransforming());
    EXPECT_TRUE(KnightShows());
    EXPECT_EQ(hero->Anim(), rig.animator.Get());
    EXPECT_FLOAT_EQ(hero->stats.godFormMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(rage->GodFormStatMultiplier(), 1.0f);
    EXPECT_FALSE(hero->IsUsingSkill());
    // One change is reported for the god and one for its end; the transformations themselves add
    // none.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_TRUE(hero->TryNormalAttack()) << "the knight fights on";
}

TEST_F(GodFormTest, EveryWeaponsClipsTransformWithinTheTransformationsTime) {
    const AnimationLibrary& library = *Animation::Library();
    for (const char* name : {"humanoid", "hero_staff", "hero_scythe"}) {
        const AnimatorController* controller = library.FindController(name);
        ASSERT_TRUE(controller) << name;
        // The state is looked up by the trigger's name, so a controller has to name its state
        // exactly so. A negative index means there is no such state.
        const int state = controller->StateIndex(rage->transformAnimTrigger);
        ASSERT_GE(state, 0) << name;
        // The swap of bodies goes by the duration, so a longer clip would still be playing when
        // the god appears.
        EXPECT_LE(controller->States()[state].clip->Length(), rage->transformAnimDuration) << name;
    }
}

TEST_F(GodFormTest, APressMidSwingWaitsForTheSwingToEnd) {
    FillGauge();
    ASSERT_TRUE(hero->TryNormalAttack());
    // The press is accepted at once even though a swing is running; the hold and the Transform
    // clip are what wait.
    ASSERT_TRUE(rage->TryActivateGodForm());
    Play(0.1);
    EXPECT_TRUE(hero->IsAttacking());
    EXPECT_FALSE(hero->IsUsingSkill()) << "not held while the swing runs";
    EXPECT_NE(rig.animator->CurrentStateInfo().name, "Transform");
    double swinging = 0.1;
    // The deadline bounds the loop, so a swing that does not end fails the assertion below instead
    // of hanging the test.
    for (; hero->IsAttacking() && swinging < PlayerController::ATTACK_DEADLINE; swinging += FRAME) Step();
    ASSERT_FALSE(hero->IsAttacking());
    // One more frame gives the rage system its turn to notice that the swing is over and to take
    // hold of the hero.
    Step();
    EXPECT_TRUE(hero->IsUsingSkill()) << "held for the transformation once the swing is over";
    // The hold is about a frame old, so this wait stops just short of the duration, and the 0.15 s
    // after it passes the end.
    Play(rage->transformAnimDuration - 0.1);
    EXPECT_FALSE(rage->IsGodForm()) << "the transformation's time counts from the swing's end";
    Play(0.15);
    EXPECT_TRUE(rage->IsGodForm());
}

TEST_F(GodFormTest, DyingAsAGodLeavesTheGodFormToRunOutAndTheKnightComesBack) {
    BecomeGod();
    // The blow is large enough to kill in one hit, which the next line asserts before anything is
    // concluded from the death.
    hero->ReceiveDamage({.attack = 1e9f, .trueDamage = true});
    ASSERT_TRUE(hero->IsDead());
    EXPECT_TRUE(GodShows()) << "death is no fight reset";
    // The wait spans the whole god form, the way back and 0.2 s to spare. The respawn has to fall
    // within it as well, because the hero is expected alive and able to attack below.
    Play(rage->GodFormDuration() + rage->transformAnimDuration + 0.2);
    EXPECT_FALSE(rage->IsGodForm());
    EXPECT_FALSE(rage->IsTransforming());
    EXPECT_TRUE(KnightShows());
    EXPECT_FLOAT_EQ(hero->stats.godFormMultiplier, 1.0f);
    EXPECT_FALSE(hero->IsDead()) << "back from the respawn";
    EXPECT_FALSE(hero->IsUsingSkill());
    EXPECT_TRUE(hero->TryNormalAttack());
}

TEST_F(GodFormTest, DyingMidTransformationStillEndsInAGodThatRunsOut) {
    FillGauge();
    ASSERT_TRUE(rage->TryActivateGodForm());
    Play(0.3);
    hero->ReceiveDamage({.attack = 1e9f, .trueDamage = true});
    ASSERT_TRUE(hero->IsDead());
    // Death came at 0.3 s, and 0.3 + 0.6 = 0.9 s is past the transformation's end. The god
    // appearing here shows that dying did not cancel it.
    Play(0.6);
    EXPECT_TRUE(rage->IsGodForm());
    EXPECT_TRUE(GodShows());
    Play(rage->GodFormDuration() + rage->transformAnimDuration + 0.2);
    EXPECT_TRUE(KnightShows());
    EXPECT_FLOAT_EQ(hero->stats.godFormMultiplier, 1.0f);
    EXPECT_FALSE(hero->IsUsingSkill());
}

TEST_F(GodFormTest, AFightResetEndsTheGodFormAtOnceButNotATransformationUnderWay) {
    BecomeGod();
    // The reset goes in through the hero and has to reach the rage system from there. No frame is
    // stepped before the checks, so the knight must be back within the call, without the
    // transformation that a form running out goes through.
    hero->ResetCombatState();
    EXPECT_FALSE(rage->IsGodForm());
    EXPECT_EQ(rage->CurrentRage(), 0);
    EXPECT_TRUE(KnightShows());
    EXPECT_FLOAT_EQ(hero->stats.godFormMultiplier, 1.0f);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(gauge.back(), 0);

    // A reset during the transformation empties the gauge, and the god still comes.
    FillGauge();
    ASSERT_TRUE(rage->TryActivateGodForm());
    Play(0.2);
    // This call empties the gauge but leaves the pending transformation alone, as the gauge was
    // checked at the press. The waits add up to 0.9 s, so the god is there by then.
    rage->ResetRage();
    EXPECT_EQ(rage->CurrentRage(), 0);
    Play(0.7);
    EXPECT_TRUE(rage->IsGodForm());
    EXPECT_TRUE(GodShows());
}

TEST_F(GodFormTest, EachBodyShowsTheOneWeaponModelOfTheWeaponInHand) {
    PlayerModelSwapper& swapper = *rig.swapper;
    EquipmentManager& equipment = *EquipmentManager::Instance;
    struct Case {
        // No type stands for an empty hand.
        std::optional<WeaponType> type;
        WeaponAffinity affinity;
        int shown;
    };
    // 0 divine sword, 1 godslayer sword, 2 divine staff, 3 godslayer staff, 4 scythe.
    const Case cases[] = {
        {WeaponType::Sword, WeaponAffinity::None, 0},    {WeaponType::Sword, WeaponAffinity::Godslayer, 1},
        {WeaponType::Staff, WeaponAffinity::Divine, 2},  {WeaponType::Staff, WeaponAffinity::Godslayer, 3},
        {WeaponType::Scythe, WeaponAffinity::Divine, 4}, {std::nullopt, WeaponAffinity::Divine, 0}};
    // The table runs once with the knight showing and once with the god. Both bodies must pick the
    // right model even while hidden, which ActiveSelf tells; ActiveInHierarchy also needs the body
    // itself to be active, so the god's model counts as visible in the second round alone.
    for (bool god : {false, true}) {
        if (god) swapper.ActivateGod();
        for (const Case& c : cases) {
            if (c.type) {
                auto weapon = EquipmentItem::Create(EquipSlot::Weapon, EquipGrade{}, WeaponAffinity::Divine, *c.type);
                // Only an old save's piece keeps no affinity; it shows as divine.
                weapon->affinity = c.affinity;
                equipment.Equip(weapon);
            } else {
                // An empty hand shows the divine sword, model 0, just like a sword without
                // affinity.
                equipment.Unequip(EquipSlot::Weapon);
            }
            Step();
            // Both arrays have to keep the order numbered above the cases, because a model's
            // position is compared with the expected number.
            const Ref<Object> knight[] = {swapper.defaultDivineSword, swapper.defaultGodslayerSword,
                                          swapper.defaultDivineStaff, swapper.defaultGodslayerStaff,
                                          swapper.defaultGodslayerScythe};
            const Ref<Object> godly[] = {swapper.godDivineSword, swapper.godGodslayerSword, swapper.godDivineStaff,
                                         swapper.godGodslayerStaff, swapper.godGodslayerScythe};
            for (int model = 0; model < 5; ++model) {
                EXPECT_EQ(knight[model]->ActiveSelf(), model == c.shown) << "knight's " << model << " for " << c.shown;
                EXPECT_EQ(godly[model]->ActiveSelf(), model == c.shown) << "god's " << model << " for " << c.shown;
                EXPECT_EQ(godly[model]->ActiveInHierarchy(), god && model == c.shown);
            }
        }
    }
}

TEST_F(GodFormTest, AGodBaseChosenAwayDuringTheGodFormWaitsForItsEnd) {
    PlayerModelSwapper& swapper = *rig.swapper;
    swapper.SetBaseModel(PlayerModelSwapper::BaseModel::God);
    EXPECT_TRUE(GodShows()) << "a god base shows at once";
    // The form is switched on the swapper directly, without the rage system. Base model and god
    // form are separate settings, so the new base chosen below is kept back while the form lasts
    // and shows once ActivateDefault ends it.
    swapper.ActivateGod();
    swapper.SetBaseModel(PlayerModelSwapper::BaseModel::Default);
    EXPECT_TRUE(GodShows()) << "the god form keeps the god";
    swapper.ActivateDefault();
    EXPECT_TRUE(KnightShows());
    EXPECT_EQ(hero->Anim(), rig.animator.Get());
}

TEST_F(GodFormTest, TheSwingTrailAndTheCosmeticsFollowTheBodyThatShows) {
    AwakeningRewards& rewards = *rig.rewards;
    // Wings and crown are granted while the knight still shows, so the change of body has to carry
    // over what is already worn.
    rewards.ActivateWings(true);
    rewards.ActivateHolyCrown(true);
    BecomeGod();
    // The same objects move from one body to the other: their parent has to be the god's model now
    // and the knight's again after the form. The trail's owner is wrapped in a reference so that
    // one loop covers the three.
    for (const Ref<Object>& worn : {Ref<Object>(&rig.trail->Owner()), rewards.wingsObject, rewards.holyCrownObject}) {
        EXPECT_EQ(worn->Parent(), rig.godModel.Get()) << worn->name;
        EXPECT_TRUE(worn->ActiveInHierarchy()) << worn->name;
    }
    Play(rage->GodFormDuration() + rage->transformAnimDuration + 0.2);
    for (const Ref<Object>& worn : {Ref<Object>(&rig.trail->Owner()), rewards.wingsObject, rewards.holyCrownObject})
        EXPECT_EQ(worn->Parent(), rig.model.Get()) << worn->name;
}

TEST_F(GodFormTest, TheAwakeningsCosmeticsAreAuthoredHiddenAndSwapWithTheWeaponsAffinity) {
    AwakeningRewards& rewards = *rig.rewards;
    EXPECT_EQ(AwakeningRewards::Instance.Get(), &rewards);
    // Five effects, five auras and four worn pieces start hidden. One authored visible would show
    // on a hero who has not earned it.
    for (const Ref<Object>& hidden :
         {rewards.divineSwordEffect, rewards.godslayerSwordEffect, rewards.divineStaffEffect,
          rewards.godslayerStaffEffect, rewards.godslayerScytheEffect, rewards.divineSwordAura,
          rewards.godslayerSwordAura, rewards.divineStaffAura, rewards.godslayerStaffAura, rewards.godslayerScytheAura,
          rewards.wingsObject, rewards.haloObject, rewards.holyCrownObject, rewards.darkCrownObject}) {
        ASSERT_TRUE(hidden);
        EXPECT_FALSE(hidden->ActiveSelf()) << hidden->name;
    }
    EXPECT_FALSE(rewards.BackSlotShowing());

    EquipmentManager& equipment = *EquipmentManager::Instance;
    // With nothing on the back, a godslayer weapon puts nothing there either.
    equipment.Equip(
        EquipmentItem::Create(EquipSlot::Weapon, EquipGrade{}, WeaponAffinity::Godslayer, WeaponType::Sword));
    EXPECT_FALSE(rewards.BackSlotShowing());
    // This grants the back slot, not the wings as such: with a godslayer weapon in hand it shows
    // the halo. A later change of weapon swaps the two within Equip, with no frame stepped in
    // between.
    rewards.ActivateWings(true);
    EXPECT_TRUE(rewards.haloObject->ActiveSelf());
    EXPECT_FALSE(rewards.wingsObject->ActiveSelf());
    equipment.Equip(EquipmentItem::Create(EquipSlot::Weapon, EquipGrade{}, WeaponAffinity::Divine, WeaponType::Staff));
    EXPECT_TRUE(rewards.wingsObject->ActiveSelf()) << "the halo turns back into wings";
    EXPECT_FALSE(rewards.haloObject->ActiveSelf());
}

TEST_F(GodFormTest, AnOpponentsSnapshotShowsWhatItsRankGranted) {
    AwakeningRewards& rewards = *rig.rewards;
    struct Case {
        const char* json;
        const char* weapon;
        // An empty reference here or below means that no object of that kind may show.
        Ref<Object> effect;
        Ref<Object> aura;
        Ref<Object> back;
        Ref<Object> head;
    };
    // Rank 2 grants the weapon effect alone, rank 3 adds the aura, and rank 5 adds a back and a
    // head piece. Divine weapons bring wings and holy crown, godslayer ones halo and dark crown. A
    // weapon name with Staff in it but no affinity shows as the divine staff.
    const Case cases[] = {
        {R"({"rankIndex":3})", "GodslayerStaff", rewards.godslayerStaffEffect, rewards.godslayerStaffAura, {}, {}},
        {R"({"rankIndex":5})", "DivineSword", rewards.divineSwordEffect, rewards.divineSwordAura, rewards.wingsObject,
         rewards.holyCrownObject},
        {R"({"rankIndex":5})", "GodslayerScythe", rewards.godslayerScytheEffect, rewards.godslayerScytheAura,
         rewards.haloObject, rewards.darkCrownObject},
        {R"({"rankIndex":2})", "Staff of someone", rewards.divineStaffEffect, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // The cases reuse one rig, so worn pieces and auras of the previous case are hidden first.
        // The weapon effects are left as they were, so applying a snapshot has to switch off the
        // previous weapon's effect by itself.
        for (const Ref<Object>& object :
             {rewards.wingsObject, rewards.haloObject, rewards.holyCrownObject, rewards.darkCrownObject})
            object->SetActive(false);
        rewards.ActivateWeaponAuras(false);
        rewards.ApplyFromSnapshot(c.json, c.weapon);
        for (const Ref<Object>& effect :
             {rewards.divineSwordEffect, rewards.godslayerSwordEffect, rewards.divineStaffEffect,
              rewards.godslayerStaffEffect, rewards.godslayerScytheEffect})
            EXPECT_EQ(effect->ActiveSelf(), effect == c.effect) << c.json << " " << c.weapon;
        for (const Ref<Object>& aura : {rewards.divineSwordAura, rewards.godslayerSwordAura, rewards.divineStaffAura,
                                        rewards.godslayerStaffAura, rewards.godslayerScytheAura})
            EXPECT_EQ(aura->ActiveSelf(), aura == c.aura) << c.json << " " << c.weapon;
        for (const Ref<Object>& worn :
             {rewards.wingsObject, rewards.haloObject, rewards.holyCrownObject, rewards.darkCrownObject})
            EXPECT_EQ(worn->ActiveSelf(), worn == c.back || worn == c.head) << c.json << " " << c.weapon;
    }
    // Nothing at all for an empty record, and an unreadable one only says so.
    rewards.ActivateWeaponEffects(false);
    rewards.ApplyFromSnapshot("{}", "DivineSword");
    // This record is cut off in the middle and cannot be parsed; the call has to return normally
    // and leave the effect hidden.
    rewards.ApplyFromSnapshot("{rank", "DivineSword");
    EXPECT_FALSE(rewards.divineSwordEffect->ActiveSelf());
}

TEST_F(GodFormTest, TheAuraLightFollowsTheHeroAndBreathesWithinItsShare) {
    PlayerAuraLight& aura = *rig.root->Get<PlayerAuraLight>();
    ASSERT_TRUE(aura.Light());
    const float base = aura.intensity;
    // Both extremes start at the set intensity, so their difference stays 0 unless the light
    // really changes.
    float lowest = base;
    float highest = base;
    // The hero is moved off the origin, by different amounts in x and z, so a light that stayed
    // behind or mixed up the axes would be caught.
    rig.root->SetPosition({3.0f, 0.0f, -2.0f});
    // 240 frames are four seconds of pulsing.
    for (int frame = 0; frame < 240; ++frame) {
        Step();
        lowest = std::min(lowest, aura.Light()->intensity);
        highest = std::max(highest, aura.Light()->intensity);
    }
    // The intensity may swing by pulseAmount as a share of the base on either side; the 1e-4
    // allows for float rounding.
    EXPECT_GE(lowest, base * (1.0f - aura.pulseAmount) - 1e-4f);
    EXPECT_LE(highest, base * (1.0f + aura.pulseAmount) + 1e-4f);
    EXPECT_GT(highest - lowest, 0.0f) << "it breathes";
    const Vec3 at = aura.Light()->Owner().Position();
    EXPECT_NEAR(at.x, 3.0f, 1e-3f);
    // The hero stands at height 0, so the light's height is the offset alone.
    EXPECT_NEAR(at.y, aura.heightOffset, 1e-3f);
    EXPECT_NEAR(at.z, -2.0f, 1e-3f);
}

} // namespace
} // namespace ostras
