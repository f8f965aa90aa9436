/*
 * Drives the special mechanics of four gods on their shipped bodies: Ares' rage, Freyja's change,
 * Persephone's detonation and Themis' verdict. A test creates a god through the enemy library,
 * lowers its health past a threshold or gives the hero bleed stacks, plays a short time and reads
 * the mechanic's state, the stats, the popups and the log. Where a shipped body would blur the
 * result, the test copies it, changes the copy and registers that under another name before
 * creating the god. The last test hands spoiled bodies to the library's own check and expects each
 * fault to be named.
 */
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Sounds.h"
#include "engine/content/Content.h"
#include "engine/effects/Effects.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/hero/combat/DamagePopup.h"
#include "game/modes/pantheon/gods/AresBerserkMechanic.h"
#include "game/modes/pantheon/gods/FreyjaValkyrieMechanic.h"
#include "game/modes/pantheon/gods/PersephoneBleedMechanic.h"
#include "game/modes/pantheon/gods/ThemisJudgmentMechanic.h"
#include "game/stage/BossSpecialAttackSystem.h"
#include "game/stage/DungeonBossAI.h"
#include "game/stage/DungeonEnemyLibrary.h"
#include "tests/game/stage/EnemyFixture.h"

namespace ostras {
namespace {

/// The shipped gods' bodies, figures, clips, effects and sounds, and a hero far out of their reach.
class GodMechanicsTest : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        ASSERT_TRUE(Animation::Load(Content::Root()));
        ASSERT_TRUE(Effects::Load(Content::Root()));
        ASSERT_TRUE(Sounds::Load(Content::Root()));
        // The result converts to false on failure and carries the reason, which is printed with
        // the assertion.
        Result<const DungeonEnemyLibrary*> loaded = DungeonEnemyLibrary::Load(Content::Root());
        ASSERT_TRUE(loaded) << loaded.error;
        Object::Create("Popups").Add<DamagePopupConfig>();
        // Tests that need the hero nearer move him themselves.
        PutHeroAt({0.0f, 0.0f, 40.0f});
    }

    /// Adds a body made in code to the shipped ones.
    static void AddBody(const char* name, DungeonEnemyPrefab body) {
        DungeonEnemyLibrary library = *DungeonEnemyLibrary::Current();
        library.bodies.insert_or_assign(name, std::make_shared<const DungeonEnemyPrefab>(std::move(body)));
        DungeonEnemyLibrary::Use(std::move(library));
    }

    /// A god's body at the origin facing +Z, alive with 10000 HP and an attack of 10.
    static DungeonBossAI& God(const char* name) {
        auto* god = dynamic_cast<DungeonBossAI*>(DungeonEnemyBase::Create(name, ZERO, NO_ROTATION, nullptr));
        EXPECT_NE(god, nullptr) << name;
        god->SetIsBoss(true);
        god->Init(10000.0f, 10.0f, 0.0f, 0.0f);
        return *god;
    }

    template <class Mechanic>
    static Mechanic& MechanicOf(const DungeonBossAI& god) {
        Mechanic* mechanic = god.Owner().Get<Mechanic>();
        EXPECT_NE(mechanic, nullptr);
        return *mechanic;
    }

    /// Takes the body down to this share of its max HP.
    static void DownTo(DungeonEnemyBase& body, float share) {
        body.TakeDamage(body.currentHP - body.maxHP * share, false, true);
    }

    void PutHeroAt(Vec3 at) { hero->Owner().SetPosition(at); }
    void GiveBleed(int stacks) {
        for (int i = 0; i < stacks; ++i) ASSERT_TRUE(hero->ApplyBleedStack(1.0f, 30.0f, 1.0f, 10));
    }

    /// Plays while the verdict runs, at most 5 s; how long that was.
    static double PlayWhile(const ThemisJudgmentMechanic& verdict) {
        double played = 0.0;
        for (; verdict.IsRunning() && played < 5.0; played += FRAME) Play(FRAME);
        return played;
    }

