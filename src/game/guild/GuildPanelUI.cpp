/*
 * Draws the guild window from the state the guild manager caches, and draws it again on each
 * change the manager reports while the window is subscribed. Open shows the panel, subscribes and
 * asks for a refresh; Close hides it and unsubscribes. Changing tab takes two steps: SelectTab
 * stores the choice and Redraw shows it. Between draws Update rewrites only the countdown, from
 * the reset time kept by the last draw of a joined guild. Leaving goes through the confirmation
 * box, whose answer sends the request.
 */
#include "game/guild/GuildPanelUI.h"

#include <chrono>
#include <cmath>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/guild/GuildConfirmPopupUI.h"
#include "game/guild/GuildJson.h"
#include "game/guild/GuildManager.h"

namespace ostras {

void GuildPanelUI::OnCreate() {
    Wire();
    SetShown(panel, false);
}

void GuildPanelUI::OnEnable() {
    if (!_manager) _manager = GuildManager::Instance;
    if (_manager) Subscribe();
}

void GuildPanelUI::OnDisable() {
    Unsubscribe();
}

void GuildPanelUI::OnDestroy() {
    Unsubscribe();
}

void GuildPanelUI::Wire() {
    if (_wired) return;
    _wired = true;
    if (openButton) openButton->OnClick.Subscribe(this, [this] { Open(); });
    for (const Ref<Button>& close : closeButtons)
        if (close) close->OnClick.Subscribe(this, [this] { Close(); });
    const std::pair<const Ref<Button>*, Tab> tabs[] = {{&guildTabButton, Tab::Guild},
                                                       {&bossTabButton, Tab::Boss},
                                                       {&shopTabButton, Tab::Shop},
                                                       {&treasuryTabButton, Tab::Treasury}};
    for (const auto& [button, tab] : tabs)
        if (*button)
            (*button)->OnClick.Subscribe(this, [this, tab] {
                SelectTab(tab);
                Redraw();
            });
    if (leaveButton) leaveButton->OnClick.Subscribe(this, [this] { LeaveFlow(); });
}

void GuildPanelUI::Subscribe() {
    // OnEnable and Open both subscribe; dropping the old subscription first leaves one, so that a
    // change draws the window once.
    Unsubscribe();
    if (_manager) _subscription = _manager->OnStateChanged.Subscribe(this, [this] { Redraw(); });
}

void GuildPanelUI::Unsubscribe() {
    if (_subscription && _manager) _manager->OnStateChanged.Unsubscribe(*_subscription);
    _subscription.reset();
}

void GuildPanelUI::Open() {
    Wire();
    if (panel) {
        panel->SetActive(true);
        panel->BringToFront();
    }
    // The first countdown comes on the first frame after opening.
    _countdownTimer = 0.0f;
    if (!_manager) _manager = GuildManager::Instance;
    if (!_manager) {
        log::Warning("[Guild] GuildManager missing — put it on PersistentManagers.");
        return;
    }
    Subscribe();
    // The refresh's outcome is not looked at: after a failed one the window still draws the cached
    // state, on the guild tab.
    _manager->RefreshState([self = Ref<GuildPanelUI>(this)](bool) {
        if (!self) return;
        self->SelectTab(Tab::Guild);
        self->Redraw();
    });
}

void GuildPanelUI::Close() {
    SetShown(panel, false);
    Unsubscribe();
}

bool GuildPanelUI::IsOpen() const {
    return panel && panel->ActiveSelf();
}

// Only stores the choice; nothing on screen changes until the next Redraw or Draw.
void GuildPanelUI::SelectTab(Tab tab) {
    _tab = tab;
}

Ref<Object> GuildPanelUI::TabRoot(Tab tab) const {
    switch (tab) {
        case Tab::Guild: return guildTabRoot;
        case Tab::Boss: return bossTabRoot;
        case Tab::Shop: return shopTabRoot;
        case Tab::Treasury: return treasuryTabRoot;
    }
    return {};
}

void GuildPanelUI::Redraw() {
    if (!_manager) _manager = GuildManager::Instance;
    if (_manager) Draw(_manager->State());
}

void GuildPanelUI::Draw(const GuildStateResponse& state) {
    const bool joined = state.HasGuild();
    SetShown(browseView, !joined);
    SetShown(joinedView, joined);
    if (!joined) return;
    // Hide first, so that only the tab being shown wakes and fetches.
    for (int i = 0; i < TAB_COUNT; ++i)
        if (static_cast<Tab>(i) != _tab) SetShown(TabRoot(static_cast<Tab>(i)), false);
    SetShown(TabRoot(_tab), true);
    for (size_t i = 0; i < tabSelectedMarkers.size(); ++i)
        SetShown(tabSelectedMarkers[i], std::cmp_equal(i, static_cast<int>(_tab)));
    WriteText(contributionText, format::Number(static_cast<int64_t>(state.contribution), "N0"));
    // Kept so that Update can count down without a new state. When it is empty the text reads "--"
    // and Update leaves it alone.
    _resetAt = GuildJson::ToUtc(state.weeklyResetAt);
    WriteText(weeklyResetText, CountdownText());
    // For a master the button works with a member count of 1 and is off from 2 up; for anyone else
    // the count does not matter.
    SetUsable(leaveButton, !state.IsMaster() || state.guild.memberCount < 2);
}

std::string GuildPanelUI::CountdownText() const {
    if (!_resetAt) return "--";
    // The clock's seconds become whole milliseconds, rounded down: 12.3456 gives 12345.
    const DateTime now =
        DateTime::FromUnixMilliseconds(static_cast<int64_t>(std::floor(Services::Clock().UtcNow() * 1000.0)));
    const double left = _resetAt->SecondsSince(now);
    // The cast cuts the fraction off, so 90.7 seconds left are formatted as 90.
    return GuildJson::FormatCountdown(std::chrono::seconds(static_cast<int64_t>(left)));
}

void GuildPanelUI::Update() {
    if (!IsOpen() || !_resetAt) return;
    _countdownTimer -= Time::RealDelta();
    if (_countdownTimer > 0.0f) return;
    // The wait starts again from the full 30 seconds and any overshoot is dropped: a timer of 0.01
    // less a frame of 0.02 is -0.01, which rewrites the text and sets 30, not 29.99.
    _countdownTimer = COUNTDOWN_REFRESH_SECONDS;
    WriteText(weeklyResetText, CountdownText());
}

void GuildPanelUI::LeaveFlow() {
    if (!_manager) _manager = GuildManager::Instance;
    if (!_manager || !_manager->HasGuild()) return;
    ShowConfirm(LeaveQuestion(_manager->State()), [self = Ref<GuildPanelUI>(this)] {
        // The box may be answered long after it was shown, so the window and the manager are both
        // tested again here.
        if (!self || !self->_manager) return;
        self->_manager->Leave([self](const GuildSimpleResponse*, const GuildErrorResponse* error) {
            if (!self) return;
            if (error) {
                log::Warning("[Guild] leave refused: {}", error->error);
                self->ShowConfirm(GuildJson::ErrorText(error), nullptr);
                return;
            }
            self->SelectTab(Tab::Guild);
            self->Redraw();
        });
    });
}

const char* GuildPanelUI::LeaveQuestion(const GuildStateResponse& state) {
    // A master with others in the guild is asked as a member is, should the button be pressed at all: the server
    // refuses them with "master_must_transfer", which the refusal's box explains.
    return state.IsMaster() && state.guild.memberCount < 2 ? DISBAND_TEXT : LEAVE_TEXT;
}

void GuildPanelUI::ShowConfirm(const std::string& message, std::function<void()> onConfirm) {
    if (confirmPopup) {
        confirmPopup->Show(message, std::move(onConfirm));
        return;
    }
    log::Warning("[Guild] no confirm popup assigned; auto-confirming: {}", message);
    // A box that only informs passes no action, and calling an empty std::function would throw.
    if (onConfirm) onConfirm();
}

void GuildPanelUI::Inform(GuildPanelUI* window, const std::string& message, std::string_view tag) {
    if (window)
        window->ShowConfirm(message, nullptr);
    else
        log::Warning("{} {}", tag, message);
}

void GuildPanelUI::WriteLiteral(const Ref<Text>& text, std::string_view words) {
    if (!text) return;
    // Turned off before the words are set, so that a name holding markup tags shows them as typed.
    // It stays off on this text afterwards.
    text->style.markup = false;
    text->SetText(words);
}

GuildConfirmPopupUI* GuildPanelUI::ConfirmPopup() const {
    return confirmPopup.Get();
}

} // namespace ostras
