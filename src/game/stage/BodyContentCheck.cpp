/*
 * Checks a body's attack rows and special attack records against the content they name: effects,
 * sounds, attachment points and animator parameters. Each check returns nothing when all is well,
 * or one line that starts with the field at fault. RowProblem and SpecialProblem chain the small
 * Missing checks and stop at the first problem, so a record with several needs several runs. Empty
 * names pass the small checks, since they stand for a field left unused. The sound names are
 * gathered once, in the constructor; effects are looked up at each check.
 */
#include "game/stage/BodyContentCheck.h"

#include <type_traits>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/FigureModel.h"
#include "engine/audio/Sounds.h"
#include "engine/effects/Effects.h"
#include "game/stage/BossSpecialAttackSystem.h"

namespace ostras {
namespace {

/// The effects a special's record names: every text field whose name ends in "VFX", and the looks of the soul orb
/// and the blades. Read off the record's own field list, so that a kind's new effect is checked with the rest.
class RecordEffects {
public:
    // Called by the record's JsonFields with its field names in one text and the values in the
    // same order.
    template <class... Types>
    void Fields(std::string_view names, const Types&... fields) {
        // The list must advance once for each field, text or not, or the later names would slip
        // onto the wrong values. The comma fold runs from left to right, which keeps the pairs in
        // step.
        json::NameList list(names);
        (Take(list.Next(), fields), ...);
    }