    // Collects the texts of the popups that exist at this moment, so call it soon after the hit it
    // should show.
    static std::vector<std::string> Popups() {
        std::vector<std::string> shown;
        for (DamagePopup* popup : World::FindAll<DamagePopup>()) shown.push_back(popup->Label()->Get());
        return shown;
    }
};

TEST_F(GodMechanicsTest, AresGoesBerserkOnceBelowHisThresholdButNotOnTheBlowThatKillsHim) {
    DungeonBossAI& ares = God("god_ares");
    const AresBerserkMechanic& rage = MechanicOf<AresBerserkMechanic>(ares);
    Animator& anim = *ares.Owner().GetInChildren<Animator>(true);
    // At 40% he must still be calm, and at 25%, further down, enraged, so the threshold lies
    // between the two.
    DownTo(ares, 0.4f);
    Play(0.1);
    EXPECT_FALSE(rage.IsBerserk());
    EXPECT_FLOAT_EQ(ares.EffectiveAttackInterval(), 1.8f);

    log::Recording log;
    DownTo(ares, 0.25f);
    Play(0.05);
    ASSERT_TRUE(rage.IsBerserk());
    EXPECT_FLOAT_EQ(ares.EffectiveAttackInterval(), 0.5f);
    // The attack interval falls from 1.8 to 0.5, and the animation is sped up by the same ratio,
    // 3.6, so that the swings keep pace with the blows.
    EXPECT_FLOAT_EQ(anim.speed, 1.8f / 0.5f);
    EXPECT_FLOAT_EQ(ares.critChance, 1.0f);
    EXPECT_FLOAT_EQ(ares.lifeSteal, 1.0f);
    EXPECT_NE(ares.Owner().FindDeep("god_form_aura"), nullptr);
    EXPECT_EQ(log.Count("[Ares] Ares entered berserk at 25% HP — interval 0.5s, crit 100%, life steal 100%."), 1);
    Play(1.0);
    EXPECT_EQ(log.Count("entered berserk"), 1) << "once";

    // Far more than his remaining 2500 HP.
    ares.TakeDamage(1e6f, false, true);
    Play(FRAME);
    EXPECT_EQ(ares.Owner().FindDeep("god_form_aura"), nullptr) << "his death takes the aura";

    // A fresh Ares goes from full health to dead in one blow, crossing the threshold and dying at
    // once.
    DungeonBossAI& again = God("god_ares");
    const AresBerserkMechanic& fallen = MechanicOf<AresBerserkMechanic>(again);
    again.TakeDamage(1e6f, false, true);
    // Its object lasts a tenth of a second after the death.
    Play(0.05);
    EXPECT_FALSE(fallen.IsBerserk()) << "a dead god rages no more";
    // The recording has run since before the first rage, so a count still at 1 means the second
    // Ares added nothing.
    EXPECT_EQ(log.Count("entered berserk"), 1);
}

TEST_F(GodMechanicsTest, AresWithoutAnAuraWarnsOnceAndStillRages) {
    DungeonEnemyPrefab body = *DungeonEnemyLibrary::Current()->Find("god_ares");
    // Changes the local copy, so the shipped Ares keeps his aura.
    body.mechanics.ares->berserkAuraVFX.clear();
    AddBody("bare_ares", body);
    // Recording starts before the god is made, because the warning is expected on creation, before
    // any rage.
    log::Recording log;
    DungeonBossAI& ares = God("bare_ares");
    EXPECT_EQ(log.Count("[Ares] berserkAuraVFX is not assigned on Ares — the stat change will happen with nothing on "
                        "screen to explain it."),
              1);
    DownTo(ares, 0.29f);
    Play(0.05);
    EXPECT_TRUE(MechanicOf<AresBerserkMechanic>(ares).IsBerserk());
}

/// Freyja's body whose one special is a slash that holds her cast for four seconds, cast only when forced.
DungeonEnemyPrefab FreyjaWithALongCast(float maxWaitForCast) {
    DungeonEnemyPrefab body = *DungeonEnemyLibrary::Current()->Find("god_freyja");
    for (BossSpecialAttackConfig& record : body.specials.specialAttacks) record.active = false;
    BossSpecialAttackConfig slash;
    slash.type = SpecialAttackType::Slash;
    // Keeps the scheduler from choosing the slash by itself, so the cast begins exactly when the
    // test forces it.
    slash.manualOnly = true;
    slash.animTrigger.clear();
    slash.slashChargeTime = 4.0f;
    body.specials.specialAttacks.push_back(slash);
    body.mechanics.freyja->maxWaitForCast = maxWaitForCast;
    return body;
}

