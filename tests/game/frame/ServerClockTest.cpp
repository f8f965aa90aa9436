/*
 * Checks the server clock and the day, month and week keys on a stepped device clock, with HTTP
 * requests answered inside the process by a function that the test sets. Play moves the device
 * clock and the engine together, so trip times and timeouts are exact to a quarter second. A
 * request is recorded and then handed to the answer function, which may reply at once or keep the
 * reply for later; with no function set, the request runs into its timeout. The tests then compare
 * the offset to the server, the keys that follow it and what was logged.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/services/InProcessHttp.h"
#include "engine/services/Services.h"
#include "game/frame/GameSettings.h"
#include "game/frame/GameTime.h"
#include "game/frame/ServerTimeManager.h"
#include "server/Operator.h"
#include "server/Server.h"
#include "tests/host/services/TemporaryFolder.h"

namespace ostras {
namespace {

// The date must exist in the calendar, since the result of FromCalendar is dereferenced. The time
// is UTC.
double UnixSeconds(int year, int month, int day, int hour, int minute, int second = 0) {
    return static_cast<double>(DateTime::FromCalendar(year, month, day, hour, minute, second)->UnixSeconds());
}

/// A game with a stepped clock and a server inside the process, whose answers each test writes.
class ServerClock : public testing::Test {
protected:
    void SetUp() override { StartAt(SteppedClock::START); }
    void TearDown() override { Engine::Shutdown(); }

    // Installs new services whose device clock starts at the given time. SetUp calls it first, and
    // a test may call it again for another time before it makes its clock.
    void StartAt(double utc) {
        auto clock = std::make_unique<SteppedClock>(utc);
        // Taken before the clock is moved into the services, so that Play can still advance it.
        _clock = clock.get();
        auto http = std::make_unique<InProcessHttp>([this](const HttpRequest& request, HttpReply reply) {
            // Recorded before the answer is looked for, so requests that get no reply are counted
            // too.
            requests.push_back(request);
            if (answer) answer(request, reply);
        });
        Services::Install({.clock = std::move(clock), .http = std::move(http)});
        GameSettings::Use({.baseAddress = "https://game.test"});
    }

    ServerTimeManager& MakeClock() { return Object::Create("Clock").Add<ServerTimeManager>(); }

    /// Steps frames, and both clocks with them, until `seconds` of real time have passed.
    void Play(double seconds) {
        // A quarter has an exact binary value, so the sum does not drift: Play(9.5) is 38 frames.
        // Other lengths round up to the next quarter. The clock advances before the step, so the
        // frame already sees the new time.
        for (double played = 0; played < seconds; played += 0.25) {
            _clock->Advance(0.25);
            Engine::Step(0.25);
        }
    }

    /// Synchronises and plays until the clock says it has finished.
    bool Sync(ServerTimeManager& clock) {
        bool completed = false;
        clock.SyncTime([&completed] { completed = true; });
        // The limit of 100 frames is 25 s, well past the ten-second timeout, so a callback that
        // never comes gives false instead of an endless loop.
        for (int frame = 0; frame < 100 && !completed; ++frame) Play(0.25);
        return completed;
    }

    SteppedClock* _clock = nullptr;
    // Left empty, it stands for a server that never answers.
    std::function<void(const HttpRequest&, HttpReply)> answer;
    std::vector<HttpRequest> requests;
};

TEST_F(ServerClock, TheGameDayTurnsAtNineUtcAndItsWeekIsTheIsoWeek) {
    struct Case {
        double utc;
        const char* day;
        const char* month;
        const char* week;
    };
    // The key is the date nine hours earlier: 08:59:59 on Monday 2 March 2026 is still Sunday the
    // 1st in week 9, and a second later both day and week change. An ISO week belongs to the year
    // of its Thursday, so Friday 1 January 2027 has month 2027-01 but week 2026-W53, and Monday 29
    // December 2025 is already in 2026-W01.
    for (auto [utc, day, month, week] : {
             Case{UnixSeconds(2026, 3, 2, 8, 59, 59), "2026-03-01", "2026-03", "2026-W09"},
             {UnixSeconds(2026, 3, 2, 9, 0), "2026-03-02", "2026-03", "2026-W10"},
             {UnixSeconds(2026, 3, 1, 8, 59), "2026-02-28", "2026-02", "2026-W09"},
             {UnixSeconds(2026, 1, 1, 9, 0), "2026-01-01", "2026-01", "2026-W01"},
             {UnixSeconds(2027, 1, 1, 9, 0), "2027-01-01", "2027-01", "2026-W53"},
             {UnixSeconds(2025, 12, 29, 9, 0), "2025-12-29", "2025-12", "2026-W01"},
             {UnixSeconds(2025, 12, 29, 8, 59), "2025-12-28", "2025-12", "2025-W52"},
             {UnixSeconds(2021, 1, 4, 8, 0), "2021-01-03", "2021-01", "2020-W53"},
             {UnixSeconds(2024, 12, 30, 10, 0), "2024-12-30", "2024-12", "2025-W01"},
         }) {
        // No ServerTimeManager is made in this test, so the keys are taken from the device clock.
        StartAt(utc);
        EXPECT_EQ(GameTime::TodayKey(), day) << day;
        EXPECT_EQ(GameTime::MonthKey(), month) << day;
        EXPECT_EQ(GameTime::WeekKey(), week) << day;
    }
}

TEST_F(ServerClock, FollowsTheServerOnceSyncedAllowingForHalfTheTrip) {
    // The device says 08:30, still yesterday in the game; the server is an hour ahead.
    StartAt(UnixSeconds(2026, 3, 2, 8, 30));
    ServerTimeManager& clock = MakeClock();
    EXPECT_EQ(GameTime::TodayKey(), "2026-03-01");

    const double sentAt = _clock->UtcNow();
    std::vector<HttpReply> held;
    // Keeps the reply instead of answering, so that the test sets the length of the trip.
    answer = [&held](const HttpRequest&, HttpReply reply) { held.push_back(reply); };
    bool completed = false;
    clock.SyncTime([&completed] { completed = true; });
    Play(0.25);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(requests.front().url, "https://game.test/time");
    EXPECT_EQ(requests.front().timeoutSeconds, ServerTimeManager::REQUEST_TIMEOUT);
    Play(1.75);
    // The reply is read a frame after it lands, 2.25 s after the request left; the server read its clock half-way.
    const auto serverMs = static_cast<int64_t>((sentAt + 1.125 + 3600.0) * 1000.0);
    log::Recording log;
    held.front().Finish(200, R"({"serverTime": )" + std::to_string(serverMs) + "}");
    Play(0.25);

    ASSERT_TRUE(completed);
    EXPECT_TRUE(clock.IsSynced());
    // Without the allowance for the trip, the offset would be the server's time less the time of
    // reading, 3600 + 1.125 - 2.25 = 3598.875 s, far outside the tolerance.
    EXPECT_NEAR(clock.OffsetSeconds(), 3600.0, 0.001);
    EXPECT_TRUE(log.Contains("[Time] Synced — offset: 3600.0s, server: 09:30:02, device: 08:30:02"))
        << log::Describe(log.Lines().front());
    // The device still says 08:30:02, before the turn at nine, so the new key can only come from
    // the offset.
    EXPECT_EQ(GameTime::TodayKey(), "2026-03-02") << "the server's day has begun";
    EXPECT_EQ(clock.TodayString(), "2026-03-02");
    EXPECT_NEAR(clock.UtcNow().SecondsSince(GameTime::DeviceUtcNow()), 3600.0, 0.001);
}

TEST_F(ServerClock, AnUnreadableOrFailedReplyKeepsTheOffsetAndStillCompletes) {
    ServerTimeManager& clock = MakeClock();
    // The answer is fixed at an hour past the clock's start and does not allow for the time the
    // trip takes, hence the half second of tolerance below.
    answer = [](const HttpRequest&, HttpReply reply) {
        reply.Finish(200, R"({"serverTime": )" + std::to_string(int64_t{1772449200} * 1000) + "}");
    };
    ASSERT_TRUE(Sync(clock));
    // The failures below must leave exactly this value, so it is compared with equality and not
    // within a tolerance.
    const double offset = clock.OffsetSeconds();
    EXPECT_NEAR(offset, 3600.0, 0.5);

    struct Case {
        // Without a status the request fails before any HTTP answer, as when the network is down.
        std::optional<int> status;
        const char* body;
        const char* warning;
    };
    for (auto [status, body, warning] : {
             // Without serverTime the reply says nothing; it must not put the clock back to 1970.
             Case{200, "{}", "[Time] Parse failed: serverTime: missing — using device time"},
             {200, R"({"serverTime": null})", "[Time] Parse failed: serverTime: missing"},
             {200, R"({"serverTime": "soon"})", "[Time] Parse failed: serverTime:"},
             {200, "<html>", "[Time] Parse failed:"},
             {500, "{}", "[Time] Sync failed:"},
             {std::nullopt, "", "[Time] Sync failed:"},
         }) {
        answer = [status, body](const HttpRequest&, HttpReply reply) {
            if (status) {
                reply.Finish(*status, body);
            } else {
                reply.Fail("No route to host");
            }
        };
        // A new recording per case, so that the single warning counted below is the one from this
        // reply.
        log::Recording log;
        EXPECT_TRUE(Sync(clock)) << body;
        EXPECT_EQ(clock.OffsetSeconds(), offset) << body;
        EXPECT_TRUE(clock.IsSynced());
        EXPECT_EQ(log.Count(log::Level::Warning), 1) << body;
        EXPECT_TRUE(log.Contains(warning)) << body << " logged " << log::Describe(log.Lines().back());
    }

    // A server that never answers: the request gives up after its ten seconds.
    answer = {};
    log::Recording log;
    bool completed = false;
    clock.SyncTime([&completed] { completed = true; });
    // The two waits stop at 9.5 and 10.5 s, on either side of the timeout.
    Play(9.5);
    EXPECT_FALSE(completed);
    Play(1.0);
    EXPECT_TRUE(completed);
    EXPECT_EQ(clock.OffsetSeconds(), offset);
    EXPECT_TRUE(log.Contains("[Time] Sync failed: Timed out after 10 s — using device time"));
}

TEST_F(ServerClock, AFirstFailedSyncLeavesTheDeviceClock) {
    ServerTimeManager& clock = MakeClock();
    answer = [](const HttpRequest&, HttpReply reply) { reply.Finish(200, "{}"); };
    log::Recording log;
    ASSERT_TRUE(Sync(clock));
    // Being synced means here that a synchronisation has ended, not that the server's time was
    // read. With the offset at zero, the time is that of the device.
    EXPECT_TRUE(clock.IsSynced());
    EXPECT_EQ(clock.OffsetSeconds(), 0.0);
    EXPECT_EQ(GameTime::TodayKey(), "2026-03-02");
    EXPECT_EQ(clock.UtcNow(), GameTime::DeviceUtcNow());
}

TEST_F(ServerClock, PollsTheAnnouncementEveryTwoMinutesFromTheFirstSync) {
    ServerTimeManager& clock = MakeClock();
    // The answer function refers to this string, so changing it changes what the next poll
    // receives.
    std::string config;
    answer = [&config](const HttpRequest& request, HttpReply reply) {
        if (request.url.ends_with("/config")) {
            reply.Finish(200, config);
        } else {
            reply.Finish(200, R"({"serverTime": 1772445600000})");
        }
    };
    auto configRequests = [this] {
        return std::ranges::count_if(requests, [](const HttpRequest& r) { return r.url.ends_with("/config"); });
    };
    // The second call is there to show that a further synchronisation does not start a second
    // series of polls.
    clock.SyncTime();
    clock.SyncTime();

    struct Case {
        const char* config;
        const char* announcement;
        // Null means that the poll must log nothing at all.
        const char* logged;
    };
    // The order matters, since a poll is judged against the announcement left by the one before.
    // The same text again, apart from the spaces around it, is not logged; an unreadable body
    // keeps the text; a disabled or absent announcement clears it; and null text, when nothing is
    // shown, is silent.
    for (auto [body, announcement, logged] : {
             Case{R"({"announcement": {"enabled": true, "text": "  Maintenance at 12:00 \n"}})", "Maintenance at 12:00",
                  "[Announce] \"Maintenance at 12:00\""},
             {R"({"announcement": {"enabled": true, "text": "Maintenance at 12:00"}})", "Maintenance at 12:00",
              nullptr},
             {"{not json", "Maintenance at 12:00", "[Announce] Could not parse /config:"},
             {R"({"announcement": {"enabled": false, "text": "Maintenance at 12:00"}})", "",
              "[Announce] Cleared — HUD shows the clock again"},
             {R"({"announcement": {"enabled": true, "text": null}})", "", nullptr},
             {R"({"announcement": {"enabled": true, "text": "Double gold"}})", "Double gold", "[Announce] \"Double"},
             {R"({"minVersion": "1.0"})", "", "[Announce] Cleared"},
         }) {
        config = body;
        const auto before = configRequests();
        log::Recording log;
        double waited = 0;
        // The limit of 200 s ends the wait if no poll comes, and the checks below then fail.
        while (configRequests() == before && waited < 200) {
            Play(0.25);
            waited += 0.25;
        }
        // A poll waits two minutes after the end of the last, which took a frame.
        EXPECT_GE(waited, ServerTimeManager::ANNOUNCEMENT_POLL_SECONDS) << body;
        EXPECT_LE(waited, ServerTimeManager::ANNOUNCEMENT_POLL_SECONDS + 0.5) << body;
        // One more frame lets the reply be read, and gives a second poll the chance to show itself
        // in the count.
        Play(0.25);
        EXPECT_EQ(configRequests(), before + 1) << "one poll, though the clock was synced twice, for " << body;
        EXPECT_EQ(clock.Announcement(), announcement) << body;
        if (logged) {
            EXPECT_TRUE(log.Contains(logged)) << body;
        } else {
            EXPECT_TRUE(log.Lines().empty()) << body << " logged " << log::Describe(log.Lines().front());
        }
    }

    answer = [](const HttpRequest&, HttpReply reply) { reply.Fail("No route to host"); };
    // This text would appear if the poll still got through; the answer function no longer sends
    // it.
    config = R"({"announcement": {"enabled": true, "text": "Unseen"}})";
    log::Recording log;
    Play(ServerTimeManager::ANNOUNCEMENT_POLL_SECONDS + 1.0);
    EXPECT_EQ(clock.Announcement(), "");
    EXPECT_TRUE(log.Lines().empty()) << "a failed poll is silent";
}

TEST_F(ServerClock, AgreesWithTheLocalServerAndShowsWhatItsOperatorAnnounces) {
    TemporaryFolder folder;
    // The server's clock is a minute and a half behind the device's.
    auto opened = server::Server::Open({.dataFolder = folder / "server",
                                        .clock = [] { return GameTime::DeviceUtcNow().AddSeconds(-90.0); },
                                        .seed = 1});
    ASSERT_TRUE(opened) << opened.error;
    server::Server& local = **opened;
    // Connects the game's HTTP service to the real server code: the base address is cut off and
    // the remaining path is handed to the server, whose status and body become the reply.
    answer = [&local](const HttpRequest& request, HttpReply reply) {
        const std::string base = GameSettings::Current().baseAddress;
        ASSERT_TRUE(request.url.starts_with(base)) << request.url;
        server::Response response = local.Handle({.method = "GET", .path = request.url.substr(base.size())});
        reply.Finish(response.status, response.body);
    };

    ServerTimeManager& clock = MakeClock();
    ASSERT_TRUE(Sync(clock));
    // Answered a quarter second after asking, so the server read its clock an eighth of a second before now.
    EXPECT_NEAR(clock.OffsetSeconds(), -89.875, 0.002);

    server::Operator operate(local.GetStore());
    ASSERT_TRUE(operate.Announce("Double gold this weekend"));
    // A second past the interval, so the poll that picks up the new text has gone out and been
    // read.
    Play(ServerTimeManager::ANNOUNCEMENT_POLL_SECONDS + 1.0);
    EXPECT_EQ(clock.Announcement(), "Double gold this weekend");
    // An empty text withdraws the announcement.
    ASSERT_TRUE(operate.Announce(""));
    Play(ServerTimeManager::ANNOUNCEMENT_POLL_SECONDS + 1.0);
    EXPECT_EQ(clock.Announcement(), "");
    // The function refers to the server, a local of this test that is gone by the time TearDown
    // shuts the engine down, so it is removed while the server still exists.
    answer = {};
}

TEST_F(ServerClock, ASecondClockRemovesItself) {
    ServerTimeManager& first = MakeClock();
    Object& second = Object::Create("Clock 2");
    second.Add<ServerTimeManager>();
    // The step gives the second clock its chance to go. The lookup by name then shows that its
    // whole object is gone, while the instance is still the first clock.
    Engine::Step(0.1);
    EXPECT_EQ(ServerTimeManager::Instance.Get(), &first);
    EXPECT_EQ(World::Find("Clock 2"), nullptr);
}

} // namespace
} // namespace ostras
