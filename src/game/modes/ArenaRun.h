#pragma once

#include <string_view>

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

/// What a dungeon run and a pantheon run do alike: the hero brought back from the record on the way in, the bodies
/// stopped where they stand when the run ends, and a boss's death played in slow motion.
namespace ostras {

class DungeonEnemyBase;
class Object;
class PlayerController;

/// Wakes the hero's default model (found even while switched off), waits at most `wait` game seconds for the hero,
/// and restores it from the record with saving held meanwhile: a run left halfway lets saving go again. The hero,
/// or null when none came, which is logged as the error `heroMissing`; a restore is logged as `restored`.
Task<Ref<PlayerController>> RestoreArenaHero(double wait, std::string_view heroMissing, std::string_view restored);

/// Stands the hero at `spawn`, facing its way, with its mover held off for the jump so that nothing pushes it back.
void PlaceArenaHero(PlayerController& hero, const Object& spawn);

/// Stops a body's own steps, its walking and its walk cycle. Inside the body's own death this leaves its dissolve
/// running.
void StopArenaBody(DungeonEnemyBase& body);

/// The world's clock and its physics step at `scale` of their speed for `seconds` of real time, and back to full
/// speed when that ends or the routine is stopped (its scene ends first).
Routine DeathSlowMotion(float scale, double seconds, float fixedStep);

} // namespace ostras
