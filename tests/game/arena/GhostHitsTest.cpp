/*
 * Lets a ghost opponent strike a hero and checks what arrives: damage, passives, weapon specials,
 * healing and executions. GhostHitsProbe writes the ghost's inner state and runs single steps of
 * it; GhostHits sets up a passive tree with telling values, a hero with no defences and a ghost
 * two metres away. A test usually arms the ghost, gives it ranks and node values, strikes, and
 * reads HPLost, which also refills the hero. Arming comes first, as it picks the weapon special
 * and fills the HP that tests then override. Chance is met with tolerances or with many blows.
 */
#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effects/Effects.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/arena/GhostPlayerAI.h"
#include "game/hero/combat/DamagePopup.h"
#include "game/hero/combat/WeaponSpecialOption.h"
#include "game/skills/PassiveSkillTree.h"
#include "tests/game/hero/HeroFixture.h"

namespace ostras {

/// Reaches the ghost's fighting state as its own set-up and step would leave it.
class GhostHitsProbe {
public:
    // Keeps a reference, so the ghost has to outlive the probe.
    explicit GhostHitsProbe(GhostPlayerAI& ghost) : _g(ghost) {}

    // SetupWeaponSpecial runs last because it chooses by the weapon and affinity written above it.
    // Ranks, stacks and cooldowns are not written here, so a test that arms twice has to set those
    // it depends on itself.
    void Arm(Object& hero, WeaponType weapon, bool godslayer, float attack, float maxHP = 10000.0f) {
        _g._target = &hero;
        _g._weaponType = weapon;
        _g._isGodslayer = godslayer;
        // The tag decides which of the hero's reductions apply: magic at range for a staff,
        // physical in melee for a sword or a scythe.
        _g._weaponDmgTag = weapon == WeaponType::Staff ? DamageTag::RangedMagic : DamageTag::MeleePhysic;
        _g._attack = attack;
        _g._maxHP = maxHP;
        _g._currentHP = maxHP;
        _g.SetupWeaponSpecial();
    }
    void Ranks(std::vector<int32_t> ranks) { _g._passiveRanks = std::move(ranks); }
    // No array at all, which is a different case from an array of zeros.
    void NoRanks() { _g._passiveRanks.reset(); }

    // Not a mere reading: a ready Phantom Assassin is spent by the call, so asking twice gives two
    // answers.
    float HitFactor(bool basic) { return _g.PassiveHitFactor(basic); }
    void TickPassives(float dt) { _g.TickPassiveTimers(dt); }
    void TickMomentum(float dt) { _g.TickMomentum(dt); }
    // Takes no time step: a bleed's times are kept as points on the game clock, so a test lets
    // time pass with Play or moves those times itself.
    void TickSpecial() { _g.TickWeaponSpecial(); }
    void TickNova(float dt) { _g.TickCrisisNova(dt); }
    void Reset() { _g.ResetWeaponSpecial(); }
    /// A bleed on the hero of `stacks` at `percent` with `left` seconds to run, its tick due now.
    void Bleed(int stacks, float percent, double left) {
        _g._bleedStacks = stacks;
        _g._bleedDpsPercent = percent;
        // Both are absolute times. A tick due now makes the very next TickSpecial hurt, and the
        // time left goes into what a detonation pays.
        _g._bleedExpire = Time::PreciseNow() + left;
        _g._bleedNextTick = Time::PreciseNow();
    }

