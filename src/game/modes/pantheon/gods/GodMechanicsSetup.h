#pragma once

#include <optional>
#include <string>

#include "rules/modes/pantheon/GodMechanics.h"

/// Puts a god's mechanics on its body as its content gives them, each beside the boss brain on the body's object,
/// with the model parts they show and hide worn at points of the god's figure. Called before the body's `Init`,
/// which collects the mechanics.
namespace ostras {

class AnimatorController;
class Figure;
class FigureModel;
class Object;
struct DungeonEnemyPrefab;

void AddGodMechanics(Object& god, Figure& figure, const GodMechanics& mechanics);

/// What would go wrong in play with a body's mechanics, as the field and the fault: a mechanic on
/// a body that is no boss brain, a special it forces that the body lacks, a bleed that can never reach the stacks it
/// waits for, a trigger the body's controller lacks (`controller` null when it plays no clips), a part's figure or
/// point that is not there, an effect that is not loaded. None when it is sound.
std::optional<std::string> GodMechanicsProblem(const DungeonEnemyPrefab& body, const FigureModel& figure,
                                               const AnimatorController* controller);

} // namespace ostras
