#include "game/stage/DungeonEnemyLibrary.h"

#include <utility>

#include "base/Log.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/FigureModel.h"
#include "engine/content/Content.h"
#include "engine/effects/Effects.h"
#include "engine/scene/Engine.h"
#include "game/stage/BossSpecialAttackSystem.h"

namespace ostras {
namespace {

constexpr const char* BODIES = "dungeon_enemies";
/// The thinnest body the hero's blows find.
constexpr float THINNEST = 0.6f;

std::unique_ptr<DungeonEnemyLibrary>& Held() {
    static std::unique_ptr<DungeonEnemyLibrary> library;
    static bool joined = false;
    if (!joined) {
        joined = true;
        Engine::AtShutdown([] { Held().reset(); });
    }
    return library;
}

std::optional<std::string> MissingEffect(std::string_view field, const std::string& name) {
    if (name.empty() || Effects::Find(name)) return std::nullopt;
    return fmt::format("{}: no effect \"{}\"", field, name);
}

std::optional<std::string> MissingPoint(std::string_view field, const std::string& point, const FigureModel& figure,
                                        const std::string& figureName) {
    if (point.empty() || figure.Attachment(point)) return std::nullopt;
    return fmt::format("{}: no point \"{}\" on {}", field, point, figureName);
}

} // namespace

std::optional<std::string> DungeonEnemyLibrary::Problem(const DungeonEnemyPrefab& body) {
    const AnimationLibrary* cast = Animation::Library();
    if (!cast) return std::string("the figures are not loaded");
    const FigureModel* figure = cast->FindFigure(body.figure);
    if (!figure) return fmt::format("figure: no figure \"{}\"", body.figure);
    if (body.colliderRadius < THINNEST)
        return fmt::format("colliderRadius: {} is thinner than the hero's blows find ({})", body.colliderRadius,
                           THINNEST);
    if (body.attackRange <= 0.0f) return std::string("attackRange: must be above 0");
    if (body.attackInterval <= 0.0f) return std::string("attackInterval: must be above 0");
    if (body.stoppingDistance < 0.0f) return std::string("stoppingDistance: must not be below 0");
    // The shot is fired exactly when the tag shoots; otherwise one of the two is silently never used.
    if (!body.damageTag.IsMelee() && body.projectilePrefab.empty())
        return std::string("projectilePrefab: a Ranged damageTag needs a shot");
    if (body.damageTag.IsMelee() && !body.projectilePrefab.empty())
        return std::string("damageTag: a body with a shot needs a Ranged tag");
    // Its agent halts this far off, and every attack must still reach the hero from there.
    if (!body.isStationary && body.attackRange <= body.stoppingDistance)
        return fmt::format("attackRange: {} does not reach past where the body stops ({})", body.attackRange,
                           body.stoppingDistance);
    if (auto missing = MissingPoint("projectileSpawnPoint", body.projectileSpawnPoint, *figure, body.figure))
        return missing;
    for (auto [field, name] :
         {std::pair<std::string_view, const std::string&>{"projectilePrefab", body.projectilePrefab},
          {"projectileHitVFX", body.projectileHitVFX},
          {"hitParticlePrefab", body.hitParticlePrefab},
          {"deathParticlePrefab", body.deathParticlePrefab},
          {"onHitBleed.statusVFX", body.onHitBleed.statusVFX},
          {"onHitCurse.statusVFX", body.onHitCurse.statusVFX},
          {"onHitCurse.detonationVFX", body.onHitCurse.detonationVFX}})
        if (auto missing = MissingEffect(field, name)) return missing;
    for (size_t index = 0; index < body.bossAttacks.size(); ++index) {
        const BossAttackConfig& row = body.bossAttacks[index];
        const std::string at = fmt::format("bossAttacks.{}", index);
        if (row.triggerName.empty()) return fmt::format("{}.triggerName: a row plays a clip of its own", at);
        if (row.GetRange(body.attackRange) <= body.stoppingDistance)
            return fmt::format("{}.attackRange: {} does not reach past where the body stops ({})", at,
                               row.GetRange(body.attackRange), body.stoppingDistance);
        if (row.useProjectile && row.projectilePrefab.empty())
            return fmt::format("{}.projectilePrefab: a shot row needs a shot", at);
        // Any other row swings or shoots by its own tag, and what it shoots is the body's shot.
        if (!row.useProjectile && row.damageTag.IsMelee() != body.damageTag.IsMelee())
            return fmt::format("{}.damageTag: a row without a shot of its own swings or shoots as its body does", at);
        if (auto missing = MissingPoint(fmt::format("{}.projectileSpawnPoint", at), row.projectileSpawnPoint, *figure,
                                        body.figure))
            return missing;
        for (auto [field, name] : {std::pair<std::string_view, const std::string&>{"attackVFX", row.attackVFX},
                                   {"hitVFX", row.hitVFX},
                                   {"projectilePrefab", row.projectilePrefab},
                                   {"projectileHitVFX", row.projectileHitVFX}})
            if (auto missing = MissingEffect(fmt::format("{}.{}", at, field), name)) return missing;
    }
    const std::vector<BossSpecialAttackConfig>& specials = body.specials.specialAttacks;
    for (size_t index = 0; index < specials.size(); ++index) {
        const BossSpecialAttackConfig& cfg = specials[index];
        const float reach = BossSpecialAttackSystem::GetAttackRange(cfg);
        if (cfg.active && reach <= body.stoppingDistance)
            return fmt::format("specials.specialAttacks.{}: {} reaches {}, not past where the body stops ({})", index,
                               SpecialAttackTypeName(cfg.type), reach, body.stoppingDistance);
    }
    return std::nullopt;
}

Result<const DungeonEnemyLibrary*> DungeonEnemyLibrary::Load(const std::filesystem::path& content) {
    if (!Animation::Library()) return Failure{"dungeon_enemies: the figures are not loaded"};
    DungeonEnemyLibrary library;
    for (const std::filesystem::path& file : Content::JsonFiles(content, BODIES)) {
        Result<DungeonEnemyPrefab> body = Content::ReadJson<DungeonEnemyPrefab>(content, file);
        if (!body) return Failure{std::move(body.error)};
        std::string id = file.stem().string();
        body->id = id;
        if (auto problem = Problem(*body)) return Failure{Content::Name(file) + ": " + *problem};
        library.bodies.emplace(std::move(id), std::make_shared<const DungeonEnemyPrefab>(std::move(*body)));
    }
    Use(std::move(library));
    return Current();
}

const DungeonEnemyLibrary* DungeonEnemyLibrary::Current() {
    return Held().get();
}

void DungeonEnemyLibrary::Use(DungeonEnemyLibrary library) {
    Held() = std::make_unique<DungeonEnemyLibrary>(std::move(library));
}

DungeonEnemyLibrary::BodyRef DungeonEnemyLibrary::Find(std::string_view id) const {
    auto found = bodies.find(id);
    return found == bodies.end() ? nullptr : found->second;
}

} // namespace ostras
