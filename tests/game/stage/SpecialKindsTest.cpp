#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Sounds.h"
#include "engine/content/Content.h"
#include "engine/effects/Effects.h"
#include "engine/scene/World.h"
#include "game/stage/DungeonEnemyLibrary.h"
#include "game/stage/StageLibrary.h"
#include "tests/game/stage/SpecialFixture.h"

// Every kind of special, cast once by a real boss at a real hero: that it casts, that it does what it is for, that
// it warns before it hurts, and that a boss killed halfway through its cast leaves nothing behind.
namespace ostras {
namespace {

enum class Host { Stage, Dungeon };

/// Every object of the world by name, with how many of each there are.
std::map<std::string, int> WorldObjects() {
    std::map<std::string, int> names;
    std::function<void(const Object&)> visit = [&](const Object& object) {
        // The one canvas every body's bar is drawn on, made with the first of them.
        if (!object.ActiveInHierarchy() || object.IsDoomed() || object.name == "World canvas") return;
        ++names[object.name];
        for (int i = 0; i < object.ChildCount(); ++i) visit(object.Child(i));
    };
    for (int i = 0; i < World::RootCount(); ++i) visit(World::Root(i));
    return names;
}

/// What is in `now` and was not in `before`, as "name ×n" lines.
std::string Extra(const std::map<std::string, int>& before, const std::map<std::string, int>& now) {
    std::string extra;
    for (const auto& [name, count] : now) {
        auto was = before.find(name);
        const int more = count - (was == before.end() ? 0 : was->second);
        if (more > 0) extra += fmt::format("\"{}\" ×{}; ", name, more);
    }
    return extra;
}

/// "boss_" and the snake case of a field's name without its "VFX": how content names a special's effects.
std::string EffectName(std::string_view field) {
    std::string name = "boss";
    field.remove_suffix(3);
    for (size_t i = 0; i < field.size(); ++i) {
        const bool upper = std::isupper(static_cast<unsigned char>(field[i])) != 0;
        const bool wordStart =
            i == 0 || (upper && (std::islower(static_cast<unsigned char>(field[i - 1])) ||
                                 (i + 1 < field.size() && std::islower(static_cast<unsigned char>(field[i + 1])))));
        if (wordStart) name += '_';
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(field[i])));
    }
    return name;
}

/// Names in a record every effect the shipped content has for its fields, as a boss of the ladder names them.
class ShippedLooks {
public:
    template <class... Types>
    void Fields(std::string_view names, Types&... fields) {
        json::NameList list(names);
        (Take(list.Next(), fields), ...);
    }

private:
    template <class T>
    static void Take(std::string_view field, T& value) {
        if constexpr (std::is_same_v<T, std::string>) {
            if (!field.ends_with("VFX")) return;
            if (std::string name = EffectName(field); Effects::Find(name)) value = name;
        }
    }
};

void UseShippedLooks(BossSpecialAttackConfig& cfg) {
    ShippedLooks looks;
    cfg.JsonFields(looks);
    cfg.bladeFanProjectile = "boss_blade_fan_projectile";
    cfg.soulDrainProjectilePrefab = "boss_soul_drain_projectile";
    std::string kind(SpecialAttackTypeName(cfg.type));
    std::string sound = EffectName(kind + "VFX");
    cfg.castSFX = sound + "_cast";
    cfg.hitSFX = sound + "_hit";
}

class SpecialKinds;

