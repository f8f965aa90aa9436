#pragma once

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/effects/Effects.h"
#include "tests/game/stage/SpecialFixture.h"

namespace ostras {

/// The game's effects, a boss that stands where it is put (a main-map boss or a dungeon body), and a count of the
/// blows the hero takes: what the blade fan and the soul drain are seen by.
class BladesFixture : public SpecialFixture {
protected:
    void SetUp() override {
        SpecialFixture::SetUp();
        ASSERT_TRUE(Effects::Load(Content::Root()));
        hits = 0;
        _seenHP = hero->stats.currentHP;
        hero->OnHealthChanged.Subscribe(hero.Get(), [this](float current, float) {
            if (current < _seenHP) ++hits;
            _seenHP = current;
        });
    }

    BossSpecialAttackSystem& StillBoss(const BossSpecialAttackConfig& cfg, bool dungeon) {
        if (dungeon) return DungeonBoss({cfg});
        BossSpecialAttackSystem& system = StageBoss({cfg});
        stageBoss->moveSpeed = 0.0f;
        stageBoss->detectRange = 0.0f;
        return system;
    }

    void KillBoss() {
        if (stageBoss) stageBoss->TakeDamage(1e9f, false, true);
        if (dungeonBoss) dungeonBoss->TakeDamage(1e9f, false, true);
    }

    /// The blows the hero has taken.
    int hits = 0;

private:
    float _seenHP = 0.0f;
};

} // namespace ostras