TEST_F(GodMechanicsTest, FreyjaChangesOnceTheRunningCastEndsOrAfterHerLongestWait) {
    struct Case {
        float maxWait;
        double unchangedAt;
        double changedBy;
        bool warned;
    };
    // The cast lasts about 4 s. With a wait of 15 she is unchanged at 3.5 and changed by 5,
    // without a warning. With a wait of 1 she is unchanged at 0.9 and changed by 1.1 although the
    // cast still runs, and that is the case that warns.
    for (auto [maxWait, unchangedAt, changedBy, warned] : {Case{15.0f, 3.5, 5.0, false}, Case{1.0f, 0.9, 1.1, true}}) {
        AddBody("long_freyja", FreyjaWithALongCast(maxWait));
        DungeonBossAI& freyja = God("long_freyja");
        const FreyjaValkyrieMechanic& valkyrie = MechanicOf<FreyjaValkyrieMechanic>(freyja);
        BossSpecialAttackSystem& specials = *freyja.Owner().Get<BossSpecialAttackSystem>();
        // A few frames for the new body to start before a cast is forced on it.
        Play(0.05);
        ASSERT_TRUE(specials.ForceCast(SpecialAttackType::Slash));
        log::Recording log;
        // The threshold is crossed while the cast is already running, and the times of the case
        // count from here.
        DownTo(freyja, 0.5f);
        Play(unchangedAt);
        EXPECT_FALSE(valkyrie.IsTransformed()) << maxWait;
        EXPECT_TRUE(specials.IsCasting());
        // Plays just the rest of the span: 1.5 s in the first case, 0.2 s in the second.
        Play(changedBy - unchangedAt);
        EXPECT_TRUE(valkyrie.IsTransformed()) << maxWait;
        EXPECT_TRUE(specials.IsPhaseTwo());
        EXPECT_FLOAT_EQ(freyja.EffectiveAttackInterval(), 1.0f);
        EXPECT_EQ(log.Count("[Valkyrie] Freyja: still casting 1s after hitting the HP threshold. Transforming anyway — "
                            "something is holding the cast flag open."),
                  warned ? 1 : 0);
        // The next case builds another Freyja under the same name, so this one has to be gone
        // first.
        Destroy(freyja.Owner());
        Play(0.05);
    }
}

TEST_F(GodMechanicsTest, FreyjaLaysDownHerStaffForSpearAndWings) {
    DungeonBossAI& freyja = God("god_freyja");
    const FreyjaValkyrieMechanic& valkyrie = MechanicOf<FreyjaValkyrieMechanic>(freyja);
    // The three parts are looked at through pointers below, so a missing one stops the test here.
    ASSERT_TRUE(valkyrie.staffObject && valkyrie.spearObject && valkyrie.wingsObject);
    EXPECT_TRUE(valkyrie.staffObject->ActiveSelf());
    EXPECT_FALSE(valkyrie.spearObject->ActiveSelf());
    EXPECT_FALSE(valkyrie.wingsObject->ActiveSelf());
    DownTo(freyja, 0.45f);
    // Whatever she was casting, she changes within her longest wait.
    Play(15.1);
    ASSERT_TRUE(valkyrie.IsTransformed());
    EXPECT_FALSE(valkyrie.staffObject->ActiveSelf());
    EXPECT_TRUE(valkyrie.spearObject->ActiveSelf());
    EXPECT_TRUE(valkyrie.wingsObject->ActiveSelf());
}