struct KindCase {
    SpecialAttackType type;
    Host host = Host::Stage;
    /// Where the hero stands; the boss stands at the origin facing +Z.
    Vec3 heroAt{0.0f, 0.0f, 3.0f};
    /// The row's own settings on top of the defaults.
    std::function<void(BossSpecialAttackConfig&)> tune = [](BossSpecialAttackConfig&) {};
    /// Kinds the boss carries besides, for the row's kind to call on; only a forced cast runs them.
    std::vector<SpecialAttackType> alongside;
    /// What the fight looks like before the cast.
    std::function<void(SpecialKinds&)> before = [](SpecialKinds&) {};
    /// How long the cast and what it leaves run before `after` looks.
    double seconds = 3.0;
    /// The longest a cast lasts; an event-timed kind whose clip's moment did not arrive overruns it.
    double castSeconds = 3.0;
    /// Whether it hurts the hero, and so must warn first.
    bool hurts = true;
    /// What warns of it; by default the mark on the ground.
    std::function<bool(SpecialKinds&)> warning;
    /// Something that must show at some frame of the cast or what it leaves.
    std::function<bool(SpecialKinds&)> during;
    /// Its stated effect, once `seconds` have run.
    std::function<void(SpecialKinds&)> after = [](SpecialKinds&) {};
    /// When the boss is killed in the second test: while the kind's things are out.
    double killAt = 0.8;
};

void PrintTo(const KindCase& row, std::ostream* out) {
    *out << SpecialAttackTypeName(row.type);
}

class SpecialKinds : public SpecialFixture, public testing::WithParamInterface<KindCase> {
public:
    /// Seconds of play after the kill by which every effect's own timer has run out.
    static constexpr double SETTLE_SECONDS = 20.0;

    void SetUp() override {
        SpecialFixture::SetUp();
        ASSERT_TRUE(Effects::Load(Content::Root()));
        ASSERT_TRUE(Sounds::Load(Content::Root()));
        ASSERT_TRUE(Animation::Load(Content::Root()));
        Result<const StageLibrary*> stages = StageLibrary::Load(Content::Root());
        ASSERT_TRUE(stages) << stages.error;
        Result<const DungeonEnemyLibrary*> bodies = DungeonEnemyLibrary::Load(Content::Root());
        ASSERT_TRUE(bodies) << bodies.error;
    }

    /// The row's boss, carrying the row's record, with the hero in place. A main-map boss wears a ladder boss's
    /// figure, so that the record's trigger plays the special's own clip and its moments arrive as they do in play.
    BossSpecialAttackSystem& MakeBoss(const KindCase& row) {
        BossSpecialAttackConfig cfg = Record(row.type);
        cfg.cooldown = 60.0f;
        UseShippedLooks(cfg);
        if (row.host == Host::Stage) cfg.animTrigger = fmt::format("Special{}", SpecialAttackTypeName(row.type));
        row.tune(cfg);
        std::vector<BossSpecialAttackConfig> records{cfg};
        for (SpecialAttackType type : row.alongside) {
            records.push_back(Record(type));
            records.back().manualOnly = true;
        }
        PutHero(row.heroAt);
        if (row.host == Host::Dungeon) {
            BossSpecialAttackSystem& system = DungeonBoss(std::move(records));
            // It stands and swings at nobody of its own: all the hero takes is the special's.
            dungeonBoss->isStationary = true;
            return system;
        }
        auto kind = Kind(true);
        kind->prefab.figure = "hollow_king";
        kind->maxHP = 10000.0f;
        // It never closes in or swings of its own: all the hero takes is the special's.
        kind->detectRange = 0.0f;
        EnemyAI& boss = Enemy(kind);
        boss.attack = 100.0f;
        boss.critChance = 0.0f;
        stageBoss = &boss;
        return Attach(boss.Owner(), std::move(records));
    }

    bool WarningShows() const {
        const std::string name = (stageBoss ? stageBoss->Owner().name : dungeonBoss->Owner().name) + " warning";
        return WorldObjects().contains(name);
    }

    void Kill() {
        if (stageBoss) stageBoss->TakeDamage(1.0e9f, false, true);
        if (dungeonBoss) dungeonBoss->TakeDamage(1.0e9f, false, true);
    }

    float BossHP() const { return stageBoss ? stageBoss->currentHP : dungeonBoss->currentHP; }
    float BossMaxHP() const { return stageBoss ? stageBoss->maxHP : dungeonBoss->maxHP; }
    void HurtBoss(float amount) {
        if (stageBoss) stageBoss->TakeDamage(amount, false, true);
        if (dungeonBoss) dungeonBoss->TakeDamage(amount, false, true);
    }

