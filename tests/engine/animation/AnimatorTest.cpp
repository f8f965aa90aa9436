/*
 * Runs an Animator through short scripted scenes: the fixture builds six clips and a controller
 * from JSON, a test sets parameters or calls Play, and time then moves by engine steps or by
 * Evaluate alone. Clip events come back as messages to a component on the same object, which
 * writes them down. The tests therefore compare two results, the state information the animator
 * reports and the exact list of events heard. Expected times follow from the clip lengths and
 * event times set in the fixture.
 */
#include "engine/animation/Animator.h"

#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "base/Json.h"
#include "base/Log.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Clip.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace ostras {
namespace {

// Sixtieths make the expected times easy to count: 0.3 seconds is 18 steps, and 0.25 is 15.
constexpr double FRAME = 1.0 / 60.0;

/// Writes down every message its object receives, as "name" or "name(argument)".
class Ear : public Component {
public:
    // Kept in order of arrival, since the event tests compare the order as well as the text.
    std::vector<std::string> heard;
    // Called while a message is being delivered, so a test can change or disable the animator in
    // the middle of its firing.
    std::function<void(std::string_view)> onHeard;

private:
    bool OnMessage(std::string_view name, const MessageArgument& argument) override {
        std::string line(name);
        // A variant holds one kind at a time, so at most one of these adds to the line. An event
        // without an argument matches none and stays a bare name, while Strike with 2.5f becomes
        // "Strike(2.5)".
        if (auto* whole = std::get_if<int>(&argument)) line += fmt::format("({})", *whole);
        if (auto* real = std::get_if<float>(&argument)) line += fmt::format("({})", *real);
        if (auto* text = std::get_if<std::string>(&argument)) line += "(" + *text + ")";
        heard.push_back(line);
        // Called after the line is stored, so the message that makes a handler stop the animator
        // is itself still in the list.
        if (onHeard) onHeard(name);
        return true;
    }
};

/// Does what the game's behaviour does in its Update: sets parameters before the animation phase.
class Driver : public Component {
public:
    std::function<void()> next;

private:
    void Update() override {
        // The callback is taken out of the field before it is called, so it runs in one Update
        // only, and a callback that sets the field again does not have its new value wiped.
        if (next) std::exchange(next, nullptr)();
    }
};

// Idle is the entry state because it is listed first and no "entry" is given. The order of the
// transitions is their priority, and one without "from" applies from any state that is not final.
// Run and Idle are parted by strict comparisons, so a Speed of exactly 0.1 moves neither way. Only
// Hit may restart itself. Moving or inserting a line here changes which transition wins in the
// tests below.
constexpr std::string_view FIGHTER = R"({
    "floats": {"Speed": 0},
    "bools": {"Guard": false},
    "triggers": ["Attack", "Hit", "Die"],
    "states": [
        {"name": "Idle", "clip": "idle"},
        {"name": "Run", "clip": "run"},
        {"name": "Attack", "clip": "attack", "tags": ["Attack"]},
        {"name": "Block", "clip": "idle", "tags": ["Guard"]},
        {"name": "Hit", "clip": "hit"},
        {"name": "Die", "clip": "die", "final": true}
    ],
    "transitions": [
        {"to": "Die", "when": ["Die"]},
        {"to": "Hit", "when": ["Hit"], "fade": 0.05, "restart": true},
        {"to": "Attack", "when": ["Attack"], "fade": 0.1},
        {"from": ["Idle", "Run"], "to": "Block", "when": ["Guard"], "fade": 0},
        {"from": ["Block"], "to": "Idle", "when": ["!Guard"], "fade": 0},
        {"from": ["Idle"], "to": "Run", "when": ["Speed > 0.1"]},
        {"from": ["Run"], "to": "Idle", "when": ["Speed < 0.1"]},
        {"from": ["Attack", "Hit"], "to": "Idle", "atEnd": true}
    ]
})";

