/*
 * Reads the enemy kinds and the chapter ladder from disk, checks them and puts the result in force
 * as one shared library. Load goes in a fixed order: each kind is checked alone, then the summons
 * between kinds, then the places are read and turned into chapters by MakeChapter, which swaps
 * names for the kinds already loaded. The helpers report a fault by its field path, and Load puts
 * the file name in front where it is not there yet. The library is built in a local object and
 * handed to Use at the very end, so a failed load leaves the one in force untouched.
 */
#include "game/stage/StageLibrary.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "base/Log.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/FigureModel.h"
#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "game/stage/BodyContentCheck.h"

namespace ostras {
namespace {

constexpr const char* ENEMIES = "enemies";
constexpr const char* LADDER = "chapters/ladder.json";
constexpr const char* PLACES = "chapters/places";

// The one holder of the library in force, created at the first call. That first call also
// registers the reset at engine shutdown, so the library goes then and not with the program's
// other statics; the flag keeps later calls from registering it again. After the reset, Current()
// gives null.
std::unique_ptr<StageLibrary>& HeldStageLibrary() {
    static std::unique_ptr<StageLibrary> library;
    static bool joined = false;
    if (!joined) {
        joined = true;
        Engine::AtShutdown([] { HeldStageLibrary().reset(); });
    }
    return library;
}

/// What would go wrong in play with this kind, as the place in its file and the fault.
std::optional<std::string> Problem(const EnemyDataSO& kind, const AnimationLibrary& cast,
                                   const BodyContentCheck& check) {
    // The first fault found ends the check. The figure is looked up first because the checks of
    // points, attack rows and specials further down all need it.
    const EnemyPrefab& body = kind.prefab;
    const FigureModel* figure = cast.FindFigure(body.figure);
    if (!figure) return fmt::format("prefab.figure: no figure \"{}\"", body.figure);
    // Exactly 0.6 passes.
    if (body.colliderRadius < 0.6f)
        return fmt::format("prefab.colliderRadius: {} is thinner than the hero's blows find (0.6)",
                           body.colliderRadius);
    if (kind.attackRange <= 0.0f) return std::string("attackRange: must be above 0");
    if (kind.attackSpeed <= 0.0f) return std::string("attackSpeed: must be above 0");
    if (!body.normalDamageTag.IsMelee() && body.projectilePrefab.empty())
        return std::string("prefab.projectilePrefab: a ranged basic attack needs a shot");
    if (auto missing = BodyContentCheck::MissingPoint("prefab.projectileSpawnPoint", body.projectileSpawnPoint, *figure,
                                                      body.figure))
        return missing;
    for (auto [field, name] :
         {std::pair<std::string_view, const std::string&>{"prefab.projectilePrefab", body.projectilePrefab},
          {"prefab.projectileHitVFX", body.projectileHitVFX},
          {"prefab.deathParticlePrefab", body.deathParticlePrefab},
          {"prefab.onHitBleed.statusVFX", body.onHitBleed.statusVFX},
          {"prefab.onHitCurse.statusVFX", body.onHitCurse.statusVFX},
          {"prefab.onHitCurse.detonationVFX", body.onHitCurse.detonationVFX},
          {"deathExplosionVFX", kind.deathExplosionVFX}})
        if (auto missing = BodyContentCheck::MissingEffect(field, name)) return missing;
    // The stopping distance is compared with each row's range below, and equality is refused: a
    // body stopping at 2 needs a row that reaches more than 2.
    const float stop = kind.StoppingDistance();
    for (size_t index = 0; index < body.bossAttacks.size(); ++index) {
        const BossAttackConfig& row = body.bossAttacks[index];
        const std::string at = fmt::format("prefab.bossAttacks.{}", index);
        // Its body halts this far off, and must still reach the hero from there.
        if (row.GetRange(kind.attackRange) <= stop)
            return fmt::format("{}.attackRange: {} does not reach past where the body stops ({})", at,
                               row.GetRange(kind.attackRange), stop);
        if (auto problem = BodyContentCheck::RowProblem(row, *figure, body.figure))
            return fmt::format("{}.{}", at, *problem);
    }
    if (kind.bossRewards && kind.bossRewards->size() > 1)
        return std::string("bossRewards: a boss drops at most one item");
    const BossSpecialSettings& specials = body.specials;
    // The list counts even when its records are inactive or useSpecialAttacks is off, so a common
    // enemy must leave it empty.
    if (!kind.isBoss && (specials.useSpecialAttacks || !specials.specialAttacks.empty()))
        return std::string("prefab.specials: only a boss casts special attacks");
    // What the special attacks are checked against. The controller is null when the figure names
    // none or when the named one is not found.
    const BodyContentCheck::Host host{
        .figure = *figure,
        .figureName = body.figure,
        .controller = figure->controller.empty() ? nullptr : cast.FindController(figure->controller),
        .stoppingDistance = kind.StoppingDistance(),
        .mainMap = true};
    for (size_t index = 0; index < specials.specialAttacks.size(); ++index) {
        const BossSpecialAttackConfig& record = specials.specialAttacks[index];
        // An inactive record is never cast, so nothing of it can go wrong.
        if (!record.active) continue;
        if (auto problem = check.SpecialProblem(host, record))
            return fmt::format("prefab.specials.specialAttacks.{}.{}", index, *problem);
    }
    return std::nullopt;
}

/// What a boss's summons name that is not a common enemy of the library.
std::optional<std::string> SummonProblem(const StageLibrary& library, const EnemyDataSO& kind) {
    const std::vector<BossSpecialAttackConfig>& records = kind.prefab.specials.specialAttacks;
    for (size_t index = 0; index < records.size(); ++index) {
        // As in Problem, inactive records are passed over, so their pools may name anything.
        if (!records[index].active) continue;
        const std::vector<std::string>& pool = records[index].summonPool;
        for (size_t at = 0; at < pool.size(); ++at) {
            EnemyRef summoned = library.FindEnemy(pool[at]);
            if (!summoned || summoned->isBoss)
                return fmt::format("prefab.specials.specialAttacks.{}.summonPool.{}: no common enemy \"{}\"", index, at,
                                   pool[at]);
        }
    }
    return std::nullopt;
}

// Turns names into kinds, all or nothing: the first name that is unknown or of the wrong sort
// fails the whole list. Order and repeats are kept, and an empty list gives an empty result, which
// the caller must judge for itself.
Result<std::vector<EnemyRef>> Resolve(const StageLibrary& library, const std::vector<std::string>& names,
                                      std::string_view field, bool bosses) {
    std::vector<EnemyRef> kinds;
    for (size_t index = 0; index < names.size(); ++index) {
        EnemyRef kind = library.FindEnemy(names[index]);
        if (!kind) return Failure{fmt::format("{}.{}: no enemy \"{}\"", field, index, names[index])};
        // The wording follows the sort wanted: a boss in a common pool "is a boss", a common enemy
        // among bosses "is not a boss".
        if (kind->isBoss != bosses)
            return Failure{fmt::format("{}.{}: \"{}\" is {}a boss", field, index, names[index], bosses ? "not " : "")};
        kinds.push_back(std::move(kind));
    }
    return kinds;
}

/// The place's chapter in one tier, or what in the place's file names no kind of the right sort.
Result<ChapterDataSO> MakeChapter(const StageLibrary& library, const std::string& place, const ChapterPlaceDef& def,
                                  int tier, int index) {
    // The definition is only copied from, never moved, because the same place is used again for
    // every tier.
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
    // StageManager takes totalStages - 1 as the last stage index, which would be -1 for a chapter
    // without stages.
    if (def.totalStages < 1) return Failure{"totalStages: a chapter has at least one stage"};
    for (size_t row = 0; row < def.look.props.size(); ++row) {
        // The map loops by whole periods of the road, so a row that does not repeat within one would jump.
        const float spacing = def.look.props[row].spacing;
        // On a road of 40 m, a spacing of 8 gives 5 repeats and passes, while 15 gives about 2.67
        // and is refused. The test for a spacing of 0 or less stands first in the condition, so an
        // infinite quotient never reaches the conversion to int.
        const float repeats = ChapterLook::LOOP_LENGTH / spacing;
        if (spacing <= 0.0f || repeats != static_cast<float>(static_cast<int>(repeats)))
            return Failure{fmt::format("look.props.{}.spacing: {} m does not go into the road's {} m", row, spacing,
                                       ChapterLook::LOOP_LENGTH)};
    }
    Result<std::vector<EnemyRef>> pool = Resolve(library, def.normalEnemyPool, "normalEnemyPool", false);
    if (!pool) return Failure{pool.error};
    // Only the place's main pool must have enemies; the pools of the stage overrides below may be
    // empty.
    if (pool->empty()) return Failure{"normalEnemyPool: a place needs enemies"};
    chapter.normalEnemyPool = std::move(*pool);
    // An entry is added for each override, even one with an empty pool, so that positions here
    // match those in the file.
    for (size_t stage = 0; stage < def.stageEnemyOverrides.size(); ++stage) {
        Result<std::vector<EnemyRef>> own = Resolve(library, def.stageEnemyOverrides[stage].enemyPool,
                                                    fmt::format("stageEnemyOverrides.{}.enemyPool", stage), false);
        if (!own) return Failure{own.error};
        chapter.stageEnemyOverrides.push_back({std::move(*own)});
    }
    // A place may go without a default boss; the template then stays unset and no fault is
    // reported.
    if (!def.defaultBossTemplate.empty()) {
        Result<std::vector<EnemyRef>> boss = Resolve(library, {def.defaultBossTemplate}, "defaultBossTemplate", true);
        if (!boss) return Failure{boss.error};
        // One name went in, so a successful result holds exactly one kind.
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

// The map compares with std::less<>, so a string_view is looked up without building a string
// first. An unknown id gives null, which Resolve and SummonProblem turn into their messages.
EnemyRef StageLibrary::FindEnemy(std::string_view id) const {
    auto found = enemies.find(id);
    return found == enemies.end() ? nullptr : found->second;
}

const StageLibrary* StageLibrary::Current() {
    return HeldStageLibrary().get();
}

// Assigning the new library destroys the one before it, so a pointer taken earlier from Current()
// must not be kept across this call.
void StageLibrary::Use(StageLibrary library) {
    HeldStageLibrary() = std::make_unique<StageLibrary>(std::move(library));
}

Result<const StageLibrary*> StageLibrary::Load(const std::filesystem::path& content) {
    const AnimationLibrary* cast = Animation::Library();
    // Problem looks up every kind's figure in this library, so without it no kind could be
    // checked.
    if (!cast) return Failure{"enemies: the figures are not loaded"};
    StageLibrary library;
    const BodyContentCheck check;
    auto read = Content::ReadEach<EnemyDataSO>(content, ENEMIES,
                                               [&](const EnemyDataSO& kind) { return Problem(kind, *cast, check); });
    if (!read) return Failure{std::move(read.error)};
    for (auto& [file, kind] : *read) {
        // The kinds are moved out of the list here; after this loop its entries serve only for
        // their file paths.
        auto held = std::make_shared<const EnemyDataSO>(std::move(kind));
        library.enemies.emplace(held->id, held);
    }
    // A boss summons kinds of other files, so these are checked once all are read.
    for (const auto& entry : *read) {
        const std::filesystem::path& file = entry.first;
        // The kind is looked up by its file's name without the extension, so this step counts on
        // that being the id it was stored under.
        if (auto problem = SummonProblem(library, *library.FindEnemy(file.stem().string())))
            return Failure{Content::Name(file) + ": " + *problem};
    }

    Result<ChapterLadderDef> ladder = Content::ReadJson<ChapterLadderDef>(content, LADDER);
    if (!ladder) return Failure{std::move(ladder.error)};
    if (ladder->tiers < 1) return Failure{fmt::format("{}: tiers: at least one", LADDER)};
    std::vector<std::pair<std::string, ChapterPlaceDef>> places;
    // Each place file is read once, before the tiers are gone through, so all tiers of a place
    // come from the same definition. The ladder's order of places becomes the order of chapters.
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
            // With 10 places, tier 2 and place 3 give chapter 23. Tiers run outside and places
            // inside, so the index equals the chapter's position in the vector, which is how
            // StageManager finds it.
            const int chapterIndex = tier * static_cast<int>(places.size()) + static_cast<int>(index);
            Result<ChapterDataSO> chapter = MakeChapter(library, place, def, tier, chapterIndex);
            if (!chapter) return Failure{fmt::format("{}/{}.json: {}", PLACES, place, chapter.error)};
            library.chapters.push_back(std::move(*chapter));
        }
    Use(std::move(library));
    return Current();
}

} // namespace ostras
