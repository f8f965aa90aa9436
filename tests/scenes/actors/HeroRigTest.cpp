/*
 * Builds the hero through a registered scene and checks that the rig's parts are wired to each
 * other and that its managers exist. It then sends clip events to the model and expects the
 * controller and the weapon trail to react, so the path under test runs from model through relay
 * to root. Error logs raised on the way are counted as well.
 */
#include "scenes/actors/HeroRig.h"

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Sounds.h"
#include "engine/content/Content.h"
#include "engine/effects/Effects.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "game/frame/BanKickHandler.h"
#include "game/frame/TessrinTrail.h"
#include "game/frame/TessrinUpdater.h"
#include "game/hero/AnimEventRelay.h"
#include "game/hero/PlayerController.h"
#include "game/items/EquipmentManager.h"
#include "game/items/ItemManager.h"
#include "game/skills/PassiveSkillTree.h"
#include "game/skills/SkillSystem.h"
#include "scenes/Game.h"

namespace ostras {
namespace {

class HeroRigTest : public testing::Test {
protected:
    void SetUp() override {
        Services::Install({});
        ASSERT_EQ(LoadContent(Content::Root()), std::nullopt);
    }
    void TearDown() override { Engine::Shutdown(); }

    log::Recording logged;
};

TEST_F(HeroRigTest, EverySceneGetsTheWholeHero) {
    HeroRig rig;
    // The builder holds `rig` by reference and runs when the scene loads, so `rig` is declared
    // first and stays empty until then.
    World::RegisterScene("Battle", [&rig] { rig = BuildHeroRig({100.0f, 0.0f, 0.0f}, 180.0f); });
    World::LoadScene("Battle");
    Engine::Step(1.0 / 60);
    Engine::Step(1.0 / 60);

    ASSERT_TRUE(rig.controller);
    EXPECT_EQ(PlayerController::Instance.Get(), rig.controller.Get());
    EXPECT_EQ(rig.root->tag, "Player");
    EXPECT_EQ(rig.controller->Anim(), rig.animator.Get()) << "the controller drives the model's animator";
    EXPECT_EQ(rig.controller->weaponTrail.Get(), rig.trail.Get());
    ASSERT_TRUE(rig.trail);
    EXPECT_TRUE(rig.relay->CanRelay());
    EXPECT_TRUE(TessrinUpdater::Instance);
    EXPECT_EQ(World::FindAll<BanKickHandler>().size(), 1u);
    EXPECT_TRUE(ItemManager::Instance);
    EXPECT_TRUE(EquipmentManager::Instance);
    // The skills and the passive tree come together, or a restore's backfill would pay the ranks' points again.
    EXPECT_TRUE(SkillSystem::Instance);
    EXPECT_TRUE(PassiveSkillTree::Instance);
    EXPECT_EQ(logged.Count(log::Level::Error), 0);

    // A clip's hit frame on the model reaches the controller on the root.
    rig.controller->autoAttack = false;
    EXPECT_TRUE(rig.controller->TryNormalAttack());
    EXPECT_TRUE(rig.controller->IsAttacking());
    // No frame passes between message and check, so the clip's own progress can't be what ends the
    // attack.
    rig.model->SendMessage("OnAttackFullEnd");
    EXPECT_FALSE(rig.controller->IsAttacking());

    // And so do the swing's trail events.
    rig.model->SendMessage("StartTrail");
    EXPECT_TRUE(rig.trail->active);
    rig.model->SendMessage("StopTrail");
    // Stopping marks the trail as dying; the check doesn't ask that it vanish at once.
    EXPECT_TRUE(rig.trail->dying);
}

} // namespace
} // namespace ostras
