#include "game/stage/StageLibrary.h"

#include <memory>
#include <optional>
#include <utility>

#include "base/Log.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/FigureModel.h"
#include "engine/content/Content.h"
#include "engine/effects/Effects.h"
#include "engine/scene/Engine.h"

namespace ostras {
namespace {

constexpr const char* ENEMIES = "enemies";
constexpr const char* LADDER = "chapters/ladder.json";
constexpr const char* PLACES = "chapters/places";

std::unique_ptr<StageLibrary>& Held() {
    static std::unique_ptr<StageLibrary> library;
    static bool joined = false;
    if (!joined) {
        joined = true;
        Engine::AtShutdown([] { Held().reset(); });
    }
    return library;
}

/// What is wrong with an effect's name, when it names one that is not there.
std::optional<std::string> MissingEffect(std::string_view field, const std::string& name) {
    if (name.empty() || Effects::Find(name)) return std::nullopt;
    return fmt::format("{}: no effect \"{}\"", field, name);
}

/// What would go wrong in play with this kind, as the place in its file and the fault.
std::optional<std::string> Problem(const EnemyDataSO& kind, const AnimationLibrary& cast) {
    const EnemyPrefab& body = kind.prefab;
    const FigureModel* figure = cast.FindFigure(body.figure);
    if (!figure) return fmt::format("prefab.figure: no figure \"{}\"", body.figure);
    if (body.colliderRadius < 0.6f)
        return fmt::format("prefab.colliderRadius: {} is thinner than the hero's blows find (0.6)",
                           body.colliderRadius);
    if (kind.attackRange <= 0.0f) return std::string("attackRange: must be above 0");
    if (kind.attackSpeed <= 0.0f) return std::string("attackSpeed: must be above 0");
    if (!body.normalDamageTag.IsMelee() && body.projectilePrefab.empty())
        return std::string("prefab.projectilePrefab: a ranged basic attack needs a shot");
    if (!body.projectileSpawnPoint.empty() && !figure->Attachment(body.projectileSpawnPoint))
        return fmt::format("prefab.projectileSpawnPoint: no point \"{}\" on {}", body.projectileSpawnPoint,
                           body.figure);
    for (auto [field, name] :
         {std::pair<std::string_view, const std::string&>{"prefab.projectilePrefab", body.projectilePrefab},
          {"prefab.projectileHitVFX", body.projectileHitVFX},
          {"prefab.deathParticlePrefab", body.deathParticlePrefab},
          {"prefab.onHitBleed.statusVFX", body.onHitBleed.statusVFX},
          {"prefab.onHitCurse.statusVFX", body.onHitCurse.statusVFX},
          {"prefab.onHitCurse.detonationVFX", body.onHitCurse.detonationVFX},
          {"deathExplosionVFX", kind.deathExplosionVFX}})
        if (auto missing = MissingEffect(field, name)) return missing;
    const float stop = kind.StoppingDistance();
    for (size_t index = 0; index < body.bossAttacks.size(); ++index) {
        const BossAttackConfig& row = body.bossAttacks[index];
        const std::string at = fmt::format("prefab.bossAttacks.{}", index);
        // Its body halts this far off, and must still reach the hero from there.
        if (row.GetRange(kind.attackRange) <= stop)
            return fmt::format("{}.attackRange: {} does not reach past where the body stops ({})", at,
                               row.GetRange(kind.attackRange), stop);
        if (row.useProjectile && row.projectilePrefab.empty())
            return fmt::format("{}.projectilePrefab: a shot row needs a shot", at);
        if (!row.projectileSpawnPoint.empty() && !figure->Attachment(row.projectileSpawnPoint))
            return fmt::format("{}.projectileSpawnPoint: no point \"{}\" on {}", at, row.projectileSpawnPoint,
                               body.figure);
        for (auto [field, name] : {std::pair<std::string_view, const std::string&>{"attackVFX", row.attackVFX},
                                   {"hitVFX", row.hitVFX},
                                   {"projectilePrefab", row.projectilePrefab},
                                   {"projectileHitVFX", row.projectileHitVFX}})
            if (auto missing = MissingEffect(fmt::format("{}.{}", at, field), name)) return missing;
    }
    if (kind.bossRewards && kind.bossRewards->size() > 1)
        return std::string("bossRewards: a boss drops at most one item");
    return std::nullopt;
}

Result<std::vector<EnemyRef>> Resolve(const StageLibrary& library, const std::vector<std::string>& names,
                                      std::string_view field, bool bosses) {
    std::vector<EnemyRef> kinds;
    for (size_t index = 0; index < names.size(); ++index) {
        EnemyRef kind = library.FindEnemy(names[index]);
        if (!kind) return Failure{fmt::format("{}.{}: no enemy \"{}\"", field, index, names[index])};
        if (kind->isBoss != bosses)
            return Failure{fmt::format("{}.{}: \"{}\" is {}a boss", field, index, names[index], bosses ? "not " : "")};
        kinds.push_back(std::move(kind));
    }
    return kinds;
}

/// The place's chapter in one tier, or what in the place's file names no kind of the right sort.
Result<ChapterDataSO> MakeChapter(const StageLibrary& library, const std::string& place, const ChapterPlaceDef& def,
                                  int tier, int index) {
    ChapterDataSO chapter;
    chapter.chapterIndex = index;
    chapter.tierIndex = tier;
    chapter.chapterName = def.chapterName;
    chapter.totalStages = def.totalStages;
    chapter.idleGoldBase = def.idleGoldBase;
    chapter.idleExpBase = def.idleExpBase;
    chapter.directionalLightColor = def.directionalLightColor;
    chapter.directionalLightIntensity = def.directionalLightIntensity;
    chapter.place = place;
    chapter.look = def.look;
    if (def.totalStages < 1) return Failure{"totalStages: a chapter has at least one stage"};
    for (size_t row = 0; row < def.look.props.size(); ++row) {
        // The map loops by whole periods of the road, so a row that does not repeat within one would jump.
        const float spacing = def.look.props[row].spacing;
        const float repeats = ChapterLook::LOOP_LENGTH / spacing;
        if (spacing <= 0.0f || repeats != static_cast<float>(static_cast<int>(repeats)))
            return Failure{fmt::format("look.props.{}.spacing: {} m does not go into the road's {} m", row, spacing,
                                       ChapterLook::LOOP_LENGTH)};
    }
    Result<std::vector<EnemyRef>> pool = Resolve(library, def.normalEnemyPool, "normalEnemyPool", false);
    if (!pool) return Failure{pool.error};
    if (pool->empty()) return Failure{"normalEnemyPool: a place needs enemies"};
    chapter.normalEnemyPool = std::move(*pool);
    for (size_t stage = 0; stage < def.stageEnemyOverrides.size(); ++stage) {
        Result<std::vector<EnemyRef>> own = Resolve(library, def.stageEnemyOverrides[stage].enemyPool,
                                                    fmt::format("stageEnemyOverrides.{}.enemyPool", stage), false);
        if (!own) return Failure{own.error};
        chapter.stageEnemyOverrides.push_back({std::move(*own)});
    }
    if (!def.defaultBossTemplate.empty()) {
        Result<std::vector<EnemyRef>> boss = Resolve(library, {def.defaultBossTemplate}, "defaultBossTemplate", true);
        if (!boss) return Failure{boss.error};
        chapter.defaultBossTemplate = boss->front();
    }
    for (size_t stage = 0; stage < def.stageBossOverrides.size(); ++stage) {
        const std::string field = fmt::format("stageBossOverrides.{}.bossTemplates", stage);
        if (def.stageBossOverrides[stage].bossTemplates.size() > StageLibrary::MOST_BOSSES)
            return Failure{fmt::format("{}: at most {} bosses stand in the arena", field, StageLibrary::MOST_BOSSES)};
        Result<std::vector<EnemyRef>> own = Resolve(library, def.stageBossOverrides[stage].bossTemplates, field, true);
        if (!own) return Failure{own.error};
        chapter.stageBossOverrides.push_back({std::move(*own)});
    }
    return chapter;
}

} // namespace

EnemyRef StageLibrary::FindEnemy(std::string_view id) const {
    auto found = enemies.find(id);
    return found == enemies.end() ? nullptr : found->second;
}

const StageLibrary* StageLibrary::Current() {
    return Held().get();
}

void StageLibrary::Use(StageLibrary library) {
    Held() = std::make_unique<StageLibrary>(std::move(library));
}

Result<const StageLibrary*> StageLibrary::Load(const std::filesystem::path& content) {
    const AnimationLibrary* cast = Animation::Library();
    if (!cast) return Failure{"enemies: the figures are not loaded"};
    StageLibrary library;
    for (const std::filesystem::path& file : Content::JsonFiles(content, ENEMIES)) {
        Result<EnemyDataSO> kind = Content::ReadJson<EnemyDataSO>(content, file);
        if (!kind) return Failure{std::move(kind.error)};
        std::string id = file.stem().string();
        kind->id = id;
        if (auto problem = Problem(*kind, *cast)) return Failure{Content::Name(file) + ": " + *problem};
        library.enemies.emplace(std::move(id), std::make_shared<const EnemyDataSO>(std::move(*kind)));
    }

    Result<ChapterLadderDef> ladder = Content::ReadJson<ChapterLadderDef>(content, LADDER);
    if (!ladder) return Failure{std::move(ladder.error)};
    if (ladder->tiers < 1) return Failure{fmt::format("{}: tiers: at least one", LADDER)};
    std::vector<std::pair<std::string, ChapterPlaceDef>> places;
    for (size_t index = 0; index < ladder->places.size(); ++index) {
        const std::string& place = ladder->places[index];
        const std::filesystem::path file = std::filesystem::path(PLACES) / (place + ".json");
        if (!std::filesystem::exists(content / file))
            return Failure{fmt::format("{}: places.{}: no place \"{}\"", LADDER, index, place)};
        Result<ChapterPlaceDef> def = Content::ReadJson<ChapterPlaceDef>(content, file);
        if (!def) return Failure{std::move(def.error)};
        places.emplace_back(place, std::move(*def));
    }
    for (int tier = 0; tier < ladder->tiers; ++tier)
        for (size_t index = 0; index < places.size(); ++index) {
            const auto& [place, def] = places[index];
            const int chapterIndex = tier * static_cast<int>(places.size()) + static_cast<int>(index);
            Result<ChapterDataSO> chapter = MakeChapter(library, place, def, tier, chapterIndex);
            if (!chapter) return Failure{fmt::format("{}/{}.json: {}", PLACES, place, chapter.error)};
            library.chapters.push_back(std::move(*chapter));
        }
    Use(std::move(library));
    return Current();
}

} // namespace ostras
