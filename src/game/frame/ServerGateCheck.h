#pragma once

#include <optional>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "rules/frame/ServerGateInfo.h"

namespace ostras {

/// Asks the server, as the login screen opens, whether it is open and whether this version may still play, and
/// says so with one of two events: a gate to show (maintenance wins over an update), or the way open. A server that
/// cannot be reached, is slow or answers nonsense lets the player through, since the server login checks the same
/// things again. A kick in a play scene leaves its gate behind in PendingGate; the next login screen shows that
/// one instead of asking, and nothing more after it, unless the player asks again (Recheck), as under maintenance.
class ServerGateCheck : public Component {
public:
    static constexpr std::string_view CONFIG_PATH = "/config";

    int timeoutSeconds = 8;
    Event<ServerGateInfo> OnGateClosed;
    Event<> OnGateOpen;

    /// The gate that a kick leaves for the next visit of the login scene, until a gate check shows it. It lives for
    /// the process, and goes when the engine shuts down.
    static const std::optional<ServerGateInfo>& PendingGate();
    static void SetPendingGate(ServerGateInfo gate);
    static void ClearPendingGate();

    /// True when `version` is older than `minimum`, dotted number by dotted number: 1.2.9 is older than 1.10, 1.2
    /// is the same as 1.2.0, a segment that is no number counts as 0, and an empty text is never older.
    static bool IsOlder(std::string_view version, std::string_view minimum);
    /// The number of a version's segment, 0 when there is none or it is no number.
    static int SegmentAt(std::string_view version, int index);

    /// The gate shown last on this screen, or none.
    const std::optional<ServerGateInfo>& LastGate() const { return _lastGate; }

    void Check();
    Routine CheckRoutine();
    /// Asks the server again, with the same two outcomes, when the player wants to know whether it is open now:
    /// even on a screen that has shown its gate.
    void Recheck();

private:
    Routine AskRoutine();
    void OnStart() override;
    void Close(ServerGateInfo gate);

    std::optional<ServerGateInfo> _lastGate;
    bool _pendingShown = false;
};

} // namespace ostras
