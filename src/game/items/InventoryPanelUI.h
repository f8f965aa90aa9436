#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "rules/items/EquipGrade.h"
#include "rules/items/EquipmentTypes.h"

/// The inventory window: six slot tabs down the side, a grid of the stacks of the chosen slot, and the chosen
/// stack's detail in three tabs. Equip shows its stats, the weapon's special option, wearing it, the affinity
/// conversion and the set it belongs to; reforge makes one attempt at a time with its price, chance and the note of
/// what a failure adds; upgrade merges copies into the next grade, with a count, the stone costs of the top grades
/// and a pass that upgrades everything it can in every slot. The window shows the diamonds and opens the collection.
///
/// It keeps only the chosen slot, the chosen index into the stacks it last fetched, those stacks and the upgrade
/// count: after any change the stacks are fetched again and the index stays, so the detail then shows whatever
/// stands there. The stock's rules belong to the inventory; the window adds the merge flow and its stone costs.
/// Every reference is set by the layout and may be missing, in which case it is passed over. The component sits on
/// an object that stays active, so that the upgrade pass runs on while the window is hidden.
namespace ostras {

class AffinityConvertPanelUI;
class Button;
class CollectionPanelUI;
class Image;
class Object;
class Text;
struct EquipStack;

/// The texts of one set step in the equip tab.
struct SetBonusRow {
    Ref<Object> root;
    Ref<Text> stepText;
    Ref<Text> tierText;
    Ref<Text> descText;
};

/// The stones one merge of a grade costs besides its copies: none below SS4.
struct MergeStoneCost {
    int64_t reforgeStones = 0;
    int64_t refinedStones = 0;

    bool operator==(const MergeStoneCost&) const = default;
};

class InventoryPanelUI : public Component {
public:
    /// Builds one grid item under the container and hands it back: an image on its root, a button, and the children
    /// "Icon" (image), "GradeText", "LevelText", "QuantityText" (texts) and "EquippedBadge", any of which may lack.
    using GridItemTemplate = std::function<Object&(Object& container)>;

    static constexpr int SLOT_TABS = EQUIP_SLOT_COUNT;
    static constexpr int SET_STEPS = 3;
    /// Merges of the upgrade pass between two frames.
    static constexpr int MERGES_PER_FRAME = 20;
    static constexpr std::string_view REFINED_STONE_ID = "refined_stone";

    // The frame.
    Ref<Object> inventoryPanel;
    Ref<Button> backButton;
    Ref<Button> closeButton2;
    Ref<Text> diamondText;
    std::array<Ref<Button>, SLOT_TABS> slotTabButtons;
    std::array<Ref<Object>, SLOT_TABS> slotTabHighlights;
    Ref<Object> gridParent;
    GridItemTemplate gridItemTemplate;
    /// Shows while the slot has no stack.
    Ref<Object> gridEmptyNote;
    Ref<Button> collectionButton;
    Ref<CollectionPanelUI> collectionPanel;

    // The detail.
    Ref<Object> detailPanel;
    Ref<Button> closeDetailButton;
    Ref<Text> detailName;
    Ref<Button> equipTabButton;
    Ref<Button> reforgeTabButton;
    Ref<Button> upgradeTabButton;
    Ref<Object> equipTabContent;
    Ref<Object> reforgeTabContent;
    Ref<Object> upgradeTabContent;
    /// The marks of the detail tab that shows, by tab.
    std::array<Ref<Object>, 3> detailTabHighlights;
    Ref<Image> detailIcon;
    Ref<Image> detailFrame;

    // The equip tab.
    Ref<Text> detailGrade;
    Ref<Text> detailReforgeLevel;
    Ref<Text> detailStat;
    Ref<Text> detailType;
    Ref<Text> detailSpecialName;
    Ref<Text> detailSpecialDesc;
    Ref<Button> equipButton;
    Ref<Text> equipButtonText;
    Ref<Button> convertOpenButton;
    Ref<AffinityConvertPanelUI> convertPanel;
    Ref<Object> setBonusGroup;
    Ref<Text> setBonusTitle;
    std::array<SetBonusRow, SET_STEPS> setBonusRows;
    Color setBonusActiveColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color setBonusInactiveColor{1.0f, 1.0f, 1.0f, 0.4f};

    // The reforge tab.
    Ref<Image> reforgeItemIcon;
    Ref<Image> reforgeFrame;
    Ref<Text> reforgeGrade;
    Ref<Text> reforgeLevel;
    Ref<Text> reforgeCurrentStat;
    Ref<Text> reforgeNextStat;
    Ref<Text> reforgeRate;
    Ref<Text> reforgeMaterialText;
    Ref<Text> reforgePityText;
    Ref<Button> reforgeButton;
    Ref<Text> reforgeResultText;

