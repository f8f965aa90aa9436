#include <algorithm>

#include "base/Log.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Figure.h"
#include "engine/animation/FigureModel.h"
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/FigureRenderer.h"
#include "engine/scene/Object.h"
#include "game/stage/BossSpecialAttackSystem.h"
#include "game/stage/DungeonBossAI.h"
#include "game/stage/DungeonEnemyBase.h"
#include "game/stage/DungeonEnemyLibrary.h"

/// The making of a dungeon body from its content: its figure, parts and settings.
namespace ostras {
namespace {

constexpr std::string_view ENEMY = "Enemy";
constexpr float AGENT_TURN_RATE = 360.0f;
constexpr float MIN_SHADOW = 0.5f;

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
    body.SetCritResist(prefab.critResist);
    body.SetLifeSteal(prefab.lifeSteal);
    if (prefab.resistances) {
        const EnemyResistanceDef& own = *prefab.resistances;
        const EnemyDamageResistance resistances{.physicReduction = own.physicReduction,
                                                .magicReduction = own.magicReduction,
                                                .divineReduction = own.divineReduction,
                                                .godslayerReduction = own.godslayerReduction,
                                                .allReduction = own.allReduction};
        body.SetResistances(&resistances);
    }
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
    DungeonEnemyLibrary::BodyRef found = library ? library->Find(name) : nullptr;
    if (!found) {
        log::Error("[DungeonEnemy] No dungeon enemy \"{}\" in content/dungeon_enemies.", name);
        return nullptr;
    }
    const DungeonEnemyPrefab& prefab = *found;
    Object& root = Object::Create(prefab.enemyName, parent);
    root.SetPosition(position);
    root.SetRotation(rotation);
    root.tag = std::string(ENEMY);
    root.layer = Layers::Define(ENEMY);
    // Everything is added before the body wakes, so that it finds its parts.
    root.SetActive(false);
    const AnimationLibrary* cast = Animation::Library();
    const FigureModel* model = cast ? cast->FindFigure(prefab.figure) : nullptr;
    Figure& figure = root.Add<Figure>(model);
    root.Add<FigureRenderer>();
    root.Add<BlobShadow>().radius = std::max(prefab.colliderRadius, MIN_SHADOW);
    // On the root, beside the body, so that the clips' events reach it.
    root.Add<Animator>(model && cast ? cast->FindController(model->controller) : nullptr);
    auto& collider = root.Add<CapsuleCollider>();
    collider.radius = prefab.colliderRadius;
    collider.height = prefab.colliderHeight;
    collider.center = {0.0f, prefab.colliderHeight * 0.5f, 0.0f};
    auto& agent = root.Add<NavAgent>();
    agent.radius = prefab.agentRadius;
    agent.speed = prefab.moveSpeed;
    agent.acceleration = prefab.moveSpeed * 10.0f;
    agent.stoppingDistance = prefab.stoppingDistance;
    agent.angularSpeed = AGENT_TURN_RATE;
    root.Add<AudioSource>();

    DungeonEnemyBase* made = nullptr;
    if (prefab.IsBossBrain()) {
        DungeonBossAI& boss = root.Add<DungeonBossAI>();
        boss.bossAttacks = prefab.bossAttacks;
        boss.attackAnimMaxSeconds = prefab.attackAnimMaxSeconds;
        made = &boss;
        const BossSpecialSettings& settings = prefab.specials;
        if (settings.useSpecialAttacks || !settings.specialAttacks.empty()) {
            // The boss's own copies of its records: their cooldowns run in them.
            auto& specials = root.Add<BossSpecialAttackSystem>();
            specials.useSpecialAttacks = settings.useSpecialAttacks;
            specials.specialAttackOnly = settings.specialAttackOnly;
            specials.specialAttackOnlyPhaseTwo = settings.specialAttackOnlyPhaseTwo;
            specials.globalSpecialCooldown = settings.globalSpecialCooldown;
            specials.specialAttacks = settings.specialAttacks;
        }
    } else {
        made = &root.Add<DungeonEnemyBase>();
    }
    DungeonEnemyBase& body = *made;
    Configure(body, prefab);
    if (!prefab.projectileSpawnPoint.empty()) {
        Object& muzzle = Object::Create("Projectile spawn", &root);
        if (figure.Attach(muzzle, prefab.projectileSpawnPoint)) body.projectileSpawnPoint = &muzzle;
    }
    root.SetActive(true);
    return &body;
}

} // namespace ostras
