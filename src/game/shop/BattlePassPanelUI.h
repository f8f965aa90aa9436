#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "rules/shop/BattlePass.h"

/// The battle pass window: a tab a pass, its points and days left, the free and premium tracks of reward nodes, the
/// premium purchase with its confirmation, and a preview of each track's summed rewards. It draws what
/// BattlePassSystem knows and hands it the presses; every finished request repaints the window while it shows.
namespace ostras {

class BattlePassPreviewPanelUI;
class BattlePassSystem;
class Button;
class Image;
class Object;
class ScrollView;
class Text;

/// One node of one track: its reward's icon and count, the points it needs, and its claim button.
class BattlePassRewardSlotUI : public Component {
public:
    using ClaimCallback = std::function<void(const std::string& passId, BattlePassTrack track, int32_t nodeIndex)>;

    Ref<Image> icon;
    Ref<Text> quantityText;
    Ref<Button> claimButton;
    Ref<Object> claimedOverlay;
    Ref<Object> lockedPanel;
    Ref<Text> milestoneText;
    Color readyTint{1.0f, 1.0f, 1.0f, 1.0f};
    Color lockedTint{1.0f, 1.0f, 1.0f, 0.45f};

    void Bind(std::string_view passId, BattlePassTrack track, int32_t nodeIndex, const BattlePassNode& node,
              ClaimCallback onClaim);
    /// Paints the claimed, locked and claimable looks from the service; nothing before binding.
    void Refresh();

    const std::string& PassId() const { return _passId; }
    BattlePassTrack Track() const { return _track; }
    /// -1 until bound.
    int32_t NodeIndex() const { return _nodeIndex; }

private:
    void OnCreate() override;

    std::string _passId;
    BattlePassTrack _track = BattlePassTrack::Free;
    int32_t _nodeIndex = -1;
    ClaimCallback _onClaim;
};

/// One cell of the preview: an item's icon, its summed count and its name.
class BattlePassPreviewSlotUI : public Component {
public:
    Ref<Image> icon;
    Ref<Text> quantityText;
    Ref<Text> nameText;

    void Bind(std::string_view itemId, int64_t quantity);
};

/// The preview of a pass's summed rewards, one row a track.
class BattlePassPreviewPanelUI : public Component {
public:
    using CellTemplate = std::function<Object&(Object& container)>;

    Ref<Object> panel;
    Ref<Button> closeButton;
    Ref<Text> titleText;
    Ref<Object> freeRowContent;
    Ref<Object> premiumRowContent;
    CellTemplate rewardCellTemplate;
    Ref<Text> freeRowLabel;
    Ref<Text> premiumRowLabel;

    /// Shows the totals of both tracks of the pass; nothing for a pass without definition.
    void Open(std::string_view passId);
    void Close();

    /// The cells of each row, made once and reused.
    std::vector<Ref<BattlePassPreviewSlotUI>> freeCells;
    std::vector<Ref<BattlePassPreviewSlotUI>> premiumCells;

private:
    void OnStart() override;
    void FillRow(const Ref<Object>& row, std::vector<Ref<BattlePassPreviewSlotUI>>& cells,
                 const std::vector<BattlePassTrackTotal>& totals);
};

class BattlePassPanelUI : public Component {
public:
    using RowTemplate = std::function<Object&(Object& container)>;

    /// The icon a price in that currency shows.
    struct CurrencyIcon {
        std::string currency;
        std::string icon;
    };

    Ref<Object> panel;
    Ref<Button> closeButton;
    Ref<Object> tabContainer;
    RowTemplate tabButtonTemplate;
    Ref<Text> titleText;
    Ref<Text> objectiveText;
    Ref<Text> progressText;
    Ref<Text> seasonText;
    Ref<Object> freeTrackContent;
    Ref<Object> premiumTrackContent;
    RowTemplate freeSlotTemplate;
    RowTemplate premiumSlotTemplate;
    Ref<ScrollView> freeScrollRect;
    Ref<ScrollView> premiumScrollRect;
    Ref<Button> buyButton;
    Ref<Text> buyLabel;
    Ref<Object> premiumOwnedBadge;
    Ref<Button> previewButton;
    Ref<BattlePassPreviewPanelUI> previewPanel;
    Ref<Image> priceIcon;
    Ref<Text> priceText;
    std::vector<CurrencyIcon> priceIcons;
    Ref<Object> confirmPanel;
    Ref<Text> confirmMessageText;
    Ref<Button> confirmYesButton;
    Ref<Button> confirmNoButton;
    Color tabSelectedColor{1.0f, 0.85f, 0.2f, 1.0f};
    Color tabNormalColor{0.6f, 0.6f, 0.6f, 1.0f};

    /// Closes the window when it shows, else opens it; nothing without its window.
    void TogglePanel();
    /// Shows the window on the selected pass (the first at first) and asks the server for fresh state.
    void OpenPanel();
    void Close();
    void CloseConfirm();
    void SelectPass(std::string_view passId);
    /// Draws the selected pass again; nothing while the window is hidden.
    void Redraw();
    void OnClaim(const std::string& passId, BattlePassTrack track, int32_t nodeIndex);
    void OnBuyPressed();
    void OnConfirmYes();
    void OnPreviewPressed();

    const std::string& SelectedPass() const { return _passId; }
    /// The nodes of each track, made once and rebound on every redraw.
    std::vector<Ref<BattlePassRewardSlotUI>> freeSlots;
    std::vector<Ref<BattlePassRewardSlotUI>> premiumSlots;

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void Bind();
    void BuildTabs();
    void PaintTabs();
    void GrowSlots(const RowTemplate& slotTemplate, const Ref<Object>& content,
                   std::vector<Ref<BattlePassRewardSlotUI>>& slots, size_t count);
    void PaintPurchase(const BattlePassDef& def);
    void ScrollTracksToStart();
    void SendPurchase(const BattlePassDef& def);
    Routine SettleLayoutRoutine();

    std::vector<Ref<Button>> _tabButtons;
    std::vector<Ref<Text>> _tabTexts;
    std::string _passId;
    bool _tabsBuilt = false;
    Ref<BattlePassSystem> _bound;
};

} // namespace ostras
