/*
 * Builds a god's mechanics from content and checks that content beforehand. AddGodMechanics adds
 * one component for each block of settings present and, for Freyja, creates the worn parts her
 * mechanic later shows and hides. GodMechanicsProblem walks the blocks in a fixed order and
 * returns the first fault as text, or nothing. The small helpers above them each answer one
 * question about the body, a part or a list of findings.
 */
#include "game/modes/pantheon/gods/GodMechanicsSetup.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Figure.h"
#include "engine/render/FigureRenderer.h"
#include "engine/scene/Object.h"
#include "game/modes/pantheon/gods/AresBerserkMechanic.h"
#include "game/modes/pantheon/gods/FreyjaValkyrieMechanic.h"
#include "game/modes/pantheon/gods/HermesKiteMechanic.h"
#include "game/modes/pantheon/gods/PersephoneBleedMechanic.h"
#include "game/modes/pantheon/gods/SkadiDashMechanic.h"
#include "game/modes/pantheon/gods/ThemisJudgmentMechanic.h"
#include "game/stage/BodyContentCheck.h"
#include "rules/stage/DungeonEnemyPrefab.h"

namespace ostras {
namespace {

/// A figure without an animator worn at a point of the god's figure, shown or hidden; empty without a part.
Ref<Object> WearPart(Figure& body, const std::optional<WornPart>& part, const char* name, bool shown) {
    // A part is optional in the content; the empty reference returned here is skipped when the
    // change shows or hides parts.
    if (!part) return {};
    Object& worn = Object::Create(name, &body.Owner());
    // The renderer is added only when the figure could be added, so an unknown figure leaves an
    // object that draws nothing.
    if (Animation::AddFigure(worn, part->figure)) worn.Add<FigureRenderer>();
    body.Attach(worn, part->point);
    // The starting visibility is set here, before the mechanic takes over.
    worn.SetActive(shown);
    return worn;
}

/// Whether the body has an active special of that kind.
bool HasSpecial(const DungeonEnemyPrefab& body, SpecialAttackType type) {
    // Inactive records do not count: a body whose one special of this type is switched off is
    // treated as having none.
    return std::ranges::any_of(body.specials.specialAttacks, [type](const BossSpecialAttackConfig& record) {
        return record.active && record.type == type;
    });
}

// Like HasSpecial, this looks at active records only, but matches the phase and ignores the type.
bool HasPhase(const DungeonEnemyPrefab& body, SpecialPhase phase) {
    return std::ranges::any_of(body.specials.specialAttacks, [&](const BossSpecialAttackConfig& record) {
        return record.active && record.phase == phase;
    });
}

// Names what is wrong with one worn part, with the field in front so that the content can be
// found. The figure is checked before the point, so a part with both wrong reports the figure
// first. A part left out is no problem.
std::optional<std::string> PartProblem(std::string_view field, const std::optional<WornPart>& part,
                                       const FigureModel& figure, std::string_view figureName) {
    if (!part) return std::nullopt;
    // With no library loaded no figure can be found, so that case reports the same problem as an
    // unknown name.
    const AnimationLibrary* cast = Animation::Library();
    if (!cast || !cast->FindFigure(part->figure))
        return fmt::format("{}.figure: no figure \"{}\"", field, part->figure);
    // The point is looked up on the god's own figure, not on the part's, because the part hangs
    // from the god. An empty name is refused without a lookup.
    if (part->point.empty() || !figure.Attachment(part->point))
        return fmt::format("{}.point: no point \"{}\" on {}", field, part->point, figureName);
    return std::nullopt;
}

// Gives back the earliest finding in the order written. The whole list is built before the call,
// so every check in it runs even when the first already failed; the checks must therefore not rely
// on one another.
std::optional<std::string> FirstProblem(std::initializer_list<std::optional<std::string>> problems) {
    for (const auto& problem : problems)
        if (problem) return problem;
    return std::nullopt;
}

} // namespace

// Each block of settings is independent, so a god may carry several mechanics at once. Settings
// are copied into the component, so a later change there, such as Hermes correcting his stop
// distance, leaves the content as it was.
void AddGodMechanics(Object& god, Figure& figure, const GodMechanics& mechanics) {
    if (mechanics.ares) god.Add<AresBerserkMechanic>().settings = *mechanics.ares;
    if (mechanics.freyja) {
        auto& valkyrie = god.Add<FreyjaValkyrieMechanic>();
        // The settings must be in place before the three parts are made, since those read their
        // figures and points from them.
        valkyrie.settings = *mechanics.freyja;
        // Staff shown, spear and wings hidden: the exact opposite of what the mechanic's Transform
        // sets.
        valkyrie.staffObject = WearPart(figure, valkyrie.settings.staffObject, "Staff", true);
        valkyrie.spearObject = WearPart(figure, valkyrie.settings.spearObject, "Spear", false);
        valkyrie.wingsObject = WearPart(figure, valkyrie.settings.wingsObject, "Wings", false);
    }
    if (mechanics.persephone) god.Add<PersephoneBleedMechanic>().settings = *mechanics.persephone;
    if (mechanics.themis) god.Add<ThemisJudgmentMechanic>().settings = *mechanics.themis;
    if (mechanics.hermes) god.Add<HermesKiteMechanic>().settings = *mechanics.hermes;
    if (mechanics.skadi) god.Add<SkadiDashMechanic>().settings = *mechanics.skadi;
}

// Stops at the first fault, so content with several needs a further run after each is mended. The
// order is boss brain, Ares, Freyja, Persephone, Themis, Skadi.
std::optional<std::string> GodMechanicsProblem(const DungeonEnemyPrefab& body, const FigureModel& figure,
                                               const AnimatorController* controller) {
    const GodMechanics& mechanics = body.mechanics;
    // Leaves before the boss test, so ordinary bodies without mechanics pass.
    if (!mechanics.Any()) return std::nullopt;
    if (!body.IsBossBrain())
        return std::string("mechanics: only a boss brain (a body with attack rows or specials) carries them");
    if (const auto& ares = mechanics.ares) {
        if (auto problem = FirstProblem(
                {BodyContentCheck::MissingEffect("mechanics.ares.berserkAuraVFX", ares->berserkAuraVFX),
                 BodyContentCheck::MissingTrigger("mechanics.ares.berserkTrigger", ares->berserkTrigger, controller)}))
            return problem;
    }
    if (const auto& freyja = mechanics.freyja) {
        // Transform calls EnterPhaseTwo, which needs at least one active special of that phase to
        // have something to move on to.
        if (!HasPhase(body, SpecialPhase::PhaseTwo))
            return std::string(
                "mechanics.freyja: the change starts a second phase, and no active special is of PhaseTwo");
        if (auto problem =
                FirstProblem({PartProblem("mechanics.freyja.staffObject", freyja->staffObject, figure, body.figure),
                              PartProblem("mechanics.freyja.spearObject", freyja->spearObject, figure, body.figure),
                              PartProblem("mechanics.freyja.wingsObject", freyja->wingsObject, figure, body.figure),
                              BodyContentCheck::MissingEffect("mechanics.freyja.transformVFX", freyja->transformVFX),
                              BodyContentCheck::MissingTrigger("mechanics.freyja.transformTrigger",
                                                               freyja->transformTrigger, controller)}))
            return problem;
    }
    if (const auto& persephone = mechanics.persephone) {
        if (!HasSpecial(body, SpecialAttackType::Detonation))
            return std::string("mechanics.persephone: no active Detonation special to force");
        // The cap has to reach the threshold: a cap of 3 with a threshold of 5 is refused, while 5
        // with 5 passes. A disabled bleed is refused whatever its cap.
        if (!body.onHitBleed.Enabled() || body.onHitBleed.maxStacks < persephone->stackThreshold)
            return fmt::format("mechanics.persephone.stackThreshold: the body's on-hit bleed never reaches {} stacks",
                               persephone->stackThreshold);
    }
    if (const auto& themis = mechanics.themis) {
        if (!HasSpecial(body, SpecialAttackType::JudgmentStrike))
            return std::string("mechanics.themis: no active JudgmentStrike special to open the verdict");
        if (auto problem = FirstProblem(
                {BodyContentCheck::MissingTrigger("mechanics.themis.verdictAnimTrigger", themis->verdictAnimTrigger,
                                                  controller),
                 BodyContentCheck::MissingEffect("mechanics.themis.verdictCastVFX", themis->verdictCastVFX),
                 BodyContentCheck::MissingEffect("mechanics.themis.verdictBlastVFX", themis->verdictBlastVFX),
                 BodyContentCheck::MissingEffect("mechanics.themis.verdictHitVFX", themis->verdictHitVFX)}))
            return problem;
    }
    if (const auto& skadi = mechanics.skadi) {
        // Zero and negative values are both refused, for either field.
        if (skadi->dashDuration <= 0.0f || skadi->dashDistance <= 0.0f)
            return std::string("mechanics.skadi: a dash needs a distance and a duration above 0");
        if (auto problem = FirstProblem({BodyContentCheck::MissingEffect("mechanics.skadi.dashVFX", skadi->dashVFX),
                                         BodyContentCheck::MissingTrigger("mechanics.skadi.dashAnimTrigger",
                                                                          skadi->dashAnimTrigger, controller)}))
            return problem;
    }
    return std::nullopt;
}

} // namespace ostras
