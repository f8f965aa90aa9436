#pragma once

#include <array>
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

/// The reroll window of one slot: its four lines of the active preset, what the slot can roll, the price of a roll
/// in reroll stones and the stones held, a reroll button for one roll, and the way to the auto-reroll settings. A
/// roll is asked of the server; its answer lands on the slot and preset that were showing when it was asked, however
/// the player moved on meanwhile. The component sits on an object that stays active, with the window under it.
namespace ostras {

class AutoRerollSettingUI;
class Button;
class Image;
class Object;
class OptionRowUI;
class Text;
struct RerollBatchResponse;

class EquipRerollPanelUI : public Component {
public:
    static inline Ref<EquipRerollPanelUI> Instance;

    /// The window, shown and hidden.
    Ref<Object> panel;
    Ref<Button> closeButton;
    Ref<Text> titleText;
    std::array<Ref<OptionRowUI>, 4> currentRows;
    Ref<Text> availableOptionsText;
    Ref<Button> rerollButton;
    Ref<Text> rerollCostText;
    Ref<Image> rerollStoneIcon;
    Ref<Text> rerollStoneCountText;
    Ref<Button> autoRerollButton;
    Ref<AutoRerollSettingUI> autoRerollSettingPanel;
    /// Covers the window while a roll waits on the server.
    Ref<Object> busyVeil;

    int CurrentSlot() const { return _currentSlot; }
    bool IsOpen() const;
    bool IsRerolling() const { return _rerolling; }

    void Open(int slot);
    /// Hides the window and the auto-reroll settings.
    void Close();
    void Refresh();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

    void EnsureInit();
    void OnReroll();
    static Routine SingleRerollRoutine(Ref<EquipRerollPanelUI> panel, int slot, int preset);

    int _currentSlot = 0;
    bool _initialized = false;
    bool _rerolling = false;
    uint64_t _subscription = 0;
};

} // namespace ostras
