#pragma once

#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// One option line on the option tab or the reroll panel: its tier, name and worth in the tier's colour, and a lock
/// icon while it is locked; or, for a line never rolled, the empty state. Tapping the row locks or unlocks the line.
namespace ostras {

class Button;
class EquipOption;
class Image;
class Object;
class Text;

class OptionRowUI : public Component {
public:
    Ref<Text> nameText;
    Ref<Text> valueText;
    Ref<Text> tierText;
    Ref<Image> lockIcon;
    /// The whole row.
    Ref<Button> rowButton;
    /// Shown for a line never rolled, and for a rolled one.
    Ref<Object> emptyState;
    Ref<Object> filledState;

    /// Shows a line of slot `slot` at line `index` (none: the empty state), wiring the tap the first time.
    void SetOption(const std::optional<EquipOption>& option, int slot, int index);
    /// Shows the lock icon exactly while the remembered line of the active preset is present and locked.
    void RefreshLockVisual();

    int Slot() const { return _slot; }
    int Index() const { return _optionIndex; }

private:
    void OnTap();

    int _slot = 0;
    int _optionIndex = 0;
    bool _wired = false;
};

} // namespace ostras
