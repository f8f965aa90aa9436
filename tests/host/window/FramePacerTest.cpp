#include "host/window/FramePacer.h"

#include <gtest/gtest.h>

namespace ostras {
namespace {

/// Plays `frames` frames of `work` seconds each, whose sleeps overshoot by `overshoot`; the time they took.
double Play(FramePacer& pacer, double& now, int frames, double work, double overshoot = 0.0) {
    const double start = now;
    for (int frame = 0; frame < frames; ++frame) {
        const double wait = pacer.Wait(now);
        now += wait > 0.0 ? wait + overshoot : 0.0;
        now += work;
    }
    return now - start;
}

TEST(FramePacer, HoldsTheRateOnAverageThoughSleepsOvershoot) {
    for (int rate : {30, 60, 120}) {
        FramePacer pacer(rate);
        double now = 100.0;
        const double took = Play(pacer, now, 10 * rate, 0.004, 0.0007);
        EXPECT_NEAR(took, 10.0, 1.0 / rate) << rate << " frames a second";
    }
}

TEST(FramePacer, AHitchIsNotFollowedByABurstOfFrames) {
    const double period = 1.0 / 60;
    FramePacer pacer(60);
    double now = 0.0;
    Play(pacer, now, 5, 0.005);
    now += 0.1; // A frame far longer than a period.
    EXPECT_EQ(pacer.Wait(now), 0.0);
    now += 0.005;
    const double wait = pacer.Wait(now);
    EXPECT_NEAR(wait, period - 0.005, 1e-9) << "the next frame waits its whole period again";

    // Late by less than a period, the frames keep to their beat.
    now += wait + period + 0.004;
    EXPECT_EQ(pacer.Wait(now), 0.0);
    now += 0.004;
    EXPECT_NEAR(pacer.Wait(now), period - 0.008, 1e-9);
}

TEST(FramePacer, ANewRateTakesOverAndNoRatePacesNothing) {
    FramePacer pacer(60);
    double now = 0.0;
    Play(pacer, now, 3, 0.001);
    pacer.SetRate(30);
    Play(pacer, now, 1, 0.001);
    EXPECT_NEAR(Play(pacer, now, 30, 0.001), 1.0, 1e-6);
    pacer.SetRate(0);
    EXPECT_NEAR(Play(pacer, now, 100, 0.001), 1.0 / 30 - 0.001 + 100 * 0.001, 1e-6)
        << "only the frame already due waits";
}

} // namespace
} // namespace ostras
