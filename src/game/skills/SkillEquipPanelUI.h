#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The pop-up of the skills window that puts a skill into one of the weapon's four equip slots: each slot shows its
/// number and the skill it holds, the player picks one and confirms, and the skill takes the slot from whatever
/// held it. The skill system decides; a refusal closes the pop-up and changes nothing.
namespace ostras {

class Button;
class Image;
class Object;
class SkillSystem;
class Text;

class SkillEquipPanelUI : public Component {
public:
    static constexpr int SLOT_COUNT = 4;

    Ref<Object> panel;
    Ref<Text> titleText;
    /// Four each, slot by slot.
    std::vector<Ref<Button>> slotButtons;
    std::vector<Ref<Text>> slotNumberTexts;
    std::vector<Ref<Text>> slotSkillNameTexts;
    std::vector<Ref<Image>> slotSkillIcons;
    std::vector<Ref<Object>> slotHighlights;
    Ref<Button> confirmButton;
    Ref<Button> cancelButton;
    Ref<Button> backgroundCloseButton;
    /// The tint of an empty slot's icon, and of a filled one's.
    Color emptySlotColor{1.0f, 1.0f, 1.0f, 0.35f};
    Color filledSlotColor{1.0f, 1.0f, 1.0f, 1.0f};

    /// Shows the slots of `weaponIndex` for skill `skillId`; `onEquipped` runs once it took a slot.
    void Open(int weaponIndex, int skillId, std::string_view skillName, std::function<void()> onEquipped);
    void RefreshSlots();
    void SelectSlot(int slot);
    void Confirm();
    void Close();

    bool IsOpen() const;
    int SelectedSlot() const { return _selectedSlot; }
    int SkillId() const { return _skillId; }

private:
    void OnCreate() override;

    Ref<SkillSystem> _system;
    int _weaponIndex = 0;
    int _skillId = -1;
    int _selectedSlot = -1;
    std::function<void()> _onEquipped;
};

} // namespace ostras
