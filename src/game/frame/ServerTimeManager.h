#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/DateTime.h"
#include "engine/scene/Component.h"

/// The game's clock, set to agree with the server's, and the server's one-line announcement. The account manager
/// synchronises it after each server login; from then on every daily and weekly reset, every purchase limit and the
/// play screen's clock read it, through `GameTime`. It never keeps the game waiting: when the server's clock cannot
/// be had, the device's stands in, with a warning.
///
/// One lives for the whole game, under the holder kept across scene loads; a second destroys its own object. The
/// announcement is fetched every two minutes from the first synchronisation on, for as long as the clock lives.
namespace ostras {

class ServerTimeManager : public Component {
public:
    static constexpr double REQUEST_TIMEOUT = 10.0;
    static constexpr double ANNOUNCEMENT_POLL_SECONDS = 120.0;

    static inline Ref<ServerTimeManager> Instance;

    /// Asks the server for its time, then calls `onComplete`, whatever came of it. The first call also starts the
    /// announcement poll.
    void SyncTime(std::function<void()> onComplete = {});
    /// True once a synchronisation has finished, also one that failed.
    bool IsSynced() const { return _synced; }
    /// Server time minus device time, in seconds; 0 until a synchronisation succeeds.
    double OffsetSeconds() const { return _offsetSeconds; }

    /// The device's UTC time moved by the offset.
    DateTime UtcNow() const;
    int64_t UtcNowTicks() const { return UtcNow().Ticks(); }
    /// The game day's key, as GameTime gives it.
    std::string TodayString() const;
    /// The current announcement, "" when there is none.
    const std::string& Announcement() const { return _announcement; }

private:
    void OnCreate() override;

    Routine SyncRoutine(std::function<void()> onComplete);
    Routine AnnouncementLoop();
    Routine FetchAnnouncement();

    double _offsetSeconds = 0.0;
    bool _synced = false;
    std::string _announcement;
    RoutineHandle _announcementLoop;
};

} // namespace ostras
