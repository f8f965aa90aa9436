#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "rules/frame/ServerGateInfo.h"

namespace ostras {

class Button;
class Image;
class Object;
class Text;

/// The notice that stops the player: the server is under maintenance, this version is too old, the account is
/// suspended, the upload was refused, the connection was lost, or another device took the account over. Each kind
/// has its title and icon, the gate's own message, and a detail line (when it ends, which version is needed, why).
/// Only what the player can do shows: the store page for an update, switching account where this one cannot go on,
/// the support page for a suspension, trying again while the server is under maintenance (whoever listens asks the
/// server anew, and takes the notice down once it is open), and, after a lost connection, the way back to the login
/// form, signed in still, so that a guest can simply play on. Nothing else takes a gate down.
class ServerGatePanel : public Component {
public:
    /// What is shown and hidden; the panel's own object when empty.
    Ref<Object> root;
    Ref<Text> titleText;
    Ref<Text> messageText;
    Ref<Text> detailText;
    Ref<Image> icon;
    Ref<Button> updateButton;
    Ref<Button> switchAccountButton;
    Ref<Button> supportButton;
    Ref<Button> backButton;
    Ref<Button> retryButton;

    std::string maintenanceTitle = "Under maintenance";
    std::string updateTitle = "Update required";
    std::string bannedTitle = "Account suspended";
    std::string connectionTitle = "Connection lost";
    std::string integrityTitle = "Data mismatch";
    std::string deviceConflictTitle = "Another device took over";

    std::string maintenanceIcon = "gear-hammer";
    std::string updateIcon = "cloud-download";
    std::string bannedIcon = "padlock";
    std::string connectionIcon = "unplugged";
    std::string integrityIcon = "cracked-shield";
    std::string deviceConflictIcon = "smartphone";

    /// The support page; empty hides the support button.
    std::string supportUrl;

    /// After the player switched account: signed out, the gate down.
    Event<> OnSwitchAccount;
    /// After the player went back from a lost connection to the login form, still signed in.
    Event<> OnBackToLogin;
    /// The player asked, under maintenance, whether the server is open again. The notice stays, its button waiting,
    /// until the next Show or Hide says how it went.
    Event<> OnRetry;

    /// Shows a gate over everything beside it. A gate without a status shows nothing.
    void Show(const ServerGateInfo& gate);
    /// Takes the notice down and forgets the gate.
    void Hide();
    void ShowMaintenance(const std::string& message);

    /// The gate on screen, without a status when none is.
    const ServerGateInfo& Gate() const { return _gate; }
    bool IsShowing() const;

    /// The line under the message: when a suspension or maintenance ends (on the device's clock, `offsetMinutes`
    /// ahead of UTC), which version an update needs, or the reason of a gate the game made.
    static std::string BuildDetail(const ServerGateInfo& gate, bool needsUpdate, int offsetMinutes);
    /// Minutes the device's clock (Services::Clock) runs ahead of UTC when the gate says it ends, or now when it
    /// names no end that reads.
    static int OffsetMinutesAtEnd(const ServerGateInfo& gate);
    static void Toggle(const Ref<Button>& button, bool visible);

    void OnUpdatePressed();
    void OnSwitchAccountPressed();
    void OnSupportPressed();
    void OnBackPressed();
    void OnRetryPressed();

private:
    void OnCreate() override;
    void EnsureInitialised();
    const std::string& TitleOf(const ServerGateInfo& gate) const;
    const std::string& IconOf(const ServerGateInfo& gate) const;

    ServerGateInfo _gate;
    bool _initialised = false;
};

} // namespace ostras
