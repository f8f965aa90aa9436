/*
 * Checks that the loader compiles the shader programs in batches, one batch a frame, while it
 * moves a progress bar through the range it was given and then reports the end once. A recording
 * compiler, a recording overlay and a stepped clock replace the real ones, so each frame's work
 * and time are exact. The last test runs the loader inside a real login and checks its place in
 * the overlay's sequence.
 */
#include "game/frame/ShaderWarmupLoader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/render/ShaderWarmUp.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "tests/game/frame/AccountFixture.h"

namespace ostras {
namespace {

/// The loading overlay, writing down each call.
class Overlay final : public Component, public LoginOverlay {
public:
    std::vector<std::string> calls;

    void Show(const std::string& status) override { calls.push_back("Show " + status); }
    void SetProgress(float progress, const std::string& status) override {
        // The fixed three decimals matter: they give the numbers equal width, so the recorded
        // texts can be compared in place of the values.
        calls.push_back(fmt::format("{:.3f} {}", progress, status));
    }
    void Hide() override { calls.emplace_back("Hide"); }

private:
    // Registers this overlay as the current one, so the loader's progress lands in the list above.
    void OnCreate() override { LoginOverlay::Instance = this; }
};

class ShaderWarmup : public testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override {
        Engine::Shutdown();
        // The compiler captures the fixture, so it has to be taken out before the fixture is gone.
        ShaderWarmUp::SetCompiler({});
    }

    // Apart from SetUp because one test shuts the engine down and starts it again for each of its
    // cases.
    void Start() {
        auto clock = std::make_unique<SteppedClock>();
        // The pointer is kept before the clock is handed over to the services. It is replaced on
        // each start, together with the clock it leads to.
        _clock = clock.get();
        Services::Install({.clock = std::move(clock)});
        ShaderWarmUp::SetCompiler([this](Program program) { compiled.push_back(static_cast<int>(program)); });
        Object& holder = Object::Create("PersistentManagers");
        overlay = &holder.Add<Overlay>();
        loader = &holder.Add<ShaderWarmupLoader>();
    }

    void Step() {
        // Clock and engine move by the same quarter second, so the time in the log is the number
        // of frames times 0.25.
        _clock->Advance(0.25);
        Engine::Step(0.25);
    }

    static std::string Bar(float progress) { return fmt::format("{:.3f} ", progress); }

