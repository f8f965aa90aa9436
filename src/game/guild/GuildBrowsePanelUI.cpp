/*
 * Lists guilds from the server and sends or withdraws the player's requests to join them. Showing
 * the view, the search button, the end of an edit and a pause in typing lead to Search, whose
 * reply goes to Draw; Draw copies the entries and binds the rows to pointers into that copy. Join
 * and cancel change the row before the server answers, and the reply either undoes that or records
 * it in the entry. The list may have changed by then, so the callbacks look up the row and the
 * entry again by guild id.
 */
#include "game/guild/GuildBrowsePanelUI.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

#include "base/DateTime.h"
#include "base/Format.h"
#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/frame/GameTime.h"
#include "game/guild/GuildCreatePanelUI.h"
#include "game/guild/GuildJson.h"
#include "game/guild/GuildListRowUI.h"
#include "game/guild/GuildManager.h"
#include "game/guild/GuildPanelUI.h"
#include "game/guild/GuildRows.h"

namespace ostras {
namespace {

/// The entry of that guild among those shown, or null once the list has moved on.
GuildListEntry* BrowseShownEntry(std::vector<GuildListEntry>& entries, const std::string& guildId) {
    // The pointer reaches into the vector and is good only until the list is next replaced, so
    // callers use it at once and don't keep it.
    auto found = std::ranges::find(entries, guildId, &GuildListEntry::id);
    return found == entries.end() ? nullptr : &*found;
}

/// The row, while it still shows that guild.
GuildListRowUI* BrowseRowShowing(const Ref<GuildListRowUI>& row, const std::string& guildId) {
    // Rows are reused from list to list, so a living row may show another guild by now; the id
    // must match before a late reply touches it.
    if (!row || !row->Entry() || row->Entry()->id != guildId) return nullptr;
    return row.Get();
}

} // namespace

void GuildBrowsePanelUI::Wire() {
    // OnEnable comes here at each showing; without the flag every showing would add its own
    // subscriptions, and one click would search several times.
    if (_wired) return;
    _wired = true;
    if (searchButton)
        searchButton->OnClick.Subscribe(this, [this] { Search(searchInput ? searchInput->Get() : std::string()); });
    if (searchInput) {
        searchInput->OnValueChanged.Subscribe(this, [this](const std::string& text) { _debounce.Typed(text); });
        // At once, leaving a running pause to end on its own.
        searchInput->OnEndEdit.Subscribe(this, [this](const std::string& text) { Search(text); });
    }
    if (createButton)
        createButton->OnClick.Subscribe(this, [this] {
            if (createPanel) createPanel->Open();
        });
}

void GuildBrowsePanelUI::OnEnable() {
    Wire();
    if (Ref<GuildManager> guilds = GuildManager::Instance) {
        // An earlier subscription is dropped first, since only one id is remembered and a second
        // handler could not be removed later.
        if (_stateSubscription != 0) guilds->OnStateChanged.Unsubscribe(_stateSubscription);
        _stateSubscription = guilds->OnStateChanged.Subscribe(this, [this] { RefreshCreateButton(); });
    } else {
        log::Error("[Guild] GuildBrowsePanelUI: no GuildManager on the persistent managers object.");
    }
    RefreshCreateButton();
    // The text still in the field is searched again, so that the list agrees with it; without a
    // field the query is empty.
    Search(searchInput ? searchInput->Get() : std::string());
}

void GuildBrowsePanelUI::OnDisable() {
    if (Ref<GuildManager> guilds = GuildManager::Instance; guilds && _stateSubscription != 0)
        guilds->OnStateChanged.Unsubscribe(_stateSubscription);
    // Zero stands for no subscription. It is set even when the manager is gone, so that an old id
    // is never used on a later manager.
    _stateSubscription = 0;
}

// The new text replaces the waiting one and the full pause starts again: with 0.4 seconds,
// keystrokes at 0.0 and 0.3 give one search at about 0.7.
void GuildSearchDebounce::Typed(std::string text) {
    pending = std::move(text);
    timer = seconds;
}

std::optional<std::string> GuildSearchDebounce::Tick(float realDelta) {
    if (timer < 0.0f) return std::nullopt;
    timer -= realDelta;
    if (timer > 0.0f) return std::nullopt;
    // A timer that landed exactly on zero would pass the first test again and fire a second time
    // on the next tick; a clearly negative value marks it idle.
    timer = -1.0f;
    return pending;
}

void GuildBrowsePanelUI::Update() {
    // Real time: a pause in typing is the player's, whatever the game's speed.
    if (std::optional<std::string> query = _debounce.Tick(Time::RealDelta())) Search(*query);
}

void GuildBrowsePanelUI::Search(std::string_view query) {
    Ref<GuildManager> guilds = GuildManager::Instance;
    if (!guilds) return;
    SetShown(loadingOverlay, true);
    guilds->FetchList(
        query, 0,
        [self = Ref<GuildBrowsePanelUI>(this)](const GuildListResponse* reply, const GuildErrorResponse* error) {
            // The view can be gone by the time the reply comes, so the captured reference is
            // tested before anything is touched.
            if (!self) return;
            // Hidden before the reply is looked at, so that a failed request lifts the overlay
            // too.
            SetShown(self->loadingOverlay, false);
            if (reply) {
                self->Draw(reply->guilds);
                return;
            }
            // No error record is logged as a network failure. The list drawn before stays as it
            // was.
            log::Warning("[Guild] list failed: {}", error ? error->error : std::string("network"));
        });
}

void GuildBrowsePanelUI::Draw(const std::vector<GuildListEntry>& entries) {
    // Replacing the entries leaves the rows' old pointers stale until the loop below has bound
    // each row again, the hidden ones to null.
    _entries = entries;
    SetShown(emptyLabel, _entries.empty());
    const size_t shown = ShowGuildRows(_rows, _entries.size(), listContent.Get(), rowTemplate);
    // A hidden row lets go of its entry, which the next list replaces.
    for (size_t i = 0; i < _rows.size(); ++i) _rows[i]->Bind(i < shown ? &_entries[i] : nullptr, this);
}

// The first reason that applies gives the hint, so a player who is both below the level and
// cooling down reads about the level. A rejoin time that yields no value, or one already past,
// counts as no cool-down.
GuildCreateGate GuildBrowsePanelUI::CreateGateOf(const GuildStateResponse& state, DateTime now) {
    const std::optional<DateTime> rejoinAt = GuildJson::ToUtc(state.rejoinAt);
    const bool coolingDown = rejoinAt && *rejoinAt > now;
    if (state.playerLevel < state.minLevel)
        return {.usable = false, .hint = format::Fill("Reach level {0} to create or join a guild.", {state.minLevel})};
    if (coolingDown) {
        // The time can be read here because coolingDown is true only when there is one. The cast
        // drops the fraction, so 90.7 seconds would be shown as 90.
        const auto left = std::chrono::seconds(static_cast<int64_t>(rejoinAt->SecondsSince(now)));
        return {.usable = false, .hint = "Available in " + GuildJson::FormatCountdown(left) + "."};
    }
    return {.usable = true, .hint = format::Fill("{0:N0} diamonds", {state.createCostDiamond})};
}

void GuildBrowsePanelUI::RefreshCreateButton() {
    Ref<GuildManager> guilds = GuildManager::Instance;
    if (!guilds) return;
    const GuildCreateGate gate = CreateGateOf(guilds->State(), GameTime::DeviceUtcNow());
    SetUsable(createButton, gate.usable);
    WriteText(createHintText, gate.hint);
}

void GuildBrowsePanelUI::OnJoinPressed(GuildListEntry* entry, GuildListRowUI* row) {
    Ref<GuildManager> guilds = GuildManager::Instance;
    if (!guilds || !entry) return;
    const GuildStateResponse& state = guilds->State();
    if (state.playerLevel < state.minLevel) {
        Inform(format::Fill("Reach level {0} to join a guild.", {state.minLevel}));
        return;
    }
    // The row answers the press at once, and the callback takes the mark back if the request
    // fails. The entry's own flag waits for the reply.
    if (row) row->SetRequestSent(true);
    // The id is copied into the capture because the entry lies in the held list, which another
    // search may replace before the reply arrives.
    guilds->RequestJoin(entry->id,
                        [self = Ref<GuildBrowsePanelUI>(this), shownOn = Ref<GuildListRowUI>(row), guildId = entry->id](
                            const GuildSimpleResponse* reply, const GuildErrorResponse* error) {
                            if (!self) return;
                            if (!reply) {
                                if (GuildListRowUI* still = BrowseRowShowing(shownOn, guildId))
                                    still->SetRequestSent(false);
                                self->Inform(GuildJson::ErrorText(error));
                                return;
                            }
                            // Admitted at once: the manager's state refresh turns the window to the guild.
                            if (reply->status == "joined") return;
                            // The held entry is brought into line with the mark its row already
                            // shows; if the guild is no longer listed there is nothing to update.
                            if (GuildListEntry* listed = BrowseShownEntry(self->_entries, guildId))
                                listed->requestSent = true;
                        });
}

// The reverse of OnJoinPressed: the mark comes off first and returns if the request fails. The
// player's level is not tested for withdrawing.
void GuildBrowsePanelUI::OnCancelPressed(GuildListEntry* entry, GuildListRowUI* row) {
    Ref<GuildManager> guilds = GuildManager::Instance;
    if (!guilds || !entry) return;
    if (row) row->SetRequestSent(false);
    guilds->CancelJoin(entry->id,
                       [self = Ref<GuildBrowsePanelUI>(this), shownOn = Ref<GuildListRowUI>(row), guildId = entry->id](
                           const GuildSimpleResponse* reply, const GuildErrorResponse* error) {
                           if (!self) return;
                           if (!reply) {
                               if (GuildListRowUI* still = BrowseRowShowing(shownOn, guildId))
                                   still->SetRequestSent(true);
                               self->Inform(GuildJson::ErrorText(error));
                               return;
                           }
                           if (GuildListEntry* listed = BrowseShownEntry(self->_entries, guildId))
                               listed->requestSent = false;
                       });
}

void GuildBrowsePanelUI::Inform(const std::string& message) {
    GuildPanelUI::Inform(root.Get(), message);
}

} // namespace ostras
