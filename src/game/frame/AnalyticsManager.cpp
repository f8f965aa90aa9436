/*
 * Keeps one analytics object alive and turns its facts into lines of a local event log. Creation
 * claims the shared instance and start connects both services, attribution at once and analytics
 * through a routine that answers a frame later. Tutorial events go to both services, and every
 * line passes through one write method, whose result also decides whether analytics counts as
 * ready.
 */
#include "game/frame/AnalyticsManager.h"

#include <fstream>
#include <utility>

#include "base/Log.h"
#include "engine/scene/Object.h"
#include "game/frame/GameTime.h"

namespace ostras {

void AnalyticsManager::OnCreate() {
    if (Instance && Instance.Get() != this) {
        Destroy(Owner());
        return;
    }
    Instance = this;
}

void AnalyticsManager::OnStart() {
    // A duplicate that still reaches its start must not connect the services a second time.
    if (Instance.Get() != this) return;
    InitAttriva();
    InitCirrel();
}

void AnalyticsManager::OnReturn() {
    if (_attriva) Write("attribution", "connect");
}

void AnalyticsManager::InitAttriva() {
    if (androidSdkKey.empty()) {
        log::Error("[Analytics] No Attriva SDK key for this platform");
        return;
    }
    // The key is the service's business, not the log's.
    _attriva.emplace();
    Write("attribution", "connect");
    log::Info("[Analytics] Attriva connected");
}

void AnalyticsManager::InitCirrel() {
    StartRoutine(CheckAnalyticsRoutine());
}

Routine AnalyticsManager::CheckAnalyticsRoutine() {
    // The service answers its check later, never inside the call that asked.
    co_await WaitFrame();
    std::string status = "available";
    if (eventLogFile.empty()) {
        status = "no event log file";
    } else if (!Write("analytics", "collection on")) {
        status = "cannot write " + eventLogFile.string();
    }
    if (status != "available") {
        log::Warning("[Analytics] Cirrel unavailable: {}", status);
    } else {
        _cirrelReady = true;
        log::Info("[Analytics] Cirrel Analytics ready");
        // The flag is already set and the member list emptied here, so a call that defers another
        // runs it at once instead of growing the list being walked.
        for (const auto& call : std::exchange(_pendingCirrel, {})) call();
    }
    // Calls kept for a service that answered no are dropped.
    _pendingCirrel.clear();
}

void AnalyticsManager::DeferAnalytics(std::function<void()> call) {
    if (_cirrelReady) {
        call();
    } else {
        _pendingCirrel.push_back(std::move(call));
    }
}

void AnalyticsManager::SetPlayerId(std::string_view playerId) {
    if (!_attriva || playerId.empty()) return;
    _attriva->customerUserId = playerId;
    Write("attribution", "user " + std::string(playerId));
}

void AnalyticsManager::LogTutorialBegin() {
    TutorialEvent("tutorial_begin");
}

void AnalyticsManager::LogTutorialComplete() {
    TutorialEvent("tutorial_complete");
}

void AnalyticsManager::TutorialEvent(std::string_view name) {
    // Owns its text, because the deferred call may run after the characters behind `name` are
    // gone.
    const std::string event = "event " + std::string(name);
    // Before the answer this line waits while the attribution line below is written at once. Its
    // timestamp is taken when it is written, not when the event was raised.
    DeferAnalytics([this, event] { Write("analytics", event); });
    if (_attriva) Write("attribution", event);
    log::Info("[Analytics] {}", name);
}

bool AnalyticsManager::Write(std::string_view service, std::string_view what) const {
    // Comes before the path test, so attribution calls reach the game's log even with no event
    // file.
    if (attrivaDebugLogs && service == "attribution") log::Info("[Attriva] {}", what);
    if (eventLogFile.empty()) return false;
    std::ofstream file(eventLogFile, std::ios::binary | std::ios::app);
    file << GameTime::DeviceUtcNow().ToIso8601() << ' ' << service << ' ' << what << '\n';
    return static_cast<bool>(file);
}

} // namespace ostras
