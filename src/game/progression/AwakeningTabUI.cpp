/*
 * Draws the awakening state into texts and buttons and passes presses back to AwakeningSystem.
 * Refresh reads everything afresh from the system, so no level or price is kept here. A successful
 * purchase raises OnAwakeningChanged, which leads back into Refresh, so the purchase handlers do
 * no redraw of their own. The two cosmetic switches raise no such event; their handlers write the
 * label and save by themselves.
 */
#include "game/progression/AwakeningTabUI.h"

#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/NumberFormatter.h"
#include "game/frame/SaveSystem.h"
#include "game/items/ItemManager.h"

namespace ostras {
namespace {

constexpr Color MAX_COLOR{1.0f, 0.85f, 0.2f, 1.0f};
constexpr Color NEXT_COLOR{0.3f, 1.0f, 0.3f, 1.0f};
constexpr Color AT_CAP_COLOR{0.5f, 0.5f, 0.5f, 1.0f};

const char* OnOff(bool visible) {
    return visible ? "ON" : "OFF";
}

} // namespace

// These three handlers are added once here, unlike those of the row buttons, which SetupStatRow
// replaces on every refresh.
void AwakeningTabUI::OnStart() {
    if (rankUpButton) rankUpButton->OnClick.Subscribe(this, [this] { OnRankUp(); });
    if (toggleWingsButton) toggleWingsButton->OnClick.Subscribe(this, [this] { OnToggleWings(); });
    if (toggleCrownButton) toggleCrownButton->OnClick.Subscribe(this, [this] { OnToggleCrown(); });
}

// Refresh runs at once because changes made while the tab was disabled, and so unsubscribed, have
// not been drawn.
void AwakeningTabUI::OnEnable() {
    _sys = AwakeningSystem::Instance;
    if (_sys) _sys->OnAwakeningChanged.Subscribe(this, [this] { Refresh(); });
    Refresh();
}

void AwakeningTabUI::OnDisable() {
    if (_sys) _sys->OnAwakeningChanged.UnsubscribeAll(*this);
}

void AwakeningTabUI::Refresh() {
    if (!_sys) _sys = AwakeningSystem::Instance;
    const AwakeningSystem* system = _sys.Get();
    if (!system) return;
    WriteText(rankText, system->RankName(), system->RankColor());
    const bool maxRank = system->IsMaxRank();
    SetShown(currentNextGroup, !maxRank);
    SetShown(maxRankGroup, maxRank);
    // At the last rank the next-rank fields are not written, as their group is hidden. This also
    // keeps GetRankUpCost to ranks that have a price: rank 4 shows 6000000, formatted.
    if (maxRank) {
        WriteText(maxRankText, "Max rank reached");
    } else {
        WriteText(nextRankText, system->NextRankName());
        WriteText(nextRankRewardText, system->NextRankReward());
        // Stones are not considered: a press without enough of them simply does nothing.
        if (rankUpButton) rankUpButton->interactable = system->CanRankUp();
        WriteText(rankUpCostText, NumberFormatter::Format(AwakeningSystem::GetRankUpCost(system->RankIndex())));
    }
    WriteText(toggleWingsLabel, OnOff(system->BackSlotVisible()));
    WriteText(toggleCrownLabel, OnOff(system->HeadSlotVisible()));
    // The switches mean something only once the Divine rank has given the wings and the crown.
    if (toggleWingsButton) toggleWingsButton->interactable = system->IsDivine();
    if (toggleCrownButton) toggleCrownButton->interactable = system->IsDivine();
    if (auto items = ItemManager::Instance)
        WriteText(stoneCountText, NumberFormatter::Format(items->GetQuantity(stoneItemId)));
    RefreshStatRows();
}

void AwakeningTabUI::RefreshStatRows() {
    if (!_sys) return;
    for (int i = 0; i < AwakeningSystem::STAT_COUNT; ++i) SetupStatRow(statRows[static_cast<size_t>(i)], i);
}

// Runs for every row on each refresh, so it must be repeatable. A missing level or current-bonus
// text gives a warning, and the rest of the row is still filled in.
void AwakeningTabUI::SetupStatRow(StatRowRef& row, int statIndex) {
    const AwakeningSystem* system = _sys.Get();
    if (!system) return;
    const std::string_view name = AwakeningSystem::STAT_NAMES[static_cast<size_t>(statIndex)];
    if (!row.levelText || !row.currentStatText)
        log::Warning("{}", format::Fill("[Awakening] Stat row {0} ({1}) is missing a text reference (level={2}, "
                                        "current={3}). Its placeholder text will never be replaced.",
                                        {statIndex, name, row.levelText ? "True" : "False",
                                         row.currentStatText ? "True" : "False"}));
    const int level = system->GetStatLevel(statIndex);
    const int cap = system->CurrentLevelCap();
    WriteText(row.nameText, name);
    // The level is shown against 200, not the rank's cap: at rank 0 a capped stat reads "Lv
    // 20/200" beside "Rank Up".
    WriteText(row.levelText, format::Fill("Lv {0}/{1}", {level, AwakeningSystem::MAX_LEVEL}));
    WriteText(row.currentStatText, format::Fill("{0:F1}%", {system->GetBonusPercent(statIndex)}), system->RankColor());
    // Has to be tested before the cap. At the last rank both limits are 200, and a finished stat
    // would otherwise ask for a rank up. HP at level 5 under a cap of 20 takes the middle branch:
    // 10.5% now, 12.6% next.
    if (level >= AwakeningSystem::MAX_LEVEL) {
        WriteText(row.nextStatText, "MAX", MAX_COLOR);
        WriteText(row.costText, "MAX");
    } else if (level < cap) {
        WriteText(row.nextStatText,
                  format::Fill("{0:F1}%", {AwakeningSystem::GetBonusPercentAtLevel(statIndex, level + 1)}), NEXT_COLOR);
        WriteText(row.costText, NumberFormatter::Format(AwakeningSystem::GetCost(level)));
    } else {
        WriteText(row.nextStatText, "Rank Up", AT_CAP_COLOR);
        WriteText(row.costText, "—");
    }
    if (row.upgradeButton) {
        // Without dropping the old handler, each refresh would add another, and one press would
        // buy several levels.
        row.upgradeButton->OnClick.UnsubscribeAll(*this);
        row.upgradeButton->interactable = system->CanLevelStat(statIndex);
        // The item manager is looked up at the press. LevelUpStat checks the cap and the stones
        // again, so the button's interactable state is a display matter and not the guard.
        row.upgradeButton->OnClick.Subscribe(this, [this, statIndex] {
            auto awakening = _sys;
            if (auto items = ItemManager::Instance; awakening && items)
                awakening->LevelUpStat(statIndex, items.Get(), stoneItemId);
        });
    }
}

// RankUp makes its own checks and refuses without spending, so the result needs no handling here.
void AwakeningTabUI::OnRankUp() {
    auto items = ItemManager::Instance;
    if (_sys && items) _sys->RankUp(items.Get(), stoneItemId);
}

// Repeats the Divine check because this method is public and can be called without the button. The
// flag is flipped first, so the label and the save that follow see the new value.
void AwakeningTabUI::OnToggleWings() {
    if (!_sys || !_sys->IsDivine()) return;
    _sys->ActivateWings(!_sys->BackSlotVisible());
    WriteText(toggleWingsLabel, OnOff(_sys->BackSlotVisible()));
    PersistCosmeticToggle();
}

void AwakeningTabUI::OnToggleCrown() {
    if (!_sys || !_sys->IsDivine()) return;
    _sys->ActivateHolyCrown(!_sys->HeadSlotVisible());
    WriteText(toggleCrownLabel, OnOff(_sys->HeadSlotVisible()));
    PersistCosmeticToggle();
}

// ActivateWings and ActivateHolyCrown do not save, and a restore goes through them too; only the
// player's own switch is written from here.
void AwakeningTabUI::PersistCosmeticToggle() {
    if (auto saves = SaveSystem::Instance) saves->SaveAndSync();
}

} // namespace ostras
