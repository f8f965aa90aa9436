/*
 * Shows the attribute levels as rows of widgets and turns button presses into AttributeSystem
 * calls. OnEnable builds the rows the first time and redraws on each opening; Refresh reads points
 * and levels from the system, so the panel keeps no copy that could go stale. The button handlers
 * change the system first, then redraw, then turn to the save system. Each row carries its
 * attribute's table index, which ties it to its definition and level.
 */
#include "game/progression/AttributePanelUI.h"

#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/SaveSystem.h"
#include "game/progression/AttributeSystem.h"

namespace ostras {
namespace {

// Ten levels at 0.0075 show as "+7.5%". One decimal is kept, so a single level worth 0.075% shows
// as "+0.1%".
std::string BonusText(const AttributeDef& definition, int level) {
    const float value = definition.valuePerLevel * static_cast<float>(level);
    if (definition.isPercent) return format::Fill("+{0:F1}%", {value * 100.0f});
    return format::Fill("+{0:F1}", {value});
}

} // namespace

void AttributePanelUI::OnStart() {
    // Subscribed here and not in OnEnable, which runs at each opening and would add the handler
    // again.
    if (resetButton) resetButton->OnClick.Subscribe(this, [this] { OnResetPressed(); });
}

void AttributePanelUI::OnEnable() {
    // BuildRows only appends, so a second run would double the rows.
    if (!_built) {
        _built = true;
        BuildRows();
    }
    Refresh();
}

void AttributePanelUI::BuildRows() {
    if (!rowContainer || !rowTemplate) return;
    const auto& definitions = AttributeSystem::Definitions();
    // `index` is the place in the definitions, not the row's position: the retired entries 8 and 9
    // are left out, so the ninth row holds index 10.
    for (const int index : AttributeSystem::DisplayOrder()) {
        Object& row = rowTemplate(*rowContainer);
        AttributeRowRef parts{.index = index,
                              .nameText = row.FindChild<Text>("AttrName"),
                              .currentText = row.FindChild<Text>("AttrCurrent"),
                              .nextText = row.FindChild<Text>("AttrNext"),
                              .costText = row.FindChild<Text>("AttrCost"),
                              .upgradeButton = row.FindChild<Button>("UpgradeButton")};
        // All rows come from one template, so checking the first gives one warning per missing
        // part instead of one per row.
        if (_rows.empty()) {
            const std::pair<bool, const char*> named[] = {{bool(parts.nameText), "AttrName"},
                                                          {bool(parts.currentText), "AttrCurrent"},
                                                          {bool(parts.nextText), "AttrNext"},
                                                          {bool(parts.costText), "AttrCost"},
                                                          {bool(parts.upgradeButton), "UpgradeButton"}};
            for (const auto& [found, name] : named)
                if (!found) log::Warning("[Attribute] The attribute row has no part named {}", name);
        }
        const AttributeDef& definition = definitions[static_cast<size_t>(index)];
        WriteText(parts.nameText, definition.displayName);
        // Named by its attribute's id, so that a script or a look-up finds one attribute's row among the ten.
        row.name = definition.id;
        // The handler captures `index` by value, so each button keeps its own attribute after the
        // loop moves on.
        if (parts.upgradeButton)
            parts.upgradeButton->OnClick.Subscribe(this, [this, index] { OnUpgradePressed(index); });
        _rows.push_back(std::move(parts));
    }
}

void AttributePanelUI::Refresh() {
    const AttributeSystem* system = AttributeSystem::Instance.Get();
    // Without a system the texts keep what they last showed.
    if (!system) return;
    WriteText(availablePointsText, format::Fill("Available Points: {0}", {system->AvailablePoints()}));
    const auto& definitions = AttributeSystem::Definitions();
    for (const AttributeRowRef& row : _rows) {
        const AttributeDef& definition = definitions[static_cast<size_t>(row.index)];
        const int level = system->GetLevel(row.index);
        // At the top level there is no next step to price, so both the next and the cost text read
        // "MAX".
        const bool below = level < AttributeSystem::MAX_ATTR_LEVEL;
        WriteText(row.currentText, format::Fill("Lv.{0}  {1}", {level, BonusText(definition, level)}));
        WriteText(row.nextText, below ? format::Fill("→ Lv.{0}  {1}", {level + 1, BonusText(definition, level + 1)})
                                      : std::string("MAX"));
        WriteText(row.costText, below ? format::Fill("Cost: {0}", {definition.cost}) : std::string("MAX"));
        // Worked out again for each row, because points spent on one attribute can put another out
        // of reach.
        if (row.upgradeButton) row.upgradeButton->interactable = system->CanUpgrade(row.index);
    }
}

void AttributePanelUI::OnUpgradePressed(int attrIndex) {
    auto system = AttributeSystem::Instance;
    // A refused upgrade changes nothing, so it neither redraws nor asks for a sync.
    if (!system || !system->Upgrade(attrIndex)) return;
    Refresh();
    if (auto saves = SaveSystem::Instance) saves->RequestSync();
}

void AttributePanelUI::OnResetPressed() {
    auto system = AttributeSystem::Instance;
    if (!system) return;
    system->ResetAll();
    Refresh();
    if (auto saves = SaveSystem::Instance) saves->SaveAndSync();
}

} // namespace ostras
