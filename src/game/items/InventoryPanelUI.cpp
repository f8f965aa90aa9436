/*
 * Runs the equipment inventory screen: a grid of one slot's stacks and a detail view with tabs to
 * wear, reforge and merge the selected one. RebuildGrid takes the slot's stacks from
 * InventoryManager into _filteredStacks and makes one cell for each, and _selectedStackIndex
 * points into that list, so the tabs and button handlers reach their stack through Selected().
 * Handlers change the data through InventoryManager and ItemManager, then rebuild the grid and
 * redraw tabs themselves, since the subscriptions made here are to buttons only. RedrawUpgradeTab
 * overwrites the message line, so a result message has to be written after it. Merging everything
 * runs as a routine spread over frames.
 */
#include "game/items/InventoryPanelUI.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/NumberFormatter.h"
#include "game/frame/SaveSystem.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/WeaponSpecialOption.h"
#include "game/items/AffinityConvertPanelUI.h"
#include "game/items/AffinitySetBonus.h"
#include "game/items/CollectionPanelUI.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentManager.h"
#include "game/items/EquipmentUnlocks.h"
#include "game/items/EquipmentVisualConfig.h"
#include "game/items/InventoryManager.h"
#include "game/items/ItemManager.h"
#include "game/liveops/QuestSystem.h"
#include "game/liveops/TutorialQuestManager.h"
#include "rules/items/EquipmentTables.h"