TEST_F(GodMechanicsTest, PersephoneDetonatesFiveStacksAtMostOnceInThreeSeconds) {
    // Her detonation alone, so that no other cast of hers holds it up.
    DungeonEnemyPrefab body = *DungeonEnemyLibrary::Current()->Find("god_persephone");
    // The cut below keeps the first record, so that has to be the detonation.
    ASSERT_EQ(body.specials.specialAttacks[0].type, SpecialAttackType::Detonation);
    body.specials.specialAttacks.resize(1);
    AddBody("lone_persephone", body);
    DungeonBossAI& persephone = God("lone_persephone");
    PersephoneBleedMechanic& bleed = MechanicOf<PersephoneBleedMechanic>(persephone);
    const BossSpecialAttackSystem& specials = *persephone.Owner().Get<BossSpecialAttackSystem>();
    // The cooldown tells whether the detonation was cast: it stays at 0 until then and is above 0
    // afterwards. The lambda reads the live value on each call.
    const auto detonation = [&] { return specials.specialAttacks[0].cooldownTimer; };

    // Below five stacks she only chases the hero.
    GiveBleed(4);
    Play(3.0);
    EXPECT_FALSE(bleed.IsRunning());
    EXPECT_FLOAT_EQ(detonation(), 0.0f);
    // The hero stands 40 away, so a Persephone who is not held by a cast walks and her animator
    // shows a speed.
    EXPECT_GT(persephone.Owner().GetInChildren<Animator>(true)->GetFloat("Speed"), 0.0f);

    // Cleared first so that the five new stacks make five and not nine.
    hero->ClearBleed();
    GiveBleed(5);
    Play(0.05);
    EXPECT_GT(detonation(), 0.0f) << "forced at exactly five";
    // Counts the time since just before the detonation began, including the 0.05 played above. The
    // loop runs it to its end and stops at 3 if it hangs.
    double since = 0.05;
    while (bleed.IsRunning() && since < 3.0) {
        Play(FRAME);
        since += FRAME;
    }
    ASSERT_FALSE(bleed.IsRunning());
    // Sets the hero back to exactly five stacks, whatever the detonation left, so that the waiting
    // time alone can hold her back.
    hero->ClearBleed();
    GiveBleed(5);
    // Fills up to 2.9 s since the first trigger, however long the detonation took; the 0.2 below
    // then leads to 3.1, just past the limit.
    Play(2.9 - since);
    EXPECT_FALSE(bleed.IsRunning()) << "not again within three seconds";
    Play(0.2);
    EXPECT_TRUE(bleed.IsRunning());

    // Switched off in the middle of a detonation, she must not be left marked as running.
    bleed.SetEnabled(false);
    EXPECT_FALSE(bleed.IsRunning()) << "disabling clears it";
}

TEST_F(GodMechanicsTest, ThemisVerdictTakesAShareOfMaxHPDoubledOnTheMarkedAndLandsOnce) {
    // Her body without her judgment strike, so that only the verdict hurts the hero.
    DungeonEnemyPrefab body = *DungeonEnemyLibrary::Current()->Find("god_themis");
    // Empties the list of attacks but keeps the rest of the specials, and the verdict still runs
    // with that.
    body.specials.specialAttacks.clear();
    AddBody("bare_themis", body);
    DungeonBossAI& themis = God("bare_themis");
    const ThemisJudgmentMechanic& verdict = MechanicOf<ThemisJudgmentMechanic>(themis);
    // Within the verdict's radius of 8.
    PutHeroAt({0.0f, 0.0f, 3.0f});
    // The mark doubles the verdict: an unmarked hero loses 3000 in the next test, this one 6000.
    // Landing also uses up the mark.
    hero->ApplyExecutionMark(30.0f);
    log::Recording log;
    DownTo(themis, 0.25f);
    Play(0.05);
    EXPECT_TRUE(verdict.IsRunning());
    // The strike, the pause and the clip's own hit, well within the time-out.
    EXPECT_LT(PlayWhile(verdict), 2.0);
    EXPECT_FLOAT_EQ(HeroLost(), 6000.0f);
    EXPECT_FALSE(hero->HasExecutionMark());
    const std::vector<std::string> shown = Popups();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "JUDGMENT x2"), shown.end());
    EXPECT_EQ(log.Count("OnVerdictHit never fired"), 0) << "the clip calls it";

    // Out of her reach, a second verdict would show as a miss.
    PutHeroAt({0.0f, 0.0f, 40.0f});
    // Back to full health, so that the threshold is crossed a second time and nothing but the
    // once-per-fight rule can stop another verdict.
    themis.Heal(10000.0f);
    DownTo(themis, 0.1f);
    Play(3.0);
    EXPECT_FALSE(verdict.IsRunning());
    EXPECT_EQ(log.Count("[Themis] Verdict"), 0) << "once per fight";
}

