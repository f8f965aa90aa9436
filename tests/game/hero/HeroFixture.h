/*
 * Builds a playable hero in a fresh engine for each test and gives the test ways to pass time and
 * add opponents. SetUp installs the services, loads the content and defines the layers before it
 * creates objects that use them, then runs one frame so the test starts with a hero that has
 * already been stepped. Step counts frames and Play counts seconds, both in fixed steps of a
 * sixtieth.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/services/Services.h"
#include "game/hero/AnimEventRelay.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/EnemyBody.h"

/// A knight as the hero, on its controller, mover and figure, and enemies to fight: each a body on an object tagged
/// and layered "Enemy", with one collider, that writes down every blow it takes.
namespace ostras::test {

// The public fields are what the overrides answer with, so a test changes the enemy's nature by
// assigning to them, even between two blows.
class Dummy : public EnemyBody {
public:
    struct Blow {
        float damage;
        bool isCrit;
        bool silent;
    };

    EnemyBodyKind kind = EnemyBodyKind::Stage;
    bool boss = false;
    bool executable = true;
    bool immortalBlade = false;
    std::vector<Blow> blows;

    EnemyBodyKind BodyKind() const override { return kind; }
    // Records the damage as it arrives, then lowers HP with no floor. Nothing here handles death,
    // so a dummy goes on taking blows below zero.
    void TakeDamage(float damage, bool isCrit, bool silent) override {
        blows.push_back({damage, isCrit, silent});
        currentHP -= damage;
    }
    bool IsBoss() const override { return boss; }
    bool CanBeExecuted() const override { return executable; }
    // Answers true once and clears the flag, so a second blow finds nothing to consume until the
    // test sets it again.
    bool TryConsumeImmortalBlade() override { return std::exchange(immortalBlade, false); }
};

struct HeroFixture : testing::Test {
    static constexpr double FRAME = 1.0 / 60.0;

    PlayerController* hero = nullptr;
    Animator* animator = nullptr;

    void SetUp() override {
        // A fixed seed, so that chance drawn from the services repeats from run to run.
        Services::Install({.seed = 7});
        ASSERT_TRUE(Animation::Load(Content::Root()));
        Layers::Define("Player");
        Layers::Define("Enemy");
        Object& root = Object::Create("Hero");
        root.tag = "Player";
        root.layer = Layers::Find("Player");
        auto& mover = root.Add<CharacterMover>();
        mover.radius = 0.4f;
        mover.height = 1.8f;
        // Half the height of 1.8, which puts the bottom of the mover at the root's origin.
        mover.center = {0.0f, 0.9f, 0.0f};
        Object& model = Object::Create("Model", &root);
        Animation::AddFigure(model, "knight");
        model.Add<AnimEventRelay>();
        animator = model.Get<Animator>();
        hero = &root.Add<PlayerController>();
        Step();
    }
    void TearDown() override { Engine::Shutdown(); }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Step(FRAME);
    }
    static void Play(double seconds) {
        // The small margin absorbs rounding in the running sum: 0.1 s is six frames, and a sum
        // just short of 0.1 would otherwise run a seventh. A part of a frame counts as a whole
        // one, so 0.01 s still runs one.
        for (double passed = 0; passed < seconds - 1e-9; passed += FRAME) Engine::Step(FRAME);
    }

    /// An enemy standing at `at`, in the world.
    Dummy& AddEnemy(Vec3 at, float hp = 10000.0f) { return AddBody<Dummy>(at, hp); }
    /// The same with a body of another kind.
    template <class Body>
    Body& AddBody(Vec3 at, float hp = 10000.0f) {
        Object& enemy = Object::Create("Enemy");
        enemy.tag = "Enemy";
        enemy.layer = Layers::Find("Enemy");
        enemy.SetPosition(at);
        enemy.Add<SphereCollider>().radius = 0.6f;
        Body& body = enemy.Add<Body>();
        // Both are set, so the enemy starts at full health whatever its class began with.
        body.maxHP = hp;
        body.currentHP = hp;
        return body;
    }

    Object& Root() const { return hero->Owner(); }
};

} // namespace ostras::test
