/*
 * Checks a dispatcher that calls registered listeners from seven lists, each at its own place in
 * the engine's frame. Listeners write lines such as "a.late" into a shared diary, which the tests
 * compare with the expected order after stepping the engine. An addition takes a slot at once,
 * while a removal is only booked and applies when the list next runs, which explains the changes
 * of order seen here. Registration goes through static functions that act on the current Instance,
 * so it has an effect only while a dispatcher exists.
 */
#include "game/frame/TessrinUpdater.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/frame/TessrinTime.h"

namespace ostras {
namespace {

using Diary = std::vector<std::string>;

/// Registered with every list; writes its name and the list into the diary, and runs a test's hook from its late
/// call.
class Listener final : public Component,
                       public IPreUpdatable,
                       public IUpdatable,
                       public IPostUpdatable,
                       public IPreLateUpdatable,
                       public ILateUpdatable,
                       public IPostLateUpdatable,
                       public IFixedUpdatable {
public:
    Listener(Diary& diary, std::string name) : _diary(diary), _name(std::move(name)) {}

    // May be empty, and then the late call only writes its line. A hook runs while the late list
    // is being walked, so it can add or remove listeners in the middle of a run.
    std::function<void(Listener&)> onLate;

    void RegisterEverywhere() {
        TessrinUpdater::AddPre(this);
        TessrinUpdater::Add(this);
        TessrinUpdater::AddPost(this);
        TessrinUpdater::AddPreLate(this);
        TessrinUpdater::AddLate(this);
        TessrinUpdater::AddPostLate(this);
        TessrinUpdater::AddFixed(this);
    }

    void OnPreUpdate() override {
        Note("pre");
        // The pre list runs before the update and late lists, so a delta refreshed any later would
        // be missed here.
        deltaSeen = TessrinTime::deltaTime;
    }
    void OnUpdate() override { Note("update"); }
    void OnPostUpdate() override { Note("post"); }
    void OnPreLateUpdate() override { Note("preLate"); }
    void OnLateUpdate() override {
        Note("late");
        if (onLate) onLate(*this);
    }
    void OnPostLateUpdate() override { Note("postLate"); }
    void OnFixedUpdate() override { Note("fixed"); }

    // Starts negative, so a listener that was never called cannot pass for one that saw a delta of
    // zero.
    float deltaSeen = -1.0f;

private:
    void Note(const char* list) { _diary.push_back(_name + "." + list); }

    // Refers to the fixture's diary, which outlives the listener's calls because TearDown shuts
    // the engine down before the fixture's members are destroyed.
    Diary& _diary;
    std::string _name;
};

/// An ordinary component between the dispatcher and its post companion.
class Ordinary final : public Component {
public:
    explicit Ordinary(Diary& diary) : _diary(diary) {}

private:
    // With this order, Update falls between the update and post lists, and LateUpdate between the
    // late and postLate lists, as the expected diary shows.
    int ExecutionOrder() const override { return 50; }
    void Update() override { _diary.emplace_back("ordinary.update"); }
    void LateUpdate() override { _diary.emplace_back("ordinary.late"); }

    Diary& _diary;
};

class Dispatcher : public testing::Test {
protected:
    void TearDown() override { Engine::Shutdown(); }

    /// A dispatcher made with the slots a test sets before its first enable.
    TessrinUpdater& MakeUpdater(const std::function<void(TessrinUpdater&)>& configure = {}) {
        Object& object = Object::Create("Updater");
        object.SetActive(false);
        TessrinUpdater& updater = object.Add<TessrinUpdater>();
        if (configure) configure(updater);
        object.SetActive(true);
        return updater;
    }

    // The listener starts unregistered, so the test decides which lists call it and when.
    Listener& MakeListener(const std::string& name) { return Object::Create(name).Add<Listener>(diary, name); }

    /// The late calls of one frame, in order.
    Diary LateFrame() {
        // Lines from earlier frames must go first, or they would be counted again. The suffix
        // ".late" matches neither ".preLate" nor ".postLate", and cutting at the first dot means
        // that listener names must not contain one.
        diary.clear();
        Engine::Step(1.0 / 60.0);
        Diary late;
        for (const auto& line : diary)
            if (line.ends_with(".late")) late.push_back(line.substr(0, line.find('.')));
        return late;
    }

