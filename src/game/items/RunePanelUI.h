#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "rules/items/RuneTypes.h"

/// The runes tab of the hero panel: the six rune slots, the list of owned runes, what the equipped runes give, and
/// the chosen rune's detail, from which the player equips or unequips it, upgrades it by one or several levels with
/// its shards, and converts Common or Rare shards into Epic or Legend ones in a small pop-up. Every change goes
/// through the rune system; after each one the tab is drawn again and the save is written and uploaded.
///
/// While the tab shows, runes granted elsewhere (a summon, the soul stone) do not redraw it; they show the next
/// time it opens. The selection, the quantity and the conversion target survive hiding it.
namespace ostras {

class Button;
class Image;
class InputField;
class Object;
class RuneInstance;
class RuneSystem;
class Text;

class RunePanelUI : public Component {
public:
    /// The parts of one row of the list, found by name under the row the template made.
    struct RuneRow {
        Ref<Object> root;
        Ref<Image> icon;
        Ref<Image> frame;
        Ref<Text> name;
        Ref<Object> equipBadge;
        Ref<Text> rarity;
        Ref<Text> count;
        Ref<Button> button;
    };

    /// Its first six children are the slot cells, each with an image, a "Frame" image child and a button.
    Ref<Object> equipSlotContainer;
    Ref<Object> scrollContent;
    /// Makes one row under the container, with "Icon", "Frame", "Name", "EquipBadge", "Rarity" and "Count" parts
    /// and a button on its root.
    std::function<Object&(Object& container)> rowTemplate;
    Ref<Object> equippedInfoContainer;
    /// Makes one entry with "Icon", "Frame", "Name" and "Description" parts and a button on its root.
    std::function<Object&(Object& container)> equippedInfoTemplate;
    /// Shows while no slot holds a rune.
    Ref<Object> equippedEmptyNote;
    /// Shows while the player owns no rune.
    Ref<Object> emptyNote;

    Ref<Object> detailPanel;
    Ref<Image> detailIcon;
    Ref<Image> detailFrame;
    Ref<Text> detailName;
    Ref<Text> detailLevel;
    Ref<Text> detailRarity;
    Ref<Text> detailDescription;
    Ref<Text> detailShards;
    Ref<Text> detailUpgradeCost;
    Ref<Button> equipButton;
    Ref<Text> equipButtonLabel;
    Ref<Button> upgradeButton;
    Ref<Text> upgradeButtonLabel;
    Ref<Button> detailCloseButton;

    Ref<InputField> qtyInput;
    Ref<Button> qtyMinButton;
    Ref<Button> qtyMinusButton;
    Ref<Button> qtyPlusButton;
    Ref<Button> qtyMaxButton;

    Ref<Button> openDismantleButton;
    Ref<Object> dismantlePopup;
    Ref<Text> dismantleTitleText;
    Ref<Button> dismantleCloseButton;
    Ref<Button> dismantleToEpicButton;
    Ref<Button> dismantleToLegendButton;
    Ref<Text> dismantleRateText;
    Ref<Text> dismantleCostText;
    Ref<InputField> dismantleQtyInput;
    Ref<Button> dismantleMinButton;
    Ref<Button> dismantleMinusButton;
    Ref<Button> dismantlePlusButton;
    Ref<Button> dismantleMaxButton;
    Ref<Button> dismantleButton;

    /// Icon names of content/icons.txt, by rune type − 1.
    std::vector<std::string> runeIcons;
    std::string emptySlotSprite;
    Color commonColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color rareColor{0.3f, 0.5f, 1.0f, 1.0f};
    Color epicColor{0.7f, 0.3f, 0.9f, 1.0f};
    Color legendColor{1.0f, 0.8f, 0.2f, 1.0f};

    /// Draws slots, list, equipped effects and detail again; nothing without a rune system, or while frozen.
    void Refresh();
    /// Refresh, frozen or not.
    void ForceRefresh();
    void SelectRune(const std::string& key);
    /// None when nothing is selected or the selected key is not owned.
    const RuneInstance* SelectedRune() const;
    const std::optional<std::string>& SelectedKey() const { return _selectedRuneKey; }
    int UpgradeQuantity() const { return _upgradeQty; }

    void OpenDismantlePopup();
    void SetDismantleTarget(RuneRarity target);
    RuneRarity DismantleTarget() const { return _dismantleTarget; }
    int DismantleQuantity() const { return _dismantleQty; }
    void SetDismantleQty(int value);
    /// The selected rune's shards over the target's rate; 0 without a Common or Rare selection.
    int MaxDismantle() const;
    void DoDismantle();

    void SetQuantity(int value, const RuneInstance* rune);
    /// The levels the rune's shards pay for, one after another, never past 200.
    static int MaxAffordable(const RuneInstance* rune);
    /// The shards of the next `count` levels, never past 200.
    static int CostOfNext(const RuneInstance* rune, int count);
    void DoUpgrade(const std::string& key, int count);
    /// 200 − level; 0 without a rune or above 200.
    static int LevelsLeft(const RuneInstance* rune);
    void OnEquipPressed();

    std::string_view GetRuneIcon(RuneType type) const;
    Color GetRarityColor(RuneRarity rarity) const;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void Wire();
    void DrawSlots();
    void DrawList();
    void DrawEquippedInfo();
    void RefreshDetail();
    void RefreshUpgradeControls(const RuneInstance* rune);
    void RefreshDismantleControls();
    void CloseDetail();
    void SaveAfterChange();
    void OnRuneChanged();

    Ref<RuneSystem> _sys;
    std::optional<std::string> _selectedRuneKey;
    int _upgradeQty = 1;
    RuneRarity _dismantleTarget = RuneRarity::Epic;
    int _dismantleQty = 1;
    bool _frozen = false;
    bool _suppressQtyCallback = false;
    bool _suppressDismantleCallback = false;
    bool _wired = false;
    std::vector<RuneRow> _rows;
};

} // namespace ostras
