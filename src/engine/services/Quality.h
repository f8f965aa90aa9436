#pragma once

#include <array>
#include <span>
#include <string_view>

/// How much the machine is asked to draw: three presets, from "Performant" for a weak machine to "High Fidelity",
/// and a frame cap. The game's graphics settings choose them; the host reads them before every frame and applies
/// what it owns (the window's multisampling, vertical sync and the cap), and the renderer and the effects read the
/// rest when they draw (how many point lights are lit, how many particles an effect spends). A change takes effect
/// at the next frame, without reopening the window. Engine::Shutdown goes back to the defaults.
namespace ostras {

struct QualityPreset {
    std::string_view name;
    /// Samples taken of each pixel of the window's frame; 0 takes one, with no multisampling.
    int msaaSamples = 0;
    /// Multiplies the particles that each effect emits.
    float particleScale = 1.0f;
    /// The most point lights lit at once.
    int pointLights = 0;
};

class Quality {
public:
    static constexpr std::array<QualityPreset, 3> PRESETS{{
        {.name = "Performant", .msaaSamples = 0, .particleScale = 0.5f, .pointLights = 2},
        {.name = "Balanced", .msaaSamples = 2, .particleScale = 0.75f, .pointLights = 4},
        {.name = "High Fidelity", .msaaSamples = 4, .particleScale = 1.0f, .pointLights = 8},
    }};
    /// A desktop has the power for the best.
    static constexpr int DEFAULT_PRESET = 2;
    static constexpr std::array<int, 3> FRAME_RATES{30, 60, 120};
    static constexpr int DEFAULT_FRAME_RATE = 60;

    static std::span<const QualityPreset> Presets() { return PRESETS; }
    /// The index in PRESETS of the preset in use.
    static int Index() { return _index; }
    static const QualityPreset& Current() { return PRESETS[static_cast<size_t>(_index)]; }
    /// An index past either end selects the preset at that end.
    static void Select(int index);

    /// The most frames drawn in a second.
    static int TargetFrameRate() { return _frameRate; }
    /// One of FRAME_RATES; any other rate sets the default.
    static void SetTargetFrameRate(int framesPerSecond);
    /// Presents each frame at the screen's refresh, where the machine allows it, as well as under the cap.
    static bool VSync() { return _vsync; }
    static void SetVSync(bool on);
    /// Whether the screen may dim and sleep while the game runs; the main map keeps it awake.
    static bool ScreenSleep() { return _screenSleep; }
    static void SetScreenSleep(bool allowed);

private:
    static void Changed();

    static inline int _index = DEFAULT_PRESET;
    static inline int _frameRate = DEFAULT_FRAME_RATE;
    static inline bool _vsync = true;
    static inline bool _screenSleep = true;
    static inline bool _resetAtShutdown = false;
};

} // namespace ostras