    Diary diary;
};

TEST_F(Dispatcher, RunsEachListAtItsPlaceInTheFrameAndRefreshesTheTimesFirst) {
    TessrinUpdater& updater = MakeUpdater();
    EXPECT_TRUE(updater.Owner().Get<TessrinUpdaterPre>()) << "the dispatcher brings its companions";
    EXPECT_TRUE(updater.Owner().Get<TessrinUpdaterPost>());
    EXPECT_EQ(TessrinUpdater::Instance.Get(), &updater);
    EXPECT_TRUE(TessrinUpdater::Online());

    Object::Create("ordinary").Add<Ordinary>(diary);
    Listener& listener = MakeListener("a");
    listener.RegisterEverywhere();
    // The step is long enough to bring a fixed update, which the diary expects once and ahead of
    // the other lists.
    Engine::Step(0.02);
    EXPECT_EQ(diary, (Diary{"a.fixed", "a.pre", "a.update", "ordinary.update", "a.post", "a.preLate", "a.late",
                            "ordinary.late", "a.postLate"}));
    EXPECT_FLOAT_EQ(listener.deltaSeen, Time::Delta());
    EXPECT_FLOAT_EQ(TessrinTime::GUIdeltaTime, 0.02f);
    EXPECT_DOUBLE_EQ(TessrinTime::realTimeDouble, Time::PreciseRealNow());
}

TEST_F(Dispatcher, RemovalsWaitForTheNextRunAndAddsDuringARunJoinIt) {
    MakeUpdater();
    Listener& a = MakeListener("a");
    Listener& b = MakeListener("b");
    Listener& c = MakeListener("c");
    for (Listener* listener : {&a, &b, &c}) TessrinUpdater::AddLate(listener);
    Listener& d = MakeListener("d");

    b.onLate = [](Listener& self) { TessrinUpdater::RemoveLate(&self); };
    a.onLate = [&d](Listener&) { TessrinUpdater::AddLate(&d); };
    EXPECT_EQ(LateFrame(), (Diary{"a", "b", "c"})) << "b finishes its call and c still runs; d waits";
    // The list now holds a, b, c, d with b booked. The next run applies the booking first, so d
    // moves from slot 3 to slot 1 before anything is called. Dropping the hook stops a from adding
    // d again.
    a.onLate = {};
    EXPECT_EQ(LateFrame(), (Diary{"a", "d", "c"})) << "d took b's slot";

    // Adding c again before the next run does not cancel its removal. To stay registered, it would
    // have to be added after the booking has applied.
    TessrinUpdater::RemoveLate(&c);
    TessrinUpdater::AddLate(&c);
    EXPECT_EQ(LateFrame(), (Diary{"a", "d"})) << "adding what is still registered is ignored, and the booking holds";
}

TEST_F(Dispatcher, TryAddAndTryRemoveLookBeforeTheyAct) {
    TessrinUpdater& updater = MakeUpdater();
    Listener& a = MakeListener("a");
    TessrinUpdater::TryAddLate(&a);
    TessrinUpdater::TryAddLate(&a);
    EXPECT_EQ(updater.LateList()->Length(), 1);

    Listener& b = MakeListener("b");
    // Since b is not registered, no booking is made; a count of 0 shows that the look-up comes
    // before the booking.
    TessrinUpdater::TryRemoveLate(&b);
    EXPECT_EQ(updater.LateList()->BookedCount(), 0);
    TessrinUpdater::AddLate(&b);
    EXPECT_EQ(LateFrame(), (Diary{"a", "b"}));
    TessrinUpdater::TryRemoveLate(&a);
    EXPECT_EQ(LateFrame(), (Diary{"b"}));

    // Clearing applies the bookings at once, outside a run.
    TessrinUpdater::RemoveLate(&b);
    TessrinUpdater::ClearLate();
    EXPECT_EQ(updater.LateList()->Length(), 0);
    EXPECT_EQ(updater.LateList()->BookedCount(), 0);
}

TEST_F(Dispatcher, AListSwitchedOffStillTakesRegistrationsAndBookings) {
    MakeUpdater();
    std::vector<Listener*> listeners;
    for (const char* name : {"a", "b", "c"}) {
        listeners.push_back(&MakeListener(name));
        TessrinUpdater::AddLate(listeners.back());
    }
    // The switch is static, not part of one dispatcher, so it has to be turned on again before the
    // test ends.
    TessrinUpdater::LateUpdates = false;
    EXPECT_TRUE(LateFrame().empty());
    TessrinUpdater::RemoveLate(listeners[0]);
    // While the list is off, d still takes slot 3 and the booking for a keeps waiting. When the
    // list runs again, d moves into slot 0, which gives d, b, c.
    TessrinUpdater::AddLate(&MakeListener("d"));
    EXPECT_TRUE(LateFrame().empty());
    TessrinUpdater::LateUpdates = true;
    EXPECT_EQ(LateFrame(), (Diary{"d", "b", "c"})) << "the booking applied as the list ran again";
}

TEST_F(Dispatcher, AListWithoutSlotsIsNeverMadeAndAFullOneRefusesNewcomers) {
    // The slot count is set before the first enable, when the lists are made, and zero leaves this
    // one null. RegisterEverywhere still calls AddPreLate below, so registration has to cope with
    // a missing list.
    TessrinUpdater& updater = MakeUpdater([](TessrinUpdater& made) { made.preLateUpdateSlots = 0; });
    EXPECT_EQ(updater.PreLateList(), nullptr);
    Listener& a = MakeListener("a");
    a.RegisterEverywhere();
    Engine::Step(1.0 / 60.0);
    EXPECT_EQ(std::ranges::count(diary, std::string("a.preLate")), 0);
    EXPECT_EQ(std::ranges::count(diary, std::string("a.late")), 1);

    Object& crowd = Object::Create("crowd");
    std::vector<Listener*> many;
    for (int i = 0; i < 400; ++i) many.push_back(&crowd.Add<Listener>(diary, "many"));
    for (Listener* listener : many) TessrinUpdater::AddLate(listener);
    EXPECT_EQ(updater.LateList()->Length(), 400) << "a was first; the last of the crowd is the 401st";
    EXPECT_FALSE(updater.LateList()->Contains(many.back()));
    // With a in slot 0, many[0] takes slot 1 and many[398] takes slot 399, the last of the 400.
    EXPECT_TRUE(updater.LateList()->Contains(many[398]));
}

TEST_F(Dispatcher, NothingDanglesWhenRegisteredObjectsOrTheDispatcherDie) {
    // The dispatcher and its listeners are created inside the scene, so loading another scene
    // takes them away together.
    World::RegisterScene("Battle", [this] {
        MakeUpdater();
        MakeListener("a");
        MakeListener("b");
    });
    World::RegisterScene("Town", [] {});
    ASSERT_TRUE(World::LoadScene("Battle"));
    Engine::Step(1.0 / 60.0);
    ASSERT_TRUE(TessrinUpdater::Instance);
    for (const char* name : {"a", "b"}) TessrinUpdater::AddLate(World::Find(name)->Get<Listener>());
    // This reference is good only while the Battle scene lives. Once Town is loaded, the test goes
    // through Instance and the static functions instead.
    const TessrinUpdater& updater = *TessrinUpdater::Instance;
    EXPECT_EQ(updater.LateList()->Length(), 2);

    // Destroyed without leaving the list: passed over, and its slot freed at the run after.
    Destroy(*World::Find("a"));
    Engine::Step(1.0 / 60.0);
    EXPECT_EQ(LateFrame(), (Diary{"b"}));
    EXPECT_EQ(LateFrame(), (Diary{"b"}));
    EXPECT_EQ(updater.LateList()->Length(), 1);

    ASSERT_TRUE(World::LoadScene("Town"));
    Engine::Step(1.0 / 60.0);
    EXPECT_FALSE(TessrinUpdater::Instance) << "the dispatcher went with its scene";
    EXPECT_FALSE(TessrinUpdater::Online());
    // With Instance empty, adding, removing and clearing must all return without effect; the
    // listener itself is alive but nothing calls it.
    Listener& late = MakeListener("late");
    TessrinUpdater::AddLate(&late);
    TessrinUpdater::RemoveLate(&late);
    TessrinUpdater::ClearLate();
    EXPECT_TRUE(LateFrame().empty());
}

TEST_F(Dispatcher, ASecondDispatcherDoesNotRunTheInstancesPreListTwice) {
    MakeUpdater();
    // Both dispatchers stay alive in the same frame, but registrations reach only the second, the
    // current Instance. One "a.pre" and one "a.postLate" show that the first dispatcher does not
    // run the instance's lists as well.
    TessrinUpdater& second = MakeUpdater();
    EXPECT_EQ(TessrinUpdater::Instance.Get(), &second) << "the last first enable wins";
    Listener& a = MakeListener("a");
    TessrinUpdater::AddPre(&a);
    TessrinUpdater::AddPostLate(&a);
    Engine::Step(1.0 / 60.0);
    EXPECT_EQ(diary, (Diary{"a.pre", "a.postLate"}));
}

} // namespace
} // namespace ostras
