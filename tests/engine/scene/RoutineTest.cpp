/*
 * Checks how coroutine routines start, wait, nest and stop, using a component whose routines log
 * their steps. StartRoutine runs a routine up to its first wait inside the call, and the later
 * pieces run during engine steps, so the expected logs depend on the exact number of frames. The
 * fixture creates one worker per test and shuts the engine down afterwards.
 */
#include <gtest/gtest.h>

#include "base/Log.h"
#include "base/ScopeExit.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace ostras {
namespace {

class Worker : public Component {
public:
    std::vector<std::string> steps;
    // The locked routine reads this from within itself, so the test has to store the handle before
    // the step that resumes the routine.
    RoutineHandle handle;
    bool locked = false;

    // Logs before each wait, so Count(2) writes "frame 0" inside the start, "frame 1" in the next
    // frame and "done" in the one after.
    Routine Count(int frames) {
        for (int i = 0; i < frames; ++i) {
            steps.push_back(fmt::format("frame {}", i));
            co_await WaitFrame();
        }
        steps.push_back("done");
    }

    Routine Immediate() {
        steps.push_back("ran");
        // Makes the function a coroutine although it never waits.
        co_return;
    }

    Task<int> Doubled(int value) { co_return value * 2; }

    // Doubles 4 to 8 and 8 to 16; neither task waits, so both results come back in the frame that
    // started the routine.
    Routine UsesNested() {
        const int first = co_await Doubled(4);
        const int second = co_await Doubled(first);
        steps.push_back(fmt::format("{} at frame {}", second, Time::Frame()));
    }

    /// Holds a lock across waits and stops itself midway, as a hit that kills its own caster would.
    Routine Locked() {
        locked = true;
        // Runs when the coroutine is destroyed as well as when it ends normally, so the lock is
        // released even if the routine stops at a wait.
        ScopeExit unlock([this] { locked = false; });
        co_await WaitFrame();
        // A coroutine may only be destroyed while suspended, so a stop from inside lets the code
        // run on to the next wait.
        StopRoutine(handle);
        steps.push_back("still running after the stop");
        co_await WaitFrame();
        steps.push_back("never");
    }

    Routine Sleeps(double seconds, bool real) {
        if (real)
            co_await WaitRealSeconds(seconds);
        else
            co_await WaitSeconds(seconds);
        steps.push_back("woke");
    }
};

struct RoutineTest : testing::Test {
    void SetUp() override { worker = &Object::Create("worker").Add<Worker>(); }
    void TearDown() override { Engine::Shutdown(); }
    void Frames(int count, double seconds = 1.0 / 60) {
        for (int i = 0; i < count; ++i) Engine::Step(seconds);
    }
    Worker* worker = nullptr;
};

TEST_F(RoutineTest, StartingRunsToTheFirstWaitAndMayFinishInsideTheCall) {
    auto handle = worker->StartRoutine(worker->Count(2));
    EXPECT_EQ(worker->steps, (std::vector<std::string>{"frame 0"}));
    EXPECT_TRUE(handle.Running());
    Frames(2);
    EXPECT_EQ(worker->steps.back(), "done");
    EXPECT_FALSE(handle.Running());

    auto immediate = worker->StartRoutine(worker->Immediate());
    EXPECT_FALSE(immediate.Running());
    EXPECT_EQ(worker->steps.back(), "ran");
}

TEST_F(RoutineTest, NestedRoutinesThatDontWaitCostNoFrameAndReturnValues) {
    // Read before the start, so an equal number in the log proves that the nested tasks cost no
    // frame.
    const int64_t frame = Time::Frame();
    worker->StartRoutine(worker->UsesNested());
    EXPECT_EQ(worker->steps, (std::vector<std::string>{fmt::format("16 at frame {}", frame)}));
}

TEST_F(RoutineTest, AStopWhileRunningFreesAtTheNextWaitAndRunsDestructors) {
    worker->handle = worker->StartRoutine(worker->Locked());
    EXPECT_TRUE(worker->locked);
    Frames(1);
    EXPECT_FALSE(worker->locked) << "the scope guard ran";
    EXPECT_FALSE(worker->handle.Running());
    Frames(3);
    EXPECT_EQ(worker->steps, (std::vector<std::string>{"still running after the stop"}));
}

TEST_F(RoutineTest, DeactivatingOrDestroyingStopsThemAndDisablingDoesNot) {
    auto counting = worker->StartRoutine(worker->Count(100));
    worker->SetEnabled(false);
    Frames(2);
    EXPECT_TRUE(counting.Running());
    // One entry comes from the start and two from the frames, all of them while the component is
    // disabled.
    EXPECT_EQ(worker->steps.size(), 3u);
    worker->Owner().SetActive(false);
    EXPECT_FALSE(counting.Running());

    worker->Owner().SetActive(true);
    worker->StartRoutine(worker->Count(100));
    worker->Owner().SetActive(false);
    {
        log::Recording log;
        // Starting on an inactive object gives a handle that isn't running and a log entry, rather
        // than a routine that waits for activation.
        EXPECT_FALSE(worker->StartRoutine(worker->Count(1)).Running());
        EXPECT_TRUE(log.Contains("cannot start a routine"));
    }
    worker->Owner().SetActive(true);
    auto last = worker->StartRoutine(worker->Count(100));
    Destroy(worker->Owner());
    // The worker is destroyed in this frame, so the checks below use only the handle and the
    // global count.
    Frames(1);
    EXPECT_FALSE(last.Running());
    EXPECT_EQ(Routines::Count(), 0);
}

TEST_F(RoutineTest, GameTimeWaitsStopAtTimeScaleZeroAndRealOnesGoOn) {
    Time::SetScale(0);
    worker->StartRoutine(worker->Sleeps(0.5, false));
    worker->StartRoutine(worker->Sleeps(0.5, true));
    // 40 frames of 1/60 s are about 0.67 s, enough for a half-second wait on real time, while game
    // time stands still.
    Frames(40);
    EXPECT_EQ(worker->steps, (std::vector<std::string>{"woke"}));
    Time::SetScale(1);
    Frames(40);
    EXPECT_EQ(worker->steps.size(), 2u);
}

TEST_F(RoutineTest, DelayedAndRepeatingCallsCanBeCancelled) {
    int once = 0, repeated = 0;
    worker->CallLater(0.1, [&] { ++once; });
    // The first call needs no delay and the others follow 0.05 s apart, so three fit into the 13 *
    // 0.01 = 0.13 s below.
    auto repeating = worker->CallRepeating(0.0, 0.05, [&] { ++repeated; });
    Frames(13, 0.01);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 3);
    worker->StopRoutine(repeating);
    // Another 0.2 s would bring several more calls if the stop had not worked.
    Frames(20, 0.01);
    EXPECT_EQ(repeated, 3);
}

TEST_F(RoutineTest, AWaitOfNoTimeStillYieldsAFrame) {
    worker->StartRoutine(worker->Sleeps(0, false));
    EXPECT_TRUE(worker->steps.empty());
    Frames(1);
    EXPECT_EQ(worker->steps.size(), 1u);
}

} // namespace
} // namespace ostras
