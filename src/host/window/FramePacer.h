#pragma once

#include <optional>

namespace ostras {

/// Keeps frames from coming faster than a target rate. Each frame is due one period after the one before, so the
/// rate holds on average though every sleep overshoots a little. A frame that begins more than a period late starts
/// the count again from then, so that a hitch is not followed by a burst of frames catching up.
class FramePacer {
public:
    explicit FramePacer(int framesPerSecond = 60) { SetRate(framesPerSecond); }

    /// A rate of 0 or less paces nothing.
    void SetRate(int framesPerSecond);
    double Period() const { return _period; }

    /// How long to wait, at `now` on a steady clock in seconds, before the next frame may begin.
    double Wait(double now);

private:
    double _period = 0.0;
    std::optional<double> _due;
};

} // namespace ostras
