/*
 * Reads the dungeon enemy records, refuses those that would fail in play, and holds the accepted
 * set for the whole game. Load runs Problem over each record as it is read, then hands the
 * finished library to Use, and Current and Find serve it from there. The figures have to be loaded
 * first, because the checks look up figures and controllers in the animation library. Problem
 * stops at the first fault it meets and names the content field, so an empty result means that the
 * record passed.
 */
#include "game/stage/DungeonEnemyLibrary.h"

#include <utility>

#include "base/Log.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/FigureModel.h"
#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "game/stage/BodyContentCheck.h"

namespace ostras {
namespace {

constexpr const char* BODIES = "dungeon_enemies";
/// The thinnest body the hero's blows find.
constexpr float THINNEST = 0.6f;

// The one slot behind Load, Use and Current. Its first use registers a release at engine shutdown,
// so the records go then and not with the other statics at program exit. The flag is set before
// the registration so that it happens once.
std::unique_ptr<DungeonEnemyLibrary>& HeldDungeonLibrary() {
    static std::unique_ptr<DungeonEnemyLibrary> library;
    static bool joined = false;
    if (!joined) {
        joined = true;
        Engine::AtShutdown([] { HeldDungeonLibrary().reset(); });
    }
    return library;
}

/// What would go wrong in play with a god's mechanics on this body.
std::optional<std::string> MechanicsProblem(const DungeonEnemyPrefab& body, const AnimatorController* controller) {
    const GodMechanics& mechanics = body.mechanics;
    // DungeonEnemyBase::Create adds the mechanics only to a boss brain, so on a plain body they
    // would be dropped without a word.
    if ((mechanics.hermes || mechanics.skadi) && !body.IsBossBrain())
        return std::string("mechanics: only a boss brain asks a god's mechanics");
    if (const std::optional<SkadiDashSettings>& skadi = mechanics.skadi) {
        if (skadi->dashDuration <= 0.0f || skadi->dashDistance <= 0.0f)
            return std::string("mechanics.skadi: a dash needs a distance and a duration above 0");
        if (auto missing = BodyContentCheck::MissingEffect("mechanics.skadi.dashVFX", skadi->dashVFX)) return missing;
        if (auto missing =
                BodyContentCheck::MissingTrigger("mechanics.skadi.dashAnimTrigger", skadi->dashAnimTrigger, controller))
            return missing;
    }
    return std::nullopt;
}

} // namespace

// For checking a single body; Load makes one BodyContentCheck and shares it among all its records.
std::optional<std::string> DungeonEnemyLibrary::Problem(const DungeonEnemyPrefab& body) {
    return Problem(body, BodyContentCheck());
}

std::optional<std::string> DungeonEnemyLibrary::Problem(const DungeonEnemyPrefab& body, const BodyContentCheck& check) {
    const AnimationLibrary* cast = Animation::Library();
    if (!cast) return std::string("the figures are not loaded");
    const FigureModel* figure = cast->FindFigure(body.figure);
    if (!figure) return fmt::format("figure: no figure \"{}\"", body.figure);
    // A radius of exactly 0.6 passes, 0.5 is refused.
    if (body.colliderRadius < THINNEST)
        return fmt::format("colliderRadius: {} is thinner than the hero's blows find ({})", body.colliderRadius,
                           THINNEST);
    if (body.attackRange <= 0.0f) return std::string("attackRange: must be above 0");
    // The timer is refilled with this interval times a multiplier of at least 0.05, so a value
    // above 0 here keeps each refill above 0.
    if (body.attackInterval <= 0.0f) return std::string("attackInterval: must be above 0");
    if (body.stoppingDistance < 0.0f) return std::string("stoppingDistance: must not be below 0");
    // The shot is fired exactly when the tag shoots; otherwise one of the two is silently never used.
    if (!body.damageTag.IsMelee() && body.projectilePrefab.empty())
        return std::string("projectilePrefab: a Ranged damageTag needs a shot");
    // The reverse mismatch: DungeonEnemyBase chooses melee by the tag, so this shot would go
    // unused. Init logs the same two cases for bodies set up in other ways.
    if (body.damageTag.IsMelee() && !body.projectilePrefab.empty())
        return std::string("damageTag: a body with a shot needs a Ranged tag");
    // Its agent halts this far off, and every attack must still reach the hero from there.
    if (!body.isStationary && body.attackRange <= body.stoppingDistance)
        return fmt::format("attackRange: {} does not reach past where the body stops ({})", body.attackRange,
                           body.stoppingDistance);
    if (auto missing =
            BodyContentCheck::MissingPoint("projectileSpawnPoint", body.projectileSpawnPoint, *figure, body.figure))
        return missing;
    // The field name travels with each effect name, so the message can point at the entry to mend.
    for (auto [field, name] :
         {std::pair<std::string_view, const std::string&>{"projectilePrefab", body.projectilePrefab},
          {"projectileHitVFX", body.projectileHitVFX},
          {"hitParticlePrefab", body.hitParticlePrefab},
          {"deathParticlePrefab", body.deathParticlePrefab},
          {"onHitBleed.statusVFX", body.onHitBleed.statusVFX},
          {"onHitCurse.statusVFX", body.onHitCurse.statusVFX},
          {"onHitCurse.detonationVFX", body.onHitCurse.detonationVFX}})
        if (auto missing = BodyContentCheck::MissingEffect(field, name)) return missing;
    for (size_t index = 0; index < body.bossAttacks.size(); ++index) {
        const BossAttackConfig& row = body.bossAttacks[index];
        // Counted from 0, so the third row is reported as bossAttacks.2.
        const std::string at = fmt::format("bossAttacks.{}", index);
        if (row.triggerName.empty()) return fmt::format("{}.triggerName: a row plays a clip of its own", at);
        // The row's range is worked out from the body's own attackRange. Equal is refused too: a
        // range of 2 with a stop at 2 would leave the attack at the very edge of its reach.
        if (row.GetRange(body.attackRange) <= body.stoppingDistance)
            return fmt::format("{}.attackRange: {} does not reach past where the body stops ({})", at,
                               row.GetRange(body.attackRange), body.stoppingDistance);
        // A row without a shot of its own swings or shoots by its own tag, and what it shoots is the body's shot.
        if (!row.useProjectile && row.damageTag.IsMelee() != body.damageTag.IsMelee())
            return fmt::format("{}.damageTag: a row without a shot of its own swings or shoots as its body does", at);
        if (auto problem = BodyContentCheck::RowProblem(row, *figure, body.figure))
            return fmt::format("{}.{}", at, *problem);
    }
    // Gathers what the special attack checks need to know about this body. It refers to the figure
    // and its name without copying them, so it must not outlive this call. A figure that names no
    // controller gives a null one.
    const BodyContentCheck::Host host{
        .figure = *figure,
        .figureName = body.figure,
        .controller = figure->controller.empty() ? nullptr : cast->FindController(figure->controller),
        .stoppingDistance = body.stoppingDistance};
    if (auto problem = MechanicsProblem(body, host.controller)) return problem;
    const std::vector<BossSpecialAttackConfig>& specials = body.specials.specialAttacks;
    for (size_t index = 0; index < specials.size(); ++index) {
        // An inactive record is never cast, so nothing of it can go wrong.
        if (!specials[index].active) continue;
        if (auto problem = check.SpecialProblem(host, specials[index]))
            return fmt::format("specials.specialAttacks.{}.{}", index, *problem);
    }
    return std::nullopt;
}

// All or nothing: Use comes last, so when a record cannot be read or is refused, the library in
// use before stays as it was.
Result<const DungeonEnemyLibrary*> DungeonEnemyLibrary::Load(const std::filesystem::path& content) {
    if (!Animation::Library()) return Failure{"dungeon_enemies: the figures are not loaded"};
    DungeonEnemyLibrary library;
    const BodyContentCheck check;
    auto read = Content::ReadEach<DungeonEnemyPrefab>(
        content, BODIES, [&check](const DungeonEnemyPrefab& body) { return Problem(body, check); });
    if (!read) return Failure{std::move(read.error)};
    for (auto& entry : *read) {
        auto held = std::make_shared<const DungeonEnemyPrefab>(std::move(entry.second));
        // The id is read from the held record, since the entry was moved from just above. emplace
        // does not overwrite, so the first of two equal ids would stay.
        library.bodies.emplace(held->id, held);
    }
    Use(std::move(library));
    return Current();
}

// Null before the first Use and again after the release at shutdown, so callers have to test it,
// as DungeonEnemyBase::Create does.
const DungeonEnemyLibrary* DungeonEnemyLibrary::Current() {
    return HeldDungeonLibrary().get();
}

// Frees the library held before, so a pointer kept from an earlier Current no longer holds.
// Records that were handed out by Find live on through their shared references.
void DungeonEnemyLibrary::Use(DungeonEnemyLibrary library) {
    HeldDungeonLibrary() = std::make_unique<DungeonEnemyLibrary>(std::move(library));
}

// An unknown id gives null, not an error; reporting it is left to the caller.
DungeonEnemyLibrary::BodyRef DungeonEnemyLibrary::Find(std::string_view id) const {
    auto found = bodies.find(id);
    return found == bodies.end() ? nullptr : found->second;
}

} // namespace ostras
