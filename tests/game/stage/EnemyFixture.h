#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "game/hero/PlayerController.h"
#include "game/stage/EnemyAI.h"
#include "rules/stage/EnemyDataSO.h"

namespace ostras {

/// A hero with plenty of HP who never dodges or blocks, and enemy kinds made in code, on a frame of 1/60 s.
class EnemyFixture : public testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;
    static constexpr float HERO_HP = 10000.0f;

    void SetUp() override {
        Object& body = Object::Create("Hero");
        body.tag = "Player";
        body.Add<Animator>();
        hero = &body.Add<PlayerController>();
        Engine::Step(FRAME);
        hero->stats.maxHP = hero->stats.currentHP = HERO_HP;
        hero->stats.evasionChance = 0.0f;
        hero->stats.blockChance = 0.0f;
        hero->stats.defense = 0.0f;
        hero->stats.magicResist = 0.0f;
    }
    void TearDown() override { Engine::Shutdown(); }

    static std::shared_ptr<EnemyDataSO> Kind(bool boss = false) {
        auto kind = std::make_shared<EnemyDataSO>();
        kind->enemyName = boss ? "Warden" : "Goblin";
        kind->isBoss = boss;
        kind->prefab.figure = "goblin";
        return kind;
    }

    /// A live enemy of that kind at `at`, facing +Z, grown already.
    static EnemyAI& Enemy(const std::shared_ptr<EnemyDataSO>& kind, Vec3 at = ZERO,
                          StageMultipliers mults = NEUTRAL_STAGE) {
        EnemyAI& enemy = EnemyAI::Create(kind, at, nullptr);
        enemy.skipSpawnAnimation = true;
        enemy.Init(kind, mults);
        return enemy;
    }

    static void Play(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += FRAME) Engine::Step(FRAME);
    }

    float HeroLost() const { return HERO_HP - hero->stats.currentHP; }

    Ref<PlayerController> hero;
};

} // namespace ostras