    // The upgrade tab.
    Ref<Image> upgradeSourceIcon;
    Ref<Image> upgradeSourceFrame;
    Ref<Text> upgradeSourceGrade;
    Ref<Text> upgradeSourceReforge;
    Ref<Text> upgradeSourceQty;
    Ref<Object> upgradeResultGroup;
    Ref<Image> upgradeResultIcon;
    Ref<Image> upgradeResultFrame;
    Ref<Text> upgradeResultGrade;
    Ref<Text> upgradeResultReforge;
    Ref<Object> upgradeMat1Group;
    Ref<Text> upgradeMat1Text;
    Ref<Object> upgradeMat2Group;
    Ref<Text> upgradeMat2Text;
    Ref<Button> upgradeMinusButton;
    Ref<Button> upgradeMinButton;
    Ref<Button> upgradePlusButton;
    Ref<Button> upgradeMaxButton;
    Ref<Text> upgradeCountText;
    Ref<Button> upgradeButton;
    Ref<Text> upgradeResultMsg;
    Ref<Button> upgradeAllButton;

    // The colours of what the tabs say; the layout may set the theme's.
    Color plainColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Stones short for a reforge.
    Color reforgeShortColor{1.0f, 0.3f, 0.3f, 1.0f};
    /// Stones short for a merge, and every refusal.
    Color failColor{1.0f, 0.0f, 0.0f, 1.0f};
    Color successColor{0.0f, 1.0f, 0.0f, 1.0f};
    Color workingColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    Color idleColor{0.5f, 0.5f, 0.5f, 1.0f};

    /// Shows the window on the Weapon tab with nothing chosen, and the diamonds.
    void OpenPanel();
    void ClosePanel();
    void TogglePanel();
    bool IsOpen() const;
    /// Opens the window at a slot tab, the index clamped to the six slots.
    void OpenAtSlotTab(int slotIndex);
    void SelectSlotTab(EquipSlot slot);
    /// Shows the detail of the stack at that index of the grid; an index outside it shows the detail empty.
    void OpenDetail(int stackIndex);
    /// 0 equip, 1 reforge, 2 upgrade.
    void ShowDetailTab(int tab);
    void RefreshCurrency();

    // What the buttons do.
    void OnEquipPressed();
    void OnReforgePressed();
    void OnUpgradePressed();
    /// The count selector: one less, one more, the least and the most.
    void StepUpgradeCount(int delta);
    void SetUpgradeCountToMin();
    void SetUpgradeCountToMax();
    /// Starts the pass that merges everything it can in every slot, unless one runs.
    void OnUpgradeAllPressed();
    void OnConvertOpenPressed();

    EquipSlot SelectedSlot() const { return _selectedSlot; }
    int SelectedStackIndex() const { return _selectedStackIndex; }
    int UpgradeCount() const { return _upgradeCount; }
    const std::vector<std::shared_ptr<EquipStack>>& FilteredStacks() const { return _filteredStacks; }
    const std::vector<Ref<Object>>& GridObjects() const { return _gridObjects; }
    bool UpgradingAll() const { return _upgradeAll.Running(); }

    /// The stones one merge out of `source` costs: 300,000 and 100 at SS4, then three and four times as much for
    /// each SSS level; none for every other grade.
    static MergeStoneCost MergeStones(EquipGrade source);

private:
    void OnStart() override;

    void EnsureInit();
    void RebuildGrid();
    void RedrawEquipTab();
    void RedrawSetBonus(const EquipStack& stack);
    void RedrawReforgeTab();
    void RedrawUpgradeTab();
    void CloseConvert();
    void CloseDetail();
    /// The stack chosen, or none when the index lies outside the stacks last fetched.
    std::shared_ptr<EquipStack> Selected() const;
    /// How many merges the chosen stack allows at once: at least 1.
    int MaxUpgradeCount() const;
    Routine UpgradeAllRoutine();

    EquipSlot _selectedSlot = EquipSlot::Weapon;
    int _selectedStackIndex = -1;
    std::vector<std::shared_ptr<EquipStack>> _filteredStacks;
    std::vector<Ref<Object>> _gridObjects;
    bool _initialized = false;
    int _upgradeCount = 1;
    RoutineHandle _upgradeAll;
};

} // namespace ostras