    SteppedClock* _clock = nullptr;
    Overlay* overlay = nullptr;
    ShaderWarmupLoader* loader = nullptr;
    std::vector<int> compiled;
    log::Recording logged;
};

TEST_F(ShaderWarmup, CompilesEveryProgramABatchEachFrameAndFillsTheBarItWasGiven) {
    const int total = ShaderWarmUp::Count();
    // The first case uses one program fewer than the total as its batch, which would be zero if
    // there were only one program.
    ASSERT_GT(total, 1);
    std::vector<int> everyProgram;
    for (int program = 0; program < total; ++program) everyProgram.push_back(program);

    struct Case {
        int perFrame;
        int batches;
    };
    // One fewer than all needs two batches, the second with a single program. Zero and negative
    // sizes count as one program a frame, and a size above the total takes everything in one
    // batch.
    for (auto [perFrame, batches] : {Case{total - 1, 2}, {1, total}, {0, total}, {-3, total}, {total * 4, 1}}) {
        SCOPED_TRACE(testing::Message() << "per frame " << perFrame);
        loader->variantsPerFrame = perFrame;
        int done = 0;
        loader->WarmAll(0.9f, 0.98f, [&done] { ++done; });
        ASSERT_EQ(overlay->calls.size(), 2u) << "the first batch goes in the frame of the call";
        EXPECT_EQ(overlay->calls[0], Bar(0.9f) + ShaderWarmupLoader::STATUS);
        // The bar moves with the share of programs done. With ten programs and nine a frame, the
        // first batch would bring it to 0.9 + 0.08 * 9 / 10 = 0.972.
        EXPECT_EQ(overlay->calls[1], Bar(0.9f + 0.08f * std::min(std::max(perFrame, 1), total) / total));
        EXPECT_EQ(static_cast<int>(compiled.size()), std::min(std::max(perFrame, 1), total));

        // Counts from one because the first batch was already done within the call.
        for (int frame = 1; frame < batches; ++frame) {
            EXPECT_EQ(done, 0);
            Step();
        }
        EXPECT_EQ(compiled, everyProgram) << "each program once, in order";
        EXPECT_EQ(overlay->calls.back(), Bar(0.98f)) << "the last batch fills the bar to its end";
        EXPECT_EQ(done, 0) << "the ending comes a frame after the last batch";
        EXPECT_FALSE(logged.Contains("[ShaderWarmup]"));

        Step();
        EXPECT_EQ(done, 1);
        // One call shows the status text, each batch adds one, and the ending adds one more at the
        // full value.
        EXPECT_EQ(overlay->calls.size(), static_cast<size_t>(batches) + 2);
        EXPECT_EQ(overlay->calls.back(), Bar(0.98f));
        EXPECT_TRUE(logged.Contains(fmt::format("[ShaderWarmup] {} variants in {:.2f}s", total, batches * 0.25)));
        for (int frame = 0; frame < 4; ++frame) Step();
        EXPECT_EQ(done, 1) << "done is told once";
        // The texts sort like their numbers because all have the same width. The first entry is
        // left out because its status text would make it sort after an equal number without one.
        for (size_t at = 2; at < overlay->calls.size(); ++at)
            EXPECT_GE(overlay->calls[at], overlay->calls[at - 1]) << "the bar never goes back";

        // A new run of the game starts cold.
        Engine::Shutdown();
        compiled.clear();
        logged.Clear();
        Start();
    }
}

TEST_F(ShaderWarmup, WarmsOncePerRunAndASecondCallIsDoneAtOnce) {
    int done = 0;
    loader->WarmAll(0.9f, 0.98f, [&done] { ++done; });
    while (done == 0) Step();
    // Copies, so that changes made by the second call would show in the comparison.
    const std::vector<std::string> calls = overlay->calls;
    const size_t programs = compiled.size();

    int again = 0;
    loader->WarmAll(0.0f, 1.0f, [&again] { ++again; });
    // The callback has already run when the call returns, before another frame is played.
    EXPECT_EQ(again, 1);
    Step();
    EXPECT_EQ(again, 1);
    EXPECT_EQ(overlay->calls, calls) << "the overlay is left alone";
    EXPECT_EQ(compiled.size(), programs);
    EXPECT_EQ(logged.Count("[ShaderWarmup]"), 1);
}

// The first loader is reachable both under its own type and as the login's warm-up, and a later
// one must replace it in neither place.
TEST_F(ShaderWarmup, IsTheLoginsWarmUpAndASecondLoaderRemovesItself) {
    EXPECT_EQ(LoginWarmup::Instance.Get(), loader);
    Object& second = Object::Create("Second");
    second.Add<ShaderWarmupLoader>();
    Step();
    EXPECT_FALSE(World::Find("Second")) << "a second loader destroys its own object";
    EXPECT_EQ(ShaderWarmupLoader::Instance.Get(), loader);
    EXPECT_EQ(LoginWarmup::Instance.Get(), loader);
}

using ShaderWarmupAtLogin = AccountFixture;

TEST_F(ShaderWarmupAtLogin, TheLoginWaitsForTheWarmUpAfterTheSaveHasComeDown) {
    // Made before the launch so that the login finds a warm-up to wait for.
    Object::Create("Warmup").Add<ShaderWarmupLoader>();
    Launch();
    SignInGuest();
    const std::vector<std::string>& bar = partners->overlay;
    auto preparing = std::ranges::find(bar, "0.90 Preparing game...");
    ASSERT_NE(preparing, bar.end()) << testing::PrintToString(bar);
    // There must be an entry after the preparing step, since the next line reads it.
    ASSERT_LT(std::distance(bar.begin(), preparing) + 1, std::ssize(bar));
    EXPECT_EQ(*(preparing + 1), fmt::format("0.90 {}", ShaderWarmupLoader::STATUS));
    // The warm-up fills the bar from 0.90 to 0.98, and the login adds nothing after it in this
    // overlay.
    EXPECT_EQ(bar.back(), "0.98 ");
    EXPECT_TRUE(ShaderWarmUp::Done());
    EXPECT_EQ(logged.Count("[ShaderWarmup]"), 1);
}

} // namespace
} // namespace ostras
