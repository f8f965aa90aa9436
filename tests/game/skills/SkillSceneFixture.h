#pragma once

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/services/Services.h"
#include "game/skills/PassiveSkillTree.h"
#include "game/skills/SkillSystem.h"

/// The skill system beside the shipped passive tree, in a scene that has taken its first frame, and what the scene
/// logs.
namespace ostras::test {

class SkillSceneFixture : public testing::Test {
protected:
    void SetUp() override {
        Services::Install({});
        ASSERT_TRUE(PassiveSkillTree::Load(Content::Root()));
        Object& holder = Object::Create("Skills");
        skills = &holder.Add<SkillSystem>();
        tree = &holder.Add<PassiveSkillTree>();
        Engine::Step(1.0 / 60);
    }
    void TearDown() override { Engine::Shutdown(); }

    SkillSystem* skills = nullptr;
    PassiveSkillTree* tree = nullptr;
    log::Recording logged;
};

} // namespace ostras::test
