/*
 * Checks that default services answer before anything is installed, that installed ones take their
 * place, and that a reset or an engine shutdown ends those and brings the defaults back. The
 * services are global, so the first test resets them before it looks.
 */
#include "engine/services/Services.h"

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"

namespace ostras {
namespace {

/// A clock that says when it ends, to show that a reset really ends what was installed.
class WatchedClock final : public Clock {
public:
    explicit WatchedClock(bool& ended) : _ended(ended) {}
    ~WatchedClock() override { _ended = true; }
    double UtcNow() const override { return 1.0e9; }
    double RealSeconds() const override { return 5.0; }
    int UtcOffsetMinutes(double) const override { return 0; }

private:
    // Belongs to the test and is written by the destructor, so it must outlive the installed
    // clock.
    bool& _ended;
};

TEST(Services, StandInsServeUntilSomethingIsInstalledAndAfterAReset) {
    Services::Reset();
    EXPECT_EQ(Services::Clock().UtcNow(), SteppedClock::START);
    EXPECT_EQ(Services::Clock().RealSeconds(), 0.0);
    EXPECT_EQ(Services::Device().Id(), FixedDevice::ID);
    // Kept to show after the reset that the random sequence begins again from the same seed.
    uint64_t firstDraw = Services::Random().NextUInt64();
    EXPECT_EQ(firstDraw, Random(ServiceSet::DEFAULT_SEED).NextUInt64());

    bool ended = false;
    // Only the clock and the seed are given, yet the preferences used next still work.
    Services::Install({.clock = std::make_unique<WatchedClock>(ended), .seed = 77});
    Services::Preferences().SetInt("TargetFPS", 30);
    EXPECT_EQ(Services::Clock().UtcNow(), 1.0e9);
    EXPECT_EQ(Services::Random().NextUInt64(), Random(77).NextUInt64());
    EXPECT_EQ(Services::Preferences().GetInt("TargetFPS"), 30);

    Services::Reset();
    EXPECT_TRUE(ended);
    EXPECT_EQ(Services::Clock().UtcNow(), SteppedClock::START);
    EXPECT_FALSE(Services::Preferences().HasKey("TargetFPS")) << "a new launch starts from nothing";
    EXPECT_EQ(Services::Random().NextUInt64(), firstDraw) << "and from the same seed";
}

TEST(Services, EndWithTheEngine) {
    // Runs twice, because clearing the services only at the first shutdown would pass a single
    // round.
    for (int launch = 0; launch < 2; ++launch) {
        bool ended = false;
        Services::Install({.clock = std::make_unique<WatchedClock>(ended)});
        Engine::Shutdown();
        EXPECT_TRUE(ended) << "launch " << launch;
        EXPECT_EQ(Services::Clock().UtcNow(), SteppedClock::START);
    }
}

} // namespace
} // namespace ostras
