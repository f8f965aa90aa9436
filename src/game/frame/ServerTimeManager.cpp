#include "game/frame/ServerTimeManager.h"

#include "base/Format.h"
#include "base/Log.h"
#include "base/Utf8.h"
#include "engine/scene/Object.h"
#include "engine/services/Services.h"
#include "game/frame/GameTime.h"
#include "game/frame/net/ServerManager.h"
#include "rules/frame/ServerConfig.h"

namespace ostras {
namespace {

/// One GET of a game server path through the game's sender, sent once with the clock's time-out. The server answers
/// "/time" and "/config" for anyone; "/time" carries the player's token while one is held, "/config" never does.
Task<HttpReply> AskServer(std::string path, TokenUse token) {
    return ServerManager::Send({
        .method = HttpMethod::Get,
        .path = std::move(path),
        .token = token,
        .timeoutSeconds = ServerTimeManager::REQUEST_TIMEOUT,
        .attempts = 1,
    });
}

DateTime FromUnixSeconds(double seconds) {
    return DateTime::FromTicks(DateTime::UNIX_EPOCH_TICKS).AddSeconds(seconds);
}

/// The moment a "/time" reply gives. One without `serverTime` says nothing, and is unreadable rather than 1970.
Result<DateTime> ReadServerClock(std::string_view text) {
    Result<ServerTimeResponse> reply = json::Read<ServerTimeResponse>(text);
    if (!reply) return Failure{std::move(reply.error)};
    if (!reply->serverTime) return Failure{"serverTime: missing"};
    return DateTime::FromUnixMilliseconds(*reply->serverTime);
}

/// The announcement a "/config" reply sets: an enabled block's text without blanks at either end, else "".
Result<std::string> ReadAnnouncement(std::string_view text) {
    Result<ServerConfigResponse> reply = json::Read<ServerConfigResponse>(text);
    if (!reply) return Failure{std::move(reply.error)};
    if (!reply->announcement.enabled) return std::string();
    return std::string(utf8::Trimmed(reply->announcement.text));
}

} // namespace

void ServerTimeManager::OnCreate() {
    if (Instance && Instance.Get() != this) {
        Destroy(Owner());
        return;
    }
    Instance = this;
}

void ServerTimeManager::SyncTime(std::function<void()> onComplete) {
    if (!_announcementLoop.Running()) _announcementLoop = StartRoutine(AnnouncementLoop());
    StartRoutine(SyncRoutine(std::move(onComplete)));
}

DateTime ServerTimeManager::UtcNow() const {
    return FromUnixSeconds(Services::Clock().UtcNow() + _offsetSeconds);
}

std::string ServerTimeManager::TodayString() const {
    return GameTime::TodayKey();
}

Routine ServerTimeManager::SyncRoutine(std::function<void()> onComplete) {
    const double sentAt = Services::Clock().RealSeconds();
    const HttpReply reply = co_await AskServer("/time", TokenUse::Current);

    if (!reply.Succeeded()) {
        log::Warning("[Time] Sync failed: {} — using device time", reply.Error());
    } else if (Result<DateTime> server = ReadServerClock(reply.Text()); !server) {
        log::Warning("[Time] Parse failed: {} — using device time", server.error);
    } else {
        // The server read its clock about half-way through the exchange.
        const DateTime corrected = server->AddSeconds((Services::Clock().RealSeconds() - sentAt) * 0.5);
        const double deviceNow = Services::Clock().UtcNow();
        _offsetSeconds = corrected.SecondsSince(FromUnixSeconds(deviceNow));
        log::Info("[Time] Synced — offset: {}s, server: {}, device: {}", format::Number(_offsetSeconds, "F1"),
                  format::Date(corrected, "HH:mm:ss"), format::Date(FromUnixSeconds(deviceNow), "HH:mm:ss"));
    }
    _synced = true;
    if (onComplete) onComplete();
}

Routine ServerTimeManager::AnnouncementLoop() {
    // Real seconds, so that a paused or slowed game still hears of maintenance.
    for (;;) {
        co_await WaitRealSeconds(ANNOUNCEMENT_POLL_SECONDS);
        co_await FetchAnnouncement();
    }
}

Routine ServerTimeManager::FetchAnnouncement() {
    const HttpReply reply = co_await AskServer("/config", TokenUse::None);
    // A failed request leaves the announcement as it was, silently: the next poll tries again.
    if (!reply.Succeeded()) co_return;
    Result<std::string> text = ReadAnnouncement(reply.Text());
    if (!text) {
        log::Warning("[Announce] Could not parse /config: {}", text.error);
        co_return;
    }
    if (*text == _announcement) co_return;
    _announcement = std::move(*text);
    if (_announcement.empty()) {
        log::Info("[Announce] Cleared — HUD shows the clock again");
    } else {
        log::Info("[Announce] \"{}\"", _announcement);
    }
}

} // namespace ostras
