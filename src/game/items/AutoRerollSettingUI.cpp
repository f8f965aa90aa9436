/*
 * Drives the auto reroll windows and the coroutine behind them. Open rebuilds the filters for a
 * slot, the count step prices the run, and StartAutoReroll copies the choices into RunRoutine,
 * which runs on the option system and not on the panel. RunRoutine asks for one batch at a time
 * through RequestBatch and SendRoutine, has the reply applied as it arrives, then plays the rolls
 * back one by one. The panel and the run share only the running and stop flags; the run tests its
 * panel reference before each use, so it can go on without the panel.
 */
#include "game/items/AutoRerollSettingUI.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "base/ScopeExit.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/frame/NumberFormatter.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/Settlement.h"
#include "game/items/EquipOptionSystem.h"
#include "game/items/ItemManager.h"
#include "rules/items/OptionTable.h"

namespace ostras {
namespace {

constexpr std::array<OptionTier, 6> REROLL_SELECTABLE_TIERS{OptionTier::C, OptionTier::B,  OptionTier::A,
                                                            OptionTier::S, OptionTier::SS, OptionTier::SSS};

// Reads as 0 without an item manager, so callers that must tell a missing manager from an empty
// stock test for it themselves.
int64_t HeldRerollStones() {
    const ItemManager* items = ItemManager::Instance.Get();
    return items != nullptr ? items->GetQuantity(EquipOptionSystem::REROLL_STONE_ID) : 0;
}

} // namespace

const std::array<OptionTier, 6>& AutoRerollSettingUI::SelectableTiers() {
    return REROLL_SELECTABLE_TIERS;
}

void AutoRerollSettingUI::OnCreate() {
    Instance = this;
}

void AutoRerollSettingUI::OnStart() {
    EnsureInit();
}

void AutoRerollSettingUI::OnDestroy() {
    // Clears the shared reference only while it still points here, so that a panel created later
    // and already registered is not dropped.
    if (Instance.Get() == this) Instance = nullptr;
}

// Called from both OnStart and Open, because Open may come first. The flag keeps the handlers from
// being subscribed twice, which would run every click's action twice.
void AutoRerollSettingUI::EnsureInit() {
    if (_initialized) return;
    _initialized = true;
    if (closeSettingButton)
        closeSettingButton->OnClick.Subscribe(this, [this] {
            if (settingPanel) settingPanel->SetActive(false);
        });
    if (nextToCountButton) nextToCountButton->OnClick.Subscribe(this, [this] { OpenCountStep(); });
    for (Ref<Button>* hide : {&closeCountButton, &cancelButton})
        if (*hide)
            (*hide)->OnClick.Subscribe(this, [this] {
                if (countPanel) countPanel->SetActive(false);
            });
    if (minButton) minButton->OnClick.Subscribe(this, [this] { SetCount(1); });
    if (maxButton) maxButton->OnClick.Subscribe(this, [this] { SetMaxCount(); });
    if (countInput) countInput->OnEndEdit.Subscribe(this, [this](const std::string& text) { OnCountEdited(text); });
    if (startButton) startButton->OnClick.Subscribe(this, [this] { StartAutoReroll(); });
    if (stopButton) stopButton->OnClick.Subscribe(this, [this] { RequestStop(); });
    // Hides the window only. The run goes on, since nothing here touches its flags; ending it
    // early takes RequestStop.
    if (closeProgressButton)
        closeProgressButton->OnClick.Subscribe(this, [this] {
            if (progressPanel) progressPanel->SetActive(false);
        });
}

void AutoRerollSettingUI::Open(int slot) {
    EnsureInit();
    _currentSlot = slot;
    BuildAttrToggles();
    if (settingPanel) settingPanel->SetActive(true);
}

void AutoRerollSettingUI::Close() {
    if (settingPanel) settingPanel->SetActive(false);
}

// Starts each opening with no filter chosen: the attribute toggles are destroyed and rebuilt for
// the current slot, and the tier toggles are switched off without raising their change events.
void AutoRerollSettingUI::BuildAttrToggles() {
    for (Ref<Toggle>& toggle : _attrToggles)
        if (toggle) Destroy(toggle->Owner());
    _attrToggles.clear();
    std::span<const OptionAttribute> list = OptionTable::GetAvailableOptions(static_cast<EquipSlot>(_currentSlot));
    _availableAttrs.assign(list.begin(), list.end());
    if (attrToggleTemplate && attrToggleParent)
        for (OptionAttribute attribute : _availableAttrs) {
            Ref<Toggle> toggle = attrToggleTemplate(*attrToggleParent, OptionTable::GetDisplayName(attribute));
            if (toggle) toggle->SetIsOnWithoutNotify(false);
            // An empty reference is stored as well, so that index i here and in the attribute list
            // mean the same option when StartAutoReroll pairs them.
            _attrToggles.push_back(toggle);
        }
    for (Ref<Toggle>& toggle : tierToggles)
        if (toggle) toggle->SetIsOnWithoutNotify(false);
}

void AutoRerollSettingUI::OpenCountStep() {
    if (countPanel) countPanel->SetActive(true);
    SetCount(1);
    if (descriptionText) descriptionText->SetText("Set reroll count. System auto-stops when conditions are met.");
}

void AutoRerollSettingUI::SetCount(int count) {
    _rollCount = std::max(1, count);
    if (countInput) countInput->SetTextWithoutNotify(std::to_string(_rollCount));
    RefreshCost();
}

void AutoRerollSettingUI::SetMaxCount() {
    const EquipOptionSystem* options = EquipOptionSystem::Find();
    if (options == nullptr || !ItemManager::Instance) return;
    // A price of 0 is treated as 1 to avoid dividing by zero. With 95 stones at 10 a roll this
    // gives 9. The clamp comes before the narrowing to int, and its lower bound of 1 holds even
    // when not one roll can be paid.
    const int64_t rolls = HeldRerollStones() / std::max(1, options->GetRerollCost(_currentSlot));
    SetCount(static_cast<int>(std::clamp<int64_t>(rolls, 1, INT32_MAX)));
}

// Text that is not a number keeps the previous count. A number is clamped in 64 bits before it is
// narrowed, so -5 becomes 1 and 5000000000 becomes the largest int.
void AutoRerollSettingUI::OnCountEdited(const std::string& text) {
    if (std::optional<int64_t> count = ParseInteger<int64_t>(text))
        _rollCount = static_cast<int>(std::clamp<int64_t>(*count, 1, INT32_MAX));
    RefreshCost();
}

void AutoRerollSettingUI::RefreshCost() {
    const EquipOptionSystem* options = EquipOptionSystem::Find();
    if (options == nullptr || !ItemManager::Instance) return;
    const int64_t stones = HeldRerollStones();
    const int64_t perRoll = options->GetRerollCost(_currentSlot);
    // Shows stones held over stones needed for the full count; the count is widened first so that
    // the product is formed in 64 bits.
    if (costText)
        costText->SetText(NumberFormatter::Format(stones) + "/" +
                          NumberFormatter::Format(SaturatingMul(int64_t{_rollCount}, perRoll)));
    // Starting takes the price of a single roll, not of the whole count. With 95 stones at 10 a
    // roll and a count of 20 the text compares 95 with 200, yet the button works; such a run ends
    // once the server reports that the stones are gone.
    if (startButton) startButton->interactable = !_running && stones >= perRoll;
}

void AutoRerollSettingUI::UpdateStopNote() {
    if (stopButton) stopButton->interactable = _running && !_stopRequested;
    if (!stopNoteText) return;
    stopNoteText->SetText(_stopRequested
                              ? std::string("Pending stop...")
                              : format::Fill("Tap Stop to end Auto Reroll after {0} rolls.", {SERVER_BATCH}));
}

// Raises a flag and nothing more. RunRoutine reads it after a batch has been played back, so rolls
// the server has already made are still shown and counted.
void AutoRerollSettingUI::RequestStop() {
    if (!_running || _stopRequested) return;
    _stopRequested = true;
    UpdateStopNote();
}

void AutoRerollSettingUI::ShowProgress(const std::string& text) {
    if (progressText) progressText->SetText(text);
}

void AutoRerollSettingUI::StartAutoReroll() {
    EquipOptionSystem* options = EquipOptionSystem::Find();
    if (_running || options == nullptr) return;
    if (countPanel) countPanel->SetActive(false);
    if (settingPanel) settingPanel->SetActive(false);
    if (progressPanel) progressPanel->SetActive(true);
    _stopRequested = false;
    // Set before UpdateStopNote and RefreshCost, which read it: the first enables the stop button,
    // the second disables the start button.
    _running = true;
    UpdateStopNote();
    std::vector<OptionAttribute> attrs;
    // Toggles and attributes are matched by position; a missing toggle counts as not chosen.
    for (size_t i = 0; i < _availableAttrs.size() && i < _attrToggles.size(); ++i)
        if (_attrToggles[i] && _attrToggles[i]->IsOn()) attrs.push_back(_availableAttrs[i]);
    std::vector<OptionTier> tiers;
    for (size_t i = 0; i < REROLL_SELECTABLE_TIERS.size(); ++i)
        if (tierToggles[i] && tierToggles[i]->IsOn()) tiers.push_back(REROLL_SELECTABLE_TIERS[i]);
    ShowProgress(format::Fill("Rolling... {0}/{1}", {0, _rollCount}));
    RefreshCost();
    // The run keeps the slot and preset it began on: switching either meanwhile must not take its rolls.
    options->StartRoutine(
        RunRoutine(this, _currentSlot, options->ActivePreset(), _rollCount, std::move(attrs), std::move(tiers)));
}

// Static, with its arguments held by value, because it outlasts the call that started it and may
// outlast the panel. Whatever the player changes in the panel during a run, apart from the stop
// flag, does not reach it.
Routine AutoRerollSettingUI::RunRoutine(Ref<AutoRerollSettingUI> panel, int slot, int preset, int rollCount,
                                        std::vector<OptionAttribute> attrs, std::vector<OptionTier> tiers) {
    // Runs on every way out, including the early return during playback. On a normal end it comes
    // after the closing wait, so a new run cannot start while the last message is still up.
    ScopeExit done([panel] {
        if (panel) {
            panel->_running = false;
            panel->RefreshCost();
        }
    });
    if (EquipOptionSystem* options = EquipOptionSystem::Find()) options->BeginBatch();
    int rolled = 0;
    bool matched = false;
    std::optional<std::string> ending;
    while (rolled < rollCount && !matched) {
        // The reply is shared between this loop and the callback, which fills it during the wait.
        // It stays alive to the end of the pass, as the batch reference below needs.
        auto reply = std::make_shared<std::optional<RerollBatchResponse>>();
        // A run of 120 rolls with batches of 50 asks for 50, 50 and then 20. The filters are
        // passed as copies, since the next batch needs them again.
        co_await RequestBatch(slot, preset, attrs, tiers, std::min(rollCount - rolled, SERVER_BATCH),
                              [reply](std::optional<RerollBatchResponse> answer) {
                                  // The result is handed to the option system before it is moved
                                  // into the shared reply, and only if rolls were made.
                                  if (answer && answer->rollsUsed > 0)
                                      if (EquipOptionSystem* options = EquipOptionSystem::Find())
                                          options->ApplyServerBatchResult(answer);
                                  *reply = std::move(answer);
                              });
        if (!*reply) {
            ending = "Connection lost. No rolls were made.";
            break;
        }
        const RerollBatchResponse& batch = **reply;
        // A reply without rolls must end the run: the count would not advance and the loop would
        // ask again without end.
        if (batch.rollsUsed <= 0) {
            ending = "Not enough Reroll Stones.";
            break;
        }
        for (int k = 0; k < batch.rollsUsed; ++k) {
            // Looked up anew for every roll, because the system may have gone during the wait
            // between two rolls.
            EquipOptionSystem* options = EquipOptionSystem::Find();
            if (options == nullptr) co_return;
            options->ApplyServerRoll(slot, preset, batch, k);
            ++rolled;
            if (panel) panel->ShowProgress(format::Fill("Rolling... {0}/{1}", {rolled, rollCount}));
            co_await WaitRealSeconds(PLAYBACK_STEP);
        }
        // Taken over only after the whole batch has been played back, so the progress text reaches
        // the last roll before a match is announced.
        matched = batch.matched;
        // Reached with stones left or with a match. A stop request leaves here, while running out
        // without a match falls through to its own message, even if a stop was also asked for.
        if (matched || !batch.outOfStones) {
            if (panel && panel->_stopRequested) {
                ending = format::Fill("Stopped after {0} rolls.", {rolled});
                break;
            }
            continue;
        }
        ending = format::Fill("Out of Reroll Stones after {0} rolls.", {rolled});
        break;
    }
    // A match replaces any earlier ending, such as a stop asked for during the same batch. The
    // completed text is used only when no other reason was recorded.
    if (matched)
        ending = format::Fill("Match found! Rolled {0} times.", {rolled});
    else if (!ending && rolled >= rollCount)
        ending = format::Fill("Completed {0} rolls. No match.", {rolled});
    // The lines played back since the last reply are written now, with an upload.
    if (EquipOptionSystem* options = EquipOptionSystem::Find()) options->EndBatch();
    if (panel) {
        if (ending) panel->ShowProgress(*ending);
        panel->_stopRequested = false;
        if (panel->stopNoteText) panel->stopNoteText->SetText("");
        if (panel->stopButton) panel->stopButton->interactable = false;
    }
    // Keeps the closing message up, longer after a match. The panel may vanish meanwhile, so it is
    // tested again afterwards.
    co_await WaitRealSeconds(matched ? 1.5 : 1.0);
    if (panel && panel->progressPanel) panel->progressPanel->SetActive(false);
}

Routine AutoRerollSettingUI::RequestBatch(int slot, int preset, std::vector<OptionAttribute> attrs,
                                          std::vector<OptionTier> tiers, int rolls, ReplyCallback callback) {
    const EquipOptionSystem* options = EquipOptionSystem::Find();
    RerollBatchRequest request{.slot = slot, .preset = preset, .rolls = rolls};
    if (options != nullptr) {
        // The locks are read for each request, so a lock changed during a run counts from the next
        // batch on.
        const std::array<bool, 4> locks = options->GetLockFlags(slot, preset);
        request.locked.assign(locks.begin(), locks.end());
    }
    request.stopAttributes = ToIntArray<OptionAttribute>(std::move(attrs));
    request.stopTiers = ToIntArray<OptionTier>(std::move(tiers));
    co_await SendRoutine(std::move(request), true, std::move(callback));
}

// The one-roll form of RequestBatch: the locks are sent, but the stop filters are left as the
// request has them by default.
Routine AutoRerollSettingUI::RequestSingleReroll(int slot, int preset, ReplyCallback callback) {
    const EquipOptionSystem* options = EquipOptionSystem::Find();
    RerollBatchRequest request{.slot = slot, .preset = preset, .rolls = 1};
    if (options != nullptr) {
        const std::array<bool, 4> locks = options->GetLockFlags(slot, preset);
        request.locked.assign(locks.begin(), locks.end());
    }
    co_await SendRoutine(std::move(request), false, std::move(callback));
}

// Sends the request and calls back once on each path. Without an account, an identity token or the
// option system it answers with none at once and sends nothing.
Routine AutoRerollSettingUI::SendRoutine(RerollBatchRequest request, bool batch, ReplyCallback callback) {
    const CirrelAuthManager* account = CirrelAuthManager::Instance.Get();
    if (account == nullptr || account->IdToken().empty() || EquipOptionSystem::Find() == nullptr) {
        callback(std::nullopt);
        co_return;
    }
    Result<std::string> body = json::Write(request);
    // Tells whether the handler below was given a parsed answer. The handler holds references to
    // this flag and to the callback, which stay valid because both live in the coroutine until the
    // awaited call has finished.
    bool heard = false;
    ServerReply<RerollBatchResponse> reply =
        co_await Settlement::Settle<RerollBatchResponse>({.method = HttpMethod::Post,
                                                          .path = REROLL_PATH,
                                                          .body = body ? *body : "{}",
                                                          .label = batch ? "Auto reroll" : "Reroll"},
                                                         [&callback, &heard](const RerollBatchResponse& answer) {
                                                             heard = true;
                                                             callback(answer);
                                                         });
    // Past this point no answer was heard, either because the request failed or because a
    // successful response could not be read. The log tells them apart; the caller gets none for
    // both.
    if (heard) co_return;
    if (reply.http.Succeeded())
        log::Warning(
            "{}{}", batch ? "[AutoReroll] unreadable batch response: " : "[Reroll] unreadable response: ", reply.error);
    else
        log::Warning("{}{}", batch ? "[AutoReroll] batch failed: " : "[Reroll] request failed: ", reply.error);
    callback(std::nullopt);
}

} // namespace ostras