struct Animating : testing::Test {
    Animating() {
        // Added out of time order and with two events at 0.1, so the tests can show that events
        // are sorted by time and that equal times keep the order of adding: Swing, Shout, Strike,
        // Recover.
        attack.AddEvent(0.3f, "Strike", 2.5f);
        attack.AddEvent(0.1f, "Swing", 1);
        attack.AddEvent(0.5f, "Recover", std::string("done"));
        attack.AddEvent(0.1f, "Shout");
        die.AddEvent(1.0f, "Fallen");
        run.AddEvent(0.05f, "Step");
        // Built in the constructor's body, when the clips that Find hands out have all been
        // constructed.
        controller = Controller(FIGHTER);
    }
    // Runs before the fixture's members are destroyed, so the engine shuts down while the
    // fixture's clips and controller still exist.
    void TearDown() override { Engine::Shutdown(); }

    AnimatorController Controller(std::string_view text) {
        auto written = json::Read<ControllerSpec>(text);
        EXPECT_TRUE(written) << written.error;
        // Clip names in the text are looked up through Find, which gives pointers to the fixture's
        // own clips, so states play the events added to them in the constructor.
        auto built =
            AnimatorController::Build("fighter", *written, [this](std::string_view name) { return Find(name); });
        EXPECT_TRUE(built) << built.error;
        // gtest's fatal ASSERT macros need a function returning void, so a failed build is only
        // recorded here and an empty controller is returned in its place.
        return built ? std::move(*built) : AnimatorController();
    }
    const Clip* Find(std::string_view name) const {
        for (const Clip* clip : {&idle, &run, &attack, &hit, &die, &other})
            if (clip->Name() == name) return clip;
        return nullptr;
    }
    static void Frames(double seconds) {
        // The small slack absorbs rounding in the running sum, which could otherwise add a step
        // when the sum ends just short of the target. A length that is no whole number of steps
        // rounds up: 0.34 seconds is 20.4 steps and so runs 21.
        for (double passed = 0; passed < seconds - 1e-9; passed += FRAME) Engine::Step(FRAME);
    }

    Clip idle{"idle", 1.0f, true};
    Clip run{"run", 0.1f, true};
    Clip attack{"attack", 0.6f, false};
    Clip hit{"hit", 0.3f, false};
    Clip die{"die", 1.0f, false};
    // No state names this clip. It has no events and a length of its own, so after an override
    // both the reported length and the silence show that it is the one playing.
    Clip other{"other", 0.4f, false};
    AnimatorController controller;

    Object& fighter = Object::Create("fighter");
    Ear& ear = fighter.Add<Ear>();
    Driver& driver = fighter.Add<Driver>();
};

TEST_F(Animating, ParametersAreListedTestedForAndReadBack) {
    Animator& animator = fighter.Add<Animator>(&controller);
    std::vector<std::string> names;
    for (const auto& parameter : animator.Parameters()) names.push_back(parameter.name);
    // Floats come first, then bools, then triggers, each group in the order the controller lists
    // it.
    EXPECT_EQ(names, (std::vector<std::string>{"Speed", "Guard", "Attack", "Hit", "Die"}));
    EXPECT_TRUE(animator.HasParameter("Speed"));
    EXPECT_TRUE(animator.HasParameter("Attack", ParameterKind::Trigger));
    EXPECT_FALSE(animator.HasParameter("Attack", ParameterKind::Bool));
    EXPECT_FALSE(animator.HasParameter("Dash"));

    animator.SetFloat("Speed", 0.7f);
    animator.SetBool("Guard", true);
    animator.SetTrigger("Hit");
    EXPECT_EQ(animator.GetFloat("Speed"), 0.7f);
    EXPECT_TRUE(animator.GetBool("Guard"));
    EXPECT_TRUE(animator.IsTriggerSet("Hit"));
    animator.ResetTrigger("Hit");
    EXPECT_FALSE(animator.IsTriggerSet("Hit"));
}

