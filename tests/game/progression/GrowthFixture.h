#pragma once

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/services/Services.h"
#include "game/hero/PlayerController.h"
#include "game/items/ItemManager.h"

/// A hero with the gold-upgrade base stats of a new save, and an item stock: what the growth systems spend from and
/// recompose.
namespace ostras::test {

struct GrowthFixture : testing::Test {
    PlayerController* hero = nullptr;
    ItemManager* items = nullptr;

    void SetUp() override {
        Services::Install({.seed = 3});
        Object& root = Object::Create("Hero");
        root.tag = "Player";
        hero = &root.Add<PlayerController>();
        hero->SetBaseAttack(120.0f);
        hero->SetBaseMaxHP(3000.0f);
        hero->SetBaseArmorPen(20.0f);
        hero->SetBaseDefense(60.0f);
        hero->SetBaseMagicResist(60.0f);
        hero->SetBaseMagicPen(20.0f);
        items = &Object::Create("Items").Add<ItemManager>();
        Engine::Step(1.0 / 60.0);
    }
    void TearDown() override { Engine::Shutdown(); }
};

} // namespace ostras::test
