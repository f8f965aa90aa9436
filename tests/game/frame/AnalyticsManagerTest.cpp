/*
 * Plays AnalyticsManager through engine frames and reads back what it sent from an event log in a
 * temporary folder. Attribution and analytics write to the same log, so the order of its lines
 * shows how calls to the two services interleave. Attribution starts in the first frame and
 * analytics is ready or refused after the second, so the number of steps before a call decides
 * whether an event has to wait. The tests cover that waiting, a missing key, an unusable log file
 * and a second manager.
 */
#include "game/frame/AnalyticsManager.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "tests/host/services/TemporaryFolder.h"

namespace ostras {
namespace {

class Analytics : public testing::Test {
protected:
    void TearDown() override { Engine::Shutdown(); }

    AnalyticsManager& MakeManager(const std::string& key, std::filesystem::path file) {
        Object& object = Object::Create("Analytics");
        // The object stays inactive while key and file are set, so the manager starts with these
        // values. Added to an active object it would take its keys from the settings at once, as
        // the last test relies on.
        object.SetActive(false);
        auto& manager = object.Add<AnalyticsManager>();
        manager.androidSdkKey = key;
        manager.eventLogFile = std::move(file);
        object.SetActive(true);
        return manager;
    }

    /// The event log's lines without their time stamps.
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        std::istringstream lines(ReadFile(folder / "events.log"));
        // Cuts up to and including the first space. A line without a space stays whole, because
        // npos + 1 wraps round to 0.
        for (std::string line; std::getline(lines, line);) events.push_back(line.substr(line.find(' ') + 1));
        return events;
    }

    TemporaryFolder folder;
};

constexpr const char* KEY = "QZ7K3RVB9TWMXH2DLN5CJ8PYGF4SE6UA";

TEST_F(Analytics, EventsRaisedBeforeTheServiceAnswersFollowItInOrder) {
    log::Recording log;
    AnalyticsManager& manager = MakeManager(KEY, folder / "events.log");
    Engine::Step(0.016);
    EXPECT_TRUE(manager.AttributionStarted());
    EXPECT_FALSE(manager.AnalyticsReady()) << "the service answers its check a frame later";
    // The empty id is ignored and leaves no line in the log; the id after it does.
    manager.SetPlayerId("");
    manager.SetPlayerId("P-1001");
    // Raised between the two frames: attribution gets these events at once, while analytics holds
    // them until its service has answered.
    manager.LogTutorialBegin();
    manager.LogTutorialComplete();
    Engine::Step(0.016);
    ASSERT_TRUE(manager.AnalyticsReady());
    manager.LogTutorialBegin();

    // The held events follow "analytics collection on" in the order they were raised. The event
    // raised afterwards goes to analytics first and then to attribution, hence the order of the
    // last two lines.
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "attribution connect",
                            "attribution user P-1001",
                            "attribution event tutorial_begin",
                            "attribution event tutorial_complete",
                            "analytics collection on",
                            "analytics event tutorial_begin",
                            "analytics event tutorial_complete",
                            "analytics event tutorial_begin",
                            "attribution event tutorial_begin",
                        }));
    EXPECT_EQ(ReadFile(folder / "events.log").find(KEY), std::string::npos) << "the key stays out of the log";
    // Two calls give two log lines: an event is logged once, although it goes to two services and
    // may have waited.
    EXPECT_EQ(log.Count("[Analytics] tutorial_begin"), 2);
    EXPECT_TRUE(log.Contains("[Analytics] Cirrel Analytics ready"));

    Engine::SetBackground(true);
    Engine::SetBackground(false);
    EXPECT_EQ(Events().back(), "attribution connect") << "coming back reconnects";
}

TEST_F(Analytics, WithoutAKeyAttributionStaysOffAndTheRestGoesOn) {
    log::Recording log;
    AnalyticsManager& manager = MakeManager("", folder / "events.log");
    Engine::Step(0.016);
    Engine::Step(0.016);
    // The missing key is reported once, not again in the second frame.
    EXPECT_EQ(log.Count(log::Level::Error), 1);
    EXPECT_TRUE(log.Contains("[Analytics] No Attriva SDK key for this platform"));
    manager.SetPlayerId("P-1001");
    manager.LogTutorialBegin();
    // The player id leaves no line, since it goes to attribution alone, and that is off.
    EXPECT_EQ(Events(), (std::vector<std::string>{"analytics collection on", "analytics event tutorial_begin"}));
}

TEST_F(Analytics, AnUnavailableServiceDropsWhatWaitedAndSendsNothingLater) {
    // Two ways to make the service unavailable: no log file at all, and one in a folder that does
    // not exist.
    for (const auto& file : {std::filesystem::path(), folder / "no such folder" / "events.log"}) {
        log::Recording log;
        AnalyticsManager& manager = MakeManager(KEY, file);
        Engine::Step(0.016);
        manager.LogTutorialBegin();
        Engine::Step(0.016);
        // Raised after the refusal, unlike the first event. Neither adds a warning, so the count
        // stays at the one for the service itself.
        manager.LogTutorialComplete();
        EXPECT_FALSE(manager.AnalyticsReady());
        EXPECT_TRUE(log.Contains("[Analytics] Cirrel unavailable: ")) << file;
        EXPECT_EQ(log.Count(log::Level::Warning), 1) << file;
        // Without a shutdown here the first round's manager would still hold the instance, and the
        // second round's would remove itself.
        Engine::Shutdown();
    }
}

TEST_F(Analytics, KeysComeFromTheSettingsAndASecondManagerRemovesItself) {
    GameSettings::Use({.androidSdkKey = KEY, .iosSdkKey = "TM4XW8QJB2KZR6NVHD9LCP3YFS7GE5UA"});
    AnalyticsManager& first = Object::Create("Analytics").Add<AnalyticsManager>();
    EXPECT_EQ(first.androidSdkKey, KEY);
    EXPECT_EQ(first.iosSdkKey, "TM4XW8QJB2KZR6NVHD9LCP3YFS7GE5UA");
    // Set after the manager is added but before the first frame, which is when it connects and the
    // flag matters.
    first.attrivaDebugLogs = true;
    Object::Create("Analytics 2").Add<AnalyticsManager>();
    log::Recording log;
    Engine::Step(0.016);
    EXPECT_EQ(AnalyticsManager::Instance.Get(), &first);
    EXPECT_EQ(World::Find("Analytics 2"), nullptr);
    // One connection for two managers shows that the second was removed without starting
    // attribution.
    EXPECT_EQ(log.Count("[Analytics] Attriva connected"), 1);
    EXPECT_TRUE(log.Contains("[Attriva] connect")) << "debug logging shows the service's calls";
}

} // namespace
} // namespace ostras