TEST_F(Animating, UnknownNamesAndWrongKindsDoNothingAndWarnOncePerName) {
    Animator& animator = fighter.Add<Animator>(&controller);
    log::Recording log;
    // Three rounds make 18 faulty calls but only five warnings, because a name is reported once.
    // Setting and resetting "Dash" share a single warning.
    for (int round = 0; round < 3; ++round) {
        animator.SetTrigger("Dash");
        animator.ResetTrigger("Dash");
        animator.SetBool("isKnockedDown", true);
        animator.SetFloat("Attack", 3.0f); // a trigger, not a float
        EXPECT_EQ(animator.GetFloat("Nothing"), 0.0f);
        animator.Play("Fly");
    }
    EXPECT_EQ(log.Count(log::Level::Warning), 5) << "Dash, isKnockedDown, Attack, Nothing and the state Fly";
    EXPECT_EQ(log.Count("\"Dash\""), 1);
    EXPECT_FALSE(animator.IsTriggerSet("Attack"));
    EXPECT_EQ(animator.CurrentStateInfo().name, "Idle");

    // The recording is still running, so the unchanged count of five proves that these calls add
    // no warning of their own.
    Animator& bare = Object::Create("bare").Add<Animator>();
    bare.SetTrigger("Attack");
    bare.Play("Idle");
    Frames(0.1);
    EXPECT_EQ(log.Count(log::Level::Warning), 5) << "an animator with no controller ignores everything quietly";
    EXPECT_TRUE(bare.CurrentStateInfo().name.empty());
}

TEST_F(Animating, ATriggerSetInAnUpdateIsConsumedAndItsStateEnteredInThatFrame) {
    Animator& animator = fighter.Add<Animator>(&controller);
    Frames(0.2);
    // Setting the trigger from Update puts it ahead of the animation phase of the same step, which
    // is the order this test depends on.
    driver.next = [&] { animator.SetTrigger("Attack"); };
    Engine::Step(FRAME);
    EXPECT_FALSE(animator.IsTriggerSet("Attack"));
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_EQ(animator.CurrentStateInfo().name, "Idle") << "the state being left";
    EXPECT_EQ(animator.NextStateInfo().name, "Attack");
    EXPECT_TRUE(animator.NextStateInfo().HasTag("Attack"));

    // An enemy's attack is over once its state is no longer tagged and no transition runs; that must take the
    // whole clip, not one frame.
    double over = 0;
    // Both conditions are needed: during the fade in, the current state is still the untagged
    // Idle, and only the running transition shows that the attack has begun. The limit of two
    // seconds ends the loop if the attack never does.
    while (over < 2.0 && (animator.IsInTransition() || animator.CurrentStateInfo().HasTag("Attack"))) {
        Engine::Step(FRAME);
        over += FRAME;
    }
    // The fade into Attack is not added to the sum, because the clip already plays during it.
    EXPECT_NEAR(over, 0.6 + 0.1, 2.5 * FRAME) << "the clip, then the fade back to Idle";
    EXPECT_EQ(animator.CurrentStateInfo().name, "Idle");
}

TEST_F(Animating, ATriggerWithNoWayOutLatchesUntilReset) {
    Animator& animator = fighter.Add<Animator>(&controller);
    animator.SetTrigger("Die");
    Frames(0.3);
    EXPECT_EQ(animator.CurrentStateInfo().name, "Die");
    animator.SetTrigger("Attack");
    Frames(0.5);
    EXPECT_EQ(animator.CurrentStateInfo().name, "Die") << "a final state is left by no transition from any state";
    EXPECT_TRUE(animator.IsTriggerSet("Attack"));
    // Without this reset the waiting trigger would start Attack as soon as Play has put the
    // animator into Idle, since that transition applies from any state that is not final.
    animator.ResetTrigger("Attack");
    animator.Play("Idle");
    Frames(0.2);
    EXPECT_EQ(animator.CurrentStateInfo().name, "Idle") << "Play leaves it";
}

TEST_F(Animating, TransitionsAreTriedInOrderAndOneIsTakenAFrame) {
    Animator& animator = fighter.Add<Animator>(&controller);
    animator.SetTrigger("Attack");
    animator.SetTrigger("Hit");
    animator.SetTrigger("Die");
    // Evaluate advances this animator by exactly one step without the engine, so what a single
    // evaluation takes and leaves can be checked.
    animator.Evaluate(FRAME);
    EXPECT_EQ(animator.NextStateInfo().name, "Die") << "the first listed wins";
    EXPECT_FALSE(animator.IsTriggerSet("Die"));
    EXPECT_TRUE(animator.IsTriggerSet("Hit")) << "the others wait";
    EXPECT_TRUE(animator.IsTriggerSet("Attack"));

    Animator& second = Object::Create("second").Add<Animator>(&controller);
    second.SetTrigger("Attack");
    second.SetTrigger("Hit");
    second.Evaluate(FRAME);
    EXPECT_EQ(second.NextStateInfo().name, "Hit");
    EXPECT_TRUE(second.IsTriggerSet("Attack"));
    // Hit is still fading in, with about 0.017 of its 0.05 seconds gone, so this also shows that a
    // running fade can be interrupted.
    second.Evaluate(FRAME);
    EXPECT_EQ(second.NextStateInfo().name, "Attack") << "the next frame takes the next";
    EXPECT_FALSE(second.IsTriggerSet("Attack"));
}

