/*
 * Drives a CharacterMover through small worlds and checks where its feet end up, what its move
 * reports and which trigger events are heard. Hero() builds the character, while Wall() and
 * Solid() build what it meets. Move() changes the position at once, so tests about blocking need
 * no engine step, whereas the trigger tests call Engine::Step before they read what the listeners
 * noted. Expected positions are mostly a face's coordinate less the hero's radius of 0.4.
 */
#include <gtest/gtest.h>

#include "engine/physics/CharacterMover.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace ostras {
namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr float SPRINT = 25.0f; // metres a second

/// Notes what it hears, by the other collider's object name.
class Diary : public Component, public TriggerListener {
public:
    // Oldest first, so the last entry is the latest event and the order of enter and exit within
    // one step can be checked.
    std::vector<std::string> heard;

private:
    void OnTriggerEnter(Collider& other) override { heard.push_back("enter " + other.Owner().name); }
    void OnTriggerExit(Collider& other) override { heard.push_back("exit " + other.Owner().name); }
};

/// The map's loop: once the hero comes in, it moves itself the loop's length ahead.
class Relocator : public Component, public TriggerListener {
public:
    Vec3 shift;

private:
    // Moves its own object from within the callback, so a trigger that was just entered is already
    // elsewhere by the next step and the hero is then told that it left.
    void OnTriggerEnter(Collider&) override { Owner().localPosition += shift; }
};

struct Mover : testing::Test {
    void TearDown() override { Engine::Shutdown(); }

    /// A hero 1.8 m tall with a 0.4 m radius, standing at `feet`.
    static CharacterMover& Hero(Vec3 feet = ZERO) {
        Object& hero = Object::Create("hero");
        hero.localPosition = feet;
        auto& mover = hero.Add<CharacterMover>();
        mover.radius = 0.4f;
        mover.height = 1.8f;
        // Lifts the capsule by half its height, so that its bottom is at the object's origin. This
        // is what lets the tests read the object's position as the feet.
        mover.center = {0, 0.9f, 0};
        return mover;
    }
    template <class T = BoxCollider>
    static T& Solid(const char* name, Vec3 position) {
        // Leaves the collider's dimensions at their defaults unless the caller sets them on the
        // returned reference.
        Object& object = Object::Create(name);
        object.localPosition = position;
        return object.Add<T>();
    }
    static BoxCollider& Wall(const char* name, Vec3 position, Vec3 size) {
        auto& box = Solid(name, position);
        box.size = size;
        return box;
    }
    static Vec3 Feet(const CharacterMover& mover) { return mover.Owner().Position(); }
};

TEST_F(Mover, SlidesAlongWallsAndSettlesInCorners) {
    auto& hero = Hero();
    Wall("east", {2, 1, 0}, {1, 3, 20}); // its face at x 1.5
    // Asks for 3 m along both axes in steps of 0.05 m. Movement in x ends at 1.5 - 0.4 = 1.1, and
    // z must still receive its full 3 m.
    for (int i = 0; i < 60; ++i) hero.Move(Vec3(3, 0, 3) / 60.0f);
    EXPECT_NEAR(Feet(hero).x, 1.1f, 1.0e-3f) << "held at the wall";
    EXPECT_NEAR(Feet(hero).z, 3.0f, 1.0e-3f) << "sliding loses nothing along the wall";
    EXPECT_TRUE(hero.Move({1, 0, 0}).sides);

    Wall("north", {0, 1, 5}, {20, 3, 1}); // its face at z 4.5
    // 6 m are asked for in total, far more than there is room for, so the hero spends most of the
    // moves pressed into the corner.
    for (int i = 0; i < 60; ++i) hero.Move({0.1f, 0, 0.1f});
    EXPECT_NEAR(Feet(hero).x, 1.1f, 1.0e-3f);
    EXPECT_NEAR(Feet(hero).z, 4.1f, 1.0e-3f);
    EXPECT_NEAR(Feet(hero).y, 0.0f, 1.0e-3f) << "pressing into a corner does not lift it";

    // A crate tipped onto an edge: that edge, level at chest height, is what it meets.
    Engine::Shutdown();
    auto& again = Hero();
    auto& tipped = Wall("tipped", {3, 1, 0}, {2, 2, 2});
    tipped.Owner().localRotation = Euler(0, 0, 45);
    again.Move({3, 0, 0});
    // The tipped crate's nearest edge is half a diagonal from its middle, at x 3 - sqrt(2) =
    // 1.586. The face below that edge slopes away, so the height is checked as well.
    EXPECT_NEAR(Feet(again).x, 3.0f - std::sqrt(2.0f) - 0.4f, 1.0e-3f);
    EXPECT_NEAR(Feet(again).y, 0.0f, 1.0e-3f);
}

