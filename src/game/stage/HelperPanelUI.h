#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The navigation hub: a panel of shortcuts, opened from the play screen's overlay, each of which closes the hub
/// (unless told not to) and opens one of the growth panels, at the right tab where the panel has tabs. A shortcut
/// joins the hub with the panel it opens.
namespace ostras {

class Button;
class DivineSoulStoneUI;
class InventoryPanelUI;
class Object;
class ShrinePanelUI;
class SkillPanelUI;

class HelperPanelUI : public Component {
public:
    Ref<Object> panel;
    Ref<Button> closeButton;
    /// Closes the hub before the chosen panel opens.
    bool closeOnNavigate = true;
    /// The panels the shortcuts open, and the shortcuts.
    Ref<SkillPanelUI> skillPanel;
    Ref<Button> skillButton;
    Ref<InventoryPanelUI> inventoryPanel;
    Ref<Button> inventoryButton;
    Ref<ShrinePanelUI> shrinePanel;
    Ref<Button> shrineButton;
    /// Open the hero panel, which is found when pressed: at its first tab, and at each of the tabs below. A tab
    /// still locked is refused by the panel, which opens at its first tab.
    Ref<Button> characterButton;
    Ref<Button> attributeButton;
    Ref<Button> awakeningButton;
    Ref<Button> equipmentOptionsButton;
    Ref<Button> divineRelicsButton;
    int attributeTab = 1;
    int awakeningTab = 2;
    int equipmentOptionsTab = 3;
    int divineRelicsTab = 4;
    Ref<DivineSoulStoneUI> soulStonePanel;
    Ref<Button> soulStoneButton;
    /// Opens the shop, which is found when pressed, at its summon tab.
    Ref<Button> equipmentGachaButton;

    void OpenPanel();
    void ClosePanel();
    void TogglePanel();
    bool IsOpen() const;
    /// What a shortcut does: closes the hub when `closeOnNavigate` holds, then opens its panel.
    void Navigate(const std::function<void()>& open);

private:
    void OnStart() override;
    void WireHeroTab(const Ref<Button>& button, int HelperPanelUI::* tab);
};

} // namespace ostras
