#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The skills window, where the player spends skill points and skill resources. A tab per weapon lists its basic
/// attack and six skills and then the twelve nodes of its three passive branches; beside the list sit the skill
/// system's level with its tier, bonus, next breakthrough and the cost of the next level, and a detail of the chosen
/// row with its upgrade and equip buttons. The weapon's levels and ranks can be reset for free. The window keeps no
/// progress of its own: it draws the skill system and the passive tree as they stand, redraws whenever they change,
/// and hands every press to them. The play screen's Skills tab toggles it; the guide and the tutorial open it.
///
/// Every reference is set by the layout and may be missing, in which case it is passed over. The component sits on
/// an object that stays active, with the window under it.
namespace ostras {

class Button;
class Image;
class Object;
class PassiveSkillTree;
class ScrollView;
class SkillEquipPanelUI;
class SkillSlotUI;
class SkillSystem;
class Text;
class Toggle;
enum class PassiveType : int32_t;

class SkillPanelUI : public Component {
public:
    /// Builds one list row under the list, with its `SkillSlotUI` (added when it has none), and hands it back.
    using RowTemplate = std::function<Object&(Object& container)>;

    static inline Ref<SkillPanelUI> Instance;

    Ref<Object> skillPanel;
    Ref<Button> backButton;
    Ref<Button> closeButton;
    // What the player holds.
    Ref<Text> fragmentCountText;
    Ref<Text> breakthroughBookCountText;
    Ref<Text> skillPointsText;
    /// One per weapon, with the weapon's name on it: the selected tab is the one that is on.
    std::vector<Ref<Toggle>> weaponTabButtons;
    std::vector<Ref<Text>> weaponTabLabels;
    Ref<Object> skillListParent;
    /// Back at the top of the list on every tab.
    Ref<ScrollView> skillListScroll;
    /// Shows while the list has no row: without a skill system.
    Ref<Object> listEmptyNote;
    RowTemplate skillSlotTemplate;
    // The skill system's level.
    Ref<Text> systemLevelText;
    Ref<Text> tierText;
    Ref<Text> tierBonusText;
    Ref<Text> nextTierText;
    /// Filled by its `fillAmount`: the way from the last breakthrough to the next.
    Ref<Image> upgradeProgressBar;
    Ref<Button> upgradeSystemButton;
    Ref<Object> fragmentCostSlot;
    Ref<Image> fragmentCostIcon;
    Ref<Text> fragmentCostAmountText;
    Ref<Object> fragmentCostCheck;
    Ref<Object> bookCostSlot;
    Ref<Image> bookCostIcon;
    Ref<Text> bookCostAmountText;
    Ref<Object> bookCostCheck;
    // The chosen row.
    Ref<Object> skillDetailPanel;
    /// Shows while the detail is hidden, saying how to fill it.
    Ref<Object> detailEmptyNote;
    Ref<Button> closeDetailButton;
    Ref<Image> skillDetailIcon;
    Ref<Text> skillDetailName;
    Ref<Text> skillDetailDescription;
    Ref<Text> skillDetailLevel;
    Ref<Text> skillDetailTags;
    Ref<Text> skillDetailCurrentStats;
    Ref<Text> skillDetailNextStats;
    Ref<Text> skillUpgradeCostText;
    Ref<Text> skillRequirementText;
    Ref<Button> upgradeSkillButton;
    Ref<Button> resetSkillsButton;
    Ref<Button> equipSkillButton;
    Ref<Text> equipSkillButtonText;
    Ref<SkillEquipPanelUI> equipPanel;

    /// A cost's amount, short of it and met.
    Color costShortColor{1.0f, 0.3f, 0.3f, 1.0f};
    Color costMetColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// The detail icon's tint.
    Color detailIconColor{1.0f, 1.0f, 1.0f, 1.0f};

    void OpenPanel();
    /// Closes the window when it shows, else opens it.
    void TogglePanel();
    void ClosePanel();
    bool IsOpen() const;
    void SelectWeaponTab(int index);

    void RefreshAll();
    void RefreshResources();
    void RefreshSystemUpgrade();
    void RebuildSkillList();
    void RefreshSkillDetail();
    void RefreshPassiveDetail();
    void RefreshEquipButton(int row);

    void OnUpgradeSystem();
    void OnUpgradeSkill();
    void OnEquipSkill();
    void OnResetSkills();
    /// Chooses a row of the weapon's set (or a node of the chosen branch, when a passive is chosen) and shows it.
    void OnSkillSlotClicked(int row);

    int SelectedWeapon() const { return _selectedWeapon; }
    int SelectedIndex() const { return _selectedSkillIndex; }
    bool SelectedIsPassive() const { return _selectedIsPassive; }
    int SelectedPassiveBranch() const { return _selectedPassiveBranch; }
    /// The rows of the list, in their order.
    const std::vector<Ref<SkillSlotUI>>& Rows() const { return _spawnedSlots; }

    /// Whether a passive's value reads in seconds rather than in percent.
    static bool IsSecondsSuffix(PassiveType type);
    /// The label of a weapon's points: "Sword SP", "Staff SP", "Scythe SP".
    static const char* PointsLabel(int weaponIndex);
    /// The share of the way from the breakthrough below `level` to `nextBreakthrough`; full with none left.
    static float BreakthroughProgress(int level, int nextBreakthrough);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void Initialize();
    void ShowDetail(bool shown);
    void MarkSelectedRow();
    void SelectActiveRow(int row);
    void SelectPassive(int branch, int node);

    Ref<SkillSystem> _system;
    Ref<PassiveSkillTree> _passiveTree;
    int _selectedWeapon = 0;
    int _selectedSkillIndex = -1;
    bool _selectedIsPassive = false;
    int _selectedPassiveBranch = 0;
    std::vector<Ref<SkillSlotUI>> _spawnedSlots;
    /// Which row of the list each entry of `_spawnedSlots` stands for: its row, or its branch and node.
    struct RowKey {
        bool passive = false;
        int branch = 0;
        int index = 0;
    };
    std::vector<RowKey> _rowKeys;
    bool _eventsSubscribed = false;
    bool _initialized = false;
};

} // namespace ostras
