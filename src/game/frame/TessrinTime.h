#pragma once

/// The frame's times, read from the engine once a frame, at the start of the dispatcher's first step, and kept here
/// for everything that runs from its lists. All in seconds; "real" times ignore the time scale.
namespace ostras {

class TessrinTime {
public:
    /// The frame's step in game time.
    static inline float deltaTime = 0.0f;
    /// Game time since the game started.
    static inline float time = 0.0f;
    /// Game time since the current scene was loaded.
    static inline float timeSinceLevelLoad = 0.0f;
    static inline double timeSinceLevelLoadDouble = 0.0;
    /// Real time since the game started.
    static inline float realTime = 0.0f;
    static inline double realTimeDouble = 0.0;
    /// The frame's step in real time, for interface motion that a pause must not stop.
    static inline float GUIdeltaTime = 0.0f;

    /// Reads every field from the engine's clocks.
    static void Refresh();
    /// Reads the real frame step alone.
    static void Update_GUI_DeltaTime();
};

} // namespace ostras