TEST_F(Animating, ConditionsCompareFloatsAndBoolsAndATransitionNeverReentersItsStateUnlessItRestarts) {
    Animator& animator = fighter.Add<Animator>(&controller);
    // Widened to double, 0.1f is slightly above 0.1, so this expectation also relies on the
    // threshold being compared as a float.
    animator.SetFloat("Speed", 0.1f);
    animator.Evaluate(FRAME);
    EXPECT_EQ(animator.CurrentStateInfo().name, "Idle") << "0.1 is not above 0.1";
    animator.SetFloat("Speed", 0.5f);
    animator.Evaluate(FRAME);
    EXPECT_EQ(animator.NextStateInfo().name, "Run");
    animator.SetBool("Guard", true);
    animator.Evaluate(FRAME);
    EXPECT_EQ(animator.CurrentStateInfo().name, "Block") << "from the state being entered, with no fade";
    EXPECT_FALSE(animator.IsInTransition());
    animator.Evaluate(FRAME);
    EXPECT_EQ(animator.CurrentStateInfo().name, "Block");
    // Speed is still 0.5, so Idle already meets the condition for Run. The animator is found in
    // Idle because one evaluation takes one transition.
    animator.SetBool("Guard", false);
    animator.Evaluate(FRAME);
    EXPECT_EQ(animator.CurrentStateInfo().name, "Idle");

    animator.SetTrigger("Hit");
    // The step of 0.2 outlasts the fade of 0.05 but not the clip of 0.3, so Hit is the current
    // state and has not yet reached its exit.
    animator.Evaluate(0.2f);
    EXPECT_EQ(animator.CurrentStateInfo().name, "Hit") << "a fade shorter than the step is over within it";
    EXPECT_NEAR(animator.CurrentStateInfo().time, 0.2f, 0.001f);
    animator.SetTrigger("Hit");
    animator.Evaluate(FRAME);
    EXPECT_EQ(animator.NextStateInfo().name, "Hit") << "a trigger restarts the state it is in when allowed";
    // One step is about 0.0167 seconds, so a time below 0.02 means the clip began again instead of
    // going on from 0.2.
    EXPECT_LT(animator.NextStateInfo().time, 0.02f);
}

TEST_F(Animating, AClipThatEndsTakesItsExitAndStateInformationFollowsTheClip) {
    Animator& animator = fighter.Add<Animator>(&controller);
    animator.Play("Attack");
    EXPECT_EQ(animator.CurrentStateInfo().name, "Attack");
    Frames(0.3);
    const AnimatorStateInfo info = animator.CurrentStateInfo();
    EXPECT_NEAR(info.time, 0.3f, 0.001f);
    EXPECT_EQ(info.length, 0.6f);
    EXPECT_NEAR(info.normalizedTime, 0.5f, 0.002f);
    // Together with the 18 steps before, 21 more make 0.65 seconds. That is 0.05 past the end of
    // the clip, early enough to find the fade to Idle still running.
    Frames(0.34);
    EXPECT_TRUE(animator.IsInTransition()) << "an ended clip leaves by its exit";
    EXPECT_EQ(animator.NextStateInfo().name, "Idle");
    EXPECT_EQ(animator.CurrentStateInfo().time, 0.6f) << "and holds its last pose meanwhile";

    EXPECT_TRUE(animator.HasState("Block"));
    EXPECT_FALSE(animator.HasState("Block "));
    // Run would leave for Idle at once if Speed stayed at 0.
    animator.SetFloat("Speed", 1.0f);
    animator.Play("Run");
    Frames(0.25);
    // The time is not wrapped for a loop: 0.25 seconds of a 0.1 second clip gives 2.5.
    EXPECT_NEAR(animator.CurrentStateInfo().normalizedTime, 2.5f, 0.02f) << "a loop counts its runs";
}

