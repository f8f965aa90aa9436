/*
 * Builds a body from its content record in a fixed order: the rig with its agent first, then the
 * component that acts as the body, then the settings, and the root is switched on last. A boss
 * brain gets DungeonBossAI in place of the plain body, and only that branch adds special attacks
 * and god mechanics. The caller gets a plain pointer to a component that the root object holds.
 */
#include "base/Log.h"
#include "engine/navigation/NavAgent.h"
#include "engine/scene/Object.h"
#include "game/modes/pantheon/gods/GodMechanicsSetup.h"
#include "game/stage/BossSpecialAttackSystem.h"
#include "game/stage/DungeonBossAI.h"
#include "game/stage/DungeonEnemyBase.h"
#include "game/stage/DungeonEnemyLibrary.h"
#include "game/stage/EnemyRig.h"

/// The making of a dungeon body from its content: its figure, parts and settings.
namespace ostras {
namespace {

/// The body's settings as its content gives them.
void Configure(DungeonEnemyBase& body, const DungeonEnemyPrefab& prefab) {
    body.enemyName = prefab.enemyName;
    body.hpBarOffset = prefab.hpBarOffset;
    body.attackRange = prefab.attackRange;
    body.attackInterval = prefab.attackInterval;
    body.damageTag = prefab.damageTag;
    body.projectilePrefab = prefab.projectilePrefab;
    body.projectileHitVFX = prefab.projectileHitVFX;
    body.projectileSpeed = prefab.projectileSpeed;
    body.projectileMode = prefab.projectileMode;
    body.projectileMaxRange = prefab.projectileMaxRange;
    body.projectileSlowPercent = prefab.projectileSlowPercent;
    body.projectileSlowDuration = prefab.projectileSlowDuration;
    // Through the setters, which clamp: a critResist of 0.9 in the content is stored as 0.75.
    body.SetCritResist(prefab.critResist);
    body.SetLifeSteal(prefab.lifeSteal);
    // Content without resistances leaves the body's defaults in place.
    if (prefab.resistances) body.SetResistances(*prefab.resistances);
    body.onHitBleed = prefab.onHitBleed;
    body.onHitCurse = prefab.onHitCurse;
    body.skipGetHitAnim = prefab.skipGetHitAnim;
    body.isStationary = prefab.isStationary;
    body.hitParticlePrefab = prefab.hitParticlePrefab;
    body.deathParticlePrefab = prefab.deathParticlePrefab;
}

} // namespace

DungeonEnemyBase* DungeonEnemyBase::Create(std::string_view name, Vec3 position, Quat rotation, Object* parent) {
    const DungeonEnemyLibrary* library = DungeonEnemyLibrary::Current();
    // The shared reference keeps the record alive until the body is finished. A library that is
    // not loaded ends in the same error as an unknown name.
    DungeonEnemyLibrary::BodyRef found = library ? library->Find(name) : nullptr;
    if (!found) {
        log::Error("[DungeonEnemy] No dungeon enemy \"{}\" in content/dungeon_enemies.", name);
        return nullptr;
    }
    const DungeonEnemyPrefab& prefab = *found;
    EnemyRig rig = EnemyRig::Make(prefab.enemyName, position, EnemyRig::Shape::Of(prefab), parent);
    Object& root = rig.root;
    root.SetRotation(rotation);
    NavAgent& agent = rig.agent;
    agent.speed = prefab.moveSpeed;
    // Ten times the speed means full pace after about 0.1 s: a speed of 3 gets an acceleration of
    // 30.
    agent.acceleration = prefab.moveSpeed * 10.0f;
    agent.stoppingDistance = prefab.stoppingDistance;

    DungeonEnemyBase* made = nullptr;
    if (prefab.IsBossBrain()) {
        DungeonBossAI& boss = root.Add<DungeonBossAI>();
        boss.bossAttacks = prefab.bossAttacks;
        boss.attackAnimMaxSeconds = prefab.attackAnimMaxSeconds;
        made = &boss;
        const BossSpecialSettings& settings = prefab.specials;
        // Either is enough: the switch with an empty list, or a filled list with the switch off.
        if (settings.useSpecialAttacks || !settings.specialAttacks.empty())
            BossSpecialAttackSystem::AddTo(root, settings);
        if (prefab.mechanics.Any()) AddGodMechanics(root, rig.figure, prefab.mechanics);
    } else {
        made = &root.Add<DungeonEnemyBase>();
    }
    DungeonEnemyBase& body = *made;
    // Both kinds of body share these settings, and they must be in place before the caller's Init,
    // which reads the tag, the shot and the interval.
    Configure(body, prefab);
    body.projectileSpawnPoint = rig.Muzzle(prefab.projectileSpawnPoint);
    root.SetActive(true);
    return &body;
}

} // namespace ostras
