#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/shop/GachaSystem.h"

/// The summon panel, the shop's last tab: the standard summon by equipment type with its daily free summons and the
/// bulk summon, the targeted summon by weapon kind, and the rune-shard summon; the summon level, the milestone
/// bonus of the chosen type, the published odds by level, and the results with a button that summons again.
///
/// It keeps no summon of its own: it draws the summon service as it stands and hands the player's presses to it.
/// The summon buttons wait, disabled, from the moment a summon is asked until its answer.
namespace ostras {

class Button;
class EquipmentItem;
class GachaBulkPanelUI;
class Image;
class Object;
class Text;

class GachaTabUI : public Component {
public:
    using SummonType = GachaSystem::SummonType;
    using TargetedWeaponType = GachaSystem::TargetedWeaponType;

    static constexpr int32_t SUB_TABS = 3;
    static constexpr int32_t SUMMON_TYPES = 7;
    static constexpr int32_t TARGETED_TYPES = 5;
    static constexpr int32_t ODDS_TIERS = 6;
    static constexpr int32_t ODDS_GRADE_LEVELS = 4;
    static constexpr int32_t MAX_FREE_PER_DAY = SummonOdds::FREE_PER_DAY;
    static constexpr int32_t TARGETED_SMALL_COUNT = 10;
    /// What a free summon draws, and what a bulk summon is repeated as.
    static constexpr int32_t FREE_SUMMON_PULLS = SummonOdds::FREE_SUMMON_PULLS;
    static constexpr int32_t BULK_REPEAT_PULLS = SummonOdds::BULK_MIN_PULLS;

    // Sub-tabs: standard, targeted, rune shards.
    Ref<Button> standardTabButton;
    Ref<Button> targetedTabButton;
    Ref<Button> sigilTabButton;
    Ref<Object> standardTabContent;
    Ref<Object> targetedTabContent;
    /// The content of the rune-shard sub-tab, which the rune-shard summon's layout fills.
    Ref<Object> sigilTabContent;
    std::array<Ref<Object>, SUB_TABS> tabHighlights;

    Ref<Text> summonLevelText;
    Ref<Text> summonExpText;
    Ref<Text> diamondText;

    // The odds window.
    Ref<Button> probInfoButton;
    Ref<Object> probPanel;
    Ref<Button> closeProbButton;
    Ref<Text> probLevelText;
    Ref<Button> probPrevButton;
    Ref<Button> probNextButton;
    /// Tiers D..SS.
    std::array<Ref<Text>, ODDS_TIERS> probTierTexts;
    /// Grade levels 1..4.
    std::array<Ref<Text>, ODDS_GRADE_LEVELS> probSubTexts;

    // The standard summon, by SummonType All..Boots.
    std::array<Ref<Button>, SUMMON_TYPES> typeButtons;
    std::array<Ref<Object>, SUMMON_TYPES> typeHighlights;
    Ref<Button> summon100Button;
    Ref<Text> summon100CostText;
    Ref<Button> summon300Button;
    Ref<Text> summon300CostText;
    Ref<Button> freeButton;
    Ref<Text> freeCountText;

    // The targeted summon, by TargetedWeaponType.
    std::array<Ref<Button>, TARGETED_TYPES> targetedTypeButtons;
    std::array<Ref<Object>, TARGETED_TYPES> targetedTypeHighlights;
    Ref<Text> targetedTicketCountText;
    Ref<Button> targetedSummon1Button;
    Ref<Text> targetedSummon1CostText;
    Ref<Button> targetedSummon100Button;
    Ref<Text> targetedSummon100CostText;
    Ref<Button> targetedSummon300Button;
    Ref<Text> targetedSummon300CostText;

    // The milestone bonus of the chosen type.
    Ref<Text> bonusLevelText;
    Ref<Text> bonusProgressText;
    Ref<Text> bonusRewardText;
    Ref<Image> bonusRewardIcon;
    /// A name of content/icons.txt: the box the bonus comes in; empty for none.
    std::string bonusRewardBoxSprite;
    Ref<Image> bonusRewardFrame;

    // The results.
    Ref<Object> resultPopup;
    Ref<Object> resultListParent;
    /// Makes one cell under the list: an image for its frame, an "Icon" image, a text for the grade, and a
    /// "Quantity" object holding a text.
    std::function<Object&(Object& container)> resultCellTemplate;
    Ref<Button> summonMoreButton;
    Ref<GachaBulkPanelUI> bulkPanel;
    Ref<Button> summonAgainButton;
    Ref<Text> summonAgainCostText;
    Ref<Button> confirmButton;

    /// Draws the standard sub-tab again; the shop calls it when the summon tab is chosen.
    void RefreshUI();
    int32_t FreeSummonsRemaining() const;
    /// A free summon is left today; the shop's red dot reads it.
    bool HasFreeSummon() const;

    /// Back to the standard sub-tab, type All and the first weapon kind, with the free summons asked again: each
    /// time the panel is shown.
    void OnPanelShown();
    void SwitchTab(int32_t tab);
    void SelectType(SummonType type);
    void SelectTargetedType(TargetedWeaponType type);
    int32_t ActiveTab() const { return _activeTab; }
    SummonType SelectedType() const { return _selectedType; }
    TargetedWeaponType SelectedTargetedType() const { return _selectedTargetedType; }
    int32_t ProbViewLevel() const { return _probViewLevel; }

    void DoSummon(int32_t count);
    void OpenBulkPanel();
    void DoBulkSummon(int32_t count);
    void DoFreeSummon();
    void DoTargetedSummon(int32_t count);
    /// Summons again as the last summon did.
    void SummonAgain();

    void OpenProbPanel();
    void RefreshProbPanel();
    void RefreshTargeted();

    void ShowResults(const GachaSystem::Items& items);
    void ShowGroupedResults(const std::vector<GachaSystem::ResultGroup>& groups);

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void Bind();
    void SetSummonButtonsInteractable(bool on);
    /// What a standard, bulk or free summon does with its answer: the buttons come back, the results show, the
    /// panel draws itself again, and a summon that brought something counts for the day's and the week's quests.
    void FinishSummon(bool withResults, int32_t pulls, const std::function<void()>& showResults);
    bool OpenResultPopup();
    void SpawnResultCell(const EquipmentItem& item, int64_t quantity);
    void RefreshSummonAgainLabel();
    void RefreshMilestone(GachaSystem& gacha);
    static int64_t DiamondBalance();
    static int64_t TicketStock();

    Ref<GachaSystem> _gacha;
    SummonType _selectedType = SummonType::All;
    TargetedWeaponType _selectedTargetedType = TargetedWeaponType::DivineSword;
    int32_t _activeTab = 0;
    int32_t _lastSummonCount = 100;
    bool _lastWasTargeted = false;
    bool _lastWasFree = false;
    bool _lastWasBulk = false;
    int32_t _probViewLevel = 1;
    /// Set while the panel draws itself, since the service's getters may raise the event it redraws on.
    bool _redrawing = false;
};

/// Tells the summon panel each time its content is shown: it sits on the content, which the shop shows and hides.
class GachaTabShownWatch : public Component {
public:
    Ref<GachaTabUI> panel;

private:
    void OnEnable() override;
};

} // namespace ostras