TEST_F(Animating, PlaybackSpeedScalesClipsAndFadesAndZeroHolds) {
    Animator& animator = fighter.Add<Animator>(&controller);
    animator.Play("Attack");
    animator.speed = 2.0f;
    Frames(0.1);
    // Six steps at double speed move the clip by 0.2, past the two events at 0.1 and short of
    // Strike at 0.3.
    EXPECT_NEAR(animator.CurrentStateInfo().time, 0.2f, 0.001f);
    EXPECT_EQ(ear.heard, (std::vector<std::string>{"Swing(1)", "Shout"}));
    animator.speed = 0.0f;
    Frames(1.0);
    EXPECT_NEAR(animator.CurrentStateInfo().time, 0.2f, 0.001f);
    EXPECT_EQ(ear.heard.size(), 2u);
}

TEST_F(Animating, EventsFireOnceAndInOrderWithTheirArgumentsEvenInALongFrame) {
    Animator& animator = fighter.Add<Animator>(&controller);
    animator.Play("Attack");
    Engine::Step(0.25);
    EXPECT_EQ(ear.heard, (std::vector<std::string>{"Swing(1)", "Shout"})) << "at one time, in the order added";
    // The clip goes from 0.25 to about 0.583, which crosses Strike at 0.3 and Recover at 0.5
    // without reaching the end at 0.6.
    Engine::Step(1.0); // counted as a third of a second
    EXPECT_EQ(ear.heard, (std::vector<std::string>{"Swing(1)", "Shout", "Strike(2.5)", "Recover(done)"}));
    Frames(1.0);
    EXPECT_EQ(ear.heard.size(), 4u) << "an ended clip fires nothing more";

    ear.heard.clear();
    animator.SetFloat("Speed", 1.0f);
    animator.Play("Run");
    // Below a third of a second, so the step counts in full. The event at 0.05 of each 0.1 second
    // run falls at 0.05, 0.15 and 0.25.
    Engine::Step(0.27);
    EXPECT_EQ(ear.heard, (std::vector<std::string>{"Step", "Step", "Step"})) << "a loop fires again on each run";
}

TEST_F(Animating, LeavingAClipDropsTheEventsItHadLeftAlsoWithinTheFrame) {
    Animator& animator = fighter.Add<Animator>(&controller);
    animator.Play("Attack");
    Frames(0.2);
    EXPECT_EQ(ear.heard, (std::vector<std::string>{"Swing(1)", "Shout"}));
    // Attack stands at 0.2 here, and even the fade of 0.05 cannot carry it to Strike at 0.3.
    animator.SetTrigger("Hit");
    Frames(0.6);
    EXPECT_EQ(ear.heard, (std::vector<std::string>{"Swing(1)", "Shout"})) << "Strike and Recover never come";

    ear.heard.clear();
    animator.Play("Attack");
    ear.onHeard = [&](std::string_view name) {
        if (name == "Swing") animator.Play("Idle");
    };
    // This one step spans Swing, Shout and Strike, so the events after Swing were already due when
    // the handler changed the state.
    Engine::Step(0.3);
    EXPECT_EQ(ear.heard, (std::vector<std::string>{"Swing(1)"})) << "a handler that changes the state stops the rest";
}

TEST_F(Animating, ADisabledOrInactiveAnimatorFiresNothing) {
    Animator& animator = fighter.Add<Animator>(&controller);
    animator.Play("Attack");
    animator.SetEnabled(false);
    // Each of the two waits is longer than the 0.6 second clip, so every event of Attack would
    // have been heard if either way of switching off had failed.
    Frames(0.7);
    fighter.SetActive(false);
    animator.SetEnabled(true);
    Frames(0.7);
    EXPECT_TRUE(ear.heard.empty());

    fighter.SetActive(true);
    animator.Play("Attack");
    ear.onHeard = [&](std::string_view) { animator.SetEnabled(false); };
    Engine::Step(0.3);
    EXPECT_EQ(ear.heard, (std::vector<std::string>{"Swing(1)"})) << "disabled by the first event, it fires no more";

    ear.heard.clear();
    ear.onHeard = nullptr;
    animator.Play("Attack");
    // The animator is still disabled by the handler above. The whole 0.7 counts here, unlike a
    // long engine step, so the clip reaches its end at 0.6.
    animator.Evaluate(0.7f);
    EXPECT_EQ(animator.CurrentStateInfo().time, 0.6f);
    EXPECT_TRUE(ear.heard.empty()) << "evaluated by hand while disabled it moves without firing";
}

