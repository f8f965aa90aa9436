/*
 * Checks the authored animation content against the numbers the hero code relies on: when attack
 * events fall, whether death outranks a knockdown, and how fast the run's feet move. The fixture
 * loads the library before each test and shuts the engine down after it. The first test reads
 * controllers and clips purely as data. The other two put the knight figure on an object and
 * advance its Animator by hand with Evaluate, so no engine frame runs.
 */
#include <algorithm>
#include <array>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Clip.h"
#include "engine/animation/Figure.h"
#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "game/hero/PlayerController.h"
#include "game/hero/PlayerStats.h"

namespace ostras {
namespace {

struct HeroContent : testing::Test {
    // A fatal failure in SetUp keeps the test body from running, so the tests can dereference the
    // library without checking it again.
    void SetUp() override { ASSERT_TRUE(Animation::Load(Content::Root())); }
    void TearDown() override { Engine::Shutdown(); }
};

struct Weapon {
    const char* figure;
    // Indexed by combo step from zero, so the scythe's 2 belongs to Attack3.
    std::array<int, 3> hits;
};
constexpr std::array<Weapon, 3> WEAPONS{
    {{"knight", {1, 1, 1}}, {"knight_staff", {1, 1, 1}}, {"knight_scythe", {1, 1, 2}}}};

TEST_F(HeroContent, EveryWeaponsSwingsLandTheirHitsBeforeTheFastestNextSwing) {
    // At the highest attack speed the next swing restarts the clip a third of a second in, and the events still to
    // come would be lost; so every hit and the early end come before then, and the whole swing ends before the
    // deadline that clears a stuck attack.
    const float fastest = 1.0f / PlayerStats::CAP_ATTACK_SPEED;
    const AnimationLibrary& library = *Animation::Library();
    for (const Weapon& weapon : WEAPONS) {
        const FigureModel* figure = library.FindFigure(weapon.figure);
        ASSERT_NE(figure, nullptr) << weapon.figure;
        ASSERT_TRUE(figure->DescendsFrom("knight")) << weapon.figure;
        const AnimatorController& controller = *library.FindController(figure->controller);
        for (const char* state : {"Dash", "GetHit", "Die", "KnockedDown", "Run", "Idle"})
            EXPECT_GE(controller.StateIndex(state), 0) << weapon.figure << " " << state;
        // Steps count from zero and the states from one: step 2 reads Attack3 and is held against
        // hits[2].
        for (int step = 0; step < 3; ++step) {
            const Clip& clip = *controller.States()[controller.StateIndex(fmt::format("Attack{}", step + 1))].clip;
            int hits = 0;
            int slashes = 0;
            // Stays negative when the clip has no OnAttackFullEnd, which then fails the check for
            // a time above zero.
            float fullEnd = -1.0f;
            for (const ClipEvent& event : clip.Events()) {
                if (event.name == "OnAttackHitFrame") ++hits;
                if (event.name == "OnAttackSlashVFX") ++slashes;
                if (event.name == "OnAttackFullEnd") fullEnd = event.time;
                // OnAttackFullEnd is left out on purpose: it may come after the fastest restart
                // and is held only to the deadline below.
                if (event.name == "OnAttackHitFrame" || event.name == "OnAttackEnd" ||
                    event.name == "OnAttackSlashVFX" || event.name == "StopTrail")
                    EXPECT_LT(event.time, fastest) << clip.Name() << " " << event.name;
            }
            EXPECT_EQ(hits, weapon.hits[static_cast<size_t>(step)]) << clip.Name();
            EXPECT_EQ(slashes, hits) << clip.Name() << ": every hit shows its own slash";
            EXPECT_GT(fullEnd, 0.0f) << clip.Name();
            EXPECT_LT(fullEnd, PlayerController::ATTACK_DEADLINE) << clip.Name();
        }
    }
}

TEST_F(HeroContent, DeathWinsOverBeingKnockedDown) {
    Object& body = Object::Create("Hero");
    Animation::AddFigure(body, "knight");
    Animator& animator = *body.Get<Animator>();
    // Both conditions stand before the first Evaluate, so the controller has to choose between
    // them.
    animator.SetBool("isKnockedDown", true);
    animator.SetTrigger("Die");
    animator.Evaluate(0.05f);
    animator.Evaluate(0.5f);
    EXPECT_EQ(animator.CurrentStateInfo().name, "Die");
    // Dropping the flag must not open a way out of Die.
    animator.SetBool("isKnockedDown", false);
    animator.Evaluate(0.5f);
    EXPECT_EQ(animator.CurrentStateInfo().name, "Die") << "and the dead stay down";
}

TEST_F(HeroContent, TheRunIsAuthoredForFiveMetresASecond) {
    // A planted foot slides back under the body at the speed the body moves, at playback speed 1.
    Object& body = Object::Create("Hero");
    Figure& figure = *Animation::AddFigure(body, "knight");
    Animator& animator = *body.Get<Animator>();
    animator.Play("Run");
    const int left = figure.Model()->PartIndex("foot_l");
    const int right = figure.Model()->PartIndex("foot_r");
    // With 240 steps this samples exactly one second of the clip, finely enough to follow a foot
    // along the ground.
    constexpr float STEP = 1.0f / 240.0f;
    float travelled = 0.0f;
    float planted = 0.0f;
    // Column 3 of the joint's matrix is its translation, here the foot's place in the world.
    Vec3 lastLeft = Vec3(figure.JointToWorld(left)[3]);
    Vec3 lastRight = Vec3(figure.JointToWorld(right)[3]);
    for (int i = 0; i < 240; ++i) {
        animator.Evaluate(STEP);
        const Vec3 l = Vec3(figure.JointToWorld(left)[3]);
        const Vec3 r = Vec3(figure.JointToWorld(right)[3]);
        // The lower foot carries the body.
        const bool leftDown = l.y <= r.y;
        const Vec3 now = leftDown ? l : r;
        const Vec3 before = leftDown ? lastLeft : lastRight;
        // Only backward movement along z counts, and its time with it. Frames where the lower foot
        // moves forward add to neither sum, so the quotient is the mean speed of a foot while it
        // slides back.
        if (before.z > now.z) {
            travelled += before.z - now.z;
            planted += STEP;
        }
        // Both feet are remembered every step, because the lower one can change and its previous
        // place is then needed.
        lastLeft = l;
        lastRight = r;
    }
    // Stops before the division if hardly any contact was found. A mean over less than a tenth of
    // a second would say little.
    ASSERT_GT(planted, 0.1f);
    // For a move speed of 5 this accepts 4.25 to 5.75.
    EXPECT_NEAR(travelled / planted, PlayerStats::BASE_MOVE_SPEED, 0.75f);
}

} // namespace
} // namespace ostras
