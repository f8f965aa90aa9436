#pragma once

/// The plate over the hero: its title, its name, and a bar and figures of its hit points, on the world canvas.
namespace ostras {
class PlayerNamePlate;
class WorldCanvas;
} // namespace ostras

namespace ostras::screens {

PlayerNamePlate& BuildNamePlate(WorldCanvas& canvas);

} // namespace ostras::screens