TEST_F(GodMechanicsTest, ThemisVerdictMissesBeyondItsRadiusAndLandsOnTheTimerWithoutItsEvent) {
    DungeonEnemyPrefab body = *DungeonEnemyLibrary::Current()->Find("god_themis");
    body.specials.specialAttacks.clear();
    // A trigger whose clip does not call OnVerdictHit, so the verdict has to land through the
    // time-out, shortened here to 1 s.
    body.mechanics.themis->verdictAnimTrigger = "GetHit";
    body.mechanics.themis->verdictHitTimeout = 1.0f;
    AddBody("mute_themis", body);

    struct Case {
        float distance;
        float lost;
        const char* logged;
    };
    // At 9 the hero is outside the radius of 8 and loses nothing; at 5 he is inside and loses the
    // plain 3000. An empty text means there is no miss line to look for.
    for (auto [distance, lost, logged] :
         {Case{9.0f, 0.0f, "[Themis] Verdict missed — player was 9.0m away, radius 8."}, Case{5.0f, 3000.0f, ""}}) {
        // The loss is measured afresh in each case, so the hero starts each one at full health.
        hero->stats.currentHP = HERO_HP;
        PutHeroAt({0.0f, 0.0f, distance});
        DungeonBossAI& themis = God("mute_themis");
        log::Recording log;
        DownTo(themis, 0.2f);
        Play(0.05);
        // The verdict must outlast the time-out of 1 s, which shows that it waited for the event
        // before landing without it.
        EXPECT_GT(PlayWhile(MechanicOf<ThemisJudgmentMechanic>(themis)), 1.0);
        EXPECT_FLOAT_EQ(HeroLost(), lost) << distance;
        EXPECT_EQ(log.Count("[Themis] OnVerdictHit never fired within 1s on Themis. Either the verdict clip "
                            "('GetHit') is missing the event, or verdictHitTimeout is shorter than the clip. "
                            "Landing the verdict on the timer instead."),
                  1);
        if (*logged) EXPECT_EQ(log.Count(logged), 1);
        Destroy(themis.Owner());
        Play(0.05);
    }
}

TEST_F(GodMechanicsTest, GodsWithoutASchedulerSayWhatTheyCannotDo) {
    struct Case {
        const char* god;
        const char* error;
    };
    // Persephone and Themis cannot do their attack at all without a scheduler, while Freyja's line
    // says that her model changes and just the attack rotation stays.
    for (auto [god, error] :
         {Case{"god_persephone",
               "[Persephone] No BossSpecialAttackSystem on Persephone — Detonation cannot fire "
               "without one."},
          Case{"god_themis",
               "[Themis] No BossSpecialAttackSystem on Themis — the verdict opens with a Judgment Strike "
               "and cannot fire without it."},
          Case{"god_freyja",
               "[Valkyrie] Freyja: no BossSpecialAttackSystem — the model changed but the attack "
               "rotation did not."}}) {
        DungeonEnemyPrefab body = *DungeonEnemyLibrary::Current()->Find(god);
        // Resetting the specials as a whole leaves the body without a scheduler. The plain attack
        // put in their place keeps it a boss brain, which God needs for its cast.
        body.specials = {};
        body.bossAttacks = {BossAttackConfig{.triggerName = "Attack1"}};
        AddBody("unscheduled", body);
        // Starts before the god is made, so a message counts whether it comes on creation or when
        // the threshold is crossed.
        log::Recording log;
        DungeonBossAI& made = God("unscheduled");
        // Low enough to pass the thresholds of Themis and Freyja. Persephone has no health
        // threshold in these tests; hers is a number of stacks.
        DownTo(made, 0.1f);
        Play(0.1);
        EXPECT_EQ(log.Count(error), 1) << god;
        Destroy(made.Owner());
        Play(0.05);
    }
}

