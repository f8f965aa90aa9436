#pragma once

/// The plate over the hero: its title, its name, and a bar and figures of its hit points, on the world canvas.
namespace ostras {
class PlayerNamePlate;
class WorldCanvas;
} // namespace ostras

namespace ostras::screens {

PlayerNamePlate& BuildNamePlate(WorldCanvas& canvas);
/// What every fight scene shows over its world: the world canvas, the hero's plate on it, and the damage numbers,
/// the hero's own rising from above its plate so that they never cover it.
PlayerNamePlate& BuildWorldLabels();

} // namespace ostras::screens
