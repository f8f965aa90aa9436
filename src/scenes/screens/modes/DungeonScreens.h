#pragma once

/// The dungeon scene's two widgets: the overlay of a run (the dungeon and floor, the countdown, the boss's bar, the
/// Vault's kills or the Crucible's damage, and the retreat with its question), and the pop-up that ends the run.
namespace ostras {
class DungeonResultUI;
class DungeonUI;
} // namespace ostras

namespace ostras::screens {

void BuildDungeonOverlay(DungeonUI& overlay);
void BuildDungeonResult(DungeonResultUI& result);

} // namespace ostras::screens
