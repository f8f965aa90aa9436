#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The hero panel's tab of option lines: a card a slot with its four lines of the active preset and a button that
/// opens the slot's reroll panel, and five preset buttons to switch presets, each with its count of rolled lines.
/// Tapping a line locks or unlocks it. The tab keeps nothing of its own: it draws the option system, redraws on
/// every change, and closes the reroll panel whenever the preset changes.
namespace ostras {

class Button;
class EquipOptionTabUI;
class EquipRerollPanelUI;
class Object;
class OptionRowUI;
class Text;

/// One slot's card, set up by the layout.
struct SlotCardUI {
    /// "Weapon Slot" to "Ring Slot", by slot index.
    static const std::array<std::string_view, 6>& SlotNames();

    Ref<Text> slotNameText;
    Ref<Text> infoText;
    std::array<Ref<OptionRowUI>, 4> optionRows;
    Ref<Button> rerollButton;

    void Init(int slot, EquipOptionTabUI& parent);
    void Refresh();

private:
    int _slot = 0;
    Ref<EquipOptionTabUI> _parent;
    bool _wired = false;
};

/// One preset's button: its number, its count of rolled lines, and the mark of the active one.
struct PresetButtonUI {
    Ref<Button> button;
    Ref<Text> label;
    Ref<Text> countLabel;
    Ref<Object> activeMark;
};

class EquipOptionTabUI : public Component {
public:
    std::array<SlotCardUI, 6> slotCards;
    Ref<EquipRerollPanelUI> rerollPanel;
    std::array<PresetButtonUI, 5> presetButtons;
    Color presetActiveColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color presetInactiveColor{1.0f, 1.0f, 1.0f, 0.45f};

    /// Every card, then the preset buttons.
    void RefreshAll();
    void OnPresetPressed(int index);
    void OpenReroll(int slot);

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

    uint64_t _optionsSubscription = 0;
    uint64_t _presetSubscription = 0;
    bool _started = false;
};

} // namespace ostras