namespace ostras {
namespace {

// Reforging and merging feed the same quest: a successful reforge adds 1, a merge adds the number
// of pieces made.
constexpr std::string_view INVENTORY_UPGRADE_QUEST = "w_upgrade";

// A null object is skipped, so callers can pass the result of a lookup such as FindDeep without
// testing it.
void ShowInventoryPart(Object* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Not being a template, this overload wins over the one below for a Ref<Object>, so the object
// itself is switched instead of going through Owner().
void ShowInventoryPart(const Ref<Object>& object, bool shown) {
    ShowInventoryPart(object.Get(), shown);
}

// For a component, such as a text or a button, the whole object that carries it is shown or
// hidden.
template <class T>
void ShowInventoryPart(const Ref<T>& part, bool shown) {
    if (part) part->Owner().SetActive(shown);
}

/// The icon of a piece, drawn untinted; an image without one keeps what it showed.
void PutInventoryIcon(Image* image, const std::string& icon) {
    if (!image || icon.empty()) return;
    image->SetIcon(icon);
    image->color = WHITE;
}

/// A tier's frame on a cell's image: its edge, the glow under the icon and its ornament, when the art has a frame;
/// otherwise the tier's colour alone.
void PutInventoryFrame(Image* image, const std::optional<TierFrame>& frame, Color tierColor) {
    if (!image) return;
    const Color edge = frame ? frame->edge : tierColor;
    // Without a frame the glow is the tier's colour at 0.3 alpha, and its second colour below
    // drops to a tenth of that, 0.03.
    const Color glow = frame ? frame->glow : tierColor.WithAlpha(0.3f);
    image->borderColor = edge;
    if (Image* under = image->Owner().FindChild<Image>("Glow")) {
        under->color = glow;
        under->color2 = glow.WithAlpha(glow.a * 0.1f);
    }
    if (Image* ornament = image->Owner().FindChild<Image>("Ornament")) {
        // When shown is true the frame is known to exist, which is what makes reading
        // frame->ornament in the next block valid.
        const bool shown = frame && !frame->ornament.empty();
        if (shown) {
            ornament->SetIcon(frame->ornament);
            ornament->color = edge;
        }
        // Also runs when there is no ornament: the detail and merge frames are reused for one
        // stack after another, and the last stack's ornament would stay visible otherwise.
        ornament->Owner().SetActive(shown);
    }
}

// Level 3 gives "+3", while 0 gives an empty text, so pieces that were never reforged carry no
// label.
std::string InventoryPlus(int level) {
    return level > 0 ? fmt::format("+{}", level) : std::string();
}

/// The reforge stones at hand: the item stock's, or the inventory's mirror without one.
int64_t HeldReforgeStones(const InventoryManager* inventory) {
    if (ItemManager::Instance) return ItemManager::Instance->GetQuantity(InventoryManager::REFORGE_STONE_ID);
    return inventory ? inventory->ReforgeStones() : 0;
}

// Unlike reforge stones, refined stones have no mirror in the inventory: without an item stock the
// count is 0, and a merge that needs them is refused.
int64_t HeldRefinedStones() {
    return ItemManager::Instance ? ItemManager::Instance->GetQuantity(InventoryPanelUI::REFINED_STONE_ID) : 0;
}

// Writes the following grade to next and returns true, or returns false at the limit, which is
// read from EquipmentUnlocks at each call. Use next only after a true result.
bool InventoryNextGrade(EquipGrade grade, EquipGrade& next) {
    return grade.TryGetNext(next, EquipmentUnlocks::MaxGradeIndex());
}

} // namespace

// The stones for one merge out of the source grade; callers multiply by the number of merges.
// Charges start at the last level of SS, and each further step takes three times the reforge
// stones and four times the refined ones. Three merges from the last SS level cost 900,000 and
// 300. A grade without a row gets the empty cost, which callers treat as free.
MergeStoneCost InventoryPanelUI::MergeStones(EquipGrade source) {
    if (source.tier == EquipTier::SS && source.level == EquipGrade::LEVELS) return {300'000, 100};
    if (source.tier != EquipTier::SSS || source.level >= EquipGrade::LEVELS) return {};
    switch (source.level) {
        case 1: return {900'000, 400};
        case 2: return {2'700'000, 1'600};
        case 3: return {8'100'000, 6'400};
        default: return {};
    }
}

void InventoryPanelUI::OnStart() {
    EnsureInit();
}

// Called from both OnStart and OpenPanel, so whichever comes first does the wiring. The flag keeps
// the second call from subscribing again, which would run every handler twice for one press.
void InventoryPanelUI::EnsureInit() {
    if (_initialized) return;
    _initialized = true;
    // Buttons that are not assigned are skipped, so a layout may leave some of them out.
    auto wire = [this](const Ref<Button>& button, auto action) {
        if (button) button->OnClick.Subscribe(this, action);
    };
    wire(backButton, [this] { ClosePanel(); });
    wire(closeButton2, [this] { ClosePanel(); });
    for (int i = 0; i < SLOT_TABS; ++i)
        wire(slotTabButtons[i], [this, i] { SelectSlotTab(static_cast<EquipSlot>(i)); });
    wire(closeDetailButton, [this] { CloseDetail(); });
    wire(equipTabButton, [this] { ShowDetailTab(0); });
    wire(reforgeTabButton, [this] { ShowDetailTab(1); });
    wire(upgradeTabButton, [this] { ShowDetailTab(2); });
    wire(equipButton, [this] { OnEquipPressed(); });
    wire(reforgeButton, [this] { OnReforgePressed(); });
    wire(upgradeButton, [this] { OnUpgradePressed(); });
    wire(upgradeMinusButton, [this] { StepUpgradeCount(-1); });
    wire(upgradePlusButton, [this] { StepUpgradeCount(1); });
    wire(upgradeMinButton, [this] { SetUpgradeCountToMin(); });
    wire(upgradeMaxButton, [this] { SetUpgradeCountToMax(); });
    wire(upgradeAllButton, [this] { OnUpgradeAllPressed(); });
    wire(collectionButton, [this] {
        if (collectionPanel) collectionPanel->Open();
    });
    wire(convertOpenButton, [this] { OnConvertOpenPressed(); });
}

bool InventoryPanelUI::IsOpen() const {
    return inventoryPanel && inventoryPanel->ActiveSelf();
}

// Each opening starts afresh on the weapon tab with nothing selected and the detail view hidden,
// whatever was shown when the panel was closed.
void InventoryPanelUI::OpenPanel() {
    Owner().SetActive(true);
    EnsureInit();
    if (inventoryPanel) {
        inventoryPanel->SetActive(true);
        inventoryPanel->BringToFront();
    }
    CloseConvert();
    ShowInventoryPart(detailPanel, false);
    SelectSlotTab(EquipSlot::Weapon);
    RefreshCurrency();
}

void InventoryPanelUI::ClosePanel() {
    CloseConvert();
    ShowInventoryPart(inventoryPanel, false);
    ShowInventoryPart(detailPanel, false);
}

void InventoryPanelUI::TogglePanel() {
    if (IsOpen()) {
        ClosePanel();
    } else {
        OpenPanel();
    }
}

// OpenPanel selects the weapon tab, so the wanted tab has to be chosen after it. An index out of
// range goes to the nearest tab: -1 opens the first, a too large one the last.
void InventoryPanelUI::OpenAtSlotTab(int slotIndex) {
    OpenPanel();
    SelectSlotTab(static_cast<EquipSlot>(std::clamp(slotIndex, 0, SLOT_TABS - 1)));
}

// The dialog works on the stack it was opened with, so changing the slot, the selected stack or
// the detail tab closes it; otherwise it could convert a stack that is no longer the one on
// screen.
void InventoryPanelUI::CloseConvert() {
    if (convertPanel) convertPanel->Close();
}

void InventoryPanelUI::CloseDetail() {
    CloseConvert();
    ShowInventoryPart(detailPanel, false);
}

// The slot and the cleared selection must be set before RebuildGrid, which reads both to choose
// the stacks and to mark the selected cell.
void InventoryPanelUI::SelectSlotTab(EquipSlot slot) {
    CloseConvert();
    _selectedSlot = slot;
    _selectedStackIndex = -1;
    for (int i = 0; i < SLOT_TABS; ++i) ShowInventoryPart(slotTabHighlights[i], i == static_cast<int>(slot));
    ShowInventoryPart(detailPanel, false);
    RebuildGrid();
}

// None when nothing is selected (-1) or the index lies past the end of the current list. Callers
// test for it and leave the screen as it is.
std::shared_ptr<EquipStack> InventoryPanelUI::Selected() const {
    if (_selectedStackIndex < 0 || _selectedStackIndex >= static_cast<int>(_filteredStacks.size())) return nullptr;
    return _filteredStacks[_selectedStackIndex];
}

// Replaces all cells with new ones for the selected slot. Call it after any change to a quantity,
// a reforge level or the worn piece, because the cells hold texts written once, not live values.
void InventoryPanelUI::RebuildGrid() {
    for (const Ref<Object>& item : _gridObjects) {
        if (!item) continue;
        // Out of the layout at once; gone at the end of the frame.
        item->SetActive(false);
        Destroy(*item);
    }
    _gridObjects.clear();
    InventoryManager* inventory = InventoryManager::Instance.Get();
    if (!inventory || !gridItemTemplate || !gridParent) return;
    // GetBySlot also returns stacks with no pieces left, so the empty note appears only for a slot
    // where nothing was ever found.
    _filteredStacks = inventory->GetBySlot(_selectedSlot);
    ShowInventoryPart(gridEmptyNote, _filteredStacks.empty());
    EquipmentVisualConfig* visuals = EquipmentVisualConfig::Instance.Get();
    for (size_t i = 0; i < _filteredStacks.size(); ++i) {
        const EquipStack& stack = *_filteredStacks[i];
        Object& item = gridItemTemplate(*gridParent);
        item.name = fmt::format("Stack{}", i + 1);
        _gridObjects.emplace_back(&item);
        if (visuals) PutInventoryFrame(item.Get<Image>(), visuals->GetTierFrame(stack.grade.tier), stack.TierColor());
        if (visuals)
            PutInventoryIcon(item.FindChild<Image>("Icon"),
                             visuals->GetItemIcon(stack.slot, stack.grade.tier, stack.affinity, stack.weaponType));
        if (Text* grade = item.FindChild<Text>("GradeText")) {
            grade->SetText(stack.grade.Name());
            grade->color = stack.TierColor();
        }
        WriteText(item.FindChild<Text>("LevelText"), InventoryPlus(stack.enhanceLevel));
        WriteText(item.FindChild<Text>("QuantityText"), std::to_string(stack.quantity));
        ShowInventoryPart(item.FindDeep("EquippedBadge"), inventory->IsEquipped(_filteredStacks[i]));
        ShowInventoryPart(item.FindDeep("Selected"), static_cast<int>(i) == _selectedStackIndex);
        // The group is added when the template has none. A stack without pieces is drawn at half
        // opacity but stays clickable, so its details can still be opened.
        OpacityGroup* fade = item.Get<OpacityGroup>();
        if (!fade) fade = &item.Add<OpacityGroup>();
        fade->opacity = stack.quantity <= 0 ? 0.5f : 1.0f;
        if (Button* button = item.Get<Button>()) {
            // The handler keeps a position in _filteredStacks, not the stack. That holds because
            // the cells and the list are always replaced together in this method.
            const int index = static_cast<int>(i);
            button->OnClick.Subscribe(this, [this, index] { OpenDetail(index); });
        }
    }
}

// Moves the selection mark on the existing cells without rebuilding the grid. The index has to be
// stored before Selected() is called, as everything below draws the stack it returns.
void InventoryPanelUI::OpenDetail(int stackIndex) {
    CloseConvert();
    _selectedStackIndex = stackIndex;
    ShowInventoryPart(detailPanel, true);
    for (size_t i = 0; i < _gridObjects.size(); ++i)
        if (_gridObjects[i])
            ShowInventoryPart(_gridObjects[i]->FindDeep("Selected"), static_cast<int>(i) == stackIndex);
    if (const std::shared_ptr<EquipStack> stack = Selected()) {
        EquipmentVisualConfig* visuals = EquipmentVisualConfig::Instance.Get();
        std::string name = stack->TypeDisplay();
        // The art's name for the tier wins; without a config or a matching visual, the plain type
        // name such as "Divine [Helmet]" stays.
        if (visuals)
            if (const auto visual = visuals->GetVisual(stack->slot, stack->affinity, stack->weaponType))
                name = visual->GetName(stack->grade.tier);
        WriteText(detailName, name);
        if (visuals) {
            const std::string icon =
                visuals->GetItemIcon(stack->slot, stack->grade.tier, stack->affinity, stack->weaponType);
            PutInventoryIcon(detailIcon.Get(), icon);
            PutInventoryIcon(reforgeItemIcon.Get(), icon);
            const std::optional<TierFrame> frame = visuals->GetTierFrame(stack->grade.tier);
            PutInventoryFrame(detailFrame.Get(), frame, stack->TierColor());
            PutInventoryFrame(reforgeFrame.Get(), frame, stack->TierColor());
        }
        WriteText(reforgeGrade, stack->grade.Name(), stack->TierColor());
    }
    // The first two tabs are drawn together here, as ShowDetailTab merely switches between them.
    // The merge tab needs no call, since ShowDetailTab draws it when it is chosen.
    ShowDetailTab(0);
    RedrawEquipTab();
    RedrawReforgeTab();
    // Hides the outcome of an earlier reforge, which may belong to another stack.
    ShowInventoryPart(reforgeResultText, false);
}

void InventoryPanelUI::ShowDetailTab(int tab) {
    CloseConvert();
    ShowInventoryPart(equipTabContent, tab == 0);
    ShowInventoryPart(reforgeTabContent, tab == 1);
    ShowInventoryPart(upgradeTabContent, tab == 2);
    for (int i = 0; i < static_cast<int>(detailTabHighlights.size()); ++i)
        ShowInventoryPart(detailTabHighlights[i], i == tab);
    // Entering the merge tab sets the count back to 1, so a count chosen for another stack cannot
    // carry over.
    if (tab == 2) {
        _upgradeCount = 1;
        RedrawUpgradeTab();
    }
}

void InventoryPanelUI::RedrawEquipTab() {
    const std::shared_ptr<EquipStack> stack = Selected();
    if (!stack) return;
    WriteText(detailGrade, stack->grade.Name(), stack->TierColor());
    WriteText(detailReforgeLevel, fmt::format("+{}", stack->enhanceLevel));
    WriteText(detailStat, stack->StatDisplay());
    WriteText(detailType, "Type: " + stack->TypeDisplay());

    const bool weapon = stack->slot == EquipSlot::Weapon;
    ShowInventoryPart(detailSpecialName, weapon);
    ShowInventoryPart(detailSpecialDesc, weapon);
    if (weapon) {
        const WeaponOptionType type = WeaponOptionTable::GetOptionType(stack->affinity, stack->weaponType);
        const float value = WeaponOptionTable::GetValue(type, stack->grade.Index());
        WriteText(detailSpecialName, WeaponOptionTable::GetOptionName(type));
        WriteText(detailSpecialDesc, WeaponOptionTable::GetDescription(type, value));
    }

    InventoryManager* inventory = InventoryManager::Instance.Get();
    const bool equipped = inventory && inventory->IsEquipped(stack);
    WriteText(equipButtonText, equipped ? "EQUIPPED" : "EQUIP");
    // IsEquipped compares by key, so the button is off while a piece of the same slot, grade,
    // affinity and weapon type is worn.
    SetUsable(equipButton, !equipped);

    const bool convertible = EquipAffinityRules::CanConvert(stack->slot);
    ShowInventoryPart(convertOpenButton, convertible);
    // The button is hidden for slots that can never convert, and only disabled while this stack
    // cannot. It asks about the smallest conversion, one piece made out of two.
    if (convertible) SetUsable(convertOpenButton, inventory && !inventory->GetConvertBlockReason(stack, 1));

    RedrawSetBonus(*stack);
}

// Shows the set bonus for the stack's affinity and tier. The piece count comes from
// EquipmentManager, not from the stack's quantity. A tier with a negative rank has no set, and the
// whole group is hidden.
void InventoryPanelUI::RedrawSetBonus(const EquipStack& stack) {
    const WeaponAffinity affinity = EquipAffinityRules::Normalize(stack.affinity);
    const EquipTier tier = stack.grade.tier;
    const int rank = AffinitySetBonus::TierRank(tier);
    ShowInventoryPart(setBonusGroup, rank >= 0);
    if (rank < 0) return;
    const int pieces = AffinitySetBonus::PieceCount(EquipmentManager::Instance.Get(), affinity, tier);
    WriteText(setBonusTitle, fmt::format("{} {} Set   {}/6", EnumName(affinity), EnumName(tier), pieces));
    for (int j = 0; j < SET_STEPS; ++j) {
        const SetBonusRow& row = setBonusRows[j];
        // Rows 0, 1 and 2 stand for 2, 4 and 6 pieces. With 4 pieces the first two rows take the
        // active colour and the third the inactive one.
        const int step = 2 * j + 2;
        const Color color = pieces >= step ? setBonusActiveColor : setBonusInactiveColor;
        ShowInventoryPart(row.root, true);
        WriteText(row.stepText, AffinitySetBonus::StepTitle(step), color);
        WriteText(row.tierText, AffinitySetBonus::RankName(rank), color);
        WriteText(row.descText, AffinitySetBonus::StepDescription(affinity, step, rank), color);
    }
}

void InventoryPanelUI::OnEquipPressed() {
    const std::shared_ptr<EquipStack> stack = Selected();
    InventoryManager* inventory = InventoryManager::Instance.Get();
    if (!stack || !inventory) return;
    inventory->EquipStack(stack);
    RebuildGrid();
    RedrawEquipTab();
    RefreshCurrency();
}

void InventoryPanelUI::RedrawReforgeTab() {
    const std::shared_ptr<EquipStack> stack = Selected();
    if (!stack) return;
    InventoryManager* inventory = InventoryManager::Instance.Get();
    const int max = EquipmentTable::GetMaxReforgeLevel(stack->grade);
    const int level = stack->enhanceLevel;
    const bool atMax = level >= max;
    WriteText(reforgeLevel, fmt::format("Reforge Level: {}/{}", level, max));
    WriteText(reforgeCurrentStat, fmt::format("+{}  {}", level, stack->StatDisplay()));

    if (atMax) {
        WriteText(reforgeNextStat, "MAX");
    } else {
        // BaseStat is the value at reforge 0, so the multiplier of the next level applies to it
        // directly, not on top of the current one. Percent stats are fractions: 0.026 is shown as
        // 2.6%.
        const float next = stack->BaseStat() * ReforgeTable::GetStatMultiplier(level + 1);
        const std::string_view name = EquipmentTable::GetStatName(stack->slot);
        WriteText(reforgeNextStat,
                  EquipmentTable::IsPercentStat(stack->slot)
                      ? fmt::format("+{}  {}: {}%", level + 1, name, NumberFormatter::Format(next * 100.0f))
                      : fmt::format("+{}  {}: +{}", level + 1, name, NumberFormatter::Format(next)));
    }
    const float rate = inventory ? inventory->GetReforgeRate(stack) : 0.0f;
    WriteText(reforgeRate, atMax ? std::string() : "Success: " + format::Number(rate, "F1") + "%");

    const int64_t cost = ReforgeTable::GetMaterialCost(level);
    // ReforgeStones reads the item stock when there is one, so the count shown here is the one
    // TryReforge is paid from.
    const int64_t have = inventory ? inventory->ReforgeStones() : 0;
    WriteText(reforgeMaterialText,
              atMax ? std::string() : NumberFormatter::Format(have) + "/" + NumberFormatter::Format(cost),
              have < cost ? reforgeShortColor : plainColor);
    // One failure adds a tenth of the level's base rate: a base of 50 is shown as "+5.0%".
    WriteText(reforgePityText, atMax ? std::string()
                                     : "Forging success rate +" +
                                           format::Number(ReforgeTable::GetBaseRate(level) * 0.1f, "F1") +
                                           "% after 1 failed attempt.");
    SetUsable(reforgeButton, have >= cost && !atMax);
}

// Stones are spent on a failed attempt too, so everything is redrawn in both cases, while the
// quest and the tutorial advance only on success.
void InventoryPanelUI::OnReforgePressed() {
    InventoryManager* inventory = InventoryManager::Instance.Get();
    if (!inventory) return;
    const std::shared_ptr<EquipStack> stack = Selected();
    if (!stack) return;
    const bool ok = inventory->TryReforge(stack);
    if (ok) {
        if (auto quests = QuestSystem::Instance) quests->AddProgress(std::string(INVENTORY_UPGRADE_QUEST), 1);
        if (auto tutorial = TutorialQuestManager::Instance) tutorial->ReportEvent(TutorialEvent::Reforge, 1);
    }
    RebuildGrid();
    RedrawReforgeTab();
    RedrawEquipTab();
    RefreshCurrency();
    if (reforgeResultText) {
        ShowInventoryPart(reforgeResultText, true);
        WriteText(reforgeResultText, ok ? "SUCCESS!" : "FAILED", ok ? successColor : failColor);
    }
}

// How many merges the pieces allow, leaving stones out. At a merge cost of 5, 23 pieces give 4.
// With 3 pieces it still gives 1, so that the tab can show the price of one merge; a count within
// this limit therefore does not prove that the pieces suffice.
int InventoryPanelUI::MaxUpgradeCount() const {
    const std::shared_ptr<EquipStack> stack = Selected();
    if (!stack) return 1;
    return std::max(1, stack->quantity / stack->grade.MergeCost());
}

// Draws the merge tab for _upgradeCount merges of the selected stack: pieces and stones needed,
// the resulting grade and which buttons work. It changes no data, so it can be called after any
// step.
void InventoryPanelUI::RedrawUpgradeTab() {
    const std::shared_ptr<EquipStack> stack = Selected();
    if (!stack) return;
    InventoryManager* inventory = InventoryManager::Instance.Get();
    EquipmentVisualConfig* visuals = EquipmentVisualConfig::Instance.Get();
    EquipGrade next;
    const bool hasNext = InventoryNextGrade(stack->grade, next);
    const int cost = stack->grade.MergeCost();
    const int n = _upgradeCount;
    // Widened before multiplying, so a large count cannot overflow 32 bits.
    const int64_t pieces = static_cast<int64_t>(cost) * n;

    if (visuals) {
        PutInventoryIcon(upgradeSourceIcon.Get(),
                         visuals->GetItemIcon(stack->slot, stack->grade.tier, stack->affinity, stack->weaponType));
        PutInventoryFrame(upgradeSourceFrame.Get(), visuals->GetTierFrame(stack->grade.tier), stack->TierColor());
    }
    WriteText(upgradeSourceGrade, stack->grade.Name(), stack->TierColor());
    WriteText(upgradeSourceReforge, InventoryPlus(stack->enhanceLevel));
    // At the top grade there is nothing to merge into, so the stack's own quantity is shown
    // instead of a price.
    WriteText(upgradeSourceQty, fmt::format("x{}", hasNext ? pieces : stack->quantity));

    ShowInventoryPart(upgradeResultGroup, hasNext);
    if (hasNext) {
        if (visuals) {
            PutInventoryIcon(upgradeResultIcon.Get(),
                             visuals->GetItemIcon(stack->slot, next.tier, stack->affinity, stack->weaponType));
            PutInventoryFrame(upgradeResultFrame.Get(), visuals->GetTierFrame(next.tier),
                              EquipTierColor::Get(next.tier));
        }
        WriteText(upgradeResultGrade, next.Name(), EquipTierColor::Get(next.tier));
        // Merged pieces take the reforge level of the stack they join, not that of their source. A
        // +5 stack merging into a grade not yet owned therefore shows no plus, since a new stack
        // starts at 0.
        const auto target = inventory ? inventory->GetStack(stack->slot, next, stack->affinity, stack->weaponType)
                                      : std::shared_ptr<EquipStack>();
        WriteText(upgradeResultReforge, InventoryPlus(target ? target->enhanceLevel : 0));
    }

    const MergeStoneCost stones = MergeStones(stack->grade);
    const int64_t needReforge = stones.reforgeStones * n;
    const int64_t needRefined = stones.refinedStones * n;
    const int64_t haveReforge = HeldReforgeStones(inventory);
    const int64_t haveRefined = HeldRefinedStones();
    ShowInventoryPart(upgradeMat1Group, hasNext);
    ShowInventoryPart(upgradeMat2Group, hasNext);
    const bool reforgeShort = needReforge != 0 && haveReforge < needReforge;
    const bool refinedShort = needRefined != 0 && haveRefined < needRefined;
    WriteText(upgradeMat1Text, NumberFormatter::Format(haveReforge) + "/" + NumberFormatter::Format(needReforge),
              reforgeShort ? failColor : plainColor);
    WriteText(upgradeMat2Text, NumberFormatter::Format(haveRefined) + "/" + NumberFormatter::Format(needRefined),
              refinedShort ? failColor : plainColor);

    WriteText(upgradeCountText, std::to_string(n));
    SetUsable(upgradeMinusButton, n > 1);
    SetUsable(upgradeMinButton, n > 1);
    // Compared with the plain quotient, not MaxUpgradeCount: 3 pieces at a cost of 5 give 0, so
    // plus and max stay off at a count of 1.
    SetUsable(upgradePlusButton, n < stack->quantity / cost);
    SetUsable(upgradeMaxButton, n < stack->quantity / cost);
    const bool enough = stack->quantity >= pieces;
    SetUsable(upgradeButton, enough && hasNext && !reforgeShort && !refinedShort);
    // The top grade is tested first, since asking for more pieces would be pointless there.
    if (!hasNext) {
        WriteText(upgradeResultMsg, "MAX GRADE", failColor);
    } else if (!enough) {
        WriteText(upgradeResultMsg, fmt::format("Need {} items", pieces), failColor);
    } else {
        // Clears the line, including any message a handler wrote earlier.
        WriteText(upgradeResultMsg, "");
    }
}

void InventoryPanelUI::StepUpgradeCount(int delta) {
    const int most = MaxUpgradeCount();
    // MaxUpgradeCount is at least 1, which keeps the bounds given to clamp in order.
    _upgradeCount = std::clamp(_upgradeCount + delta, 1, most);
    RedrawUpgradeTab();
}

void InventoryPanelUI::SetUpgradeCountToMin() {
    _upgradeCount = std::clamp(1, 1, MaxUpgradeCount());
    RedrawUpgradeTab();
}

void InventoryPanelUI::SetUpgradeCountToMax() {
    _upgradeCount = MaxUpgradeCount();
    RedrawUpgradeTab();
}

// Merges _upgradeCount times. Grade, pieces and both kinds of stones are tested before anything is
// spent, and they are tested again here because the amounts may have changed since the buttons
// were last drawn.
void InventoryPanelUI::OnUpgradePressed() {
    InventoryManager* inventory = InventoryManager::Instance.Get();
    if (!inventory) return;
    const std::shared_ptr<EquipStack> stack = Selected();
    if (!stack) return;
    auto refuse = [this](std::string_view message) { WriteText(upgradeResultMsg, message, failColor); };
    EquipGrade next;
    if (!InventoryNextGrade(stack->grade, next)) return refuse("Max grade!");
    const int n = _upgradeCount;
    const int64_t amount = static_cast<int64_t>(stack->grade.MergeCost()) * n;
    if (stack->quantity < amount) return refuse(fmt::format("Need {}x items!", amount));

    const MergeStoneCost stones = MergeStones(stack->grade);
    const int64_t reforgeNeed = stones.reforgeStones * n;
    const int64_t refinedNeed = stones.refinedStones * n;
    if (reforgeNeed > 0 && HeldReforgeStones(inventory) < reforgeNeed) return refuse("Not enough Reforge Stones!");
    // Also makes sure that the item stock exists whenever refined stones are needed; the spend
    // further down uses it without another test.
    if (refinedNeed > 0 && (!ItemManager::Instance || HeldRefinedStones() < refinedNeed))
        return refuse("Not enough Refined Stones!");
    if (reforgeNeed > 0) {
        if (ItemManager* items = ItemManager::Instance.Get()) {
            if (!items->SpendItem(std::string(InventoryManager::REFORGE_STONE_ID), reforgeNeed))
                return refuse("Failed to spend Reforge Stones!");
        } else {
            inventory->SetReforgeStones(inventory->ReforgeStones() - reforgeNeed);
        }
    }
    if (refinedNeed > 0 && !ItemManager::Instance->SpendItem(std::string(REFINED_STONE_ID), refinedNeed))
        return refuse("Failed to spend Refined Stones!");

    // The pieces are counted in 32 bits by the inventory, and the quantity test above keeps the amount below it.
    const auto pieces = static_cast<int32_t>(amount);
    const EquipSlot slot = stack->slot;
    const EquipGrade grade = stack->grade;
    const WeaponAffinity affinity = stack->affinity;
    const WeaponType type = stack->weaponType;
    // Never copies out of nothing, should the stack have shrunk since the test above.
    if (!inventory->SpendItem(slot, grade, pieces, affinity, type))
        return refuse(fmt::format("Need {}x items!", amount));
    // Each merge makes one piece, so n pieces join the next grade's stack, which AddItem makes
    // when it is missing.
    inventory->AddItem(slot, next, n, affinity, type);

    if (auto quests = QuestSystem::Instance) quests->AddProgress(std::string(INVENTORY_UPGRADE_QUEST), n);
    // Back to 1 before the redraw, as the pieces left may no longer cover the old count.
    _upgradeCount = 1;
    RebuildGrid();
    RedrawUpgradeTab();
    RefreshCurrency();
    // Must follow RedrawUpgradeTab, which would wipe this message or replace it with its own.
    WriteText(upgradeResultMsg, fmt::format("Upgraded x{}!", n), successColor);
    if (auto save = SaveSystem::Instance) save->SaveAndSync();
}

// A press while the routine is still running is ignored, so two runs never spend from the same
// stacks at once.
void InventoryPanelUI::OnUpgradeAllPressed() {
    if (!InventoryManager::Instance || _upgradeAll.Running()) return;
    _upgradeAll = StartRoutine(UpgradeAllRoutine());
}

// Merges every stack that needs no stones, slot by slot, until none has enough pieces. After each
// merge the slot is searched again, so pieces just made can be merged further in the same run. It
// saves and reports quest progress once, at the end.
Routine InventoryPanelUI::UpgradeAllRoutine() {
    SetUsable(upgradeAllButton, false);
    WriteText(upgradeResultMsg, "Upgrading...", workingColor);
    int64_t total = 0;
    int operations = 0;
    for (int s = 0; s < SLOT_TABS; ++s) {
        const auto slot = static_cast<EquipSlot>(s);
        for (;;) {
            // Looked up anew on each pass, because the routine may have waited a frame since the
            // last one and the inventory may be gone. In that case the remaining slots end the
            // same way and the summary is still shown.
            InventoryManager* inventory = InventoryManager::Instance.Get();
            if (!inventory) break;
            std::shared_ptr<EquipStack> found;
            EquipGrade next;
            for (const std::shared_ptr<EquipStack>& stack : inventory->GetBySlot(slot)) {
                const EquipGrade grade = stack->grade;
                // Grades that cost stones are left to the single merge, which charges for them.
                // This test has to match MergeStones: a grade given a price there but not excluded
                // here would be merged without paying.
                const bool stoneGrade =
                    (grade.tier == EquipTier::SS && grade.level == EquipGrade::LEVELS) || grade.tier == EquipTier::SSS;
                // InventoryNextGrade is asked last, and the search stops at the first stack that
                // passes, so next belongs to the found stack when the loop ends.
                if (stoneGrade || stack->quantity < grade.MergeCost() || !InventoryNextGrade(grade, next)) continue;
                found = stack;
                break;
            }
            if (!found) break;
            const int cost = found->grade.MergeCost();
            // As many merges as fit at once: 27 pieces at a cost of 5 make 5 and leave 2. The
            // pieces spent never exceed the quantity, so k * cost stays within 32 bits.
            const int k = found->quantity / cost;
            // A refused spend would find the same stack again for ever.
            if (!inventory->SpendItem(slot, found->grade, k * cost, found->affinity, found->weaponType)) break;
            inventory->AddItem(slot, next, k, found->affinity, found->weaponType);
            total += k;
            // After a set number of merges the routine shows its progress and waits a frame, so a
            // large inventory does not stall the game. The counter runs on across slots.
            if (++operations >= MERGES_PER_FRAME) {
                operations = 0;
                WriteText(upgradeResultMsg, fmt::format("Upgrading... {} done", total), workingColor);
                co_await WaitFrame();
            }
        }
    }
    RebuildGrid();
    RefreshCurrency();
    if (total > 0) {
        // The total is kept in 64 bits and capped at the largest 32-bit value before it is passed
        // on as quest progress.
        if (auto quests = QuestSystem::Instance)
            quests->AddProgress(std::string(INVENTORY_UPGRADE_QUEST),
                                static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)));
        WriteText(upgradeResultMsg, fmt::format("Upgraded {} items!", total), successColor);
        if (auto save = SaveSystem::Instance) save->SaveAndSync();
    } else {
        WriteText(upgradeResultMsg, "Nothing to upgrade", idleColor);
    }
    // Reached whether or not anything was merged, so the button disabled at the start works again.
    SetUsable(upgradeAllButton, true);
}

void InventoryPanelUI::OnConvertOpenPressed() {
    const std::shared_ptr<EquipStack> stack = Selected();
    if (!stack) return;
    if (!convertPanel) {
        log::Warning(
            "[Inventory] Convert button pressed but no AffinityConvertPanelUI is assigned on InventoryPanelUI.");
        return;
    }
    // The dialog calls this back later, when the panel may already be destroyed, so it holds a Ref
    // and tests it instead of capturing this.
    convertPanel->Open(stack, [panel = Ref<InventoryPanelUI>(this)] {
        if (!panel) return;
        panel->RebuildGrid();
        panel->RedrawEquipTab();
        panel->RefreshCurrency();
    });
}

// Writes the diamond count only; the stones are written by the reforge and merge tabs. Without a
// player the old text stays.
void InventoryPanelUI::RefreshCurrency() {
    if (diamondText && PlayerController::Instance)
        diamondText->SetText(NumberFormatter::Format(PlayerController::Instance->stats.diamond));
}

} // namespace ostras