    using EnemyFixture::Enemy;
    using EnemyFixture::hero;
    using EnemyFixture::HeroLost;
    using EnemyFixture::Kind;
    using SpecialFixture::dungeonBoss;
    using SpecialFixture::Inside;
    using SpecialFixture::specials;
    using SpecialFixture::stageBoss;
    /// An ally the heals may reach.
    Ref<EnemyAI> ally;
    /// Whether a row has dealt its blow.
    bool struck = false;
};

const KindCase KINDS[] = {
    {.type = SpecialAttackType::Slash,
     .castSeconds = 1.5,
     .after = [](SpecialKinds& t) { EXPECT_GT(t.HeroLost(), 0.0f); }},
    {.type = SpecialAttackType::Slash,
     .heroAt = {0.0f, 0.0f, -3.0f},
     .castSeconds = 1.5,
     .hurts = false,
     // The 120° is the largest angle from the facing, so only the wedge straight behind is safe.
     .after = [](SpecialKinds& t) { EXPECT_EQ(t.HeroLost(), 0.0f); }},
    {.type = SpecialAttackType::Charge,
     .heroAt = {0.0f, 0.0f, 4.0f},
     .castSeconds = 1.5,
     .after =
         [](SpecialKinds& t) {
             EXPECT_GT(t.HeroLost(), 0.0f);
             EXPECT_GE(t.stageBoss->Owner().Position().z, 5.9f) << "the charge runs its whole length";
         }},
    {.type = SpecialAttackType::AOE,
     .castSeconds = 2.0,
     .after = [](SpecialKinds& t) { EXPECT_GT(t.HeroLost(), 0.0f); }},
    {.type = SpecialAttackType::GroundHazard,
     .seconds = 4.0,
     .castSeconds = 1.5,
     .after = [](SpecialKinds& t) { EXPECT_GT(t.HeroLost(), 0.0f); }},
    {.type = SpecialAttackType::Shield,
     .castSeconds = 0.5,
     .hurts = false,
     .after = [](SpecialKinds& t) { EXPECT_FLOAT_EQ(t.stageBoss->ShieldHP(), 0.2f * t.BossMaxHP()); }},
    {.type = SpecialAttackType::Slam,
     .heroAt = {0.0f, 0.0f, 5.0f},
     // The clip strikes just after the 0.6 s leap, long before the 3 s the cast would wait without it.
     .castSeconds = 1.2,
     .after =
         [](SpecialKinds& t) {
             EXPECT_GT(t.HeroLost(), 0.0f);
             EXPECT_NEAR(t.Inside().SlamLandPos().z, 3.5f, 0.5f) << "it lands 1.5 m short of the hero";
         }},
    {.type = SpecialAttackType::Aura,
     .heroAt = {0.0f, 0.0f, 1.5f},
     .seconds = 6.0,
     .after = [](SpecialKinds& t) { EXPECT_GT(t.HeroLost(), 0.0f); }},
    {.type = SpecialAttackType::Summon,
     .tune = [](BossSpecialAttackConfig& cfg) { cfg.summonPool = {"goblin"}; },
     .hurts = false,
     .during = [](SpecialKinds& t) { return t.Inside().Summoned().size() == 2; }},
    {.type = SpecialAttackType::SelfAOE,
     .castSeconds = 1.5,
     .after = [](SpecialKinds& t) { EXPECT_GT(t.HeroLost(), 0.0f); }},
    {.type = SpecialAttackType::SoulDrain,
     .heroAt = {0.0f, 0.0f, 5.0f},
     .seconds = 6.0,
     .castSeconds = 6.0,
     // The clip of the channel is held by the animator's bool for as long as it drains.
     .during =
         [](SpecialKinds& t) {
             const Animator* anim = t.stageBoss->Owner().Get<Animator>();
             return anim && anim->GetBool("SoulDrain") && anim->CurrentStateInfo().name == "SpecialSoulDrain";
         },
     .after = [](SpecialKinds& t) { EXPECT_GT(t.HeroLost(), 0.0f); }},
    {.type = SpecialAttackType::Silence,
     .tune = [](BossSpecialAttackConfig& cfg) { cfg.silenceDuration = 5.0f; },
     .seconds = 1.0,
     .castSeconds = 0.5,
     .hurts = false,
     .after = [](SpecialKinds& t) { EXPECT_TRUE(t.hero->IsSilenced()); }},
    {.type = SpecialAttackType::GroundHazardRing,
     .heroAt = {0.0f, 0.0f, 5.0f},
     .tune =
         [](BossSpecialAttackConfig& cfg) {
             cfg.ringCount = 6;
             cfg.ringRadius = 10.0f;
         },
     .seconds = 4.0,
     .castSeconds = 1.5,
     .after = [](SpecialKinds& t) { EXPECT_GT(t.HeroLost(), 0.0f) << "one zone falls under the hero"; }},
    {.type = SpecialAttackType::JudgmentStrike,
     .seconds = 4.0,
     .castSeconds = 1.5,
     .after =
         [](SpecialKinds& t) {
             EXPECT_GT(t.HeroLost(), 0.0f);
             EXPECT_TRUE(t.hero->HasExecutionMark());
         },
     .killAt = 1.5},
    {.type = SpecialAttackType::MultiShot,
     .host = Host::Dungeon,
     .heroAt = {0.0f, 0.0f, 6.0f},
     .before =
         [](SpecialKinds& t) {
             t.dungeonBoss->projectilePrefab = "arrow_bolt";
             t.dungeonBoss->projectileSpeed = 20.0f;
         },
     .seconds = 4.0,
     .after = [](SpecialKinds& t) { EXPECT_GT(t.HeroLost(), 0.0f); }},
    {.type = SpecialAttackType::Detonation,
     .before = [](SpecialKinds& t) { t.hero->ApplyBleedStack(50.0f, 10.0f, 1.0f, 5, {}); },
     .castSeconds = 1.2,
     .after =
         [](SpecialKinds& t) {
             EXPECT_FALSE(t.hero->IsBleeding()) << "every stack is set off at once";
             EXPECT_GT(t.HeroLost(), 0.0f);
         }},
    {.type = SpecialAttackType::TricksterStep,
     .host = Host::Dungeon,
     .heroAt = {0.0f, 0.0f, 8.0f},
     .alongside = {SpecialAttackType::Slash},
     .seconds = 7.0,
     .castSeconds = 5.0,
     .after =
         [](SpecialKinds& t) {
             EXPECT_LT(Distance(t.dungeonBoss->Owner().Position(), t.hero->Owner().Position()), 4.0f)
                 << "it steps out beside the hero";
             EXPECT_GT(t.HeroLost(), 0.0f) << "and its follow-up lands";
         }},
    {.type = SpecialAttackType::MirrorImage,
     .host = Host::Dungeon,
     .tune = [](BossSpecialAttackConfig& cfg) { cfg.clonePrefab = "mirror_image"; },
     .seconds = 6.0,
     .castSeconds = 6.0,
     .hurts = false,
     .during = [](SpecialKinds& t) { return t.Inside().Clones().size() == 3; }},
    {.type = SpecialAttackType::SpiritSummon,
     .host = Host::Dungeon,
     .tune = [](BossSpecialAttackConfig& cfg) { cfg.spiritPrefab = "guardian_spirit"; },
     .hurts = false,
     .during = [](SpecialKinds& t) { return t.Inside().Spirits().size() == 3; },
     .after = [](SpecialKinds& t) { EXPECT_LT(t.dungeonBoss->IncomingDamageMultiplier(), 1.0f); }},
    {.type = SpecialAttackType::Heal,
     .before = [](SpecialKinds& t) { t.HurtBoss(5000.0f); },
     .seconds = 4.0,
     .hurts = false,
     .after = [](SpecialKinds& t) { EXPECT_GT(t.BossHP(), 5000.0f); }},
    {.type = SpecialAttackType::RangedHeal,
     .before =
         [](SpecialKinds& t) {
             auto kind = SpecialKinds::Kind();
             kind->maxHP = 1000.0f;
             EnemyAI& ally = SpecialKinds::Enemy(kind, Vec3{3.0f, 0.0f, 0.0f});
             ally.TakeDamage(500.0f, false, true);
             t.ally = &ally;
         },
     .seconds = 5.0,
     .castSeconds = 5.0,
     .hurts = false,
     .after = [](SpecialKinds& t) { EXPECT_GT(t.ally->currentHP, 500.0f); }},
    {.type = SpecialAttackType::RewriteFate,
     .before = [](SpecialKinds& t) { t.HurtBoss(0.2f * t.BossMaxHP()); },
     .seconds = 7.0,
     .hurts = false,
     .during =
         [](SpecialKinds& t) {
             // A blow dealt while fate is being rewritten, under the cap, is taken back in full when it closes.
             if (t.Inside().FateResolving() && !t.struck) {
                 t.HurtBoss(0.1f * t.BossMaxHP());
                 t.struck = true;
                 EXPECT_FLOAT_EQ(t.BossHP(), 0.7f * t.BossMaxHP());
             }
             return t.Inside().FateResolving();
         },
     .after = [](SpecialKinds& t) { EXPECT_FLOAT_EQ(t.BossHP(), 0.8f * t.BossMaxHP()); }},
    {.type = SpecialAttackType::Fatebound,
     .seconds = 7.0,
     // The mark it puts on the hero is its warning: it ticks and bursts where the hero goes.
     .warning = [](SpecialKinds& t) { return static_cast<bool>(t.Inside().FateboundMark()); },
     .during = [](SpecialKinds& t) { return static_cast<bool>(t.Inside().FateboundMark()); },
     .after = [](SpecialKinds& t) { EXPECT_GT(t.HeroLost(), 0.0f); },
     .killAt = 2.0},
    {.type = SpecialAttackType::BladeFan,
     .heroAt = {0.0f, 0.0f, 6.0f},
     .seconds = 5.0,
     .during = [](SpecialKinds& t) { return t.Inside().BladeFan().size() == 8; },
     .after = [](SpecialKinds& t) { EXPECT_GT(t.HeroLost(), 0.0f); },
     // Thrown, and not yet turned to fly.
     .killAt = 1.1},
    {.type = SpecialAttackType::TetherAura,
     .heroAt = {0.0f, 0.0f, 10.0f},
     .seconds = 5.0,
     .after = [](SpecialKinds& t) { EXPECT_GT(t.HeroLost(), 0.0f) << "the hero stands outside the safe ring"; }},
    {.type = SpecialAttackType::TetherAura,
     .heroAt = {0.0f, 0.0f, 3.0f},
     .seconds = 5.0,
     .hurts = false,
     .after = [](SpecialKinds& t) { EXPECT_EQ(t.HeroLost(), 0.0f) << "the hero stays inside the safe ring"; }},
};