    // These accessors hand out references, so tests write through them too. Writing here changes
    // the fighting HP alone, not the public currentHP that the hero's side reads.
    float& HP() { return _g._currentHP; }
    float& CritChance() { return _g._critChance; }
    float& TempCrit() { return _g._tempCritChance; }
    float& CritDamage() { return _g._critDamage; }
    float& Lifesteal() { return _g._lifesteal; }
    bool& Dead() { return _g._isDead; }
    int& BladeStacks() { return _g._bladeMomentumStacks; }
    int& ReaperStacks() { return _g._reaperMomentumStacks; }
    int& SoulRend() { return _g._soulRendStacks; }
    bool& PhantomReady() { return _g._phantomAssassinReady; }
    float& ImmortalCooldown() { return _g._immortalBladeCooldown; }
    int& BleedStacks() { return _g._bleedStacks; }
    double& BleedExpire() { return _g._bleedExpire; }
    bool& Marked() { return _g._hasJudgmentMark; }
    int& CurseStacks() { return _g._curseStacks; }
    float& SpecialValue() { return _g._specialValue; }
    Ref<Object>& BleedShown() { return _g._bleedVFXInstance; }
    Ref<Object>& MarkShown() { return _g._judgmentVFXInstance; }
    // Dereferenced unchecked, so the ghost must already have its skill table.
    GhostSkillTable& Skills() { return *_g._activeSkills; }

private:
    GhostPlayerAI& _g;
};

namespace test {
namespace {

/// Branch × 4 + node, as a snapshot stores the opponent's ranks.
constexpr size_t OpponentRankIndex(int branch, int node) {
    // Branch 8, node 3 gives 35, the last of the 36 ranks. Neither part is checked: node 7 of
    // branch 0 shares index 7 with node 3 of branch 1.
    return static_cast<size_t>(branch) * 4 + static_cast<size_t>(node);
}

struct GhostHits : HeroFixture {
    void SetUp() override {
        HeroFixture::SetUp();
        tree = &Object::Create("Passives").Add<PassiveSkillTree>();
        Object::Create("Numbers").Add<DamagePopupConfig>();
        // A tree whose node at (b, n) is worth 10 × b + n + r / 10 at rank r, so every getter shows what it reads.
        for (int b = 0; b < PassiveSkillTree::BRANCH_COUNT; ++b)
            for (int n = 0; n < PassiveSkillTree::NODES_PER_BRANCH; ++n) {
                auto node = std::make_shared<PassiveSkillSO>();
                // Entry 0 belongs to rank 1. Node (7, 3) at rank 2 is worth 73.2, so a wrong
                // branch, node or rank shows in its own digit.
                for (int r = 1; r <= 5; ++r)
                    node->rankValues.push_back(10.0f * static_cast<float>(b) + static_cast<float>(n) +
                                               static_cast<float>(r) / 10.0f);
                Node(b, n) = node;
            }
        EffectTemplate look;
        look.shapes.push_back({.loop = true}); // stays until it is taken away
        Effects::Add("test_status", look);
        Effects::Add("test_burst", look);

        // Enough HP to live through the blows, and with no defence, dodge or block the HP lost is
        // the blow itself, give or take the hero's variance.
        hero->stats.maxHP = 100000.0f;
        hero->stats.currentHP = 100000.0f;
        hero->stats.defense = 0.0f;
        hero->stats.magicResist = 0.0f;
        hero->stats.evasionChance = 0.0f;
        hero->stats.blockChance = 0.0f;

        ghostObject = &Object::Create("Ghost");
        // Two metres along +Z from the hero, which is well within a sword's reach and makes any
        // push on the hero point to −Z.
        ghostObject->SetPosition({0.0f, 0.0f, 2.0f});
        ghost = &ghostObject->Add<GhostPlayerAI>();
        // The names registered above, so that each status has something to show and the tests can
        // look for it on the hero.
        ghost->bleedStatusVFX = "test_status";
        ghost->judgmentStatusVFX = "test_status";
        ghost->curseStatusVFX = "test_status";
        ghost->judgmentTriggerVFX = "test_burst";
        probe = std::make_unique<GhostHitsProbe>(*ghost);
        Step();
    }

    // Returns the slot itself, so assigning to the result replaces the node in the tree and
    // resetting it empties the slot.
    std::shared_ptr<const PassiveSkillSO>& Node(int branch, int node) const {
        return tree->branches[static_cast<size_t>(branch)].nodes[static_cast<size_t>(node)];
    }
    /// Gives the opponent rank `rank` at those nodes and none elsewhere.
    void Rank(std::initializer_list<std::pair<int, int>> nodes, int rank = 1) {
        // A fresh array each time: ranks given by an earlier call are gone.
        std::vector<int32_t> ranks(36, 0);
        for (auto [b, n] : nodes) ranks[OpponentRankIndex(b, n)] = rank;
        probe->Ranks(ranks);
    }
    /// Makes the node's value `value` at every rank.
    void Worth(int branch, int node, float value) const {
        // Puts a new node in the slot. The opponent still needs a rank there, or the value counts
        // for nothing.
        auto flat = std::make_shared<PassiveSkillSO>();
        flat->rankValues = {value};
        Node(branch, node) = flat;
    }
    // Refills the hero, so each call tells what was lost since the one before. Tests also call it
    // and drop the result, to clear away blows they do not measure.
    float HPLost() {
        const float lost = hero->stats.maxHP - hero->stats.currentHP;
        hero->stats.currentHP = hero->stats.maxHP;
        return lost;
    }
    static std::vector<std::string> TextsShown() {
        // In the order the world finds them, which is why a test with several texts sorts them.
        std::vector<std::string> shown;
        for (const DamagePopup* popup : World::FindAll<DamagePopup>()) shown.push_back(popup->Label()->Get());
        return shown;
    }

