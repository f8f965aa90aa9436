/*
 * Draws the arena window and runs the flows started from it: loading, refreshing, challenging,
 * quick battles and the history list. Calls to the arena service are asynchronous. The panel shows
 * a loading overlay, starts a call, and continues in callbacks that first test whether the panel
 * still exists. Profile and opponent data are drawn by handlers subscribed to the service's
 * events, while the callbacks passed to its calls only order the next step. A challenge leads
 * through a started battle and a shared battle context to a scene change, and quick battles talk
 * to the server directly and then reload the profile. Initialise has to run before anything uses
 * the service, so both OnStart and OpenPanel call it.
 */
#include "game/arena/ArenaPanelUI.h"

#include <algorithm>
#include <utility>

#include "base/DateTime.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/arena/ArenaBattleContext.h"
#include "game/arena/ArenaManager.h"
#include "game/arena/ArenaRankData.h"
#include "game/arena/RankingPanelUI.h"
#include "game/frame/LoadingPanel.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/ServerManager.h"
#include "game/liveops/TutorialQuestManager.h"

namespace ostras {
namespace {

constexpr Color ARENA_WIN_COLOR{0.3f, 1.0f, 0.3f, 1.0f};
constexpr Color ARENA_LOSE_COLOR{1.0f, 0.3f, 0.3f, 1.0f};
constexpr std::string_view ARENA_BATTLE_TIME = "MMM dd HH:mm";

/// Text from another player, as they wrote it.
void WriteArenaLiteral(const Ref<Text>& text, std::string_view words) {
    if (!text) return;
    // Markup goes off before the words are set, so tags typed into a name show as plain characters
    // instead of styling the label.
    text->style.markup = false;
    text->SetText(words);
}

// A button that is not assigned is skipped, so a layout may leave out controls. The panel is
// passed as the owner of the subscription.
void WireArenaButton(const Ref<Button>& button, ArenaPanelUI* panel, std::function<void()> action) {
    if (button) button->OnClick.Subscribe(panel, std::move(action));
}

// Both kinds of ticket count towards a battle: 2 arena and 5 daily tickets give 7. The sum
// saturates, so very large balances stay at the integer limit instead of wrapping to a negative
// number that would read as having no tickets.
int32_t TicketsHeld(const ArenaProfile& profile) {
    return SaturatingAdd(profile.arenaTicket, profile.dailyTicket);
}

/// A part of a history row, by name, depth first.
Text* HistoryRowPart(Object& row, std::string_view name) {
    return row.FindChild<Text>(name);
}

// A row without the named text is left alone, so a template may omit parts. Without a colour the
// text keeps the one its template gave it.
void FillHistoryPart(Object& row, std::string_view name, std::string_view words, std::optional<Color> color = {}) {
    Text* text = HistoryRowPart(row, name);
    if (!text) return;
    text->style.markup = false;
    text->SetText(words);
    if (color) text->color = *color;
}

} // namespace

// One opponent

void ArenaOpponentRowUI::Setup(const ArenaOpponent& opponent, const ArenaProfile* profile,
                               std::function<void(const ArenaOpponent&)> onChallenge) {
    // The row keeps its own copy, because the button handler runs long after Setup returns and
    // must not depend on the list the opponent came from.
    _opponent = opponent;
    _onChallenge = std::move(onChallenge);
    WriteArenaLiteral(nameText, opponent.displayName);
    WriteText(levelText, fmt::format("Lv.{}", opponent.level));
    WriteText(ratingText, std::to_string(opponent.rating));
    WriteArenaLiteral(rankText, opponent.rankTier);
    if (rankText) rankText->color = ArenaRankData::GetTierColor(opponent.rankTier);
    // The icon table belongs to the panel, so the row asks the current instance for it. With no
    // panel or no matching tier, the image keeps the icon it already has.
    if (Ref<ArenaPanelUI> owner = ArenaPanelUI::Instance; owner && rankIcon) {
        const std::string_view icon = owner->GetTierIcon(opponent.rankTier);
        if (!icon.empty()) rankIcon->SetIcon(icon);
    }
    // Daily tickets are shown while there are some, otherwise arena tickets: 3 daily and 10 arena
    // give "3/1", 0 daily and 10 arena give "10/1". Without a profile the text stays as it was.
    // The pointer is read only here and is not kept.
    if (profile)
        WriteText(ticketCostText,
                  fmt::format("{}/1", profile->dailyTicket > 0 ? profile->dailyTicket : profile->arenaTicket));
    if (challengeButton) {
        // Removing this row's earlier handlers first lets Setup run again on the same row without
        // one click sending two challenges.
        challengeButton->OnClick.UnsubscribeAll(*this);
        challengeButton->OnClick.Subscribe(this, [this] {
            if (_onChallenge) _onChallenge(_opponent);
        });
    }
}

// The history tab

void ArenaHistoryUI::Load() {
    // The service is looked up on each load until it is found, so a tab opened before the service
    // exists can still work later.
    if (!_arena) _arena = ArenaManager::Instance;
    if (!_arena) return;
    _arena->LoadHistory(
        [history = Ref<ArenaHistoryUI>(this)](const std::optional<std::vector<ArenaHistoryEntry>>& entries) {
            if (history) history->ShowEntries(entries);
        });
}

// A missing reply and an empty list are shown alike: old rows go and the note appears. The rows
// are cleared before that test, so battles from an earlier load never stay beside the note.
void ArenaHistoryUI::ShowEntries(const std::optional<std::vector<ArenaHistoryEntry>>& entries) {
    if (rowContainer)
        for (int i = rowContainer->ChildCount() - 1; i >= 0; --i) Destroy(rowContainer->Child(i));
    const bool any = entries && !entries->empty();
    SetShown(emptyNote, !any);
    if (!any) {
        WriteText(emptyText, "No battle history yet.");
        return;
    }
    if (!rowContainer || !historyRowTemplate) return;
    const Clock& clock = Services::Clock();
    // The offset is read once, for the present moment, and used for all rows of this drawing.
    const int offsetMinutes = clock.UtcOffsetMinutes(clock.UtcNow());
    for (const ArenaHistoryEntry& entry : *entries) FillRow(historyRowTemplate(*rowContainer), entry, offsetMinutes);
}

std::string ArenaHistoryUI::RatingChange(const ArenaHistoryEntry& entry) {
    // Only the plus sign is added by hand, since a negative number formats with its own minus. A
    // delta of 0 counts as a gain and gives "(+0)".
    return fmt::format("{} → {} ({}{})", entry.rating_before, entry.rating_after, entry.rating_delta >= 0 ? "+" : "",
                       entry.rating_delta);
}

std::string ArenaHistoryUI::BattleTime(const std::string& createdAt, int offsetMinutes) {
    std::optional<DateTime> at = DateTime::ParseIso8601(createdAt);
    return at ? format::Date(*at, ARENA_BATTLE_TIME, offsetMinutes) : createdAt;
}

void ArenaHistoryUI::FillRow(Object& row, const ArenaHistoryEntry& entry, int offsetMinutes) {
    // Only the exact text "win" counts as a win; any other result is drawn as LOSE.
    const bool won = entry.result == "win";
    FillHistoryPart(row, "ResultText", won ? "WIN" : "LOSE", won ? ARENA_WIN_COLOR : ARENA_LOSE_COLOR);
    FillHistoryPart(row, "OpponentName", entry.opponent_name);
    FillHistoryPart(row, "DamageText",
                    fmt::format("DMG: {} vs {}", format::Number(entry.player_damage, "N0"),
                                format::Number(entry.opponent_damage, "N0")));
    // The colour follows the sign of the rating change, not the result, and an unchanged rating
    // takes the winning colour.
    FillHistoryPart(row, "RatingText", RatingChange(entry),
                    entry.rating_delta < 0 ? ARENA_LOSE_COLOR : ARENA_WIN_COLOR);
    FillHistoryPart(row, "RewardText", fmt::format("+{} Medal", entry.reward_medals));
    // A battle without a time leaves the template's own text in place.
    if (!entry.created_at.empty()) FillHistoryPart(row, "TimeText", BattleTime(entry.created_at, offsetMinutes));
}

// The window

void ArenaPanelUI::OnCreate() {
    // The window shares its object with the scene's other panels, so only the window itself goes.
    if (Instance && Instance.Get() != this) {
        Destroy(*this);
        return;
    }
    Instance = this;
}

void ArenaPanelUI::OnStart() {
    if (Instance.Get() != this) return;
    Initialise();
    if (!OpenOnPlaySceneLoad) return;
    OpenOnPlaySceneLoad = false;
    StartRoutine(ReopenRoutine());
}

// The service's handlers capture a bare pointer to this panel, so they must be removed before it
// goes. Instance is cleared only when it names this panel; a duplicate being destroyed must not
// unregister the one that stays.
void ArenaPanelUI::OnDestroy() {
    if (_arena) {
        _arena->OnProfileLoaded.UnsubscribeAll(*this);
        _arena->OnOpponentsLoaded.UnsubscribeAll(*this);
        _arena->OnError.UnsubscribeAll(*this);
    }
    if (Instance.Get() == this) Instance = {};
}

// Opening waits one frame, so it does not happen inside OnStart.
Routine ArenaPanelUI::ReopenRoutine() {
    co_await WaitFrame();
    OpenPanel();
}

// Runs its body once, however often it is called; a second pass would subscribe each handler again
// and make one click act twice. The service reference is taken only here, and each later use tests
// it for null.
void ArenaPanelUI::Initialise() {
    if (_initialised) return;
    _initialised = true;
    _arena = ArenaManager::Instance;
    if (arenaTabButton)
        arenaTabButton->OnValueChanged.Subscribe(this, [this](bool on) {
            // Only the toggle being switched on changes the tab; the one going off is ignored, so
            // a single change of tab is not handled twice.
            if (on) SwitchTab(true);
        });
    if (historyTabButton)
        historyTabButton->OnValueChanged.Subscribe(this, [this](bool on) {
            if (on) SwitchTab(false);
        });
    WireArenaButton(refreshButton, this, [this] { RefreshFlow(); });
    WireArenaButton(closeButton, this, [this] { ClosePanel(); });
    WireArenaButton(closeButton2, this, [this] { ClosePanel(); });
    WireArenaButton(leaderboardButton, this, [this] {
        if (rankingPanelUI) rankingPanelUI->Open();
    });
    WireArenaButton(quickBattleButton, this, [this] { OpenQuickBattle(); });
    WireArenaButton(quickBattleMinButton, this, [this] { SetQuickBattleCount(1); });
    // The maximum can be 0 after an attempt to open the dialog without tickets, so 1 is the floor
    // here too.
    WireArenaButton(quickBattleMaxButton, this, [this] { SetQuickBattleCount(std::max(1, _quickBattleMax)); });
    WireArenaButton(quickBattlePlusButton, this, [this] { SetQuickBattleCount(_quickBattleCount + 1); });
    WireArenaButton(quickBattleMinusButton, this, [this] { SetQuickBattleCount(_quickBattleCount - 1); });
    WireArenaButton(quickBattleStartButton, this, [this] { StartQuickBattle(); });
    WireArenaButton(quickBattleCloseButton, this, [this] { SetShown(quickBattlePanel, false); });
    WireArenaButton(quickBattleCancelButton, this, [this] { SetShown(quickBattlePanel, false); });
    WireArenaButton(quickBattleConfirmButton, this, [this] { SetShown(quickBattleResultPanel, false); });
    WireArenaButton(openArenaButton, this, [this] { OpenPanel(); });
    if (quickBattleCountInput) {
        quickBattleCountInput->contentType = InputField::ContentType::Integer;
        quickBattleCountInput->OnEndEdit.Subscribe(this, [this](const std::string& text) {
            // Leaving the field passes the typed text through the same clamp as the buttons, and
            // the redraw then replaces it with the accepted number.
            SetQuickBattleCount(ReadQuickBattleCount(text, _quickBattleMax));
        });
    }
    if (_arena) {
        _arena->OnProfileLoaded.Subscribe(this, [this] { DrawProfile(); });
        _arena->OnOpponentsLoaded.Subscribe(this, [this] { DrawOpponents(); });
        _arena->OnError.Subscribe(this, [this](const std::string& message) { OnServiceError(message); });
    }
}

bool ArenaPanelUI::IsOpen() const {
    return panel && panel->ActiveSelf();
}

// May be called before OnStart, hence the call to Initialise. The overlay stays up through three
// calls in a row and comes down after the last one. If one of them fails and the service raises
// its error event, OnServiceError takes it down instead.
void ArenaPanelUI::OpenPanel() {
    Initialise();
    if (panel) {
        panel->SetActive(true);
        panel->BringToFront();
    }
    SwitchTab(true);
    if (!_arena) return;
    SetShown(loadingOverlay, true);
    // One after the other: a battle left open counts as lost before the profile shows its result.
    _arena->CancelActiveBattle([self = Ref<ArenaPanelUI>(this)] {
        if (!self || !self->_arena) return;
        self->_arena->LoadProfile([self] {
            if (!self || !self->_arena) return;
            self->_arena->LoadOpponents([self] {
                if (self) SetShown(self->loadingOverlay, false);
            });
        });
    });
}

void ArenaPanelUI::ClosePanel() {
    SetShown(panel, false);
}

// The toggles are set without notifying, because their change handlers call this method. The
// history is fetched each time its tab is shown, and the lookup passes true so that a history
// component on an inactive object can be found.
void ArenaPanelUI::SwitchTab(bool showArena) {
    SetShown(arenaTabContent, showArena);
    SetShown(historyTabContent, !showArena);
    if (arenaTabButton) arenaTabButton->SetIsOnWithoutNotify(showArena);
    if (historyTabButton) historyTabButton->SetIsOnWithoutNotify(!showArena);
    if (showArena || !panel) return;
    if (auto* history = panel->GetInChildren<ArenaHistoryUI>(true)) history->Load();
}

// The first matching entry wins, so a longer prefix must stand before a shorter one that it begins
// with: "Gold" listed ahead of "Gold Elite" would take both tiers. Empty prefixes are skipped
// because they would match every tier. The result points into tierIconEntries and is valid only
// while that list is unchanged.
std::string_view ArenaPanelUI::GetTierIcon(std::string_view tier) const {
    for (const RankTierIconEntry& entry : tierIconEntries)
        if (!entry.tierPrefix.empty() && tier.starts_with(entry.tierPrefix)) return entry.icon;
    return {};
}

std::string ArenaPanelUI::RefreshCostLabel(int32_t count, int32_t max) {
    // The limit is tested before the price. With a limit of 7, a count of 2 gives "Free", 3 gives
    // "50 Diamond" and 7 gives "Max". With a limit of 10, a count of 7 lies past the table and
    // gives "999 Diamond", as does a negative count.
    if (count >= max) return "Max";
    const int32_t cost = count >= 0 && count < static_cast<int32_t>(REFRESH_COSTS.size())
                             ? REFRESH_COSTS[static_cast<size_t>(count)]
                             : REFRESH_COST_BEYOND;
    return cost <= 0 ? "Free" : fmt::format("{} Diamond", cost);
}

std::string ArenaPanelUI::PlaceLabel(int32_t actualRank) {
    return actualRank > 0 ? fmt::format("#{}", actualRank) : "No Rank";
}

int32_t ArenaPanelUI::ReadQuickBattleCount(std::string_view text, int32_t max) {
    // Read wide, so that a count past what an int holds still means "as many as possible".
    const std::optional<int64_t> typed = ParseInteger<int64_t>(text);
    if (!typed) return 1;
    // The upper bound is at least 1, since clamp needs its bounds in order. With a maximum of 8,
    // "12" gives 8, "0" gives 1 and "5000000000" gives 8; after clamping the value fits the narrow
    // type.
    return static_cast<int32_t>(std::clamp<int64_t>(*typed, 1, std::max(1, max)));
}

void ArenaPanelUI::DrawProfile() {
    if (_arena && _arena->Profile()) ShowProfile(*_arena->Profile());
}

void ArenaPanelUI::ShowProfile(const ArenaProfile& profile) {
    WriteText(medalText, format::Number(profile.arenaMedal, "N0"));
    WriteText(arenaTicketText, std::to_string(profile.arenaTicket));
    WriteText(dailyTicketText, fmt::format("{}/{}", profile.dailyTicket, DAILY_TICKET_MAX));
    WriteArenaLiteral(rankTierText, profile.rankTier);
    if (rankTierText) rankTierText->color = ArenaRankData::GetTierColor(profile.rankTier);
    // A tier without an icon entry leaves the previous image in place.
    if (const std::string_view icon = GetTierIcon(profile.rankTier); rankTierIcon && !icon.empty())
        rankTierIcon->SetIcon(icon);
    WriteText(actualRankText, PlaceLabel(profile.actualRank));
    WriteText(ratingText, std::to_string(profile.rating));
    if (rankProgressBar) rankProgressBar->fillAmount = ArenaRankData::TierFraction(profile.rating);
    WriteText(rankProgressText, fmt::format("{}/{}", profile.rating, ArenaRankData::GetNextTierMin(profile.rating)));
    // Uses the same comparison as the cost label, so the button is disabled exactly when the label
    // reads "Max".
    SetUsable(refreshButton, profile.refreshCount < profile.refreshMax);
    WriteText(refreshCostText, RefreshCostLabel(profile.refreshCount, profile.refreshMax));
    WriteText(refreshCountText, fmt::format("{}/{}", profile.refreshCount, profile.refreshMax));
}

// Without loaded opponents an empty list is drawn, which clears old rows and shows the note about
// refreshing. The profile may be null; the rows then leave their ticket text alone.
void ArenaPanelUI::DrawOpponents() {
    const ArenaProfile* profile = _arena && _arena->Profile() ? &*_arena->Profile() : nullptr;
    if (_arena && _arena->Opponents())
        ShowOpponents(*_arena->Opponents(), profile);
    else
        ShowOpponents({}, profile);
}

void ArenaPanelUI::ShowOpponents(const std::vector<ArenaOpponent>& opponents, const ArenaProfile* profile) {
    if (!opponentContainer) return;
    Object& container = *opponentContainer;
    for (int i = container.ChildCount() - 1; i >= 0; --i) Destroy(container.Child(i));
    // The warning is written before the template is tested, so it is right even when no rows can
    // be made.
    WriteText(warningText, opponents.empty() ? WARNING_NO_OPPONENTS : WARNING_ABNORMAL_EXIT);
    if (!opponentRowTemplate) return;
    for (const ArenaOpponent& opponent : opponents) {
        auto* row = opponentRowTemplate(container).Get<ArenaOpponentRowUI>();
        if (!row) continue;
        // The callback holds a reference to the panel that it tests on each click, rather than a
        // bare pointer.
        row->Setup(opponent, profile, [self = Ref<ArenaPanelUI>(this)](const ArenaOpponent& chosen) {
            if (self) self->Challenge(chosen);
        });
    }
}

void ArenaPanelUI::OnServiceError(const std::string& message) {
    SetShown(loadingOverlay, false);
    log::Warning("[ArenaUI] Error: {}", message);
    // During a retry the cancel call has only a success callback, so a failure reaches the panel
    // through this event alone. Without this line the challenge would stay marked as running and
    // every later one would be ignored. Other challenge failures are ended by StartBattle's own
    // failure callback.
    if (_cancellingForRetry) EndChallenge();
}

void ArenaPanelUI::RefreshFlow() {
    if (!_arena) return;
    // The server charges and refuses; the panel does not count the diamonds itself.
    SetShown(loadingOverlay, true);
    // The profile is loaded after the refresh, not alongside it, so that the refresh count and
    // cost are drawn from the state the refresh left behind.
    _arena->RefreshOpponents([self = Ref<ArenaPanelUI>(this)] {
        if (!self || !self->_arena) return;
        self->_arena->LoadProfile([self] {
            if (self) SetShown(self->loadingOverlay, false);
        });
    });
}

// The challenge

void ArenaPanelUI::Challenge(const ArenaOpponent& opponent) {
    // One challenge runs at a time; further clicks are dropped until it has started or ended. The
    // ticket test only spares a needless request: with no profile loaded the challenge goes ahead
    // and the service decides.
    if (_challengeInFlight || !_arena) return;
    if (const auto& profile = _arena->Profile(); profile && TicketsHeld(*profile) <= 0) {
        WriteText(warningText, WARNING_NO_TICKETS);
        return;
    }
    _challengeInFlight = true;
    SetShown(loadingOverlay, true);
    StartChallenge(opponent.playerId, true);
}

// The id is taken by value because the callbacks need it after the caller's opponent may be gone.
// retryAllowed is true for the first attempt and false for the second, so a challenge is retried
// at most once.
void ArenaPanelUI::StartChallenge(std::string opponentId, bool retryAllowed) {
    if (!_arena) {
        EndChallenge();
        return;
    }
    Ref<ArenaPanelUI> self(this);
    _arena->StartBattle(
        opponentId,
        [self](const ArenaBattleStart& start) {
            if (!self) return;
            self->_challengeInFlight = false;
            SetShown(self->loadingOverlay, false);
            self->EnterArena(start);
        },
        [self, opponentId, retryAllowed](const std::string& message) {
            if (!self) return;
            // The case is recognised by words in the error message, so a change to that wording
            // would turn the retry into an ordinary failure.
            if (retryAllowed && message.find("active battle") != std::string::npos && self->_arena) {
                log::Info("[ArenaUI] Stale active battle — cancelling and retrying");
                // The service's error handler has just taken the veil down; the challenge still runs.
                SetShown(self->loadingOverlay, true);
                // Set before the cancel call, so that an error raised during that call already
                // finds it.
                self->_cancellingForRetry = true;
                self->_arena->CancelActiveBattle([self, opponentId] {
                    if (!self) return;
                    // Cleared before the second attempt, whose errors belong to its own failure
                    // callback again.
                    self->_cancellingForRetry = false;
                    self->StartChallenge(opponentId, false);
                });
                return;
            }
            self->EndChallenge();
            if (message.find("Not enough") != std::string::npos) WriteText(self->warningText, WARNING_NO_TICKETS);
            log::Warning("[ArenaUI] Challenge failed: {}", message);
        });
}

// Resets both flags and the overlay together, so a failed challenge leaves the panel ready for the
// next one.
void ArenaPanelUI::EndChallenge() {
    _challengeInFlight = false;
    _cancellingForRetry = false;
    SetShown(loadingOverlay, false);
}

void ArenaPanelUI::EnterArena(const ArenaBattleStart& start) {
    ClosePanel();
    // The battle is stored in a static before the scene changes, because this panel's own members
    // cannot be relied on after the load.
    ArenaBattleContext::Current =
        ArenaBattleContext{.battleId = start.battleId, .opponent = start.opponent, .ticketSpent = start.ticketSpent};
    StartRoutine(EnterArenaRoutine());
}

bool ArenaPanelUI::SaveStillUploading() {
    Ref<SaveSystem> saves = SaveSystem::Instance;
    return saves && saves->UploadInFlight();
}

Routine ArenaPanelUI::EnterArenaRoutine() {
    if (auto overlay = LoadingPanel::Instance) overlay->Show("Entering Arena...");
    // The arena scene saves nothing, so whatever the hero gained since the last save is stored and sent first.
    PlayerInitHelper::SaveBeforeTransition();
    if (Ref<SaveSystem> saves = SaveSystem::Instance) saves->SaveAndSync();
    // The save is started before the first test, so its upload is the one being waited for. The
    // wait ends when no upload is in flight or after 12 real seconds, whichever comes first, and
    // the scene loads in both cases. With no save system there is no wait.
    const double giveUpAt = Time::PreciseRealNow() + ENTRY_UPLOAD_WAIT;
    while (SaveStillUploading() && Time::PreciseRealNow() < giveUpAt) co_await WaitFrame();
    World::LoadScene(std::string(SCENE));
}

// Quick battles

void ArenaPanelUI::OpenQuickBattle() {
    if (_arena && _arena->Profile()) OpenQuickBattle(*_arena->Profile());
}

void ArenaPanelUI::OpenQuickBattle(const ArenaProfile& profile) {
    // The maximum is stored even when the dialog is refused, so it can be 0 afterwards; code that
    // clamps against it therefore raises it to 1.
    _quickBattleMax = TicketsHeld(profile);
    if (_quickBattleMax <= 0) {
        OnServiceError("Not enough Arena Tickets");
        return;
    }
    // Each opening starts from one battle again and hides the result of an earlier run.
    _quickBattleCount = 1;
    SetShown(quickBattlePanel, true);
    SetShown(quickBattleResultPanel, false);
    DrawQuickBattle();
}

void ArenaPanelUI::SetQuickBattleCount(int32_t count) {
    // All changes to the count from buttons and typing pass through here, so plus and minus may
    // ask for a value outside the range. With a maximum of 5, asking for 6 gives 5 and asking for
    // 0 gives 1.
    _quickBattleCount = std::clamp(count, 1, std::max(1, _quickBattleMax));
    DrawQuickBattle();
}

void ArenaPanelUI::DrawQuickBattle() {
    // Written without notifying, so that drawing the count is not taken for the player's input.
    if (quickBattleCountInput) quickBattleCountInput->SetTextWithoutNotify(std::to_string(_quickBattleCount));
    WriteText(quickBattleRewardPreview,
              fmt::format("x{}", static_cast<int64_t>(_quickBattleCount) * QUICK_BATTLE_MEDALS));
    SetUsable(quickBattleMinusButton, _quickBattleCount > 1);
    SetUsable(quickBattleMinButton, _quickBattleCount > 1);
    SetUsable(quickBattlePlusButton, _quickBattleCount < _quickBattleMax);
    SetUsable(quickBattleMaxButton, _quickBattleCount < _quickBattleMax);
}

void ArenaPanelUI::StartQuickBattle() {
    log::Info("[ArenaUI] Quick battle start: count={}, max={}", _quickBattleCount, _quickBattleMax);
    SetShown(loadingOverlay, true);
    // The routine takes the count by value, so changing it in the dialog while the request runs
    // does not alter what is reported or sent.
    StartRoutine(QuickBattleRoutine(_quickBattleCount));
}

Routine ArenaPanelUI::QuickBattleRoutine(int32_t count) {
    Ref<CirrelAuthManager> account = CirrelAuthManager::Instance;
    if (!account || account->IdToken().empty()) {
        SetShown(loadingOverlay, false);
        log::Warning("[ArenaUI] Not logged in");
        co_return;
    }
    Result<std::string> body = json::Write(QuickBattleRequest{count});
    HttpReply http = co_await ServerManager::Send({.method = HttpMethod::Post,
                                                   .path = std::string(QUICK_BATTLE_PATH),
                                                   .body = body ? std::move(*body) : std::string("{}"),
                                                   .label = "Quick battle"});
    // The overlay comes down before the reply is examined, so each way out below leaves the window
    // usable. On a failure the dialog stays open, as only a readable reply closes it.
    SetShown(loadingOverlay, false);
    if (!http.Succeeded()) {
        // The server's own words are preferred for the log; a general description stands in when
        // the reply has no text.
        const std::string words = http.Text().empty() ? ServerManager::Describe(http, "Quick battle") : http.Text();
        log::Warning("[ArenaUI] Quick battle failed: {}", words);
        co_return;
    }
    Result<QuickBattleResponse> read = json::Read<QuickBattleResponse>(http.Text());
    if (!read) {
        // Settled on the server but unreadable here: the profile shows what it granted.
        log::Warning("[ArenaUI] Quick battle failed: the reply could not be read: {}", read.error);
        if (_arena) _arena->LoadProfile();
        co_return;
    }
    const QuickBattleResponse& reply = *read;
    log::Info("[Arena] Quick battle x{} = +{} medals", reply.count, reply.totalMedals);
    if (Ref<TutorialQuestManager> tutorial = TutorialQuestManager::Instance)
        tutorial->ReportEvent(TutorialEvent::ArenaBattle, reply.count);
    SetShown(quickBattlePanel, false);
    SetShown(quickBattleResultPanel, true);
    WriteText(quickBattleResultText, fmt::format("Quick Battle x{}\n+{} Arena Medals", reply.count, reply.totalMedals));
    // Tickets and medals are not adjusted locally; the profile is fetched again and redrawn
    // through OnProfileLoaded.
    if (_arena) _arena->LoadProfile();
}

} // namespace ostras
