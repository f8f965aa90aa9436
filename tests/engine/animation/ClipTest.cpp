/*
 * Checks clips as data, with no animator or engine running: keys, root offsets and events go in by
 * hand or from JSON, and the tests sample the resulting curves at chosen times. Turns are
 * converted back to a pitch or a heading in degrees, so expectations can be written as the same
 * angles that were keyed. The last test follows the path of a file, first read into a spec and
 * then built against a figure, and checks the message for each fault.
 */
#include "engine/animation/Clip.h"

#include <gtest/gtest.h>

#include "base/Json.h"
#include "engine/animation/FigureModel.h"

namespace ostras {
namespace {

/// The pitch of a turn about X alone, in degrees.
float PitchOf(Quat turn) {
    // A turn by an angle a about X takes up to (0, cos a, sin a), so the arc tangent of z over y
    // gives a back: no turn gives 0 and a quarter turn gives 90. With any other axis mixed in, the
    // result is no longer the keyed angle.
    const Vec3 up = turn * UP;
    return std::atan2(up.z, up.y) * RAD_TO_DEG;
}

TEST(Clip, ACurvePassesThroughItsKeysAndNeverBeyondThem) {
    Clip clip("swing", 1.0f, false);
    clip.SetKey("arm", 0.0f, {0, 0, 0});
    clip.SetKey("arm", 0.3f, {40, 0, 0});
    clip.SetKey("arm", 0.5f, {90, 0, 0});
    clip.SetKey("arm", 1.0f, {30, 0, 0});
    ASSERT_EQ(clip.TrackCount(), 1);
    // The times -1 and 2 lie outside the clip, which does not loop, so they hold the first and the
    // last key. The first pair names its type because the bare braces after it cannot be deduced
    // by themselves.
    for (auto [time, pitch] :
         {std::pair{0.0f, 0.0f}, {0.3f, 40.0f}, {0.5f, 90.0f}, {1.0f, 30.0f}, {-1.0f, 0.0f}, {2.0f, 30.0f}})
        EXPECT_NEAR(PitchOf(clip.SampleTrack(0, time)), pitch, 0.01f) << "at " << time;

    // The slopes around the top differ sharply, 250 degrees a second before it and -120 after. A
    // smooth curve that carried its slope through the key at 0.5 would rise past 90, which
    // sampling at the keys alone would not show.
    float previous = 0.0f;
    for (float time = 0.0f; time <= 1.0f; time += 0.01f) {
        const float pitch = PitchOf(clip.SampleTrack(0, time));
        if (time <= 0.5f) {
            EXPECT_GE(pitch, previous - 0.001f) << "rising to the top, at " << time;
        } else {
            EXPECT_LE(pitch, previous + 0.001f) << "falling from it, at " << time;
            EXPECT_GE(pitch, 30.0f - 0.001f) << "never below the last key, at " << time;
        }
        EXPECT_LE(pitch, 90.001f) << "the top is held, not passed, at " << time;
        previous = pitch;
    }
}

TEST(Clip, ALoopFlowsRoundItsEndAndAKeyAtTheEndIsTheStartAgain) {
    Clip closed("breathe", 1.0f, true);
    closed.SetKey("chest", 0.0f, {0, 0, 0});
    closed.SetKey("chest", 0.5f, {10, 0, 0});
    closed.SetKey("chest", 1.0f, {0, 0, 0});
    EXPECT_NEAR(PitchOf(closed.SampleTrack(0, 0.999f)), PitchOf(closed.SampleTrack(0, 0.0f)), 0.05f);
    // A looping clip wraps the time, so 1.25 samples the same point as 0.25.
    EXPECT_NEAR(PitchOf(closed.SampleTrack(0, 1.25f)), PitchOf(closed.SampleTrack(0, 0.25f)), 0.001f);

    Clip open("sway", 1.0f, true);
    // Neither end of the clip has a key, so the stretch from 0.7 runs round the end to 0.2 of the
    // next run. Holding the outer keys instead would give -20 just before the end and 20 at the
    // start, a jump of 40 degrees.
    open.SetKey("tail", 0.2f, {20, 0, 0});
    open.SetKey("tail", 0.7f, {-20, 0, 0});
    const float before = PitchOf(open.SampleTrack(0, 0.999f));
    const float after = PitchOf(open.SampleTrack(0, 0.0f));
    EXPECT_NEAR(before, after, 0.2f) << "no jump where the loop starts again";
    EXPECT_GT(after, -20.0f);
    EXPECT_LT(after, 20.0f);
}

TEST(Clip, AWholeTurnKeyedInQuartersSpinsAllTheWayRound) {
    Clip spin("spin", 1.0f, false);
    for (int quarter = 0; quarter <= 4; ++quarter)
        spin.SetKey("hips", static_cast<float>(quarter) * 0.25f, {0, 90.0f * static_cast<float>(quarter), 0});
    // The keys at 0 and 360 degrees are the same orientation, so comparing start and end would
    // prove nothing. Summing the small changes tells a full turn from no turn at all.
    float turned = 0.0f;
    float heading = 0.0f;
    for (int step = 1; step <= 100; ++step) {
        const float now = YawOf(spin.SampleTrack(0, static_cast<float>(step) * 0.01f) * FORWARD);
        // A step averages 3.6 degrees, far from the half turn at which the shorter way round would
        // become ambiguous.
        const float delta = DeltaAngle(heading, now);
        EXPECT_GE(delta, 0.0f) << "always the same way round, at step " << step;
        turned += delta;
        heading = now;
    }
    EXPECT_NEAR(turned, 360.0f, 0.01f);
    // Half a turn may be reported as 180 or -180, hence the absolute value.
    EXPECT_NEAR(std::abs(YawOf(spin.SampleTrack(0, 0.5f) * FORWARD)), 180.0f, 0.01f);
}

TEST(Clip, TheRootOffsetAndEventsAreKeptInTimeOrder) {
    Clip clip("fall", 2.0f, false);
    EXPECT_FALSE(clip.HasRoot());
    clip.SetRootKey(0.0f, ZERO);
    clip.SetRootKey(1.0f, {0, -0.8f, 0.2f});
    clip.AddEvent(1.5f, "Landed");
    clip.AddEvent(0.5f, "Falling", 3);
    clip.AddEvent(5.0f, "Late");
    ASSERT_TRUE(clip.HasRoot());
    EXPECT_NEAR(clip.SampleRoot(1.7f).y, -0.8f, 1e-5f);
    // Halfway in time is only roughly halfway in distance, as the curve need not be straight; the
    // wide tolerance allows for that.
    EXPECT_NEAR(clip.SampleRoot(0.5f).y, -0.4f, 0.05f);
    std::vector<std::string> names;
    for (const ClipEvent& event : clip.Events()) names.push_back(event.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Falling", "Landed", "Late"}));
    // The event given at 5.0 is moved to the clip's length of 2.0 and not dropped, and it still
    // sorts after Landed at 1.5.
    EXPECT_EQ(clip.Events().back().time, 2.0f) << "an event past the end happens at the end";
}

TEST(Clip, AFileGivesEventArgumentsTheirKindAndRefusesWhatMakesNoSense) {
    FigureSpec bodySpec;
    // The figure has "arm" as its only part, which lets the good clip key that joint and makes
    // "tail" an unknown one below.
    bodySpec.parts["arm"] = {.shape = Primitive::Box, .color = "#ffffff"};
    auto body = FigureModel::Build("body", bodySpec, nullptr);
    ASSERT_TRUE(body) << body.error;

    auto good = json::Read<ClipSpec>(R"({"length": 1, "poses": [{"time": 0.5, "joints": {"arm": [10, 0, 0]}}],
        "events": [{"time": 0.1, "name": "A", "argument": 2}, {"time": 0.2, "name": "B", "argument": 2.5},
                   {"time": 0.3, "name": "C", "argument": "left"}, {"time": 0.4, "name": "D"}]})");
    ASSERT_TRUE(good) << good.error;
    auto clip = Clip::Build("body/wave", *good, &*body);
    ASSERT_TRUE(clip) << clip.error;
    const auto events = clip->Events();
    // The way a number is written decides its kind: 2 becomes an int and 2.5 a float. std::get
    // throws if the variant holds another kind, so a wrong kind cannot pass unnoticed.
    EXPECT_EQ(std::get<int>(events[0].argument), 2);
    EXPECT_EQ(std::get<float>(events[1].argument), 2.5f);
    EXPECT_EQ(std::get<std::string>(events[2].argument), "left");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(events[3].argument));