    // Holds pointers to the record's own strings, not copies, so it may be used only while the
    // record lives.
    std::vector<std::pair<std::string_view, const std::string*>> named;

private:
    // Compiles to nothing for numbers, flags and other types. Of the text fields, one named
    // "hitVFX" is kept by its ending, while "castSFX" is passed over.
    template <class T>
    void Take(std::string_view field, const T& value) {
        if constexpr (std::is_same_v<T, std::string>) {
            if (field.ends_with("VFX") || field == "soulDrainProjectilePrefab" || field == "bladeFanProjectile")
                named.emplace_back(field, &value);
        }
    }
};

/// The kinds that act on a dungeon body alone: on the main map they would end at once and do nothing.
bool NeedsDungeonBody(SpecialAttackType type) {
    using enum SpecialAttackType;
    // A new kind that works only in a dungeon must be added here, or SpecialProblem will let it
    // through on the main map.
    return type == MultiShot || type == SpiritSummon || type == TricksterStep || type == MirrorImage;
}

/// The field that gives a kind's approach range, for the kinds whose range is bounded.
std::string_view ReachField(SpecialAttackType type) {
    // Serves the error text only; the range itself comes from GetAttackRange, so the two must
    // agree on which field bounds a kind.
    switch (type) {
        case SpecialAttackType::Slash: return "slashRange";
        case SpecialAttackType::Charge: return "chargeDistance";
        case SpecialAttackType::Slam: return "slamMaxDistance";
        case SpecialAttackType::SelfAOE: return "selfAoeRadius";
        case SpecialAttackType::SoulDrain: return "soulDrainRange";
        case SpecialAttackType::MultiShot: return "multiShotRange";
        case SpecialAttackType::Detonation: return "detonationRadius";
        // Kinds not listed have no range field to blame, so a message about them points at the
        // type.
        default: return "type";
    }
}

// The kind must match as well as the name: a bool called "Slam" does not pass as a trigger. A
// negative index means the controller has no such parameter, and is tested before it is used as an
// index.
bool IsParameter(const AnimatorController& controller, std::string_view name, ParameterKind kind) {
    const int index = controller.ParameterIndex(name);
    return index >= 0 && controller.Parameters()[static_cast<size_t>(index)].kind == kind;
}

} // namespace

std::optional<std::string> BodyContentCheck::MissingTrigger(std::string_view field, const std::string& name,
                                                            const AnimatorController* controller) {
    // Without a controller there is nothing to compare with, so the name passes unchecked.
    if (!controller || name.empty() || IsParameter(*controller, name, ParameterKind::Trigger)) return std::nullopt;
    return fmt::format("{}: no trigger \"{}\" in {}", field, name, controller->Name());
}

// Copies the names known at this moment into a set; sounds added later are reported as missing by
// this object.
BodyContentCheck::BodyContentCheck() {
    const std::vector<std::string> names = Sounds::Names();
    _sounds.insert(names.begin(), names.end());
}

std::optional<std::string> BodyContentCheck::MissingEffect(std::string_view field, const std::string& name) {
    if (name.empty() || Effects::Find(name)) return std::nullopt;
    return fmt::format("{}: no effect \"{}\"", field, name);
}

std::optional<std::string> BodyContentCheck::MissingPoint(std::string_view field, const std::string& point,
                                                          const FigureModel& figure, std::string_view figureName) {
    if (point.empty() || figure.Attachment(point)) return std::nullopt;
    return fmt::format("{}: no point \"{}\" on {}", field, point, figureName);
}

std::optional<std::string> BodyContentCheck::RowProblem(const BossAttackConfig& row, const FigureModel& figure,
                                                        std::string_view figureName) {
    // Needs its own test, because MissingEffect lets an empty name pass and a shot row with no
    // shot would go unreported.
    if (row.useProjectile && row.projectilePrefab.empty())
        return std::string("projectilePrefab: a shot row needs a shot");
    if (auto missing = MissingPoint("projectileSpawnPoint", row.projectileSpawnPoint, figure, figureName))
        return missing;
    // The first pair spells out its type so that the whole list holds references to the row's
    // strings.
    for (auto [field, name] : {std::pair<std::string_view, const std::string&>{"attackVFX", row.attackVFX},
                               {"hitVFX", row.hitVFX},
                               {"projectilePrefab", row.projectilePrefab},
                               {"projectileHitVFX", row.projectileHitVFX}})
        if (auto missing = MissingEffect(field, name)) return missing;
    return std::nullopt;
}

std::optional<std::string> BodyContentCheck::MissingSound(std::string_view field, const std::string& name) const {
    if (name.empty() || _sounds.contains(name)) return std::nullopt;
    return fmt::format("{}: no sound \"{}\"", field, name);
}

// Tests whether the special can work at all before it looks at the names: first the map, then the
// range, then animator, sounds, effects and points. The order settles which problem is reported
// when there are several.
std::optional<std::string> BodyContentCheck::SpecialProblem(const Host& host,
                                                            const BossSpecialAttackConfig& record) const {
    if (host.mainMap && NeedsDungeonBody(record.type))
        return fmt::format("type: {} needs a dungeon body and does nothing on the main map",
                           SpecialAttackTypeName(record.type));
    const float reach = BossSpecialAttackSystem::GetAttackRange(record);
    // A reach equal to the stopping distance fails too: with a body that stops at 3, a range of 3
    // is reported and 3.5 passes. Kinds at ANY_RANGE or above are not bounded and skip the test.
    if (reach < BossSpecialAttackSystem::ANY_RANGE && reach <= host.stoppingDistance)
        return fmt::format("{}: {} does not reach past where the body stops ({})", ReachField(record.type), reach,
                           host.stoppingDistance);
    const AnimatorController* controller = host.controller;
    if (auto missing = MissingTrigger("animTrigger", record.animTrigger, controller)) return missing;
    // The drain holds its clip with a bool for as long as it lasts.
    if (controller && record.type == SpecialAttackType::SoulDrain && !record.soulDrainAnimTrigger.empty() &&
        !IsParameter(*controller, record.soulDrainAnimTrigger, ParameterKind::Bool))
        return fmt::format("soulDrainAnimTrigger: no bool \"{}\" in {}", record.soulDrainAnimTrigger,
                           controller->Name());
    for (auto [field, sound] :
         {std::pair<std::string_view, const std::string&>{"castSFX", record.castSFX}, {"hitSFX", record.hitSFX}})
        if (auto missing = MissingSound(field, sound)) return missing;
    RecordEffects effects;
    // The record lists its own fields to the collector, the same list that names them in JSON, so
    // the messages use the names found in the data.
    record.JsonFields(effects);
    for (auto [field, name] : effects.named)
        if (auto missing = MissingEffect(field, *name)) return missing;
    // Unlike the effects, the points are listed by hand, so a new spawn point field must be added
    // here to be checked.
    for (auto [field, point] :
         {std::pair<std::string_view, const std::string&>{"hazardCastVFXSpawnPoint", record.hazardCastVFXSpawnPoint},
          {"slamVFXSpawnPoint", record.slamVFXSpawnPoint}})
        if (auto missing = MissingPoint(field, point, host.figure, host.figureName)) return missing;
    return std::nullopt;
}

} // namespace ostras