TEST_F(Mover, DoesNotTunnelThroughThinThingsAtASprint) {
    struct Case {
        const char* what;
        std::function<void()> place;
        float frames; // how many frames' worth of sprint one move carries
    };
    // One frame of sprint is 25 / 60 = 0.417 m, about twenty times the board's thickness. Twenty
    // frames make 8.33 m, so a single move would end well beyond the obstacle if only its end
    // point were tested.
    const Case cases[] = {
        {"a board, frame by frame", [] { Wall("it", {3, 1, 0}, {0.02f, 2, 4}); }, 1},
        {"a board, in one long frame", [] { Wall("it", {3, 1, 0}, {0.02f, 2, 4}); }, 20},
        {"a thin post", [] { Solid<CapsuleCollider>("it", {3, 1, 0}).radius = 0.05f; }, 20},
        {"a pebble at chest height", [] { Solid<SphereCollider>("it", {3, 1, 0}).radius = 0.05f; }, 20},
    };
    for (const Case& c : cases) {
        c.place();
        auto& hero = Hero();
        for (int i = 0; i < 40; ++i) hero.Move({SPRINT * FRAME * c.frames, 0, 0});
        EXPECT_LT(Feet(hero).x, 3.0f - 0.4f + 1.0e-3f) << c.what;
        // The lower bound matters too: a hero that never moved would also satisfy the check above.
        EXPECT_GT(Feet(hero).x, 2.3f) << c.what << ": it got as far as the thing";
        Engine::Shutdown();
    }
}

TEST_F(Mover, StandsOnTheGroundAndOnWhatItLandsOn) {
    auto& hero = Hero({0, 3, 0});
    EXPECT_FALSE(hero.Move({0, -0.01f, 0}).below);
    EXPECT_FALSE(hero.IsGrounded());
    // Each call goes down 1/30 m, so 100 calls cover 3.33 m, more than the 3 m to the ground. No
    // collider was placed here; the support is the level ground itself.
    for (int i = 0; i < 100; ++i) hero.Move({0, -2 * FRAME, 0});
    EXPECT_TRUE(hero.IsGrounded());
    EXPECT_NEAR(Feet(hero).y, 0.0f, 1.0e-4f) << "on the level ground";
    hero.Move(ZERO);
    EXPECT_TRUE(hero.IsGrounded()) << "standing still is standing";

    Wall("crate", {3, 0.5f, 0}, {2, 1, 2}); // its top at 1
    hero.Owner().SetPosition({3, 2, 0});
    for (int i = 0; i < 100; ++i) hero.Move({0, -2 * FRAME, 0});
    EXPECT_TRUE(hero.IsGrounded());
    EXPECT_NEAR(Feet(hero).y, 1.0f, 1.0e-3f) << "on the crate";

    Physics::SetGroundLevel(std::nullopt);
    // Away from the crate, so that nothing is left to stand on. 2 - 3.33 gives a height of about
    // -1.33.
    hero.Owner().SetPosition({10, 2, 0});
    for (int i = 0; i < 100; ++i) hero.Move({0, -2 * FRAME, 0});
    EXPECT_FALSE(hero.IsGrounded()) << "without level ground it falls on";
    EXPECT_LT(Feet(hero).y, -1.0f);
}

TEST_F(Mover, MovesSeveralTimesAFrameAndCanBeSwitchedOffToBePlaced) {
    auto& hero = Hero();
    hero.Move({1, 0, 0});
    // No engine step in between: the second move has to start from where the first one ended.
    hero.Move({0, 0, 2});
    EXPECT_EQ(Feet(hero), Vec3(1, 0, 2)) << "a free move goes exactly as far as asked";

    Wall("wall", {5, 1, 0}, {1, 3, 20});
    hero.SetEnabled(false);
    // Right inside the wall, which spans x 4.5 to 5.5. An enabled mover would have to deal with
    // that overlap.
    hero.Owner().SetPosition({5, 0, 0});
    EXPECT_EQ(hero.Move({1, 0, 0}).sides, false);
    EXPECT_EQ(Feet(hero), Vec3(5, 0, 0)) << "off, it neither moves nor is pushed out of the wall";
    // The hero's capsule covers this spot too, so a count of 1 shows that switching the mover off
    // also hides it from queries.
    EXPECT_EQ(Physics::OverlapSphere({5, 1, 0}, 0.1f).size(), 1u) << "and queries see only the wall";
    // Placed before it is switched on again. The move then asks to reach x 5 and is stopped at the
    // wall's far face, 5.5 + 0.4 = 5.9.
    hero.Owner().SetPosition({8, 0, 0});
    hero.SetEnabled(true);
    hero.Move({-3, 0, 0});
    EXPECT_NEAR(Feet(hero).x, 5.9f, 1.0e-3f) << "on again, it meets the wall from the side it was placed on";
}

