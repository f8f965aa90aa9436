/*
 * Checks the passive tree in three respects: the shipped content, the rules for buying ranks, and
 * the timed effects that hits and killing blows set off. Most tests raise every node with MaxAll,
 * trigger an effect, let time pass in fixed frames and compare the result with the node's own top
 * value, so rebalancing the content seldom breaks them. Weapon-bound effects also need Wield,
 * which builds the equipment on first use. State is dropped in two ways, by ResetStageState for
 * stacks, marks and armed bonuses, and by ResetCooldowns for the blade's rest.
 */
#include "game/skills/PassiveSkillTree.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/services/Services.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentManager.h"
#include "game/skills/SkillSystem.h"
#include "game/skills/WeaponSkillManager.h"
#include "tests/game/skills/SkillSceneFixture.h"

namespace ostras {
namespace {

/// The shipped tree beside a skill system, in a scene whose frames the test steps.
class PassiveSkillTreeTest : public test::SkillSceneFixture {
protected:
    // A quarter is exact in binary, so frame times add up without rounding and the sums in the
    // timing tests hold to the frame.
    static constexpr double FRAME = 0.25;

    /// Every node of the tree at its top rank.
    void MaxAll() {
        // Writes the ranks directly, so no points are spent and no locks are asked. Each node must
        // be present, because its maxRank is read through the pointer.
        for (PassiveBranch& branch : tree->branches)
            for (size_t node = 0; node < branch.nodes.size(); ++node) branch.ranks[node] = branch.nodes[node]->maxRank;
    }
    /// The node's value at its top rank, as the content writes it.
    float Top(PassiveType type) const {
        // The number packs both places: 17 is branch 4, node 1.
        const auto index = static_cast<int>(type);
        const PassiveSkillSO& node = *tree->GetNode(index / 4, index % 4);
        // Needs at least one value, which loaded content has, since an empty list stops the load.
        return node.rankValues.back();
    }
    static void Play(double seconds) {
        // The small margin keeps a rounding error from adding a frame. A time that is no multiple
        // of the frame is rounded up: 1.1 seconds take five frames.
        for (double passed = 0; passed < seconds - 1e-9; passed += FRAME) Engine::Step(FRAME);
    }
    /// The weapon in the hero's hand, as the weapon skill manager follows the equipment.
    void Wield(WeaponType weapon) {
        // Built only on first use, so a test can first see how the tree behaves with no weapon
        // skill manager in the scene.
        if (!EquipmentManager::Instance) {
            Object::Create("Equipment").Add<EquipmentManager>();
            Object::Create("Hero").Add<WeaponSkillManager>();
            Engine::Step(1.0 / 60);
        }
        EquipmentManager::Instance->Equip(
            EquipmentItem::Create(EquipSlot::Weapon, EquipGrade{}, WeaponAffinity::Divine, weapon));
        // Makes the manager take up the weapon at once. Waiting for a frame instead would also
        // move the cooldowns being tested.
        WeaponSkillManager::Instance->Refresh();
    }
};

TEST_F(PassiveSkillTreeTest, TheShippedTreeHasNineBranchesOfFourNodesEachRisingOverAboutFiveRanks) {
    // An assertion that ends the test, because the loop below indexes nine branches without
    // looking at the size.
    ASSERT_EQ(tree->branches.size(), 9u);
    for (int branch = 0; branch < 9; ++branch) {
        EXPECT_EQ(tree->branches[branch].branchName, PassiveSkillTree::BRANCH_NAMES[branch]);
        for (int node = 0; node < 4; ++node) {
            const PassiveSkillSO* asset = tree->GetNode(branch, node);
            ASSERT_TRUE(asset) << branch << "/" << node;
            // Top, the saved rank list and the lookup by type all rely on this numbering. A node
            // moved in the content without its type would answer for another passive.
            EXPECT_EQ(static_cast<int>(asset->passiveType), 4 * branch + node);
            EXPECT_FALSE(asset->skillName.empty());
            EXPECT_FALSE(asset->description.empty()) << asset->skillName;
            EXPECT_FALSE(asset->icon.empty()) << asset->skillName;
            EXPECT_GE(asset->maxRank, 3) << asset->skillName;
            EXPECT_LE(asset->maxRank, 6) << asset->skillName << ": a weapon's points must reach its last nodes";
            // With one value for each rank, no purchased rank repeats the value before it.
            EXPECT_EQ(static_cast<int>(asset->rankValues.size()), asset->maxRank) << asset->skillName;
            for (size_t rank = 1; rank < asset->rankValues.size(); ++rank) {
                // Immortal Blade's value is its cooldown, which falls as the node grows.
                if (asset->passiveType == PassiveType::ImmortalBlade)
                    EXPECT_LT(asset->rankValues[rank], asset->rankValues[rank - 1]);
                else
                    EXPECT_GT(asset->rankValues[rank], asset->rankValues[rank - 1]) << asset->skillName;
            }
        }
    }
    // The blink's two cuts add up, and Quick Recovery counts twice, so all three stay small.
    EXPECT_LT(Top(PassiveType::BlinkMastery) + Top(PassiveType::ArcaneFlow), 50.0f);
    EXPECT_LE(2 * Top(PassiveType::QuickRecovery), 20.0f);
    // The blade's values fall with rank, so the top one is the shortest cooldown and this bound
    // holds for the lower ranks too.
    EXPECT_GE(Top(PassiveType::ImmortalBlade), 30.0f) << "seconds between saves";
    EXPECT_LE(Top(PassiveType::GravityRift), 5.0f) << "seconds";
    EXPECT_LE(Top(PassiveType::CrisisNova), 40.0f) << "an HP percent";
}

TEST_F(PassiveSkillTreeTest, EveryGetterReadsNothingAtRankZeroAndItsNodeAtTheTop) {
    struct Case {
        const char* name;
        PassiveType type;
        // The tree is passed as mutable because the stacking and one-shot rows change it before
        // they read it.
        std::function<float(PassiveSkillTree&)> get;
        /// The top value is a percent, read as a fraction.
        bool fraction = true;
    };
    // Where a row has a comma, the left side sets off the effect and the right side is the value
    // returned. Each such row causes a single stack, mark or charge, so it expects the node's
    // value once. Dying Breath is asked at 85 % health, which misses one full tenth and so also
    // gives the value once.
    const std::vector<Case> cases = {
        {"SwordTraining", PassiveType::SwordTraining, [](auto& t) { return t.GetSwordTrainingBonus(); }},
        {"SwordFocus", PassiveType::SwordFocus, [](auto& t) { return t.GetSwordFocusBonus(); }},
        {"PhantomStep", PassiveType::PhantomStep, [](auto& t) { return t.GetPhantomSlashCDR(); }},
        {"QuickRecovery", PassiveType::QuickRecovery, [](auto& t) { return t.GetGlobalCDR(); }},
        {"ShadowDash", PassiveType::ShadowDash, [](auto& t) { return t.GetShadowDashRefund(); }},
        {"VitalForce", PassiveType::VitalForce, [](auto& t) { return t.GetVitalForceBonus(); }},
        {"SwordArmor", PassiveType::SwordArmor, [](auto& t) { return t.GetSwordArmorReduction(); }},
        {"LifeStealPassive", PassiveType::LifeStealPassive, [](auto& t) { return t.GetLifeStealBonus(); }},
        {"ArcaneVitality", PassiveType::ArcaneVitality, [](auto& t) { return t.GetArcaneVitalityHP(); }},
        {"MysticGuard", PassiveType::MysticGuard, [](auto& t) { return t.GetMysticGuardReduction(); }},
        {"ManaRenewal", PassiveType::ManaRenewal, [](auto& t) { return t.GetManaRenewalRegen(); }},
        {"CrisisNova", PassiveType::CrisisNova, [](auto& t) { return t.GetCrisisNovaThreshold(); }},
        {"MysticPower", PassiveType::MysticPower, [](auto& t) { return t.GetMysticPowerATK(); }},
        {"FocusedBlast", PassiveType::FocusedBlast, [](auto& t) { return t.GetFocusedBlastBonus(); }},
        {"BlinkMastery", PassiveType::BlinkMastery, [](auto& t) { return t.GetBlinkMasteryReduction(); }},
        {"ArcaneFlow", PassiveType::ArcaneFlow, [](auto& t) { return t.GetArcaneFlowReduction(); }},
        {"GravityRift", PassiveType::GravityRift, [](auto& t) { return t.GetPassiveValue(PassiveType::GravityRift); },
         false},
        {"ReaperTraining", PassiveType::ReaperTraining, [](auto& t) { return t.GetReaperTrainingBonus(); }},
        {"ReaperFocus", PassiveType::ReaperFocus, [](auto& t) { return t.GetReaperFocusBonus(); }},
        {"GraveHaste", PassiveType::GraveHaste, [](auto& t) { return t.GetReapingChargeCDR(); }},
        {"DeathlyRecovery", PassiveType::DeathlyRecovery, [](auto& t) { return t.GetScytheGlobalCDR(); }},
        {"ReapersInsight", PassiveType::ReapersInsight, [](auto& t) { return t.GetExecuteThresholdBonus(); }},
        {"SoulTithe", PassiveType::SoulTithe, [](auto& t) { return t.GetSoulTitheRatio(); }},
        {"BloodVitality", PassiveType::BloodVitality, [](auto& t) { return t.GetBloodVitalityHP(); }},
        {"BoneArmor", PassiveType::BoneArmor, [](auto& t) { return t.GetBoneArmorReduction(); }},
        {"BloodFeast", PassiveType::BloodFeast, [](auto& t) { return t.GetBloodFeastRatio(); }},
        // The stacking and one-shot effects, after one hit or arming.
        {"BladeStrike", PassiveType::BladeStrike,
         [](auto& t) { return t.OnBasicAttackHit(), t.GetBladeMomentumBonus(); }},
        {"ArcaneMomentum", PassiveType::ArcaneMomentum,
         [](auto& t) { return t.OnStaffBasicHit(), t.GetArcaneMomentumBonus(); }},
        {"ReaperMomentum", PassiveType::ReaperMomentum,
         [](auto& t) { return t.OnScytheBasicAttackHit(), t.GetReaperMomentumBonus(); }},
        {"ArmorBreaker", PassiveType::ArmorBreaker, [](auto& t) { return t.ApplyArmorBreaker(11); }},
        {"ManaFracture", PassiveType::ManaFracture, [](auto& t) { return t.ApplyManaFracture(12); }},
        {"SoulRend", PassiveType::SoulRend, [](auto& t) { return t.ApplySoulRend(13); }},
        {"PhantomAssassin", PassiveType::PhantomAssassin,
         [](auto& t) { return t.ActivatePhantomAssassin(), t.ConsumePhantomAssassin(); }},
        {"RiftEmpowerment", PassiveType::RiftEmpowerment,
         [](auto& t) { return t.riftEmpowermentReady = true, t.ConsumeRiftEmpowerment(); }},
        {"DyingBreath", PassiveType::DyingBreath, [](auto& t) { return t.GetDyingBreathBonus(0.85f); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.get(*tree), 0.0f) << c.name << " at rank 0";
        // Clears the stacks, marks and charges a row has left, so that they cannot leak into the
        // next row or into the second pass.
        tree->ResetStageState();
    }
    EXPECT_FALSE(tree->HasGravityRift());
    EXPECT_FALSE(tree->TryImmortalBlade());
    EXPECT_FALSE(tree->TryCrisisNova());

    MaxAll();
    for (const Case& c : cases) {
        const float top = Top(c.type);
        EXPECT_FLOAT_EQ(c.get(*tree), c.fraction ? top / 100.0f : top) << c.name << " at its top rank";
        tree->ResetStageState();
    }
    EXPECT_TRUE(tree->HasGravityRift());
    EXPECT_FLOAT_EQ(tree->GetImmortalBladeDuration(), 2.0f);
}

TEST_F(PassiveSkillTreeTest, ARankCostsAPointOfTheBranchsWeaponAndTheNextNodeOpensAtTheTop) {
    EXPECT_FALSE(tree->CanUpgrade(0, 0)) << "no sword points";
    skills->SetStaffSkillPoints(30);
    // The 30 points are the staff's. Branches 3 and 5 draw on them, and branch 2 belongs to
    // another weapon.
    EXPECT_FALSE(tree->CanUpgrade(2, 0));
    EXPECT_TRUE(tree->CanUpgrade(3, 0));
    EXPECT_TRUE(tree->CanUpgrade(5, 0));
    EXPECT_FALSE(tree->CanUpgrade(3, 1)) << "locked until node 0 is at its top";

    std::vector<std::string> heard;
    tree->OnPassiveChanged.SubscribeForever([&heard] { heard.push_back("passive"); });
    skills->OnResourceChanged.SubscribeForever([&heard] { heard.push_back("resource"); });
    ASSERT_TRUE(tree->Upgrade(3, 0));
    // One purchase raises the resource event on both sides of the passive one, so a listener for
    // resources is called twice for a single rank.
    EXPECT_EQ(heard, (std::vector<std::string>{"resource", "passive", "resource"}));
    EXPECT_TRUE(logged.Contains("[Passive] Arcane Vitality → Rank 1"));
    const int top = tree->GetNode(3, 0)->maxRank;
    // Ends because the node reaches its top, not for want of points: a node has at most 6 ranks
    // and there are 30 points.
    while (tree->Upgrade(3, 0)) {
    }
    EXPECT_EQ(tree->GetRank(3, 0), top);
    EXPECT_TRUE(tree->IsMaxRank(3, 0));
    EXPECT_TRUE(tree->IsUnlocked(3, 1));
    EXPECT_FALSE(tree->IsUnlocked(3, 2));
    EXPECT_EQ(skills->StaffSkillPoints(), 30 - top);
    EXPECT_TRUE(tree->Upgrade(3, 1));

    // Out of the tree: rank 0, no node, nothing to buy.
    for (auto [branch, node] : {std::pair{-1, 0}, {9, 0}, {0, 4}, {0, -1}}) {
        // The pair 0 and 4 would be number 4 in flat order, the first node of branch 1. Branch and
        // node therefore have to be checked separately, before they are combined.
        EXPECT_EQ(tree->GetRank(branch, node), 0);
        EXPECT_EQ(tree->GetNode(branch, node), nullptr);
        EXPECT_FALSE(tree->Upgrade(branch, node));
    }
    // A node left out reads as at its top and keeps the one after it locked.
    tree->branches[4].nodes[1] = nullptr;
    EXPECT_TRUE(tree->IsMaxRank(4, 1));
    // Being at the top is thus not enough to open the next node; the node before it must also
    // exist.
    EXPECT_FALSE(tree->IsUnlocked(4, 2));
    EXPECT_EQ(tree->GetPassiveValue(PassiveType::MysticPower), 0.0f);
}

TEST_F(PassiveSkillTreeTest, ARankPastTheValuesReadsTheLastOne) {
    // Ranks count from 1, so rank 1 reads the first value, 4. Rank 3 lies past the two values and
    // stays at 7, while rank 0 and an empty list give 0.
    const PassiveSkillSO node{.rankValues = {4.0f, 7.0f}};
    EXPECT_EQ(node.GetValue(0), 0.0f);
    EXPECT_EQ(node.GetValue(1), 4.0f);
    EXPECT_EQ(node.GetValue(3), 7.0f);
    EXPECT_EQ(PassiveSkillSO{}.GetValue(2), 0.0f);
}

TEST_F(PassiveSkillTreeTest, MomentumHoldsThreeStacksForThreeSecondsAfterTheLastHit) {
    MaxAll();
    const float value = Top(PassiveType::BladeStrike);
    // Hits fall at 0, 1 and 2 s and the loop ends at 3 s. The first hit is then three seconds old,
    // yet its stack remains, because the timer runs from the latest hit.
    for (int hit = 0; hit < 3; ++hit) {
        tree->OnBasicAttackHit();
        Play(1.0);
    }
    EXPECT_EQ(tree->bladeMomentumStacks, 3);
    EXPECT_FLOAT_EQ(tree->GetBladeMomentumBonus(), 3 * value / 100.0f);
    Play(1.5);
    tree->OnBasicAttackHit();
    EXPECT_EQ(tree->bladeMomentumStacks, 3) << "a fourth hit keeps three";
    Play(2.5);
    EXPECT_EQ(tree->bladeMomentumStacks, 3) << "and starts the three seconds again";
    // The fourth hit came at 4.5 s and it is now 7.75 s, 3.25 s later. All three stacks go
    // together and not one by one.
    Play(0.75);
    EXPECT_EQ(tree->bladeMomentumStacks, 0);
    EXPECT_EQ(tree->GetBladeMomentumBonus(), 0.0f);
}

TEST_F(PassiveSkillTreeTest, HitsOnOneEnemyKeepThreeMarksForFiveSecondsOverwritingTheFirst) {
    MaxAll();
    const float value = Top(PassiveType::ArmorBreaker) / 100.0f;
    // Hits at 0, 1, 2 and 3 s leave the marks 3, 1 and 2.
    for (int hit = 0; hit < 4; ++hit) {
        tree->ApplyArmorBreaker(7);
        if (hit < 3) Play(1.0);
    }
    EXPECT_FLOAT_EQ(tree->GetArmorBreakerReduction(7), 3 * value);
    EXPECT_EQ(tree->GetArmorBreakerReduction(8), 0.0f) << "another enemy bears none";
    Play(1.0);
    // When all three places are taken, the first place is overwritten, even though it holds the
    // newest mark and not the oldest.
    EXPECT_FLOAT_EQ(tree->ApplyArmorBreaker(7), 3 * value) << "at 4 s the 3 is overwritten: 4, 1 and 2";
    Play(3.5);
    // At 7.5 s the marks of 1 and 2 are gone, 4 stays and 7.5 is added.
    EXPECT_FLOAT_EQ(tree->ApplyArmorBreaker(7), 2 * value);
    // The mark of 4 s ran out at 9 s, and the one of 7.5 s lasts until 12.5 s.
    Play(4.0);
    EXPECT_FLOAT_EQ(tree->GetArmorBreakerReduction(7), value) << "only the mark of 7.5 s is left at 11.5 s";
    tree->ResetStageState();
    EXPECT_EQ(tree->GetArmorBreakerReduction(7), 0.0f);
}

TEST_F(PassiveSkillTreeTest, DyingBreathCountsEveryFullTenthOfMissingHealth) {
    MaxAll();
    // Health above full counts as nothing missing, and health below zero as ten tenths, not
    // fifteen. The float nearest to 0.8 is slightly larger, so the missing part is a hair under
    // two tenths and is rounded down to one.
    const float value = Top(PassiveType::DyingBreath) / 100.0f;
    struct Case {
        float hp;
        int tenths;
    };
    // 80 % counts one tenth, as single precision has it.
    for (auto [hp, tenths] : {Case{1.0f, 0}, {1.5f, 0}, {0.89f, 1}, {0.8f, 1}, {0.5f, 5}, {0.0f, 10}, {-0.5f, 10}})
        EXPECT_FLOAT_EQ(tree->GetDyingBreathBonus(hp), value * static_cast<float>(tenths)) << hp;
}

TEST_F(PassiveSkillTreeTest, TheOneShotBonusesAndTheSavingBlowsGoOnceThenRest) {
    MaxAll();
    tree->ActivatePhantomAssassin();
    // Reading the bonus also uses it up, so a caller must keep the result and not ask a second
    // time.
    EXPECT_GT(tree->ConsumePhantomAssassin(), 0.0f);
    EXPECT_EQ(tree->ConsumePhantomAssassin(), 0.0f);
    EXPECT_EQ(tree->ConsumeRiftEmpowerment(), 0.0f) << "not armed";

    EXPECT_FALSE(tree->TryImmortalBlade()) << "no weapon skill manager, so no weapon in hand";
    Wield(WeaponType::Sword);
    EXPECT_FALSE(tree->TryCrisisNova()) << "the nova is the staff's";
    // A successful try starts the cooldown as well, so this must not be called merely to ask
    // whether the blade is ready.
    ASSERT_TRUE(tree->TryImmortalBlade());
    EXPECT_FLOAT_EQ(tree->immortalBladeCooldown, Top(PassiveType::ImmortalBlade));
    EXPECT_FALSE(tree->TryImmortalBlade());
    tree->ResetStageState();
    EXPECT_FALSE(tree->TryImmortalBlade()) << "a respawn keeps the blade's rest";
    // The stage reset leaves the blade's rest alone, and this call is what ends it. The nova
    // differs: its cooldown is cleared by the stage reset, as the end of this test shows.
    tree->ResetCooldowns();
    EXPECT_TRUE(tree->TryImmortalBlade());

    Wield(WeaponType::Staff);
    EXPECT_FALSE(tree->TryImmortalBlade());
    ASSERT_TRUE(tree->TryCrisisNova());
    EXPECT_FALSE(tree->TryCrisisNova());
    // The nova is still resting after 9.75 s and ready after 10.25 s. The checks stand one frame
    // on either side of ten seconds and do not depend on the exact boundary.
    Play(9.75);
    EXPECT_FALSE(tree->TryCrisisNova());
    Play(0.5);
    EXPECT_TRUE(tree->TryCrisisNova());
    tree->ResetStageState();
    EXPECT_EQ(tree->CrisisNovaCooldown(), 0.0f);
}

TEST_F(PassiveSkillTreeTest, TheRanksSaveAsFourABranchAndAShortListLeavesTheRest) {
    // Each branch gets its own number as rank, so a value read back shows which branch it came
    // from. Index 4 * 7 + 2 = 30 must hold 7.
    for (int b = 0; b < 9; ++b) tree->branches[b].ranks = {b, b, b, b};
    std::vector<int32_t> ranks = tree->GetAllRanks();
    ASSERT_EQ(ranks.size(), 36u);
    EXPECT_EQ(ranks[4 * 7 + 2], 7);

    // Twenty entries fill branches 0 to 4, and branches 5 to 8 keep the rank equal to their
    // number. Of the forty below, the first 36 are used.
    tree->SetAllRanks(std::vector<int32_t>(20, 1));
    for (int b = 0; b < 9; ++b) EXPECT_EQ(tree->GetRank(b, 3), b < 5 ? 1 : b) << b;
    tree->SetAllRanks(std::vector<int32_t>(40, 2));
    EXPECT_EQ(tree->GetRank(8, 3), 2) << "entries past the tree are passed over";
}

TEST_F(PassiveSkillTreeTest, ANodeOutOfItsPlaceOrWithoutValuesStopsTheLoadWithItsPlace) {
    struct Case {
        const char* text;
        const char* said;
    };
    for (auto [text, said] : {
             Case{R"({"branches": [{"nodes": [{"passiveType": "SwordTraining", "rankValues": [1]}]}]})",
                  "branches[0].nodes[0].passiveType: \"SwordTraining\" stands where \"BladeStrike\" belongs"},
             {R"({"branches": [{"nodes": [{"passiveType": "Sharpness", "rankValues": [1]}]}]})",
              "branches[0].nodes[0].passiveType: \"Sharpness\" is no passive type"},
             {R"({"branches": [{"nodes": [{"passiveType": "BladeStrike", "rankValues": []}]}]})",
              "branches[0].nodes[0].rankValues"},
             {R"({"branches": [{"nodes": [{"passiveType": "BladeStrike", "maxRank": 0, "rankValues": [1]}]}]})",
              "branches[0].nodes[0].maxRank"},
             {R"({"branches": [{"nodes": [{}, {}, {}, {}, {}]}]})", "branches[0].nodes: 5 nodes"},
             {R"({"branches": [{"nodes": [{"passiveType": "BladeStrike", "rankValue": [1]}]}]})", "rankValue"},
         }) {
        // The search is for a part of the message, so its wording may change around the place and
        // the cause, but those two must stay in it.
        Result<std::vector<PassiveBranch>> read = PassiveSkillTree::Parse(text);
        ASSERT_FALSE(read) << text;
        EXPECT_NE(read.error.find(said), std::string::npos) << read.error;
    }

    // A tree made before its file was read has its names but no nodes, and reads nothing.
    Engine::Shutdown();
    Services::Install({});
    auto& bare = Object::Create("Bare").Add<PassiveSkillTree>();
    Engine::Step(1.0 / 60);
    ASSERT_EQ(bare.branches.size(), 9u);
    // The names are there without any content, so a filled list of branches does not mean that the
    // nodes are loaded.
    EXPECT_EQ(bare.branches[8].branchName, "Blood Harvest");
    EXPECT_EQ(bare.GetNode(0, 0), nullptr);
    // A getter has to look for a missing node before it reads a value, since code may ask for
    // bonuses while the tree is still empty.
    EXPECT_EQ(bare.GetSwordTrainingBonus(), 0.0f);
}

} // namespace
} // namespace ostras
