#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "rules/items/EquipmentTypes.h"

/// The hero panel: the hero's name, worn title, power and gold, the six pieces worn with a detail of each, the six
/// gold upgrades, a sheet of every composed stat, and six tabs: 0 the hero, 1 attributes, 2 awakening, 3 equipment
/// options, 4 runes, 5 skins. Tabs 1 to 4 stay locked until the tutorial opens their feature. The play screen's
/// Hero tile toggles it, and the guide opens it, at a tab where asked.
///
/// Hosting a tab. Each tab has a content object, empty, that the panel shows only while that tab is selected. A tab
/// of another system is built by that system's layout function, `XTabUI& BuildXTab(Object& content)`, which builds
/// its widgets into `content`, puts the tab's component on `content` and hands it back; the component redraws in its
/// OnEnable, which runs each time the tab is shown. The awakening and skins tabs are told to redraw as well.
///
/// Every reference is set by the layout and may be missing, in which case it is passed over. The component sits on
/// an object that stays active, with the window under it.
namespace ostras {

class AwakeningTabUI;
class Button;
class CharacterStatRowUI;
class Image;
class Object;
class SkinTabUI;
class Text;
class TitlePanelUI;
class Toggle;
enum class TutorialFeature : int32_t;
class PlayerStats;

/// One line of the stats sheet: a stat's name, its value and, for a capped one, its cap.
class StatsDetailRowUI : public Component {
public:
    Ref<Text> nameText;
    Ref<Text> valueText;
    Ref<Text> capText;
};

class CharacterPanelUI : public Component {
public:
    /// Builds one row under its container and hands it back.
    using RowTemplate = std::function<Object&(Object& container)>;

    static constexpr int TAB_COUNT = 6;
    static constexpr int TAB_HERO = 0;
    static constexpr int TAB_ATTRIBUTES = 1;
    static constexpr int TAB_AWAKENING = 2;
    static constexpr int TAB_OPTIONS = 3;
    static constexpr int TAB_RUNES = 4;
    static constexpr int TAB_SKINS = 5;
    static constexpr int UPGRADE_ROW_COUNT = 6;

    static inline Ref<CharacterPanelUI> Instance;

    /// What one gold-upgrade row shows and does.
    struct RowInfo {
        std::string statName;
        std::string icon;
        std::function<int()> getLevel;
        /// The hero's base value of the stat now.
        std::function<float()> getValue;
        float perLevel = 0.0f;
        std::function<void()> onUpgrade;
    };

    /// One line of the stats sheet, as the hero's stats give it.
    struct StatLine {
        std::string name;
        std::string value;
        /// "(Max: 75%)", or empty.
        std::string cap;
    };

    Ref<Object> characterPanel;
    Ref<Button> backButton;
    Ref<Button> closeButton;
    /// By tab index.
    std::array<Ref<Toggle>, TAB_COUNT> tabButtons;
    std::array<Ref<Object>, TAB_COUNT> tabLockedOverlays;
    std::array<Ref<Object>, TAB_COUNT> tabHighlights;
    std::array<Ref<Object>, TAB_COUNT> tabContents;
    Ref<AwakeningTabUI> awakeningTab;
    Ref<SkinTabUI> skinTab;
    /// Markup: the title in its colour.
    Ref<Text> characterTitleText;
    Ref<Text> characterName;
    Ref<Text> divinePowerText;
    /// By equipment slot.
    std::array<Ref<Button>, EQUIP_SLOT_COUNT> equipSlotButtons;
    std::array<Ref<Image>, EQUIP_SLOT_COUNT> equipSlotIcons;
    std::array<Ref<Image>, EQUIP_SLOT_COUNT> equipSlotFrames;
    std::array<Ref<Text>, EQUIP_SLOT_COUNT> equipSlotGrades;
    std::array<Ref<Text>, EQUIP_SLOT_COUNT> equipSlotReforges;
    Ref<Object> equipDetailPopup;
    Ref<Image> equipDetailIcon;
    Ref<Image> equipDetailFrame;
    Ref<Text> equipDetailName;
    Ref<Text> equipDetailGrade;
    Ref<Text> equipDetailReforge;
    Ref<Text> equipDetailStat;
    Ref<Button> equipDetailCloseButton;
    Ref<Button> showStatsButton;
    Ref<Object> statsDetailPanel;
    Ref<Object> statsListParent;
    /// Each row with its `StatsDetailRowUI`, or with up to three texts: name, value and cap.
    RowTemplate statsRowTemplate;
    Ref<Button> closeStatsButton;
    Ref<Button> titleButton;
    Ref<TitlePanelUI> titlePanelUI;
    Ref<Object> upgradeListParent;
    /// Each row with its `CharacterStatRowUI` (added when it has none).
    RowTemplate upgradeRowTemplate;
    Ref<Text> goldText;
    /// The icons of the six upgrade rows.
    std::string iconAttack = "crossed-swords";
    std::string iconHP = "heart-plus";
    std::string iconArmorPen = "broken-shield";
    std::string iconDefense = "checked-shield";
    std::string iconMagicResist = "magic-shield";
    std::string iconMagicPen = "lightning-tear";

    void OpenPanel();
    /// Opens at a tab; a locked one is refused, and the panel stays on the hero tab.
    void OpenAtTab(int tabIndex);
    void ClosePanel();
    void TogglePanel();
    bool IsOpen() const;
    int SelectedTab() const { return _selectedTab; }

    void SelectTab(int index);
    bool IsTabUnlocked(int tabIndex) const;
    void ApplyTutorialLocks();
    void RefreshAll();
    void RefreshEquipSlots();
    void ShowEquipDetail(int slot);
    void OpenStatsDetail();
    void CloseStatsDetail();
    void RefreshTitleDisplay();
    void BuildUpgradeRows();
    void RefreshUpgradeData();
    void OnUpgradeChangedExternal();

    /// The feature that unlocks a tab; none for the hero and skins tabs.
    static std::optional<TutorialFeature> TabFeature(int tabIndex);
    /// The lines of the stats sheet, in order.
    static std::vector<StatLine> StatLines(const PlayerStats& stats);
    const std::vector<Ref<CharacterStatRowUI>>& UpgradeRows() const { return _upgradeRows; }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void EnsureInit();
    void SetUpRow(int index);
    void OnRowPressed(int index);
    void RefreshWallet();
    void AddStatsRow(const StatLine& line);

    int _selectedTab = 0;
    bool _initialized = false;
    std::vector<Ref<CharacterStatRowUI>> _upgradeRows;
    std::vector<RowInfo> _rowInfos;
};

} // namespace ostras