TEST_F(Mover, PassesThroughLayersThatDoNotCollide) {
    const int player = Layers::Define("Player");
    const int enemy = Layers::Define("Enemy");
    auto& hero = Hero();
    hero.Owner().layer = player;
    auto& foe = Solid<CapsuleCollider>("foe", {2, 1, 0});
    foe.Owner().layer = enemy;
    hero.Move({4, 0, 0});
    EXPECT_NEAR(Feet(hero).x, 2.0f - 0.9f, 1.0e-3f) << "blocked by the enemy";

    Layers::SetCollision(player, enemy, false);
    // Starts from 1.1, where the first move was blocked, and now covers the full 4 m through the
    // same foe.
    hero.Move({4, 0, 0});
    EXPECT_NEAR(Feet(hero).x, 5.1f, 1.0e-3f) << "walks through enemies";
}

TEST_F(Mover, TriggersHearItComeAndGoAndComeAgainAfterMovingAway) {
    auto& hero = Hero();
    auto& heroDiary = hero.Owner().Add<Diary>();
    auto& gate = Wall("gate", {0, 1, -5}, {10, 2, 1});
    gate.isTrigger = true;
    auto& gateDiary = gate.Owner().Add<Diary>();
    gate.Owner().Add<Relocator>().shift = {0, 0, -40};

    // Runs toward -z, a quarter metre a frame, until the gate hears something new.
    auto runUntilHeard = [&] {
        const size_t before = gateDiary.heard.size();
        // The frame limit ends the loop if no event ever comes. The longest run, about 40 m at
        // 0.25 m a frame, needs some 160 frames.
        for (int frame = 0; frame < 400 && gateDiary.heard.size() == before; ++frame) {
            hero.Move({0, 0, -0.25f});
            Engine::Step(FRAME);
        }
        return Feet(hero).z;
    };
    // At z -4 the capsule's front is at -4.4, still short of the gate; one frame later it is at
    // -4.65, past the face.
    EXPECT_NEAR(runUntilHeard(), -4.25f, 1.0e-3f) << "the capsule reached the gate's face at -4.5";
    EXPECT_EQ(gateDiary.heard, (std::vector<std::string>{"enter hero"}));
    EXPECT_EQ(heroDiary.heard, (std::vector<std::string>{"enter gate"}));
    EXPECT_NEAR(runUntilHeard(), -4.5f, 1.0e-3f) << "the gate moved 40 m on, out from around it";
    EXPECT_EQ(gateDiary.heard, (std::vector<std::string>{"enter hero", "exit hero"}));
    EXPECT_NEAR(runUntilHeard(), -44.25f, 1.0e-3f) << "met again 40 m later";
    EXPECT_NEAR(runUntilHeard(), -44.5f, 1.0e-3f);
    EXPECT_EQ(gateDiary.heard, (std::vector<std::string>{"enter hero", "exit hero", "enter hero", "exit hero"}));
    EXPECT_EQ(heroDiary.heard, (std::vector<std::string>{"enter gate", "exit gate", "enter gate", "exit gate"}));
    EXPECT_NEAR(gate.Owner().Position().z, -85.0f, 1.0e-3f);

    // Through a thin trigger in one move: both in the same frame.
    auto& line = Wall("line", {0, 1, -50}, {10, 2, 0.1f});
    line.isTrigger = true;
    // Goes from z -44.5 to -64.5, with the line at -50 in between. Neither end of the move touches
    // it, so the events must come from the path that was covered.
    hero.Move({0, 0, -20});
    Engine::Step(FRAME);
    EXPECT_EQ(heroDiary.heard.back(), "exit line");
    EXPECT_EQ(heroDiary.heard[heroDiary.heard.size() - 2], "enter line");

    // A disabled listener hears nothing; a trigger that is switched off is left.
    gateDiary.SetEnabled(false);
    // Otherwise the gate would jump away as soon as the hero was placed into it, and the exit
    // expected below could no longer be put down to switching the gate off.
    gate.Owner().Get<Relocator>()->SetEnabled(false);
    // The gate's origin is at y 1 while the hero's is at its feet, hence the 1 m taken off.
    hero.Owner().SetPosition(gate.Owner().Position() - Vec3(0, 1, 0));
    Engine::Step(FRAME);
    EXPECT_EQ(gateDiary.heard.size(), 4u);
    EXPECT_EQ(heroDiary.heard.back(), "enter gate") << "placed into it";
    gate.SetEnabled(false);
    Engine::Step(FRAME);
    EXPECT_EQ(heroDiary.heard.back(), "exit gate");
}

} // namespace
} // namespace ostras
