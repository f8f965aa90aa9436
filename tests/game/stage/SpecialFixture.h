#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/stage/BossSpecialAttackSystem.h"
#include "game/stage/DungeonEnemyBase.h"
#include "game/stage/EnemyAI.h"
#include "rules/stage/BossSpecialAttackConfig.h"
#include "tests/game/stage/EnemyFixture.h"

namespace ostras {

/// What the tests may look at inside a scheduler.
class SpecialsTestAccess {
public:
    explicit SpecialsTestAccess(BossSpecialAttackSystem& system) : _system(system) {}

    int NextIndex() const { return _system._nextSpecialIndex; }
    float GlobalCooldown() const { return _system._globalCooldownTimer; }
    int PendingAOE() const { return _system._pendingAOE; }
    int PendingVanish() const { return _system._pendingVanish; }
    int PendingHazard() const { return _system._pendingHazard; }
    int PendingSlam() const { return _system._pendingSlam; }
    int PendingSelfAOE() const { return _system._pendingSelfAOE; }
    int PendingDetonation() const { return _system._pendingDetonation; }
    int PendingMultiShot() const { return _system._pendingMultiShot; }
    int PendingBladeFan() const { return _system._pendingBladeFan; }
    Vec3 SlamLandPos() const { return _system._slamLandPos; }
    const std::vector<Ref<Object>>& Summoned() const { return _system._summonedEnemies; }
    const std::vector<Ref<Object>>& Clones() const { return _system._clones; }
    const std::vector<Ref<Object>>& Spirits() const { return _system._spirits; }
    const std::vector<Ref<Object>>& BladeFan() const { return _system._bladeFan; }
    bool FateResolving() const { return _system._fateResolving; }
    int FateCastIndex() const { return _system._fateCastIndex; }
    Ref<Object> FateboundMark() const { return _system._fateboundMark; }
    bool JudgmentResolving() const { return _system._judgmentResolving; }
    void SetPhaseTwo() { _system.EnterPhaseTwo(); }
    /// One hit of a record on the hero, as a special lands it.
    void Hit(int index, float multiplier) { _system.DealDamage(_system.Record(index), multiplier); }

private:
    BossSpecialAttackSystem& _system;
};

/// A real hero and a real boss, either a main-map boss or a dungeon body, with a scheduler carrying the given
/// records. The boss stands at the origin facing +Z; the hero stands where the test puts it.
class SpecialFixture : public EnemyFixture {
protected:
    /// A record of that kind with its defaults, empty trigger (no clip answers in tests) and no cooldown.
    static BossSpecialAttackConfig Record(SpecialAttackType type) {
        BossSpecialAttackConfig cfg;
        cfg.type = type;
        cfg.animTrigger.clear();
        return cfg;
    }

    /// A main-map boss at the origin with specials on, started.
    BossSpecialAttackSystem& StageBoss(std::vector<BossSpecialAttackConfig> records, float attack = 100.0f) {
        EnemyAI& boss = Enemy(Kind(true));
        boss.attack = attack;
        boss.critChance = 0.0f;
        stageBoss = &boss;
        return Attach(boss.Owner(), std::move(records));
    }

    /// A dungeon body at the origin, alive with these numbers, with specials on, started.
    BossSpecialAttackSystem& DungeonBoss(std::vector<BossSpecialAttackConfig> records, float attack = 100.0f,
                                         float hp = 10000.0f) {
        Object& object = Object::Create("Dungeon boss");
        object.tag = "Enemy";
        DungeonEnemyBase& body = object.Add<DungeonEnemyBase>();
        body.SetIsBoss(true);
        body.Init(hp, attack, 0.0f, 0.0f);
        body.critChance = 0.0f;
        dungeonBoss = &body;
        return Attach(object, std::move(records));
    }

    BossSpecialAttackSystem& Attach(Object& object, std::vector<BossSpecialAttackConfig> records) {
        BossSpecialAttackSystem& system = object.Add<BossSpecialAttackSystem>();
        system.useSpecialAttacks = true;
        system.specialAttacks = std::move(records);
        specials = &system;
        Engine::Step(FRAME);
        return system;
    }

    /// A boss with one record that stands where it is put: a main-map boss that neither walks nor looks for the
    /// hero, or a dungeon body.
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

    void PutHero(Vec3 at) { hero->Owner().SetPosition(at); }

    /// From now on, counts in `hits` every blow that lowers the hero's health.
    void CountHits() {
        hits = 0;
        _seenHP = hero->stats.currentHP;
        hero->OnHealthChanged.Subscribe(hero.Get(), [this](float current, float) {
            if (current < _seenHP) ++hits;
            _seenHP = current;
        });
    }

    /// The effects of that name in the world, not yet going.
    static std::vector<Object*> Shown(std::string_view effect) {
        std::vector<Object*> found;
        for (int i = 0; i < World::RootCount(); ++i)
            if (Object& root = World::Root(i); root.name == effect && !root.IsDoomed()) found.push_back(&root);
        return found;
    }

    /// Plays frames until the cast has ended, at most `seconds`; true when it ended.
    bool CastEnds(double seconds = 10.0) {
        for (double t = 0; t < seconds; t += FRAME) {
            if (!specials->IsCasting()) return true;
            Engine::Step(FRAME);
        }
        return !specials->IsCasting();
    }

    SpecialsTestAccess Inside() { return SpecialsTestAccess(*specials); }

    Ref<BossSpecialAttackSystem> specials;
    Ref<EnemyAI> stageBoss;
    Ref<DungeonEnemyBase> dungeonBoss;
    /// The blows the hero has taken since CountHits.
    int hits = 0;

private:
    float _seenHP = 0.0f;
};

} // namespace ostras
