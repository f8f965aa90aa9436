/*
 * Puts one gate on screen and turns the player's presses into actions. Show keeps a copy of the
 * gate and derives title, icon, detail line and visible buttons from its kind; the update and
 * retry handlers check that copy before they act. Handlers that leave the notice hide it first and
 * then raise their event, while a retry leaves it up for the listener to settle. Each widget is
 * optional, and a missing one is skipped.
 */
#include "game/frame/ServerGatePanel.h"

#include <optional>

#include "base/DateTime.h"
#include "base/Format.h"
#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/ServerGateCheck.h"
#include "game/frame/account/CirrelAuthManager.h"

namespace ostras {
namespace {

constexpr std::string_view PARTS_APART = "  ·  ";
constexpr std::string_view WHEN = "HH:mm, d MMM";

/// "14:05, 3 Mar" on the device's clock, or nothing for a text that is no date and time.
std::optional<std::string> LocalMoment(const std::string& iso, int offsetMinutes) {
    std::optional<DateTime> at = DateTime::ParseIso8601(iso);
    if (!at) return std::nullopt;
    // An end at 12:05 UTC on 3 March with an offset of 120 reads "14:05, 3 Mar".
    return format::Date(*at, WHEN, offsetMinutes);
}

} // namespace

void ServerGatePanel::OnCreate() {
    EnsureInitialised();
}

void ServerGatePanel::EnsureInitialised() {
    // Show and Hide come through here as well as OnCreate, so the panel works whichever runs
    // first. A second pass would subscribe the buttons again, and one press would then be handled
    // twice.
    if (_initialised) return;
    _initialised = true;
    if (!root) root = &Owner();
    if (updateButton) updateButton->OnClick.Subscribe(this, [this] { OnUpdatePressed(); });
    if (switchAccountButton) switchAccountButton->OnClick.Subscribe(this, [this] { OnSwitchAccountPressed(); });
    if (supportButton) supportButton->OnClick.Subscribe(this, [this] { OnSupportPressed(); });
    if (backButton) backButton->OnClick.Subscribe(this, [this] { OnBackPressed(); });
    if (retryButton) retryButton->OnClick.Subscribe(this, [this] { OnRetryPressed(); });
}

bool ServerGatePanel::IsShowing() const {
    return _gate.IsGate() && root && root->ActiveSelf();
}

void ServerGatePanel::Show(const ServerGateInfo& gate) {
    EnsureInitialised();
    // A gate without a status changes nothing: a notice already up stays, since only Hide takes it
    // down.
    if (!gate.IsGate()) return;
    _gate = gate;
    if (root) {
        root->SetActive(true);
        root->BringToFront();
    }
    if (titleText) titleText->SetText(TitleOf(gate));
    if (icon) icon->SetIcon(IconOf(gate));
    if (messageText) messageText->SetText(gate.message);
    const std::string detail = BuildDetail(gate, gate.IsUpdateRequired(), OffsetMinutesAtEnd(gate));
    if (detailText) {
        detailText->SetText(detail);
        // An empty detail hides the text's whole object, not just its words.
        detailText->Owner().SetActive(!detail.empty());
    }
    // Tests the same address that OnUpdatePressed opens, so the button does not show when there is
    // no page to open.
    Toggle(updateButton, gate.IsUpdateRequired() && !gate.storeUrlAndroid.empty());
    // Maintenance and an outdated version are left out, because signing in as someone else would
    // not change either.
    Toggle(switchAccountButton,
           gate.IsBanned() || gate.IsDeviceConflict() || gate.IsIntegrityBlocked() || gate.IsConnectionLost());
    Toggle(supportButton, gate.IsBanned() && !supportUrl.empty());
    Toggle(backButton, gate.IsConnectionLost());
    Toggle(retryButton, gate.IsMaintenance());
    // Undoes the wait that OnRetryPressed began: when the server is still under maintenance, the
    // notice shown again can be pressed again.
    if (retryButton) retryButton->interactable = true;
}

void ServerGatePanel::Hide() {
    EnsureInitialised();
    // With the status gone IsShowing is false even without a root, and a late call of the update
    // or retry handler does nothing.
    _gate = {};
    if (root) root->SetActive(false);
}

void ServerGatePanel::ShowMaintenance(const std::string& message) {
    Show({.status = ServerGateInfo::MAINTENANCE, .message = message});
}

const std::string& ServerGatePanel::TitleOf(const ServerGateInfo& gate) const {
    if (gate.IsBanned()) return bannedTitle;
    if (gate.IsUpdateRequired()) return updateTitle;
    if (gate.IsIntegrityBlocked()) return integrityTitle;
    if (gate.IsConnectionLost()) return connectionTitle;
    if (gate.IsDeviceConflict()) return deviceConflictTitle;
    // Maintenance, and a kind this version does not know: its message says the rest.
    return maintenanceTitle;
}

// Tests the kinds in the same order as TitleOf, with the same fallback, so that title and icon
// agree; a new kind needs a line in both.
const std::string& ServerGatePanel::IconOf(const ServerGateInfo& gate) const {
    if (gate.IsBanned()) return bannedIcon;
    if (gate.IsUpdateRequired()) return updateIcon;
    if (gate.IsIntegrityBlocked()) return integrityIcon;
    if (gate.IsConnectionLost()) return connectionIcon;
    if (gate.IsDeviceConflict()) return deviceConflictIcon;
    return maintenanceIcon;
}

std::string ServerGatePanel::BuildDetail(const ServerGateInfo& gate, bool needsUpdate, int offsetMinutes) {
    if (gate.IsDeviceConflict() || gate.IsConnectionLost() || gate.IsIntegrityBlocked()) return gate.reason;
    if (gate.IsBanned()) {
        std::string detail = gate.reason;
        // A reason "Spam" with a readable end gives "Spam  ·  Ends 14:05, 3 Mar"; without a reason
        // the separator goes too. A permanent suspension, or an end that cannot be read, leaves
        // the reason alone.
        if (!gate.permanent)
            if (std::optional<std::string> ends = LocalMoment(gate.until, offsetMinutes)) {
                if (!detail.empty()) detail += PARTS_APART;
                detail += "Ends " + *ends;
            }
        return detail;
    }
    if (needsUpdate) {
        // ServerGateCheck fills in the version it compared; a gate that carries none falls back to
        // the device's.
        const std::string current = gate.currentVersion.empty() ? Services::Device().Version() : gate.currentVersion;
        return "Your version " + current + std::string(PARTS_APART) + "required " + gate.minVersion;
    }
    if (std::optional<std::string> back = LocalMoment(gate.endsAt, offsetMinutes))
        return "Expected back around " + *back;
    return "";
}

int ServerGatePanel::OffsetMinutesAtEnd(const ServerGateInfo& gate) {
    // The zone at the moment shown, which a change to summer time in between moves.
    std::optional<DateTime> end = DateTime::ParseIso8601(gate.IsBanned() ? gate.until : gate.endsAt);
    // If the clock is 60 minutes ahead now but 120 by the time the gate ends, an end at 12:00 UTC
    // must read 14:00, not 13:00.
    const Clock& clock = Services::Clock();
    return clock.UtcOffsetMinutes(end ? static_cast<double>(end->UnixSeconds()) : clock.UtcNow());
}

void ServerGatePanel::Toggle(const Ref<Button>& button, bool visible) {
    if (button) button->Owner().SetActive(visible);
}

void ServerGatePanel::OnUpdatePressed() {
    if (!_gate.IsGate()) return;
    // The button is hidden in this case, but the method is public and can be called without it.
    if (_gate.storeUrlAndroid.empty()) {
        log::Warning("[Gate] Update pressed but no store URL was provided");
        return;
    }
    log::Info("[Gate] Opening store: {}", _gate.storeUrlAndroid);
    Services::Device().OpenUrl(_gate.storeUrlAndroid);
}

void ServerGatePanel::OnSwitchAccountPressed() {
    if (auto auth = CirrelAuthManager::Instance) auth->Logout();
    // A gate still pending would otherwise greet the next player at the next check, although it
    // arose under the account just left.
    ServerGateCheck::ClearPendingGate();
    log::Info("[Gate] Signed out — returning to the login form");
    // Hidden before the event: a listener that answers by showing another gate would lose it if
    // Hide came after.
    Hide();
    OnSwitchAccount.Raise();
}

void ServerGatePanel::OnSupportPressed() {
    if (supportUrl.empty()) {
        log::Warning("[Gate] Contact support pressed but Support Url is empty");
        return;
    }
    log::Info("[Gate] Opening support page: {}", supportUrl);
    Services::Device().OpenUrl(supportUrl);
}

void ServerGatePanel::OnRetryPressed() {
    if (!_gate.IsMaintenance()) return;
    log::Info("[Gate] Asking the server again whether it is open");
    // One question at a time: the button waits for the answer.
    if (retryButton) retryButton->interactable = false;
    // Raised last, so that a listener calling Show at once leaves the button enabled; disabling it
    // afterwards would lock it.
    OnRetry.Raise();
}

// Unlike switching account, this neither logs out nor clears the pending gate.
void ServerGatePanel::OnBackPressed() {
    log::Info("[Gate] Back to the login form, still signed in");
    Hide();
    OnBackToLogin.Raise();
}

} // namespace ostras
