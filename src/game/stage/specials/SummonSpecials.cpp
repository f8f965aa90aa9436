/*
 * Each cast spawns one body at a time, keeps a Ref to it in a list on the system, then waits
 * briefly and checks that the boss still stands before the next. The number of living spirits sets
 * the boss's incoming damage multiplier, recomputed when a cast completes and again at a spirit's
 * death. Dead or vanished spirits are pruned before they are counted, both for the room left in a
 * cast and for the guard. The circle, start angle and minion helpers also serve the mirror image,
 * so a change to them moves the decoys too.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Object.h"
#include "engine/services/Services.h"
#include "game/stage/BossSpecialAttackSystem.h"
#include "game/stage/DungeonEnemyBase.h"
#include "game/stage/EnemyAI.h"
#include "game/stage/StageLibrary.h"
#include "game/stage/specials/GuardianSpirit.h"

/// The summons of a boss: main-map enemies drawn from a pool, and guardian spirits that shoot at the hero and shield
/// the boss while they live; their removal when the boss goes; and the one query over the bleeding auras.
namespace ostras {
namespace {

constexpr double SPIRIT_SPAWN_VFX_SECONDS = 3.0;
constexpr double SPIRIT_SPACING_SECONDS = 0.1;
constexpr double SUMMON_VFX_SECONDS = 2.0;
constexpr double SUMMON_SPACING_SECONDS = 0.3;
/// How much further than the scatter a summon may be snapped onto the navigation mesh.
constexpr float SUMMON_NAV_SLACK = 2.0f;
// Floor for a bleed interval, so a record whose tick rate is 0 counts as 0.05 rather than as no
// interval at all.
constexpr float SHORTEST_BLEED_TICK = 0.05f;
/// Summons fight with their kind's own numbers and pay nothing.
constexpr StageMultipliers SUMMON_STAGE{1.0f, 1.0f, 1.0f, 0.0f};

/// A uniform point inside the unit sphere.
Vec3 InsideUnitSphere(Random& random) {
    // Draws from the enclosing cube and throws away what falls outside the sphere, which keeps the
    // spread even. The sphere fills about 52% of the cube, so about two draws are enough on
    // average.
    for (;;) {
        const Vec3 point{random.Float(-1.0f, 1.0f), random.Float(-1.0f, 1.0f), random.Float(-1.0f, 1.0f)};
        if (SquaredLength(point) <= 1.0f) return point;
    }
}

// With no mesh within the search distance the point comes back unchanged, so callers get a
// position in either case.
Vec3 OnNavMesh(Vec3 point, float searchDistance) {
    return NavMesh::FindNearest(point, searchDistance).value_or(point);
}

} // namespace

float BossSpecialAttackSystem::RandomStartAngle() {
    const float angle = Services::Random().Float(0.0f, 360.0f);
    // 360 is the same direction as 0 and is folded onto it, which keeps the result below 360.
    return angle >= 360.0f ? 0.0f : angle;
}

// Degrees run from +X towards +Z at the centre's height: 90 degrees at radius 5 is the centre plus
// (0, 0, 5). The search distance equals the radius, so a wide circle also lets a point be moved
// further to reach the mesh.
Vec3 BossSpecialAttackSystem::CirclePoint(Vec3 centre, float degrees, float radius) {
    const float angle = degrees * DEG_TO_RAD;
    return OnNavMesh(centre + Vec3{std::cos(angle), 0.0f, std::sin(angle)} * radius, radius);
}

Routine BossSpecialAttackSystem::DoSpiritSummon(int index) {
    if (!_dungeonBase) co_return;
    // A copy, not a reference: the routine sleeps between spirits, and the whole cast keeps the
    // numbers it began with.
    const BossSpecialAttackConfig cfg = Record(index);
    if (cfg.spiritPrefab.empty()) {
        log::Warning("[BossSpecial] {}: SpiritSummon has no Spirit Prefab.", Owner().name);
        co_return;
    }
    PruneSpirits();
    // With a limit of 4, three spirits alive and a count of 2, room is 1 and one spirit comes. A
    // limit below 1 counts as 1, and room can fall to 0 or below when the list is already full,
    // which ends the cast.
    const int room = std::max(1, cfg.spiritMaxAlive) - static_cast<int>(_spirits.size());
    const int toSpawn = std::min(std::max(0, cfg.spiritCount), room);
    if (toSpawn <= 0) co_return;

    // One cast's spirits all take the boss's numbers as they stood when it began.
    const float bossMaxHP = _dungeonBase->maxHP;
    const float bossAttack = _dungeonBase->attack;
    const float startAngle = RandomStartAngle();
    for (int i = 0; i < toSpawn; ++i) {
        // A boss killed in the middle of the cast calls no more.
        if (!_dungeonBase || _dungeonBase->IsDead()) co_return;
        // The circle is divided by the number really spawned, not by the configured count: three
        // spirits starting at 30 degrees stand at 30, 150 and 270.
        const float angle = startAngle + static_cast<float>(i) * 360.0f / static_cast<float>(toSpawn);
        const Vec3 point = CirclePoint(BossPosition(), angle, cfg.spiritSpawnRadius);
        ShowEffect(cfg.spiritSpawnVFX, point, NO_ROTATION, SPIRIT_SPAWN_VFX_SECONDS);

        // The percent fields are plain fractions: 0.1 of a boss with 1000 max HP asks for 100.
        DungeonEnemyBase* spirit = SpawnMinion(cfg.spiritPrefab, point, NO_ROTATION, bossMaxHP * cfg.spiritHPPercent,
                                               bossAttack * cfg.spiritAttackPercent);
        if (!spirit) {
            log::Error(
                "[BossSpecial] {}: Spirit Prefab has no DungeonEnemyBase. It cannot take damage and the player "
                "could never clear it.",
                Owner().name);
            continue;
        }
        GuardianSpirit* shots = spirit->Owner().Get<GuardianSpirit>();
        // A prefab that already carries the component keeps it, so the spirit does not end up with
        // two shooters.
        if (!shots) shots = &spirit->Owner().Add<GuardianSpirit>();
        shots->Init(cfg.spiritFireInterval, cfg.spiritRange);
        // The dying spirit has marked itself dead by now, so it no longer counts.
        spirit->OnDied.Subscribe(this, [this, index](DungeonEnemyBase&) { RecomputeSpiritReduction(index); });
        _spirits.emplace_back(&spirit->Owner());
        PlaySound(cfg.hitSFX);
        co_await WaitSeconds(SPIRIT_SPACING_SECONDS);
    }
    // The guard normally rises in one step, once the last spirit stands. A spirit killed during
    // the cast triggers the same sum earlier, for those standing at that moment.
    RecomputeSpiritReduction(index);
}

// HP and attack come from the caller, while defence, resistance and crit are copied from the boss
// as they are now. Returns null when no body could be created, so callers must check before use.
DungeonEnemyBase* BossSpecialAttackSystem::SpawnMinion(std::string_view name, Vec3 position, Quat rotation, float hp,
                                                       float attack) {
    DungeonEnemyBase* minion = DungeonEnemyBase::Create(name, position, rotation, Owner().Parent());
    if (!minion || !_dungeonBase) return minion;
    minion->SetIsBoss(false);
    minion->Init(hp, attack, _dungeonBase->defense, _dungeonBase->magicResist);
    minion->critChance = _dungeonBase->critChance;
    minion->critDamage = _dungeonBase->critDamage;
    return minion;
}

void BossSpecialAttackSystem::PruneSpirits() {
    // Runs from the back, so an erase shifts only entries already visited. The test comes before
    // the decrement, so an empty list does no pass and the unsigned index does not wrap inside the
    // body.
    for (size_t i = _spirits.size(); i-- > 0;) {
        const DungeonEnemyBase* body = _spirits[i] ? _spirits[i]->Get<DungeonEnemyBase>() : nullptr;
        if (!body || body->IsDead()) _spirits.erase(_spirits.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void BossSpecialAttackSystem::RecomputeSpiritReduction(int index) {
    if (!_dungeonBase) return;
    // A spirit may die long after its cast, so the index it remembered is checked against the list
    // as it is now.
    if (index < 0 || static_cast<size_t>(index) >= specialAttacks.size()) return;
    PruneSpirits();
    const BossSpecialAttackConfig& cfg = Record(index);
    // All living spirits count, whichever record summoned them, weighed by this record's numbers.
    // Three at 0.2 each make 0.6; a cap of 0.5 cuts that to 0.5, and the boss then takes half
    // damage.
    const float reduction =
        std::min(cfg.spiritDamageReductionEach * static_cast<float>(_spirits.size()), cfg.spiritDamageReductionCap);
    _dungeonBase->SetIncomingDamageMultiplier(1.0f - reduction);
}

Routine BossSpecialAttackSystem::DoSummon(int index) {
    const BossSpecialAttackConfig cfg = Record(index);
    if (cfg.summonPool.empty()) co_return;
    const StageLibrary* library = StageLibrary::Current();
    Random& random = Services::Random();
    for (int i = 0; i < cfg.summonCount; ++i) {
        if (EnemyBody* host = Host(); !host || host->IsDead()) co_return;
        // The draw relies on Int leaving out its upper bound: a pool of 3 gives 0, 1 or 2. Names
        // are not removed once drawn, so one cast can bring the same kind twice.
        const std::string& name =
            cfg.summonPool[static_cast<size_t>(random.Int(0, static_cast<int>(cfg.summonPool.size())))];
        // An empty draw is used up, and costs no wait.
        const EnemyRef kind = library && !name.empty() ? library->FindEnemy(name) : nullptr;
        if (!kind || kind->prefab.figure.empty()) continue;
        const Vec3 scatter = InsideUnitSphere(random);
        // Dropping the sphere's height flattens it to a disc, with summons somewhat denser near
        // the boss than at the rim.
        const Vec3 raw = BossPosition() + Vec3{scatter.x, 0.0f, scatter.z} * cfg.summonRadius;
        const Vec3 point = OnNavMesh(raw, cfg.summonRadius + SUMMON_NAV_SLACK);
        ShowEffect(cfg.summonVFX, point, NO_ROTATION, SUMMON_VFX_SECONDS);
        EnemyAI& enemy = EnemyAI::Create(kind, point, Owner().Parent());
        _summonedEnemies.emplace_back(&enemy.Owner());
        enemy.Init(kind, SUMMON_STAGE);
        PlaySound(cfg.hitSFX);
        co_await WaitSeconds(SUMMON_SPACING_SECONDS);
    }
}

void BossSpecialAttackSystem::DestroySpirits() {
    for (const Ref<Object>& spirit : _spirits) DestroyIfLive(spirit);
    _spirits.clear();
    // Removed, not killed: no spirit died, so the boss's guard is lifted here.
    if (_dungeonBase) _dungeonBase->SetIncomingDamageMultiplier(1.0f);
}

void BossSpecialAttackSystem::DestroySummonedEnemies() {
    for (const Ref<Object>& enemy : _summonedEnemies) DestroyIfLive(enemy);
    _summonedEnemies.clear();
}

// These are intervals, so the fastest is the smallest: an aura at 0.5 and a tether at 0.02 give
// 0.05 after the floor. With no active bleeding aura the result is the largest float, which
// callers must expect.
float BossSpecialAttackSystem::GetFastestBleedTickInterval() const {
    float fastest = std::numeric_limits<float>::max();
    for (const BossSpecialAttackConfig& cfg : specialAttacks) {
        if (!cfg.active) continue;
        if (cfg.type == SpecialAttackType::Aura && cfg.auraAppliesBleed)
            fastest = std::min(fastest, std::max(SHORTEST_BLEED_TICK, cfg.auraTickRate));
        else if (cfg.type == SpecialAttackType::TetherAura && cfg.tetherAppliesBleed)
            fastest = std::min(fastest, std::max(SHORTEST_BLEED_TICK, cfg.tetherTickRate));
    }
    return fastest;
}

} // namespace ostras
