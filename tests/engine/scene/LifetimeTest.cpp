/*
 * Pins down when objects and components are created, enabled, started, updated and destroyed, and
 * how scene loads, lookups, messages and events behave around that order. Components log into
 * vectors or counters that the test owns, and the tests compare those after stepping the engine by
 * hand with chosen frame lengths. Loads and destruction take effect at the end of a step, so many
 * tests check once before the step and once after it. Engine and world state is global, so the
 * fixture shuts the engine down after each test.
 */
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Event.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace ostras {
namespace {

/// Writes what happens to it into a shared diary, so a test can read the order of callbacks.
class Diarist : public Component {
public:
    explicit Diarist(std::vector<std::string>& diary, std::string who) : _diary(diary), _who(std::move(who)) {}

private:
    void Note(std::string_view what) { _diary.push_back(_who + "." + std::string(what)); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void Update() override { Note("update"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

    // Held by reference, so the vector must outlive the component: a late disable or destroy still
    // writes to it.
    std::vector<std::string>& _diary;
    std::string _who;
};

// Has no behaviour of its own; it gives lookups something to find and subscriptions an owner.
class Idle : public Component {};

struct Lifetime : testing::Test {
    // TearDown runs before the fixture's members are destroyed, so the diary still exists for
    // whatever callbacks the shutdown brings.
    void TearDown() override { Engine::Shutdown(); }
    std::vector<std::string> diary;
};

TEST_F(Lifetime, ASceneLoadCreatesAllBeforeEnablingAnyAndStartsBeforeTheFirstStep) {
    World::RegisterScene("Two", [this] {
        Object::Create("a").Add<Diarist>(diary, "a");
        Object::Create("b").Add<Diarist>(diary, "b");
    });
    ASSERT_TRUE(World::LoadScene("Two"));
    EXPECT_TRUE(diary.empty()) << "a load waits for the end of the frame";
    // The load happens at the end of this step, after its updates, which is why the diary shows
    // create and enable but no start yet.
    Engine::Step(0.016);
    EXPECT_EQ(diary, (std::vector<std::string>{"a.create", "b.create", "a.enable", "b.enable"}));
    diary.clear();
    // Starts run for both objects before either one updates, so an Update may rely on another
    // component's OnStart.
    Engine::Step(0.016);
    EXPECT_EQ(diary, (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update"}));
}

TEST_F(Lifetime, AnInactiveObjectIsCreatedAtItsFirstActivationInsideTheCall) {
    Object& held = Object::Create("held");
    // The object is deactivated before the component is added; that order holds OnCreate back
    // until the first activation.
    held.SetActive(false);
    held.Add<Diarist>(diary, "x");
    EXPECT_TRUE(diary.empty());
    held.SetActive(true);
    EXPECT_EQ(diary, (std::vector<std::string>{"x.create", "x.enable"}));
    held.SetActive(true);
    EXPECT_EQ(diary.size(), 2u) << "activating what is active does nothing";
    held.SetActive(false);
    EXPECT_EQ(diary.back(), "x.disable");
}

TEST_F(Lifetime, DestructionWaitsForTheFrameEndTakesChildrenAndEmptiesEveryRef) {
    Object& parent = Object::Create("parent");
    Object& child = Object::Create("child", &parent);
    child.Add<Diarist>(diary, "c");
    Ref<Object> parentRef = &parent;
    Ref<Object> childRef = &child;
    // Copied now, because the reference to the child must not be used once the step below has
    // destroyed it.
    const uint64_t oldId = child.InstanceId();

    Destroy(parent);
    // Asking twice must count once: the diary below holds a single disable and a single destroy.
    Destroy(parent);
    EXPECT_TRUE(childRef) << "alive until the frame ends";
    // Only the parent was named, yet the child is marked at once, before the frame ends.
    EXPECT_TRUE(child.IsDoomed());
    Engine::Step(0.016);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(diary,
              (std::vector<std::string>{"c.create", "c.enable", "c.start", "c.update", "c.disable", "c.destroy"}))
        << "a doomed object still takes the rest of its frame";

    // The new object may take the place of a destroyed one, and the old reference must stay empty
    // rather than point to the newcomer.
    Object& reborn = Object::Create("reborn");
    EXPECT_GT(reborn.InstanceId(), oldId) << "ids are never reused, even in a reused slot";
    EXPECT_FALSE(childRef);
}

TEST_F(Lifetime, TimedDestructionOutlivesWhoeverAskedForIt) {
    Object& effect = Object::Create("effect");
    Ref<Object> ref = &effect;
    {
        Object& caster = Object::Create("caster");
        Destroy(effect, 0.5);
        // The caster goes at the end of the first step, long before the half second is over, so
        // the timer cannot depend on it.
        Destroy(caster);
    }
    for (int i = 0; i < 20; ++i) Engine::Step(0.02);
    EXPECT_TRUE(ref) << "0.4 s have passed";
    // Six more steps make 26 * 0.02 = 0.52 s. That is a step more than the 0.5 s asked for, so
    // rounding in the summed time cannot decide the result.
    for (int i = 0; i < 6; ++i) Engine::Step(0.02);
    EXPECT_FALSE(ref);
}

TEST_F(Lifetime, KeptObjectsSurviveLoadsAndTheOldScenesSingletonsGoFirst) {
    Ref<Object> kept = &Object::Create("Persistent");
    World::KeepAcrossLoads(*kept);
    World::RegisterScene("Play", [this] { Object::Create("level").Add<Diarist>(diary, "level"); });
    World::LoadScene("Play");
    Engine::Step(0.016);
    // The first step ends with the load and the second gives the level its start and first update,
    // so that after the clear only the reload is recorded.
    Engine::Step(0.016);
    diary.clear();
    World::LoadScene("Play");
    Engine::Step(0.016);
    // The old level still gets its update, then is disabled and destroyed before the new one is
    // created. A singleton that clears itself in OnDestroy therefore cannot wipe out its
    // successor.
    EXPECT_EQ(diary, (std::vector<std::string>{"level.update", "level.disable", "level.destroy", "level.create",
                                               "level.enable"}));
    EXPECT_TRUE(kept);
    // The two roots are the kept object and the new level; the old level no longer counts.
    EXPECT_EQ(World::RootCount(), 2);
}

TEST_F(Lifetime, AHeldAsynchronousLoadStopsAtNineTenths) {
    World::RegisterScene("Next", [] { Object::Create("next"); });
    auto load = World::LoadSceneAsync("Next");
    ASSERT_TRUE(load);
    // Must be set before the first step, or the load could finish before it is held.
    load->allowActivation = false;
    for (int i = 0; i < 10; ++i) Engine::Step(0.016);
    // The comparison is exact, so the held progress has to be the very float 0.9f and not a sum
    // that comes close.
    EXPECT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(World::Find("next"));
    load->allowActivation = true;
    Engine::Step(0.016);
    EXPECT_TRUE(load->done);
    EXPECT_TRUE(World::Find("next"));
    // A name that was not registered gives an empty handle, so callers have to test it before use.
    EXPECT_FALSE(World::LoadSceneAsync("Nowhere"));
}

TEST_F(Lifetime, LookUpsGoDepthFirstAndSkipInactiveUnlessAsked) {
    Object& root = Object::Create("root");
    Object& first = Object::Create("first", &root);
    Object& hidden = Object::Create("hidden", &root);
    Object& deep = Object::Create("deep", &first);
    // Components are added in the order deep, hidden, root, which differs from the order of the
    // tree. The results below can therefore only come from walking the tree.
    auto& a = deep.Add<Idle>();
    auto& b = hidden.Add<Idle>();
    hidden.SetActive(false);
    auto& c = root.Add<Idle>();
    // The search includes the object itself and visits it first, then goes down through "first" to
    // "deep"; the inactive "hidden" is left out.
    EXPECT_EQ(root.GetAllInChildren<Idle>(), (std::vector<Idle*>{&c, &a}));
    EXPECT_EQ(root.GetAllInChildren<Idle>(true), (std::vector<Idle*>{&c, &a, &b}));
    // The upward search also begins at the object itself, so it finds its own component before the
    // one on the root.
    EXPECT_EQ(deep.GetInParent<Idle>(), &a);
    EXPECT_EQ(World::Find("root/first/deep"), &deep);
    EXPECT_EQ(root.FindDeep("deep"), &deep);
    EXPECT_EQ(World::FindFirst<Idle>(), &c);
}

TEST_F(Lifetime, ReparentingKeepsTheWorldPoseWhenAsked) {
    Object& moved = Object::Create("moved");
    moved.localPosition = {1, 0, 0};
    Object& parent = Object::Create("parent");
    parent.localPosition = {0, 0, 5};
    parent.localRotation = Euler(0, 90, 0);
    moved.SetParent(&parent);
    // With no second argument the world position stays at (1, 0, 0), although the new parent is
    // both moved and turned; the local pose has to change to make up for it.
    EXPECT_LT(Distance(moved.Position(), {1, 0, 0}), 1e-5f);
    Object& other = Object::Create("other");
    other.SetParent(&parent, false);
    // With false the local pose is kept instead, so an object at local zero jumps to the parent's
    // position.
    EXPECT_LT(Distance(other.Position(), {0, 0, 5}), 1e-5f);
}

class Counter : public Component {
public:
    int updates = 0, fixed = 0;
    std::vector<std::string>* order = nullptr;
    std::string label;
    // The test sets this after Add, so the engine has to ask for the order later than that for the
    // test to hold.
    int executionOrder = 0;
    int messages = 0;

private:
    int ExecutionOrder() const override { return executionOrder; }
    void Update() override {
        ++updates;
        if (order) order->push_back(label);
    }
    void FixedUpdate() override { ++fixed; }
    bool OnMessage(std::string_view name, const MessageArgument& argument) override {
        // The name is checked before the argument is opened, since the other message sent in these
        // tests carries no number for std::get to take.
        if (name != "Hit") return false;
        messages += std::get<int>(argument);
        return true;
    }
};

TEST_F(Lifetime, StepsFollowExecutionOrderAndTheClockClampsLongFrames) {
    std::vector<std::string> order;
    Object& object = Object::Create("o");
    // Added first but due last, so running in the order of adding would fail the test.
    auto& late = object.Add<Counter>();
    late.label = "late";
    late.executionOrder = 97;
    late.order = &order;
    auto& early = object.Add<Counter>();
    early.label = "early";
    early.executionOrder = -10;
    early.order = &order;
    Engine::Step(0.016);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "late"}));

    Time::SetFixedDelta(0.02f);
    // The step above may already have run fixed steps, so only the difference is compared.
    const int fixedBefore = early.fixed;
    // Unclamped, 5 s would need 5 / 0.02 = 250 fixed steps; the clamp on the frame brings that
    // down to 8.
    Engine::Step(5.0);
    EXPECT_FLOAT_EQ(Time::RealDelta(), Time::LONGEST_FRAME);
    EXPECT_EQ(early.fixed - fixedBefore, 8) << "a long frame runs a bounded number of fixed steps";

    early.SetEnabled(false);
    const int updates = early.updates;
    Engine::Step(0.016);
    EXPECT_EQ(early.updates, updates);
}

TEST_F(Lifetime, MessagesReachDisabledComponentsAndUnknownOnesAreDropped) {
    Object& object = Object::Create("o");
    auto& counter = object.Add<Counter>();
    object.Add<Idle>();
    counter.SetEnabled(false);
    object.SendMessage("Hit", 3);
    object.SendMessage("Nobody listens");
    EXPECT_EQ(counter.messages, 3);
}

TEST_F(Lifetime, EventsSurviveChangesDuringARaiseAndDropDeadOwners) {
    Event<int> event;
    Object& owner = Object::Create("owner");
    auto& listener = owner.Add<Idle>();
    std::vector<int> heard;
    // Declared before the first handler, which captures it by reference; the real id is filled in
    // before anything is raised.
    SubscriptionId second = 0;
    event.Subscribe(&listener, [&](int value) {
        heard.push_back(value);
        if (value == 1) {
            event.Unsubscribe(second);
            event.Subscribe(&listener, [&](int v) { heard.push_back(v * 100); });
            event.Raise(2);
        }
    });
    second = event.Subscribe(&listener, [&](int value) { heard.push_back(-value); });
    // The first handler records 1, removes the second and adds a third, then raises 2, which the
    // first and third hear as 2 and 200. Back in the outer raise, the removed handler is skipped,
    // so there is no -1, and the added one is not called, so there is no 100.
    event.Raise(1);
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 200})) << "the nested raise is the next one";
    heard.clear();
    event.Raise(3);
    EXPECT_EQ(heard, (std::vector<int>{3, 300}));
    // Nobody unsubscribes here; the death of the owner alone must silence the handlers and remove
    // them from the count.
    Destroy(owner);
    Engine::Step(0.016);
    heard.clear();
    event.Raise(4);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(event.ListenerCount(), 0);
}

} // namespace
} // namespace ostras
