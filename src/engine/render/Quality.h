#pragma once

#include <string>
#include <string_view>
#include <vector>

/// How much the drawing does for a frame: the presets that the player's graphics setting picks from, by name.
/// They differ where a phone feels it: multisampling, the particles drawn and the point lights that light a frame.
/// The drawing reads the current preset as it builds each frame, so a change shows in the next one.
namespace ostras {

struct Quality {
    std::string name;
    /// Samples per pixel of the world's picture; 0 draws it without multisampling.
    int msaaSamples = 0;
    /// The most point lights that light one frame; those nearest to where the camera looks win.
    int pointLights = 4;
    /// The most particle quads drawn in one frame; sources are asked in turn until it is spent.
    int particleBudget = 1000;
    /// The share of each particle system's own maximum that may be alive at once (1 at "Balanced").
    float particleShare = 1.0f;

    /// "Performant", "Balanced" and "High Fidelity", in that order.
    static const std::vector<Quality>& Presets();
    /// The preset of that name, ignoring case; -1 for none.
    static int Find(std::string_view name);
    static int CurrentIndex() { return _current; }
    static const Quality& Current() { return Presets()[static_cast<size_t>(_current)]; }
    /// An index outside the presets changes nothing. The engine's shutdown goes back to "Balanced".
    static void Select(int index);

private:
    static constexpr int BALANCED = 1;
    static inline int _current = BALANCED;
    static inline bool _resetAtShutdown = false;
};

} // namespace ostras
