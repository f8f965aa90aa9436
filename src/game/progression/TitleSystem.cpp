/*
 * Keeps which titles the player owns and which one is worn. Ownership has two sources: ids
 * unlocked here, which go into the save, and ids the server reports, which live in static fields
 * and are fetched anew. FromSaveData restores the first, adds the titles earned by awakening rank
 * and starts the fetch, whose reply goes to ApplyServerTitles. Restoring, equipping and a server
 * reply raise OnTitleChanged; UnlockTitle by itself does not. Names and colours are looked up by
 * id through GetEntry when asked for.
 */
#include "game/progression/TitleSystem.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/ui/paint/TextMarkup.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/ServerManager.h"
#include "game/progression/AwakeningSystem.h"

namespace ostras {
namespace {

// Shown while the worn id has no entry, such as a server title whose catalogue has not been
// fetched yet.
constexpr std::string_view TITLE_FALLBACK_NAME = "Mortal";

bool titleServerStateHooked = false;

/// The server's state is the process's: forgotten at sign-out, and when the engine shuts down.
void HookTitleServerState() {
    CirrelAuthManager::ForgetAtSignOut(titleServerStateHooked, [] { TitleSystem::ClearServerState(); });
}

} // namespace

const std::vector<TitleEntry>& TitleSystem::AllTitles() {
    static const std::vector<TitleEntry> titles{
        {"mortal", "Mortal", {1.0f, 1.0f, 1.0f, 1.0f}, TitleSource::Default, 0, "Owned from the start."},
        {"awakened", "Awakened", {0.2f, 0.8f, 0.2f, 1.0f}, TitleSource::Awakening, 1, "Reach Awakening rank 1."},
        {"demigod", "Demigod", {0.7f, 0.3f, 0.9f, 1.0f}, TitleSource::Awakening, 3, "Reach Awakening rank 3."},
        {"godlike", "Godlike", {1.0f, 0.6f, 0.1f, 1.0f}, TitleSource::Awakening, 4, "Reach Awakening rank 4."},
        {"divine", "Divine", {1.0f, 0.85f, 0.2f, 1.0f}, TitleSource::Awakening, 5, "Reach Awakening rank 5."},
    };
    return titles;
}

void TitleSystem::OnCreate() {
    Instance = this;
    HookTitleServerState();
}

void TitleSystem::OnDestroy() {
    // Cleared only while it still points here, since a newer system may have taken the place in
    // its OnCreate.
    if (Instance.Get() == this) Instance = nullptr;
}

// Leaves the unlocked ids and the worn title alone, as they belong to the save.
void TitleSystem::ClearServerState() {
    _serverCatalog.clear();
    _serverOwned.clear();
    _currentSeasonKey.clear();
    _seasonEndsAtUnix = 0;
}

std::optional<TitleEntry> TitleSystem::GetEntry(std::string_view titleId) {
    if (titleId.empty()) return std::nullopt;
    // The server's catalogue is searched first, so for an id in both lists its name and colour win
    // over the built-in ones.
    for (const TitleEntry& entry : _serverCatalog)
        if (entry.id == titleId) return entry;
    for (const TitleEntry& entry : AllTitles())
        if (entry.id == titleId) return entry;
    return std::nullopt;
}

std::vector<TitleEntry> TitleSystem::DisplayTitles() {
    std::vector<TitleEntry> titles = AllTitles();
    titles.insert(titles.end(), _serverCatalog.begin(), _serverCatalog.end());
    return titles;
}

std::string TitleSystem::ActiveTitleName() const {
    const std::optional<TitleEntry> entry = GetEntry(_activeTitle);
    return entry ? entry->displayName : std::string(TITLE_FALLBACK_NAME);
}

Color TitleSystem::ActiveTitleColor() const {
    const std::optional<TitleEntry> entry = GetEntry(_activeTitle);
    return entry ? entry->color : WHITE;
}

std::string TitleSystem::ColoredMarkup(Color color, std::string_view text) {
    // Escaped because server names pass through here too, and markup in one would otherwise be
    // read as tags.
    return "<color=#" + color.ToHex() + ">" + EscapeMarkup(text) + "</color>";
}

Color TitleSystem::ColorOfServerText(std::string_view digits) {
    // The "#" is ours to add: a text that brings its own is no colour the server writes.
    return Color::Parse("#" + std::string(digits)).value_or(WHITE);
}

std::string TitleSystem::ActiveTitleMarkup() const {
    return ColoredMarkup(ActiveTitleColor(), ActiveTitleName());
}

bool TitleSystem::OwnsHere(std::string_view titleId) const {
    return std::ranges::find(_ownedTitles, titleId) != _ownedTitles.end();
}

bool TitleSystem::IsOwned(std::string_view titleId) const {
    return OwnsHere(titleId) || _serverOwned.contains(titleId);
}

void TitleSystem::UnlockTitle(std::string_view titleId) {
    // Asks OwnsHere rather than IsOwned, so a title the server also reports is still recorded for
    // the save.
    if (titleId.empty() || OwnsHere(titleId)) return;
    _ownedTitles.emplace_back(titleId);
    log::Info("[TitleSystem] Unlocked: {}", titleId);
}

bool TitleSystem::EquipTitle(std::string_view titleId) {
    // The title already worn gives false too, so true means that the title changed and the event
    // was raised.
    if (!IsOwned(titleId) || IsActive(titleId)) return false;
    _activeTitle = std::string(titleId);
    OnTitleChanged.Raise();
    log::Info("[TitleSystem] Equipped: {}", titleId);
    return true;
}

// Only adds: a lower rank later takes no title back. At rank index 3 it unlocks "awakened" (1) and
// "demigod" (3), but not "godlike" (4) or "divine" (5).
void TitleSystem::RefreshAwakeningTitles() {
    const AwakeningSystem* awakening = AwakeningSystem::Instance.Get();
    if (!awakening) return;
    for (const TitleEntry& entry : AllTitles())
        if (entry.source == TitleSource::Awakening && entry.requiredRank <= awakening->RankIndex())
            UnlockTitle(entry.id);
}

void TitleSystem::RefreshServerTitles() {
    if (!IsActiveAndEnabled()) return;
    StartRoutine(FetchRoutine());
}

Routine TitleSystem::FetchRoutine() {
    if (!CirrelAuthManager::Instance) co_return;
    co_await CirrelAuthManager::EnsureValidToken();
    // Looked up again because the manager may have gone while the token was awaited; without a
    // token no request is sent.
    if (!CirrelAuthManager::Instance || CirrelAuthManager::Instance->IdToken().empty()) co_return;
    HttpReply http = co_await ServerManager::Send({.method = HttpMethod::Get,
                                                   .path = "/title/list",
                                                   .token = TokenUse::Current,
                                                   .timeoutSeconds = FETCH_TIMEOUT});
    // A failed request or an unreadable reply returns before ApplyServerTitles, so the server
    // titles known so far stay.
    if (!http.Succeeded()) {
        log::Warning("[TitleSystem] title fetch failed: {}", ServerManager::Describe(http, "GET /title/list"));
        co_return;
    }
    Result<TitleListResponse> reply = json::Read<TitleListResponse>(http.Text());
    if (!reply) {
        log::Warning("[TitleSystem] title parse failed: {}", reply.error);
        co_return;
    }
    ApplyServerTitles(*reply);
}

void TitleSystem::RegisterCatalogEntry(const ServerTitle& title) {
    if (title.titleId.empty()) return;
    TitleEntry entry{.id = title.titleId,
                     .displayName = title.displayName,
                     .color = ColorOfServerText(title.color),
                     .source = TitleSource::Achievement,
                     .requiredRank = title.rank,
                     .description = title.description};
    // A later one of the same id takes the earlier one's place, and keeps its place in the list.
    auto same = std::ranges::find(_serverCatalog, entry.id, &TitleEntry::id);
    if (same != _serverCatalog.end()) {
        *same = std::move(entry);
    } else {
        _serverCatalog.push_back(std::move(entry));
    }
}

void TitleSystem::ApplyServerTitles(const TitleListResponse& response) {
    _currentSeasonKey = response.seasonKey.value_or("");
    _seasonEndsAtUnix = response.seasonEndsAtUnix;
    // The reply replaces the former state instead of merging with it, so a title missing from it
    // is no longer held by the server's word.
    _serverCatalog.clear();
    _serverOwned.clear();
    if (response.catalog)
        for (const ServerTitle& title : *response.catalog) RegisterCatalogEntry(title);
    if (response.titles)
        for (const ServerTitle& title : *response.titles) {
            if (title.titleId.empty()) continue;
            // Registered here as well, so that an owned title missing from the catalogue still has
            // a name and colour. For an id in both lists the entry from `titles` wins, as it comes
            // second.
            RegisterCatalogEntry(title);
            _serverOwned.insert(title.titleId);
        }
    // Only worn ids with the arena prefix are checked against the reply; any other worn title
    // stays, whatever the server lists.
    if (_activeTitle.starts_with(ARENA_PREFIX) && !_serverOwned.contains(_activeTitle)) {
        log::Info("[TitleSystem] '{}' is no longer held — reverting to Mortal", _activeTitle);
        _activeTitle = std::string(MORTAL);
    }
    // Raised even if the worn title stays, since its name or colour may have come with this reply.
    OnTitleChanged.Raise();
}

TitleSaveData TitleSystem::ToSaveData() const {
    return {.ownedTitles = _ownedTitles, .activeTitle = _activeTitle};
}

void TitleSystem::FromSaveData(const std::optional<TitleSaveData>& data) {
    // Put in first, so it is owned whatever the save holds. A save with "mortal" and "awakened"
    // gives just these two, because OwnsHere skips the repeated "mortal".
    _ownedTitles = {std::string(MORTAL)};
    if (data) {
        if (data->ownedTitles)
            for (const std::string& id : *data->ownedTitles)
                if (!id.empty() && !OwnsHere(id)) _ownedTitles.push_back(id);
        // Ownership is not checked here, as the server's titles may not have arrived;
        // ApplyServerTitles later takes off an arena title that is no longer held.
        _activeTitle = data->activeTitle && !data->activeTitle->empty() ? *data->activeTitle : std::string(MORTAL);
    }
    // Runs before the event so that listeners already see the titles earned by rank. The server's
    // titles follow with a second event once the reply is in.
    RefreshAwakeningTitles();
    OnTitleChanged.Raise();
    RefreshServerTitles();
}

} // namespace ostras
