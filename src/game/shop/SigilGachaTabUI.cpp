/*
 * Drives the summon tab: six pin slots with their locks, the pull buttons, and the picker, result
 * and odds panels. Presses go to SigilGachaSystem, and Refresh redraws the tab from that system's
 * state, so the tab keeps no copy of pins, tickets or pity. LateUpdate watches whether the tab is
 * visible and calls Shown or Hidden on a change; the subscription to the system's event lasts only
 * between those two. The three lists share one record of spawned rows, which ClearSpawned sorts
 * out by parent.
 */
#include "game/shop/SigilGachaTabUI.h"

#include <algorithm>

#include "base/Format.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "rules/items/RuneTable.h"

namespace ostras {
namespace {

constexpr float SIGIL_DIMMED_ALPHA = 0.4f;

/// A press on `button` does `action` in place of what `owner` had it do before.
void OnSigilPress(const Ref<Button>& button, Component& owner, std::function<void()> action) {
    if (!button) return;
    button->OnClick.UnsubscribeAll(owner);
    button->OnClick.Subscribe(&owner, std::move(action));
}

/// The texts of a row in the order they stand in it.
std::vector<Text*> SigilRowTexts(Object& row) {
    return row.GetAllInChildren<Text>(true);
}

} // namespace

void SigilGachaTabUI::OnStart() {
    for (size_t slot = 0; slot < PIN_SLOTS; ++slot) {
        // Captured by value, so each handler keeps its own slot number after the loop has moved
        // on.
        const auto index = static_cast<int32_t>(slot);
        OnSigilPress(pinButtons[slot], *this, [this, index] { OpenPicker(index); });
        OnSigilPress(pinLockButtons[slot], *this, [this, index] { LockSlot(index); });
    }
    OnSigilPress(pull1Button, *this, [this] { DoPull(1); });
    OnSigilPress(pull10Button, *this, [this] { DoPull(10); });
    OnSigilPress(pull100Button, *this, [this] { DoPull(SigilGachaSystem::MAX_BATCH); });
    OnSigilPress(pickerCloseButton, *this, [this] { SetShown(pickerPanel, false); });
    OnSigilPress(resultCloseButton, *this, [this] { SetShown(resultPanel, false); });
    // The count is read at the press, not here, so the button repeats whichever batch was pulled
    // last.
    OnSigilPress(pullAgainButton, *this, [this] { DoPull(_lastPullCount); });
    OnSigilPress(oddsButton, *this, [this] { ShowOdds(); });
    OnSigilPress(oddsCloseButton, *this, [this] { SetShown(oddsPanel, false); });
    WriteText(pull1CostText, "x1");
    WriteText(pull10CostText, "x10");
    WriteText(pull100CostText, "x100");
    Refresh();
}

// The tab sits inside the summon panel's third sub-tab, which shows and hides it while this component stays
// enabled with the other panels.
void SigilGachaTabUI::LateUpdate() {
    // Without a root, the component's own state decides.
    const bool shown = root ? root->ActiveInHierarchy() : IsActiveAndEnabled();
    if (shown == _shown) return;
    if (shown) {
        Shown();
    } else {
        Hidden();
    }
}

void SigilGachaTabUI::OnDisable() {
    // Does the closing at once instead of leaving it to LateUpdate; the flag keeps Hidden from
    // running a second time for the same showing.
    if (_shown) Hidden();
}

void SigilGachaTabUI::Shown() {
    _shown = true;
    if (Ref<SigilGachaSystem> system = SigilGachaSystem::Instance) {
        // Remembers which system was subscribed to, so that Hidden unsubscribes from that one even
        // if Instance has changed since.
        _listening = system;
        _changed = system->OnSigilStateChanged.Subscribe(this, [this] { Refresh(); });
    }
    // Changes made while the tab was hidden raised events it did not hear, so it redraws here.
    Refresh();
}

void SigilGachaTabUI::Hidden() {
    _shown = false;
    if (_listening) _listening->OnSigilStateChanged.Unsubscribe(_changed);
    _listening.Reset();
    _changed = 0;
    SetShown(pickerPanel, false);
    SetShown(resultPanel, false);
    SetShown(oddsPanel, false);
}

// Rune types count from 1 and the icon list from 0: type 3 reads entry 2. Type 0, a type past the
// end of the list and an empty entry all get the fallback icon.
std::string SigilGachaTabUI::RuneIcon(RuneType type) const {
    const auto index = static_cast<int64_t>(type) - 1;
    if (index >= 0 && index < static_cast<int64_t>(runeIcons.size()) && !runeIcons[static_cast<size_t>(index)].empty())
        return runeIcons[static_cast<size_t>(index)];
    return fallbackIcon;
}

void SigilGachaTabUI::Refresh() {
    Ref<SigilGachaSystem> system = SigilGachaSystem::Instance;
    if (!system) return;
    WriteText(ticketCountText, format::Number(system->TicketCount(), "N0"));
    const std::vector<RuneType>& pins = system->Pinned();
    for (size_t slot = 0; slot < PIN_SLOTS; ++slot) {
        // A slot beyond the pins held shows "-" and the fallback icon, and never a lock marker.
        const bool pinned = slot < pins.size();
        WriteText(pinLabels[slot], pinned ? RuneTable::GetDisplayName(pins[slot]) : "-");
        if (Ref<Image> icon = pinIcons[slot]) {
            icon->SetIcon(pinned ? RuneIcon(pins[slot]) : fallbackIcon);
            icon->color = WHITE;
        }
        SetShown(pinLockMarkers[slot], pinned && pins[slot] == system->LockedType());
    }
    WriteText(lockedTypeText, RuneTable::GetDisplayName(system->LockedType()));
    WriteText(pityCountText, format::Fill("{0}", {system->PullsUntilPity()}));
    if (Ref<Slider> pity = pityProgress) {
        pity->min = 0.0f;
        pity->max = static_cast<float>(SigilGachaSystem::PITY_INTERVAL);
        // The bar shows progress within the current interval, so a counter at exactly one interval
        // shows an empty bar, while the text beside it shows a full interval to go. Setting the
        // value without notice keeps a redraw from acting like a drag of the slider.
        pity->SetValueWithoutNotify(static_cast<float>(system->PityCounter() % SigilGachaSystem::PITY_INTERVAL));
    }
    // Both conditions are needed: the event raised while a reply is being applied redraws the tab
    // before the pull has ended, and the buttons must stay off until then.
    SetPullButtons(system->TicketCount() >= 1 && !system->IsPulling());
}

void SigilGachaTabUI::SetPullButtons(bool interactable) {
    for (const Ref<Button>& button : {pull1Button, pull10Button, pull100Button, pullAgainButton})
        if (button) button->interactable = interactable;
}

// Rows

Object* SigilGachaTabUI::SpawnRow(const RowTemplate& make, const Ref<Object>& parent) {
    if (!make || !parent) return nullptr;
    Object& row = make(*parent);
    row.SetActive(true);
    _spawned.emplace_back(row);
    return &row;
}

void SigilGachaTabUI::ClearSpawned(const Ref<Object>& parent) {
    // Runs from the end so that an erase does not shift entries still to be visited. Rows under
    // another parent are kept, because the picker, result and odds lists share _spawned; entries
    // whose object is gone are dropped whatever the parent.
    for (size_t index = _spawned.size(); index-- > 0;) {
        Ref<Object> row = _spawned[index];
        if (!row) {
            _spawned.erase(_spawned.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        if (!parent || row->Parent() != parent.Get()) continue;
        row->SetActive(false);
        Destroy(*row);
        _spawned.erase(_spawned.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

namespace {

/// A row's picture: white, and shown only when there is one.
void SetSigilRowIcon(Object& row, const std::string& icon) {
    Object* holder = row.FindDeep(SigilGachaTabUI::ROW_ICON);
    Image* image = holder ? holder->Get<Image>() : nullptr;
    if (!image) return;
    image->SetIcon(icon);
    image->color = WHITE;
    image->SetEnabled(image->HasIcon());
}

// A row with a single text shows only the first string. The picker passes an empty second string,
// which blanks a second text if the template has one.
void SetSigilRowTexts(Object& row, std::string_view first, std::string_view second) {
    std::vector<Text*> texts = SigilRowTexts(row);
    if (!texts.empty()) texts[0]->SetText(first);
    if (texts.size() >= 2) texts[1]->SetText(second);
}

} // namespace

void SigilGachaTabUI::OpenPicker(int32_t slot) {
    // Stored for the row handlers below, which read it when pressed.
    _pickingSlot = slot;
    Ref<SigilGachaSystem> system = SigilGachaSystem::Instance;
    if (!pickerPanel || !pickerListParent || !pickerEntryTemplate || !system) return;
    SetShown(pickerPanel, true);
    ClearSpawned(pickerListParent);
    const std::vector<RuneType>& pins = system->Pinned();
    const bool slotHeld = slot >= 0 && static_cast<size_t>(slot) < pins.size();
    // Walks the enumeration by number, so it relies on the rune types from CritDamage to
    // GodslayerStaff being consecutive; a type added outside that range would not be offered.
    for (int32_t raw = static_cast<int32_t>(RuneType::CritDamage);
         raw <= static_cast<int32_t>(RuneType::GodslayerStaff); ++raw) {
        const auto type = static_cast<RuneType>(raw);
        Object* row = SpawnRow(pickerEntryTemplate, pickerListParent);
        if (!row) return;
        SetSigilRowTexts(*row, RuneTable::GetDisplayName(type), "");
        SetSigilRowIcon(*row, RuneIcon(type));
        // The slot's own type stays choosable. With Vital in slot 1 and Defense in slot 2, opening
        // slot 1 dims Defense but not Vital.
        const bool pinnedElsewhere = std::find(pins.begin(), pins.end(), type) != pins.end() &&
                                     !(slotHeld && pins[static_cast<size_t>(slot)] == type);
        // A type another slot holds reads dimmed, and takes no finger.
        if (pinnedElsewhere)
            for (Text* text : SigilRowTexts(*row)) text->color = text->color.WithAlpha(SIGIL_DIMMED_ALPHA);
        if (Button* button = row->GetInChildren<Button>(true)) {
            button->interactable = !pinnedElsewhere;
            button->OnClick.UnsubscribeAll(*this);
            button->OnClick.Subscribe(this, [this, type] {
                // SetPin's answer is not needed: the panel closes either way and Refresh draws
                // whatever pins the system now holds.
                if (Ref<SigilGachaSystem> service = SigilGachaSystem::Instance) service->SetPin(_pickingSlot, type);
                SetShown(pickerPanel, false);
                Refresh();
            });
        }
    }
}

void SigilGachaTabUI::LockSlot(int32_t slot) {
    Ref<SigilGachaSystem> system = SigilGachaSystem::Instance;
    // A slot that shows "-" has no type to lock, so its press does nothing.
    if (!system || slot < 0 || static_cast<size_t>(slot) >= system->Pinned().size()) return;
    system->SetLockedType(system->Pinned()[static_cast<size_t>(slot)]);
    Refresh();
}

void SigilGachaTabUI::DoPull(int32_t count) {
    Ref<SigilGachaSystem> system = SigilGachaSystem::Instance;
    if (!system || system->IsPulling()) return;
    _lastPullCount = count;
    // Must come before Pull, which on a refusal calls the callback before it returns; turned off
    // afterwards, the buttons would stay off.
    SetPullButtons(false);
    // The reply can arrive after the tab is gone, so the callback holds a Ref and checks it
    // instead of using this.
    system->Pull(count, [self = Ref<SigilGachaTabUI>(this)](std::optional<SigilGachaSystem::SigilPullResult> result) {
        if (!self) return;
        self->SetPullButtons(true);
        if (result) self->ShowResult(*result);
        // Comes last because it settles the buttons by the current stock: if the pull used the
        // last ticket, they go off again.
        self->Refresh();
    });
}

void SigilGachaTabUI::ShowResult(const SigilGachaSystem::SigilPullResult& result) {
    SetShown(resultPanel, true);
    WriteText(resultTotalText, "+" + format::Number(result.totalShards, "N0"));
    // With 2 jackpots and a best pull of 50 the headline reads "JACKPOT x2  —  best pull +50";
    // without a jackpot, 10 tickets spent read "10 summons".
    WriteText(resultHeadlineText, result.jackpotCount > 0 ? format::Fill("JACKPOT x{0}  —  best pull +{1}",
                                                                         {result.jackpotCount, result.bestPull})
                                                          : format::Fill("{0} summons", {result.ticketsSpent}));
    ClearSpawned(resultListParent);
    Ref<SigilGachaSystem> system = SigilGachaSystem::Instance;
    if (!system) return;
    // Only the pins are listed; a gain of another type is in the stock all the same.
    for (RuneType type : system->Pinned()) {
        auto gain = result.gains.find(type);
        // Pins that gained nothing get no row. The total above comes from the reply and is not the
        // sum of these rows, so the two can differ.
        if (gain == result.gains.end() || gain->second <= 0) continue;
        Object* row = SpawnRow(resultRowTemplate, resultListParent);
        if (!row) return;
        SetSigilRowTexts(*row, RuneTable::GetDisplayName(type), "+" + format::Number(gain->second, "N0"));
        SetSigilRowIcon(*row, RuneIcon(type));
    }
}

void SigilGachaTabUI::ShowOdds() {
    SetShown(oddsPanel, true);
    ClearSpawned(oddsListParent);
    Ref<SigilGachaSystem> system = SigilGachaSystem::Instance;
    if (!system) return;
    // Reads the system's table at each opening, so a table set by the scene is the one shown.
    for (const SigilPullTier& tier : system->tiers) {
        Object* row = SpawnRow(oddsRowTemplate, oddsListParent);
        if (!row) return;
        // One shard reads "1 shard", five read "5 shards". A probability of 0.125 becomes "12.5%",
        // with at most three decimals.
        SetSigilRowTexts(*row, format::Fill("{0} shard{1}", {tier.shards, tier.shards >= 2 ? "s" : ""}),
                         format::Fill("{0:0.###}%", {static_cast<double>(tier.probability) * 100.0}));
    }
}

} // namespace ostras