TEST_F(Animating, DisablingReturnsToTheEntryStateUnlessTheStateIsKept) {
    Animator& animator = fighter.Add<Animator>(&controller);
    animator.SetFloat("Speed", 1.0f);
    Frames(0.5);
    EXPECT_EQ(animator.CurrentStateInfo().name, "Run");
    animator.keepStateWhenDisabled = true;
    fighter.SetActive(false);
    fighter.SetActive(true);
    EXPECT_EQ(animator.CurrentStateInfo().name, "Run");
    EXPECT_EQ(animator.GetFloat("Speed"), 1.0f);
    animator.keepStateWhenDisabled = false;
    // Checked while the object is still inactive, so the reset of state and parameters must happen
    // on disabling and not on the next enabling.
    fighter.SetActive(false);
    EXPECT_EQ(animator.CurrentStateInfo().name, "Idle");
    EXPECT_EQ(animator.GetFloat("Speed"), 0.0f);
}

TEST_F(Animating, SwappingTheControllerWhileInactiveStartsItAfreshAndOverridesKeepTheState) {
    Animator& animator = fighter.Add<Animator>(&controller);
    // With the state kept across disabling, any reset seen below comes from the change of
    // controller alone.
    animator.keepStateWhenDisabled = true;
    animator.SetFloat("Speed", 1.0f);
    animator.SetTrigger("Attack");
    Frames(0.2);
    fighter.SetActive(false);
    ear.heard.clear();

    // Speed exists in both controllers with different values, so a value carried over would show.
    // The entry state is listed second, to tell "entry" apart from the default of the first state.
    AnimatorController staff = Controller(R"({
        "floats": {"Speed": 0.25, "Charge": 1},
        "triggers": ["Attack"],
        "entry": "Ready",
        "states": [{"name": "Cast", "clip": "attack"}, {"name": "Ready", "clip": "idle"}],
        "transitions": [{"to": "Cast", "when": ["Attack"]}]
    })");
    animator.SetController(&staff);
    EXPECT_EQ(animator.GetFloat("Speed"), 0.25f) << "the new controller's initial value";
    EXPECT_EQ(animator.GetFloat("Charge"), 1.0f);
    EXPECT_FALSE(animator.IsTriggerSet("Attack"));
    EXPECT_FALSE(animator.HasParameter("Guard"));
    EXPECT_EQ(animator.CurrentStateInfo().name, "Ready");
    fighter.SetActive(true);
    Frames(0.1);
    EXPECT_EQ(animator.CurrentStateInfo().name, "Ready");
    EXPECT_TRUE(ear.heard.empty()) << "nothing of the old attack fires";

    animator.SetFloat("Speed", 0.9f);
    animator.Play("Cast");
    Frames(0.2);
    fighter.SetActive(false);
    ear.heard.clear();
    animator.OverrideClip("Cast", &other);
    fighter.SetActive(true);
    EXPECT_EQ(animator.CurrentStateInfo().name, "Cast");
    EXPECT_EQ(animator.CurrentStateInfo().length, 0.4f);
    EXPECT_EQ(animator.GetFloat("Speed"), 0.9f) << "an override keeps the parameters";
    // Long enough to pass Strike at 0.3 and Recover at 0.5 if the events of attack were still in
    // use. Cast has no exit, so it simply stays on its ended clip.
    Frames(0.5);
    EXPECT_TRUE(ear.heard.empty()) << "the replaced clip's events are gone with it";
    animator.ClearClipOverrides();
    animator.Play("Cast");
    EXPECT_EQ(animator.CurrentStateInfo().length, 0.6f);
}

} // namespace
} // namespace ostras