    struct Case {
        const char* text;
        const char* fault;
    };
    // Each text is well formed and passes Read, so the refusal has to come from Build. An event
    // without a time is accepted, which is why the argument cases can leave it out. The number
    // 4000000000 is above 2147483647, the largest 32-bit int.
    for (auto [text, fault] : {
             Case{R"({"length": 0})", "length: 0 is not above 0"},
             {R"({"length": 1, "poses": [{"time": 1.5}]})", "poses[0].time: 1.5 is outside the clip's 0 to 1"},
             {R"({"length": 1, "poses": [{"time": 0, "joints": {"tail": [0, 0, 0]}}]})",
              "poses[0].joints.tail: figure \"body\" has no joint \"tail\""},
             {R"({"length": 1, "events": [{"time": 0.5}]})", "events[0].name: an event needs a name"},
             {R"({"length": 1, "events": [{"time": -0.5, "name": "A"}]})", "events[0].time: -0.5 is outside"},
             {R"({"length": 1, "events": [{"name": "A", "argument": [1]}]})",
              "events[0].argument: expected a number or a text, got a list"},
             {R"({"length": 1, "events": [{"name": "A", "argument": 4000000000}]})",
              "events[0].argument: the whole number is out of range"},
         }) {
        auto written = json::Read<ClipSpec>(text);
        ASSERT_TRUE(written) << written.error;
        auto built = Clip::Build("body/bad", *written, &*body);
        ASSERT_FALSE(built) << text;
        // Searched for as a part of the message, so the wording around the fault may change
        // without breaking the test.
        EXPECT_NE(built.error.find(fault), std::string::npos) << built.error;
    }
    // A joint needs three numbers, and two are refused already by Read, before Build or the figure
    // is involved.
    auto wrongType = json::Read<ClipSpec>(R"({"length": 1, "poses": [{"joints": {"arm": [1, 2]}}]})");
    ASSERT_FALSE(wrongType);
    EXPECT_EQ(wrongType.error, "poses[0].joints.arm: expected a list of 3 numbers, got a list");
}

} // namespace
} // namespace ostras
