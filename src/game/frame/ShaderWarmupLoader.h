#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "game/frame/account/LoginPartners.h"

/// Compiles the drawing's programs (ShaderWarmUp) before play, a few each frame while the loading overlay shows, so
/// that no effect stalls the frame the first time it is drawn. The login calls it once the save has come down, with
/// the stretch of the overlay's bar it may fill; the bar follows the programs compiled, and the login goes on once
/// the last one is. It warms once per run of the game: a second call, after signing out and in again too, is done at
/// once.
///
/// One lives under the holder kept across scene loads and is the login's warm-up (LoginWarmup); a second destroys
/// its own object.
namespace ostras {

class ShaderWarmupLoader final : public Component, public LoginWarmup {
public:
    static constexpr const char* STATUS = "Loading skill effects... the first time may take longer...";

    static inline Ref<ShaderWarmupLoader> Instance;

    /// Programs compiled in one frame, which bounds that frame's stall; below 1 counts as 1.
    int variantsPerFrame = 6;

    /// Compiles every program while moving the overlay's bar from `from` to `to`, then calls `onDone`; at once when
    /// the warm-up already ran in this run of the game, or there is nothing to compile.
    void WarmAll(float from, float to, std::function<void()> onDone) override;
    /// Whether the warm-up was started in this run of the game.
    static bool Warmed() { return _warmed; }

private:
    void OnCreate() override;
    Routine Run(float from, float to, std::function<void()> onDone);

    static inline bool _warmed = false;
};

} // namespace ostras