    PassiveSkillTree* tree = nullptr;
    Object* ghostObject = nullptr;
    GhostPlayerAI* ghost = nullptr;
    std::unique_ptr<GhostHitsProbe> probe;
};

// Rank 2 ends each value in .2, so a getter that reads another node shows it. Soul Tithe and Blood
// Feast return ratios: 73.2 becomes 0.732 and 83.2 becomes 0.832.
TEST_F(GhostHits, PassiveValuesReadTheOpponentsRanksThroughTheLocalTree) {
    Rank({{0, 0},
          {0, 3},
          {1, 0},
          {1, 3},
          {2, 3},
          {3, 3},
          {4, 0},
          {4, 3},
          {6, 0},
          {6, 2},
          {6, 3},
          {7, 0},
          {7, 2},
          {7, 3},
          {8, 2},
          {8, 3}},
         2);
    struct Case {
        float (GhostPlayerAI::*getter)() const;
        float value;
    };
    for (auto [getter, value] : {Case{&GhostPlayerAI::GetBladeMomentumPerStack, 0.2f},
                                 {&GhostPlayerAI::GetSwordFocusBonus, 3.2f},
                                 {&GhostPlayerAI::GetPhantomSlashCDR, 10.2f},
                                 {&GhostPlayerAI::GetPhantomAssassinBonus, 13.2f},
                                 {&GhostPlayerAI::GetImmortalBladeCooldownSeconds, 23.2f},
                                 {&GhostPlayerAI::GetCrisisNovaThreshold, 33.2f},
                                 {&GhostPlayerAI::GetArcaneMomentumPerStack, 40.2f},
                                 {&GhostPlayerAI::GetFocusedBlastBonus, 43.2f},
                                 {&GhostPlayerAI::GetReaperMomentumPerStack, 60.2f},
                                 {&GhostPlayerAI::GetSoulRendPerStack, 62.2f},
                                 {&GhostPlayerAI::GetReaperFocusBonus, 63.2f},
                                 {&GhostPlayerAI::GetReapingChargeCDR, 70.2f},
                                 {&GhostPlayerAI::GetExecuteThresholdBonus, 72.2f},
                                 {&GhostPlayerAI::GetSoulTitheRatio, 0.732f},
                                 {&GhostPlayerAI::GetDyingBreathBonus, 82.2f},
                                 {&GhostPlayerAI::GetBloodFeastRatio, 0.832f}})
        EXPECT_FLOAT_EQ((ghost->*getter)(), value);

    // Unranked, ranked past the array, out of the tree, or no array at all: nothing.
    probe->Ranks({0, 0, 0, 4, -3, 0, 0, 1});
    // The array holds eight ranks, for branches 0 and 1. Index 3 holds rank 4, so node (0, 3)
    // gives 3 + 0.4.
    EXPECT_FLOAT_EQ(ghost->PSO(0, 3), 3.4f);
    EXPECT_FLOAT_EQ(ghost->PSO(0, 2), 0.0f);
    EXPECT_FLOAT_EQ(ghost->PSO(1, 0), 0.0f) << "a negative rank";
    EXPECT_FLOAT_EQ(ghost->PSO(1, 3), 13.1f);
    // Branch 2 starts at index 8, one past the end of this array.
    EXPECT_FLOAT_EQ(ghost->PSO(2, 0), 0.0f) << "beyond the array";
    // Index 7 does hold a rank, the one of node (1, 3), so the node number has to be checked by
    // itself and not just the index.
    EXPECT_FLOAT_EQ(ghost->PSO(0, 7), 0.0f) << "no such node, though index 7 is in range";
    EXPECT_FLOAT_EQ(ghost->PSO(-1, 3), 0.0f);
    Node(0, 3).reset();
    EXPECT_FLOAT_EQ(ghost->PSO(0, 3), 0.0f) << "the local tree left the node out";
    probe->NoRanks();
    EXPECT_FLOAT_EQ(ghost->PSO(0, 0), 0.0f);
    // Without ranks the cooldown falls back to 45 seconds, where the plain value falls to 0.
    EXPECT_FLOAT_EQ(ghost->GetImmortalBladeCooldownSeconds(), 45.0f);
    // Ranked again, so that the zero below can come from nothing but the absent tree.
    Rank({{0, 0}});
    Destroy(tree->Owner());
    Step();
    EXPECT_FLOAT_EQ(ghost->PSO(0, 0), 0.0f) << "no tree";
}

TEST_F(GhostHits, ImmortalBladeSavesOnlyARankedSwordAndThenWaitsOutItsCooldown) {
    probe->Arm(Root(), WeaponType::Sword, false, 100.0f);
    EXPECT_FALSE(ghost->TryConsumeImmortalBlade()) << "unranked";
    Rank({{2, 3}});
    Worth(2, 3, 0.0f);
    ASSERT_TRUE(ghost->TryConsumeImmortalBlade());
    EXPECT_FLOAT_EQ(probe->ImmortalCooldown(), 45.0f) << "a node worth nothing waits 45 s";
    EXPECT_FALSE(ghost->TryConsumeImmortalBlade());
    // The cooldown is fixed when the passive is used. The 45 seconds already running stay, so 44.9
    // is too little and 45.1 enough, and the new 30 applies from the next use.
    Worth(2, 3, 30.0f);
    probe->TickPassives(44.9f);
    EXPECT_FALSE(ghost->TryConsumeImmortalBlade());
    probe->TickPassives(0.2f);
    ASSERT_TRUE(ghost->TryConsumeImmortalBlade());
    EXPECT_FLOAT_EQ(probe->ImmortalCooldown(), 30.0f);

    probe->Arm(Root(), WeaponType::Scythe, true, 100.0f);
    // Cleared by hand, so that the weapon is the one reason left for a refusal.
    probe->ImmortalCooldown() = 0.0f;
    EXPECT_FALSE(ghost->TryConsumeImmortalBlade()) << "a sword's passive";
}

TEST_F(GhostHits, ImmortalBladeLeavesAKilledSwordGhostATenthAndTheNextKillingBlowInItsCooldownEndsIt) {
    probe->Arm(Root(), WeaponType::Sword, false, 100.0f, 1000.0f);
    Rank({{2, 3}});
    Worth(2, 3, 30.0f);
    int deaths = 0;
    ghost->OnDeath.SubscribeForever([&deaths] { ++deaths; });
    // Five times the ghost's 1000 HP. The passive catches the blow and leaves a tenth, 100 HP, in
    // both the fighting HP and the public copy.
    ghost->TakeDamageRaw(5000.0f, false);
    EXPECT_FALSE(ghost->IsDead());
    EXPECT_FLOAT_EQ(ghost->CurrentHP(), 100.0f);
    EXPECT_FLOAT_EQ(ghost->currentHP, 100.0f) << "the hero's side reads the saved body";
    // 29 of the 30 seconds pass, so the second blow falls inside the cooldown and kills.
    probe->TickPassives(29.0f);
    ghost->TakeDamageRaw(5000.0f, false);
    EXPECT_TRUE(ghost->IsDead()) << "within its 30 s cooldown";
    EXPECT_EQ(deaths, 1);
}

TEST_F(GhostHits, AStaffBasicBlowLandsOnTheHeroWhereverItStandsAndASwordOneOnlyWithinItsReach) {
    // The snapshot goes first, as it brings the ghost's own weapon set-up; arming afterwards gives
    // the numbers the test counts on.
    ghost->ApplySnapshot("Staff", "Divine", "");
    probe->Arm(Root(), WeaponType::Staff, false, 100.0f);
    ghostObject->SetPosition({0.0f, 0.0f, 15.0f});
    // The message that an attack animation sends on its hit frame, so the whole path of a basic
    // blow runs and not just the damage call.
    ghostObject->SendMessage("OnAttackHitFrame");
    EXPECT_GT(HPLost(), 0.0f) << "the bolt lands where the hero stands";

    ghost->ApplySnapshot("Sword", "Divine", "");
    probe->Arm(Root(), WeaponType::Sword, false, 100.0f);
    probe->SpecialValue() = 0.0f; // no piercing on top
    // The reach is 1.5 × 2.6 = 3.9 m, so the two distances lie just inside and just outside it.
    for (auto [apart, lands] : {std::pair{3.8f, true}, {4.0f, false}}) {
        ghostObject->SetPosition({0.0f, 0.0f, apart});
        ghostObject->SendMessage("OnAttackHitFrame");
        const float swordBlow = HPLost();
        EXPECT_EQ(swordBlow > 0.0f, lands) << apart << " m against a reach of 1.5 × 2.6";
    }
}

TEST_F(GhostHits, EachWeaponBringsItsOwnPassivesToItsBlows) {
    // Sword: Blade Momentum 5 a stack and Sword Focus 10 on every blow, Phantom Assassin 50 once after a dash.
    probe->Arm(Root(), WeaponType::Sword, false, 100.0f);
    // Staff and scythe nodes are ranked as well and worth over 40, so a passive leaking into the
    // wrong weapon's blow would show at once.
    Rank({{0, 0}, {0, 3}, {1, 3}, {4, 3}, {6, 3}});
    Worth(0, 0, 5.0f);
    Worth(0, 3, 10.0f);
    Worth(1, 3, 50.0f);
    probe->BladeStacks() = 3;
    // Stacks add up among themselves and the passives multiply: 3 × 5 % gives 1.15, times 1.1 is
    // 1.265, and Phantom Assassin makes that 1.8975.
    EXPECT_FLOAT_EQ(probe->HitFactor(false), 1.15f * 1.1f);
    probe->PhantomReady() = true;
    EXPECT_FLOAT_EQ(probe->HitFactor(false), 1.15f * 1.1f * 1.5f);
    EXPECT_FALSE(probe->PhantomReady()) << "spent on the one blow";
    EXPECT_FLOAT_EQ(probe->HitFactor(true), 1.15f * 1.1f);

    // Staff: Focused Blast only on basic blows; no stacks, no momentum.
    probe->Arm(Root(), WeaponType::Staff, false, 100.0f);
    Worth(4, 3, 20.0f);
    EXPECT_FLOAT_EQ(probe->HitFactor(true), 1.2f);
    EXPECT_FLOAT_EQ(probe->HitFactor(false), 1.0f);

    // Scythe: Dying Breath counts whole tenths of HP lost, in float: at 70 % HP that is three.
    probe->Arm(Root(), WeaponType::Scythe, true, 100.0f, 1000.0f);
    Rank({{8, 2}});
    Worth(8, 2, 10.0f);
    struct Case {
        float hp;
        float factor;
    };
    // At 650 of 1000 HP, 35 % is lost, which is three whole tenths and 30 %. HP below zero counts
    // as ten tenths, HP above the maximum as none.
    for (auto [hp, factor] :
         {Case{1000.0f, 1.0f}, {700.0f, 1.3f}, {650.0f, 1.3f}, {0.0f, 2.0f}, {-50.0f, 2.0f}, {5000.0f, 1.0f}}) {
        probe->HP() = hp;
        EXPECT_FLOAT_EQ(probe->HitFactor(false), factor) << hp;
    }
}

TEST_F(GhostHits, ADirectBlowReachesTheHerosIntakeAndBasicBlowsRaiseMomentumThatFadesAfterThreeSeconds) {
    probe->Arm(Root(), WeaponType::Sword, false, 1000.0f);
    // A special would add its own damage to the blow and blur the figures below.
    probe->SpecialValue() = 0.0f; // the sword's piercing aside
    Rank({{0, 0}});
    Worth(0, 0, 5.0f);

    ghost->DealDamageToPlayer(1.0f, false);
    EXPECT_EQ(probe->BladeStacks(), 0) << "a skill blow raises nothing";
    EXPECT_NEAR(HPLost(), 1000.0f, 50.0f) << "the hero's variance is 5 %";
    // Four blows for a limit of three stacks, so the limit is reached and tested.
    for (int i = 0; i < 4; ++i) ghost->DealDamageToPlayer(1.0f, true);
    EXPECT_EQ(probe->BladeStacks(), 3) << "at most three";
    HPLost();
    ghost->DealDamageToPlayer(1.0f, false);
    const float lost = HPLost();
    // Three stacks of 5 % raise 1000 to 1150, and the bounds allow for the hero's variance.
    EXPECT_GT(lost, 1150.0f * 0.95f);
    EXPECT_LT(lost, 1150.0f * 1.05f);

    // 2.9 and then 0.1 seconds: the stacks fall together when three are full, not one by one.
    probe->TickMomentum(2.9f);
    EXPECT_EQ(probe->BladeStacks(), 3);
    probe->TickMomentum(0.1f);
    EXPECT_EQ(probe->BladeStacks(), 0);

    // Within reach of an area only.
    ghost->DealDamageInRadius(Root().Position() + Vec3{0.0f, 0.0f, 3.1f}, 3.0f, 1.0f, false);
    EXPECT_FLOAT_EQ(HPLost(), 0.0f);
    // The stacks have faded, so about 1000 is expected again, and 900 lies below what the variance
    // can take away.
    ghost->DealDamageInRadius(Root().Position() + Vec3{0.0f, 0.0f, 2.9f}, 3.0f, 1.0f, false);
    EXPECT_GT(HPLost(), 900.0f);

    // A dead ghost deals nothing.
    probe->Dead() = true;
    ghost->DealDamageToPlayer(1.0f, true);
    EXPECT_FLOAT_EQ(HPLost(), 0.0f);
}

TEST_F(GhostHits, SoulRendFromBasicBlowsPiercesTheHerosArmourUntilItFades) {
    // The Divine scythe has no special, so what the armour lets through is all that is lost.
    probe->Arm(Root(), WeaponType::Scythe, false, 1000.0f);
    Rank({{6, 2}});
    Worth(6, 2, 50.0f);
    hero->stats.defense = 1000.0f;
    ghost->DealDamageToPlayer(1.0f, false);
    EXPECT_NEAR(HPLost(), 500.0f, 25.0f) << "half through 1000 armour";
    // Blows worth nothing still raise the stacks, which builds them without hurting the hero. The
    // reaper count rises although its node is unranked, and then adds no damage.
    for (int i = 0; i < 4; ++i) ghost->DealDamageToPlayer(0.0f, true);
    EXPECT_EQ(probe->SoulRend(), 3);
    EXPECT_EQ(probe->ReaperStacks(), 3);
    HPLost();
    ghost->DealDamageToPlayer(1.0f, false);
    // Three stacks of 50 % come to 150 %, but piercing stops at the whole armour, so the blow is
    // back at its full 1000 and not above.
    EXPECT_NEAR(HPLost(), 1000.0f, 50.0f) << "1000 × 50 × 3 / 100 pierces it all";

    probe->TickPassives(3.0f);
    EXPECT_EQ(probe->ReaperStacks(), 0);
    EXPECT_EQ(probe->SoulRend(), 3) << "five seconds";
    // A little over five seconds of play; the tick of zero length then notices that the time is
    // up.
    Play(5.05);
    probe->TickPassives(0.0f);
    EXPECT_EQ(probe->SoulRend(), 0);
}

// One subtraction of a value that is no number would leave the hero's HP no number for good.
// Blows, bleed ticks and detonations each have to stop it, so all three are run.
TEST_F(GhostHits, AnAttackThatIsNoNumberHurtsNoOne) {
    for (const float attack : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        probe->Arm(Root(), WeaponType::Scythe, true, attack);
        for (int i = 0; i < 10; ++i) ghost->DealDamageToPlayer(1.0f, true);
        // Laid by hand, so that the tick and the detonation have something to reckon from the bad
        // attack.
        probe->Bleed(3, 2.0f, 3.0);
        probe->TickSpecial();
        EXPECT_FLOAT_EQ(ghost->DetonateBleed(), 0.0f);
        EXPECT_FLOAT_EQ(hero->stats.currentHP, hero->stats.maxHP) << attack;
    }
}

TEST_F(GhostHits, CritChanceWithTheBuffStopsAtThreeQuarters) {
    probe->Arm(Root(), WeaponType::Sword, false, 100.0f);
    probe->SpecialValue() = 0.0f;
    // Together 1.0, which without the limit would make every blow critical.
    probe->CritChance() = 0.6f;
    probe->TempCrit() = 0.4f;
    // Set so high that 500 parts critical blows from plain ones of about 100, whatever the
    // variance does.
    probe->CritDamage() = 10.0f;
    int crits = 0;
    constexpr int BLOWS = 800;
    for (int i = 0; i < BLOWS; ++i) {
        ghost->DealDamageToPlayer(1.0f, false);
        crits += HPLost() > 500.0f ? 1 : 0;
    }
    // Over 800 blows a chance of 0.75 has a standard deviation of about 0.015, so the tolerance is
    // a little over three of them.
    EXPECT_NEAR(static_cast<float>(crits) / BLOWS, 0.75f, 0.05f);
}

TEST_F(GhostHits, LifestealHealsByTheRawBlowButNotAGhostTheHerosAnswerKilled) {
    probe->Arm(Root(), WeaponType::Staff, false, 1000.0f);
    probe->Lifesteal() = 0.1f;
    probe->HP() = 5000.0f;
    ghost->DealDamageToPlayer(1.0f, true);
    // Exactly 1000 × 0.1, although the hero's variance moves the damage itself: the heal is taken
    // from the blow as dealt, not as received.
    EXPECT_FLOAT_EQ(ghost->CurrentHP(), 5100.0f);
    EXPECT_FLOAT_EQ(ghost->currentHP, 5100.0f) << "the hero's side reads the healed body";
    ASSERT_TRUE(probe->Marked());
    // The basic blow left a mark. It is cleared so that its absence after the second blow means
    // something.
    probe->Reset();

    // The hero's own passive strikes back from inside its intake and ends the ghost there: the blow stands, and
    // nothing after it runs.
    hero->OnHealthChanged.SubscribeForever([this](float, float) { probe->Dead() = true; });
    ghost->DealDamageToPlayer(1.0f, true);
    EXPECT_GT(HPLost(), 0.0f);
    EXPECT_FLOAT_EQ(ghost->CurrentHP(), 5100.0f) << "no heal";
    EXPECT_FALSE(probe->Marked()) << "no mark";
    EXPECT_FALSE(probe->MarkShown());
}

TEST_F(GhostHits, AnExecutionTakesAHeroUnderItsThresholdAndSoulTitheHealsUpToTenAttacks) {
    // The attack of 800 sets the limit of the heal, 8000, and the large maximum leaves room for
    // it.
    probe->Arm(Root(), WeaponType::Scythe, true, 800.0f, 100000.0f);
    probe->HP() = 50000.0f;
    Rank({{7, 2}, {7, 3}});
    Worth(7, 2, 3.0f);
    Worth(7, 3, 20.0f);
    GhostSkillConfig dash;
    // The skill's threshold is a fraction and the node's value is in percent: 0.05 and 3 together
    // make 8 % of the hero's HP.
    dash.canExecute = true;
    dash.executeThreshold = 0.05f;

    hero->stats.currentHP = 9000.0f;
    EXPECT_FALSE(ghost->TryExecutePlayer(&dash)) << "9 % is above 8 %";
    EXPECT_FLOAT_EQ(hero->stats.currentHP, 9000.0f);
    GhostSkillConfig plain = dash;
    plain.canExecute = false;
    // At 1 % HP the hero is far below the threshold, so the flag alone refuses; a null skill is
    // refused as well.
    hero->stats.currentHP = 1000.0f;
    EXPECT_FALSE(ghost->TryExecutePlayer(&plain));
    EXPECT_FALSE(ghost->TryExecutePlayer(nullptr));

    hero->stats.currentHP = 7000.0f;
    ASSERT_TRUE(ghost->TryExecutePlayer(&dash));
    EXPECT_TRUE(hero->IsDead());
    // The heal goes by the HP the hero still had, 7000 × 0.2 = 1400, not by the attack.
    EXPECT_FLOAT_EQ(ghost->CurrentHP(), 51400.0f) << "7000 × 0.2";
    EXPECT_FLOAT_EQ(ghost->currentHP, 51400.0f) << "the hero's side reads the healed body";
    EXPECT_EQ(TextsShown(), std::vector<std::string>{"EXECUTE"}) << "silent, but for the word";
    EXPECT_FALSE(ghost->TryExecutePlayer(&dash)) << "the hero is dead already";

    // A hero of 50 000 HP in a tougher tree: the heal stops at attack × 10.
    hero->stats.maxHP = 1e6f;
    // 5 % of the new maximum, below the threshold. Soul Tithe would give 10000 here, more than the
    // 8000 allowed, so the ghost ends at 58000.
    hero->stats.currentHP = 50000.0f;
    probe->HP() = 50000.0f;
    ASSERT_TRUE(ghost->TryExecutePlayer(&dash));
    EXPECT_FLOAT_EQ(ghost->CurrentHP(), 58000.0f);
}

TEST_F(GhostHits, TheWeaponAndAffinityChooseTheSpecialAndADivineScytheHasNone) {
    struct Case {
        WeaponType weapon;
        bool godslayer;
        GhostWeaponOption option;
    };
    // Set before arming, which reads it. A grade past the end is held to the last one, 27, and a
    // negative one further down to 0.
    ghost->weaponGradeIndex = 99;
    for (auto [weapon, godslayer, option] : {Case{WeaponType::Sword, false, GhostWeaponOption::DivinePiercing},
                                             {WeaponType::Sword, true, GhostWeaponOption::AbyssalCurse},
                                             {WeaponType::Staff, false, GhostWeaponOption::DivineJudgment},
                                             {WeaponType::Staff, true, GhostWeaponOption::AbyssalCurse},
                                             {WeaponType::Scythe, false, GhostWeaponOption::None},
                                             {WeaponType::Scythe, true, GhostWeaponOption::Bleed}}) {
        probe->Arm(Root(), weapon, godslayer, 1000.0f);
        EXPECT_EQ(ghost->SpecialOption(), option);
        // The cast relies on both enums giving the same number to the same option.
        EXPECT_FLOAT_EQ(ghost->SpecialValue(), WeaponOptionTable::GetValue(static_cast<WeaponOptionType>(option), 27));
    }
    // The Divine scythe's blow is the blow and no more.
    probe->Arm(Root(), WeaponType::Scythe, false, 1000.0f);
    // A bleed comes by chance, so one blow without it would prove little.
    for (int i = 0; i < 20; ++i) ghost->DealDamageToPlayer(1.0f, true);
    EXPECT_EQ(probe->BleedStacks(), 0);
    ghost->weaponGradeIndex = -5;
    probe->Arm(Root(), WeaponType::Sword, false, 1000.0f);
    EXPECT_FLOAT_EQ(ghost->SpecialValue(), WeaponOptionTable::GetValue(WeaponOptionType::DivinePiercing, 0));
}

TEST_F(GhostHits, PiercingTakesItsShareStraightFromTheHeroWithItsReductionForTheTag) {
    probe->Arm(Root(), WeaponType::Sword, false, 1000.0f);
    probe->SpecialValue() = 20.0f;
    hero->stats.meleeDmgTakenReduction = 0.25f;
    hero->stats.evasionChance = 1.0f; // the blow itself is dodged
    ghost->DealDamageToPlayer(1.0f, false);
    // Exact, with no variance, and it arrives although the blow was dodged: piercing takes its
    // share of the attack past the hero's usual intake.
    EXPECT_FLOAT_EQ(HPLost(), 150.0f) << "1000 × 20 % × (1 − 0.25)";
    std::vector<std::string> shown = TextsShown();
    std::ranges::sort(shown);
    EXPECT_EQ(shown, (std::vector<std::string>{"150", "DODGE"}));
}

TEST_F(GhostHits, BleedTicksOnTheHeroAndADetonationPaysWhatIsLeftAtOnce) {
    probe->Arm(Root(), WeaponType::Scythe, true, 1000.0f);
    // Each blow may or may not add a stack, hence up to 200 tries. The loop aims for six, so it
    // runs on at five and would show a limit that does not hold.
    for (int i = 0; i < 200 && probe->BleedStacks() < 6; ++i) ghost->DealDamageToPlayer(0.0f, false);
    EXPECT_EQ(probe->BleedStacks(), 5) << "at most five";
    EXPECT_TRUE(probe->BleedShown()) << "the status stands on the hero";
    EXPECT_EQ(probe->BleedShown()->Parent(), &Root());
    HPLost();

    probe->Bleed(3, 2.0f, 2.5);
    probe->TickSpecial();
    // 3 stacks × 2 % × an attack of 1000.
    EXPECT_FLOAT_EQ(HPLost(), 60.0f);
    probe->TickSpecial();
    EXPECT_FLOAT_EQ(HPLost(), 0.0f) << "once a second";

    // A detonation is worth more than waiting: 60 a second over 2.5 seconds would come to 150. It
    // also clears the stacks and the status, so a second one pays nothing.
    EXPECT_NEAR(ghost->DetonateBleed(), 270.0f, 0.01f);
    EXPECT_NEAR(HPLost(), 270.0f, 0.01f);
    EXPECT_EQ(probe->BleedStacks(), 0);
    EXPECT_FALSE(probe->BleedShown());
    EXPECT_FLOAT_EQ(ghost->DetonateBleed(), 0.0f) << "nothing left";

    // The hero's defence blunts both; an expired bleed simply ends.
    hero->stats.defense = 1000.0f;
    probe->Bleed(3, 2.0f, 2.5);
    probe->TickSpecial();
    // An armour of 1000 halves the 60.
    EXPECT_FLOAT_EQ(HPLost(), 30.0f);
    // An end that falls exactly on the present moment already counts as over, and no last tick is
    // paid.
    probe->BleedExpire() = Time::PreciseNow();
    probe->TickSpecial();
    EXPECT_EQ(probe->BleedStacks(), 0);
}

// The mark is laid even by a dodged blow, and its burst cannot be dodged, so with full evasion the
// HP lost is the burst alone.
TEST_F(GhostHits, JudgmentMarksOnABasicBlowAndTheNextSkillBlowBurstsItOnce) {
    probe->Arm(Root(), WeaponType::Staff, false, 1000.0f);
    probe->SpecialValue() = 50.0f;
    hero->stats.evasionChance = 1.0f; // only the burst lands
    ghost->DealDamageToPlayer(1.0f, false);
    EXPECT_FLOAT_EQ(HPLost(), 0.0f) << "no mark yet";
    ghost->DealDamageToPlayer(1.0f, true);
    EXPECT_TRUE(probe->Marked());
    EXPECT_TRUE(probe->MarkShown());
    ghost->DealDamageToPlayer(1.0f, false);
    // 50 % of the attack of 1000. The burst takes the mark with it.
    EXPECT_FLOAT_EQ(HPLost(), 500.0f);
    EXPECT_FALSE(probe->Marked());
    EXPECT_FALSE(probe->MarkShown());
    ghost->DealDamageToPlayer(1.0f, false);
    EXPECT_FLOAT_EQ(HPLost(), 0.0f) << "spent";

    // Magic resist of 1000 halves it, a 20 % ranged reduction and a 20 % magic one take 40 % more.
    hero->stats.magicResist = 1000.0f;
    hero->stats.rangedDmgTakenReduction = 0.2f;
    hero->stats.magicDmgTakenReduction = 0.2f;
    ghost->DealDamageToPlayer(1.0f, true);
    ghost->DealDamageToPlayer(1.0f, false);
    // The burst of 500 is halved to 250 by the resist, and the two reductions add up to 40 %,
    // which leaves 150.
    EXPECT_FLOAT_EQ(HPLost(), 150.0f);

    // A mark left alone fades after five seconds.
    ghost->DealDamageToPlayer(1.0f, true);
    Play(5.05);
    // The mark ends when the special is ticked after its time, not on the blow that follows.
    probe->TickSpecial();
    EXPECT_FALSE(probe->Marked());
    ghost->DealDamageToPlayer(1.0f, false);
    EXPECT_FLOAT_EQ(HPLost(), 0.0f);
}

TEST_F(GhostHits, TheCurseBurstsAtFiveStacksAndFadesWhenLeftAlone) {
    probe->Arm(Root(), WeaponType::Sword, true, 1000.0f);
    probe->SpecialValue() = 200.0f;
    hero->stats.evasionChance = 1.0f;
    float burst = 0.0f;
    int blows = 0;
    // Stacks come by chance, so the loop strikes until the first HP is lost. As long as none is,
    // the count must stay below five: the fifth stack is spent in the same blow that brings it.
    for (; blows < 300 && burst == 0.0f; ++blows) {
        ghost->DealDamageToPlayer(1.0f, false);
        burst = HPLost();
        if (burst == 0.0f) ASSERT_LT(probe->CurseStacks(), 5);
    }
    // 200 % of the attack, and the count starts again from zero.
    EXPECT_FLOAT_EQ(burst, 2000.0f);
    EXPECT_EQ(probe->CurseStacks(), 0);

    // Builds up at least one stack again, so that there is something to fade.
    for (int i = 0; i < 100 && probe->CurseStacks() == 0; ++i) ghost->DealDamageToPlayer(1.0f, false);
    ASSERT_GT(probe->CurseStacks(), 0);
    Play(5.05);
    probe->TickSpecial();
    EXPECT_EQ(probe->CurseStacks(), 0);
}

TEST_F(GhostHits, CrisisNovaStrikesAroundALowStaffGhostEveryTenSeconds) {
    probe->Arm(Root(), WeaponType::Staff, false, 1000.0f, 10000.0f);
    probe->SpecialValue() = 0.0f;
    // The nova takes its strength from the third skill slot: 300 % of 1000 is 3000.
    probe->Skills()[2].baseDamagePercent = 300.0f;
    Rank({{3, 3}});
    Worth(3, 3, 30.0f);
    probe->TickNova(0.1f);
    EXPECT_FLOAT_EQ(HPLost(), 0.0f) << "full HP";

    // 29 % of the ghost's HP, just below the node's 30 %.
    probe->HP() = 2900.0f;
    probe->TickNova(0.1f);
    EXPECT_NEAR(HPLost(), 3000.0f, 150.0f);
    const Vec3 before = Root().Position();
    Play(0.4);
    // Straight away from the ghost (which stands at +Z), easing out over the push.
    EXPECT_LT(Root().Position().z, before.z - 1.5f) << "knocked back";
    EXPECT_NEAR(Root().Position().x, before.x, 1e-3f);

    // The ghost's own step ran its cooldown down through those 0.4 s too.
    Root().SetPosition({0.0f, 0.0f, 0.0f});
    probe->TickNova(9.4f);
    EXPECT_FLOAT_EQ(HPLost(), 0.0f) << "cooling down";
    // 0.4 played, 9.4 and 0.25 ticked make 10.05 seconds, just past the ten.
    probe->TickNova(0.25f);
    EXPECT_NEAR(HPLost(), 3000.0f, 150.0f) << "again after ten seconds";

    // A table without a third slot strikes at four times the attack.
    probe->Skills().resize(2);
    Root().SetPosition({0.0f, 0.0f, 0.0f});
    // One tick can both finish the cooldown and strike.
    probe->TickNova(10.0f);
    EXPECT_NEAR(HPLost(), 4000.0f, 200.0f);
}

TEST_F(GhostHits, ResettingTheSpecialClearsItsStateAndWhatItShowsOnTheHero) {
    probe->Arm(Root(), WeaponType::Staff, false, 1000.0f);
    ghost->DealDamageToPlayer(1.0f, true);
    ASSERT_TRUE(probe->MarkShown());
    probe->Reset();
    EXPECT_FALSE(probe->Marked());
    // The mark is gone at once, while what stood on the hero is looked for after a frame, when its
    // removal has taken effect.
    Step();
    EXPECT_FALSE(probe->MarkShown());
}

} // namespace
} // namespace test
} // namespace ostras