TEST_F(GodMechanicsTest, TheLoaderRefusesMechanicsThatWouldFailInPlay) {
    const DungeonEnemyLibrary& shipped = *DungeonEnemyLibrary::Current();
    // Takes the body by value and returns the shortened copy, which the caller assigns back. It
    // removes all records of the type, so no second one can satisfy the check.
    const auto without = [](DungeonEnemyPrefab body, SpecialAttackType type) {
        std::erase_if(body.specials.specialAttacks,
                      [type](const BossSpecialAttackConfig& record) { return record.type == type; });
        return body;
    };
    struct Case {
        const char* god;
        std::function<void(DungeonEnemyPrefab&)> spoil;
        const char* fault;
    };
    // Each entry names a god, a change that spoils its body and a piece of the message expected
    // for it. Two entries break Persephone's bleed in different ways: with a chance of 0 no stack
    // ever lands, and with a limit of 4 the fifth never comes.
    for (const auto& [god, spoil, fault] : std::initializer_list<Case>{
             {"god_ares",
              [](DungeonEnemyPrefab& body) {
                  // With neither plain attacks nor specials the body gets no boss brain, and the
                  // mechanics need one.
                  body.bossAttacks.clear();
                  body.specials = {};
              },
              "mechanics: only a boss brain"},
             {"god_ares", [](DungeonEnemyPrefab& body) { body.mechanics.ares->berserkAuraVFX = "no_such_aura"; },
              "mechanics.ares.berserkAuraVFX: no effect \"no_such_aura\""},
             {"god_freyja",
              [](DungeonEnemyPrefab& body) {
                  // The records stay in the list but are inactive, which must count the same as
                  // having none for the second phase.
                  for (BossSpecialAttackConfig& record : body.specials.specialAttacks)
                      if (record.phase == SpecialPhase::PhaseTwo) record.active = false;
              },
              "mechanics.freyja: the change starts a second phase"},
             {"god_freyja", [](DungeonEnemyPrefab& body) { body.mechanics.freyja->spearObject->figure = "nothing"; },
              "mechanics.freyja.spearObject.figure: no figure \"nothing\""},
             {"god_freyja", [](DungeonEnemyPrefab& body) { body.mechanics.freyja->wingsObject->point = "tail"; },
              "mechanics.freyja.wingsObject.point: no point \"tail\" on god_freyja"},
             {"god_persephone", [&](DungeonEnemyPrefab& body) { body = without(body, SpecialAttackType::Detonation); },
              "mechanics.persephone: no active Detonation"},
             {"god_persephone", [](DungeonEnemyPrefab& body) { body.onHitBleed.chance = 0.0f; },
              "mechanics.persephone.stackThreshold: the body's on-hit bleed never reaches 5 stacks"},
             {"god_persephone", [](DungeonEnemyPrefab& body) { body.onHitBleed.maxStacks = 4; },
              "never reaches 5 stacks"},
             {"god_themis", [&](DungeonEnemyPrefab& body) { body = without(body, SpecialAttackType::JudgmentStrike); },
              "mechanics.themis: no active JudgmentStrike"},
             {"god_themis", [](DungeonEnemyPrefab& body) { body.mechanics.themis->verdictAnimTrigger = "Verdict"; },
              "mechanics.themis.verdictAnimTrigger: no trigger \"Verdict\" in boss_caster"},
         }) {
        // A new copy for each entry, so that one spoiled field cannot leak into the next case.
        DungeonEnemyPrefab body = *shipped.Find(god);
        // The untouched body must pass first. Otherwise a fault it already had could be mistaken
        // for the one the change brings in.
        EXPECT_EQ(DungeonEnemyLibrary::Problem(body), std::nullopt) << god;
        spoil(body);
        std::optional<std::string> problem = DungeonEnemyLibrary::Problem(body);
        ASSERT_TRUE(problem) << fault;
        // Looks for the text anywhere in the message, so an entry may give just the telling part,
        // such as "never reaches 5 stacks".
        EXPECT_NE(problem->find(fault), std::string::npos) << *problem;
    }
}

} // namespace
} // namespace ostras
