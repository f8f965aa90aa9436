#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "game/frame/GameSettings.h"

/// Tells the install-attribution service and the analytics service the handful of facts they want: who the player
/// is, and when the guided tutorial begins and ends. Both are kept on this machine: each call of either service is a
/// line in the event log file, and nothing is sent anywhere.
///
/// Neither can hold the game up. Attribution starts with this build's key, and without one it stays off after one
/// error line. The analytics service first checks that it can work (it can when its log file can be written), and
/// answers a frame later; the events raised before that wait for the answer, in order, and are dropped if it is no.
///
/// One lives for the whole game; a second destroys its own object.
namespace ostras {

class AnalyticsManager : public Component {
public:
    static inline Ref<AnalyticsManager> Instance;

    /// The attribution key this build starts with, and the other platform build's, which it never uses. They come
    /// from the game's settings; a deployment sets its own there.
    std::string androidSdkKey = GameSettings::Current().androidSdkKey;
    std::string iosSdkKey = GameSettings::Current().iosSdkKey;
    /// The attribution service's debug logging: each of its calls is also a line of the game's log.
    bool attrivaDebugLogs = false;
    /// The file the events are appended to, one line each; with none, analytics reports itself unavailable.
    std::filesystem::path eventLogFile;

    /// The player's id, once the server knows them; ignored while attribution is off or for an empty id.
    void SetPlayerId(std::string_view playerId);
    void LogTutorialBegin();
    void LogTutorialComplete();
    /// Asking the player's leave to track them across apps: nothing to ask on this platform.
    void RequestTracking() {}

    bool AttributionStarted() const { return _attriva.has_value(); }
    bool AnalyticsReady() const { return _cirrelReady; }

private:
    struct Attribution {
        std::string customerUserId;
    };

    void OnCreate() override;
    void OnStart() override;
    void OnReturn() override;

    void InitAttriva();
    void InitCirrel();
    Routine CheckAnalyticsRoutine();
    /// Runs an analytics call now when the service is ready, else keeps it for the answer.
    void DeferAnalytics(std::function<void()> call);
    void TutorialEvent(std::string_view name);
    /// One line of the event log; false when it could not be written.
    bool Write(std::string_view service, std::string_view what) const;

    std::optional<Attribution> _attriva;
    bool _cirrelReady = false;
    std::vector<std::function<void()>> _pendingCirrel;
};

} // namespace ostras