TEST_P(SpecialKinds, CastsWarnsAndHasItsEffect) {
    const KindCase& row = GetParam();
    MakeBoss(row);
    row.before(*this);
    const float lostBefore = HeroLost();
    ASSERT_TRUE(specials->TryExecuteSpecial());
    ASSERT_TRUE(specials->IsCasting());
    bool warned = false;
    bool hurt = false;
    bool shown = !row.during;
    double castFor = -1.0;
    for (double t = 0.0; t < row.seconds; t += FRAME) {
        // The warning must be on the ground by the frame the blow lands at the latest.
        auto warns = [&] { return row.warning ? row.warning(*this) : WarningShows(); };
        warned = warned || warns();
        Engine::Step(FRAME);
        warned = warned || warns();
        if (!hurt && HeroLost() > lostBefore) {
            hurt = true;
            // What a summoned body does on its own is that body's, not the special's.
            if (row.hurts) EXPECT_TRUE(warned) << "it hurt the hero " << t << " s into the cast without a warning";
        }
        if (!shown) shown = row.during(*this);
        if (castFor < 0.0 && !specials->IsCasting()) castFor = t;
    }
    EXPECT_TRUE(shown) << "what the kind makes never showed";
    if (castFor < 0.0)
        ASSERT_TRUE(CastEnds(row.castSeconds)) << "the cast never ended";
    else
        EXPECT_LE(castFor, row.castSeconds) << "the cast ran past the moment its clip strikes";
    if (row.hurts) EXPECT_TRUE(hurt);
    row.after(*this);
}

TEST_P(SpecialKinds, BossKilledMidCastLeavesNothingBehind) {
    const KindCase& row = GetParam();
    const std::map<std::string, int> before = WorldObjects();
    MakeBoss(row);
    row.before(*this);
    ASSERT_TRUE(specials->TryExecuteSpecial());
    Play(row.killAt);
    Kill();
    ASSERT_TRUE(stageBoss ? stageBoss->IsDead() : dungeonBoss->IsDead());
    Play(SETTLE_SECONDS);
    ASSERT_FALSE(specials) << "the boss's object is removed after its death";
    if (ally) {
        ally->TakeDamage(1.0e9f, false, true);
        Play(SETTLE_SECONDS);
    }
    EXPECT_EQ(Extra(before, WorldObjects()), "") << "left behind by the boss";
}

std::string KindName(const testing::TestParamInfo<KindCase>& info) {
    return fmt::format("{}_{}", info.index, SpecialAttackTypeName(info.param.type));
}

INSTANTIATE_TEST_SUITE_P(AllKinds, SpecialKinds, testing::ValuesIn(KINDS), KindName);

/// Every boss of the ladder, as its content makes it.
class LadderBosses : public SpecialKinds {};

TEST_F(LadderBosses, EveryClipGivesItsSpecialsTheirMoments) {
    const StageLibrary& stages = *StageLibrary::Current();
    int bosses = 0;
    for (const auto& [id, kind] : stages.enemies) {
        if (!kind->isBoss) continue;
        SCOPED_TRACE(id);
        ++bosses;
        ASSERT_FALSE(kind->prefab.specials.specialAttacks.empty()) << "every boss of the ladder has its specials";
        PutHero({0.0f, 0.0f, 4.0f});
        EnemyAI& boss = Enemy(std::make_shared<EnemyDataSO>(*kind));
        Ref<BossSpecialAttackSystem> system = boss.Specials();
        ASSERT_TRUE(system);
        // Each special by itself first, then the boss's own rotation among its blows.
        system->useSpecialAttacks = false;
        Engine::Step(FRAME);
        log::Recording lines;
        for (const BossSpecialAttackConfig& record : kind->prefab.specials.specialAttacks) {
            SCOPED_TRACE(SpecialAttackTypeName(record.type));
            Play(2.0);
            // Whatever the boss was doing, its clip of the special plays and calls the moments its cast waits for.
            for (double t = 0; t < 3.0 && system->IsCasting(); t += FRAME) Engine::Step(FRAME);
            ASSERT_TRUE(system->ForceCast(record.type));
            double cast = 0.0;
            while (system->IsCasting() && cast < 10.0) {
                Engine::Step(FRAME);
                cast += FRAME;
            }
            hero->stats.currentHP = HERO_HP;
        }
        system->useSpecialAttacks = true;
        int casts = 0;
        for (double t = 0; t < 60.0; t += FRAME) {
            const bool was = system->IsCasting();
            Engine::Step(FRAME);
            if (!was && system->IsCasting()) ++casts;
            hero->stats.currentHP = HERO_HP;
        }
        // Its whole rotation comes round within a minute of fighting.
        EXPECT_GE(casts, static_cast<int>(kind->prefab.specials.specialAttacks.size()));
        EXPECT_EQ(lines.Count(log::Level::Warning), 0)
            << (lines.Lines().empty() ? "" : log::Describe(lines.Lines()[0]));
        Destroy(boss.Owner());
        Engine::Step(FRAME);
    }
    EXPECT_EQ(bosses, 10);
}

} // namespace
} // namespace ostras
