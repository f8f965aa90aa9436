/*
 * Draws the rune tab and turns presses and typed counts into calls on the rune system. The
 * selection is kept as a key and looked up again at each use, so no pointer to a rune is held
 * between calls. DoUpgrade, OnEquipPressed and DoDismantle end a change in SaveAfterChange, which
 * redraws through ForceRefresh, past the frozen flag, and then saves. Both quantities are clamped
 * in their setters and again when their controls are redrawn, since the shards behind the limit
 * may have been spent in between.
 */
#include "game/items/RunePanelUI.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/frame/NumberFormatter.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/frame/SaveSystem.h"
#include "game/items/RuneSystem.h"
#include "rules/items/RuneTable.h"

namespace ostras {
namespace {

/// A frame in a rarity's colour: its edge in the colour, its face a faint wash of it.
void PaintFrame(Image* frame, Color color) {
    if (frame == nullptr) return;
    frame->borderColor = color;
    frame->color = color.WithAlpha(0.16f);
}

void PaintIcon(Image* icon, std::string_view name, Color color) {
    if (icon == nullptr) return;
    icon->SetIcon(name);
    icon->color = color;
}

/// The enumeration's name, or the number for a value that has none (a rune restored from a bad record).
template <class Enum>
std::string NameOrNumber(Enum value) {
    const std::string_view name = EnumName(value);
    return name.empty() ? std::to_string(static_cast<int32_t>(value)) : std::string(name);
}

/// Typed text as a count; text that is no number counts as 1.
int ReadCount(std::string_view text) {
    return ParseInteger<int>(text).value_or(1);
}

// A button the layout leaves unset is skipped. The panel is named as the subscriber, which is what
// lets UnsubscribeAll(*this) drop the handler later.
void Subscribe(const Ref<Button>& button, RunePanelUI* panel, std::function<void()> action) {
    if (button) button->OnClick.Subscribe(panel, std::move(action));
}

} // namespace

void RunePanelUI::OnCreate() {
    Wire();
    SetShown(dismantlePopup, false);
}

void RunePanelUI::Wire() {
    // A second pass would attach every handler twice, and one press of plus would then add 2.
    if (_wired) return;
    _wired = true;
    Subscribe(equipButton, this, [this] { OnEquipPressed(); });
    Subscribe(upgradeButton, this, [this] {
        // The key and the quantity are read at the press, not at wiring time, so one handler
        // serves whichever rune is selected.
        if (_selectedRuneKey) DoUpgrade(*_selectedRuneKey, _upgradeQty);
    });
    Subscribe(detailCloseButton, this, [this] { CloseDetail(); });
    Subscribe(qtyMinButton, this, [this] { SetQuantity(1, SelectedRune()); });
    // The step may ask for 0 or for more than the shards pay; SetQuantity brings it back into
    // range, so the handlers need no checks of their own.
    Subscribe(qtyMinusButton, this, [this] { SetQuantity(_upgradeQty - 1, SelectedRune()); });
    Subscribe(qtyPlusButton, this, [this] { SetQuantity(_upgradeQty + 1, SelectedRune()); });
    Subscribe(qtyMaxButton, this, [this] { SetQuantity(MaxAffordable(SelectedRune()), SelectedRune()); });
    if (qtyInput) {
        qtyInput->contentType = InputField::ContentType::Integer;
        qtyInput->OnEndEdit.Subscribe(this, [this](const std::string& text) {
            if (!_suppressQtyCallback) SetQuantity(ReadCount(text), SelectedRune());
        });
    }
    Subscribe(openDismantleButton, this, [this] { OpenDismantlePopup(); });
    Subscribe(dismantleCloseButton, this, [this] { SetShown(dismantlePopup, false); });
    Subscribe(dismantleToEpicButton, this, [this] { SetDismantleTarget(RuneRarity::Epic); });
    Subscribe(dismantleToLegendButton, this, [this] { SetDismantleTarget(RuneRarity::Legend); });
    Subscribe(dismantleMinButton, this, [this] { SetDismantleQty(1); });
    Subscribe(dismantleMinusButton, this, [this] { SetDismantleQty(_dismantleQty - 1); });
    Subscribe(dismantlePlusButton, this, [this] { SetDismantleQty(_dismantleQty + 1); });
    Subscribe(dismantleMaxButton, this, [this] { SetDismantleQty(MaxDismantle()); });
    Subscribe(dismantleButton, this, [this] { DoDismantle(); });
    if (dismantleQtyInput) {
        dismantleQtyInput->contentType = InputField::ContentType::Integer;
        dismantleQtyInput->OnEndEdit.Subscribe(this, [this](const std::string& text) {
            if (!_suppressDismantleCallback) SetDismantleQty(ReadCount(text));
        });
    }
}

void RunePanelUI::OnEnable() {
    _sys = RuneSystem::Instance;
    if (_sys) _sys->OnRuneChanged.Subscribe(this, [this] { OnRuneChanged(); });
    // Refresh does nothing while frozen, so the flag is cleared for this one drawing and set only
    // after it. From then until OnDisable, OnRuneChanged is ignored and only ForceRefresh redraws
    // the whole tab.
    _frozen = false;
    Refresh();
    _frozen = true;
}

void RunePanelUI::OnDisable() {
    // OnEnable subscribes each time the tab opens, so the handler must go here or they would pile
    // up.
    if (_sys) _sys->OnRuneChanged.UnsubscribeAll(*this);
    _frozen = false;
    // The pop-up lives over the windows, so it goes with the tab.
    SetShown(dismantlePopup, false);
}

void RunePanelUI::OnRuneChanged() {
    if (!_frozen) Refresh();
}

void RunePanelUI::Refresh() {
    if (_frozen) return;
    ForceRefresh();
}

void RunePanelUI::ForceRefresh() {
    // The system may not have existed when the tab was enabled, so it is looked up again.
    // DrawSlots, DrawList and DrawEquippedInfo use _sys unchecked and rely on the return below.
    if (!_sys) _sys = RuneSystem::Instance;
    if (!_sys) return;
    DrawSlots();
    DrawList();
    DrawEquippedInfo();
    RefreshDetail();
}

std::string_view RunePanelUI::GetRuneIcon(RuneType type) const {
    // Rune types count from 1 and the icons from 0: type 1 takes runeIcons[0], while type 0 gives
    // −1 and falls back to the empty slot's icon, as does a type past the end of the list. The
    // view returned points into the panel's own strings, so it holds only while those are
    // unchanged.
    const auto index = static_cast<int64_t>(type) - 1;
    if (index >= 0 && index < static_cast<int64_t>(runeIcons.size())) return runeIcons[static_cast<size_t>(index)];
    return emptySlotSprite;
}

Color RunePanelUI::GetRarityColor(RuneRarity rarity) const {
    switch (rarity) {
        case RuneRarity::Common: return commonColor;
        case RuneRarity::Rare: return rareColor;
        case RuneRarity::Epic: return epicColor;
        case RuneRarity::Legend: return legendColor;
        default: return WHITE;
    }
}

void RunePanelUI::DrawSlots() {
    if (!equipSlotContainer) return;
    // A container with fewer cells than slots is filled as far as it goes, and children beyond the
    // slots are left alone.
    const int cells = std::min(equipSlotContainer->ChildCount(), RuneSystem::SLOT_COUNT);
    for (int slot = 0; slot < cells; ++slot) {
        Object& cell = equipSlotContainer->Child(slot);
        const RuneInstance* rune = _sys->GetEquippedRune(slot);
        Image* icon = cell.FindChild<Image>("Icon");
        Image* frame = cell.FindChild<Image>("Frame");
        if (rune != nullptr) {
            PaintIcon(icon, GetRuneIcon(rune->type), WHITE);
            PaintFrame(frame, GetRarityColor(rune->rarity));
        } else {
            PaintIcon(icon, emptySlotSprite, WHITE.WithAlpha(0.35f));
            PaintFrame(frame, WHITE.WithAlpha(0.5f));
        }
        Button* button = cell.Get<Button>();
        if (button == nullptr) button = &cell.Add<Button>();
        // The cells stay from one drawing to the next, so the handler of the last drawing is
        // removed first; otherwise a tap would run once for each drawing so far.
        button->OnClick.UnsubscribeAll(*this);
        // The handler keeps the slot, not the rune, and asks what the slot holds at the tap. An
        // empty slot ignores the tap and leaves the selection as it is.
        button->OnClick.Subscribe(this, [this, slot] {
            if (!_sys) return;
            if (const RuneInstance* held = _sys->GetEquippedRune(slot)) SelectRune(held->Key());
        });
    }
}

void RunePanelUI::DrawList() {
    const std::vector<RuneInstance> runes = _sys->GetAllRunes();
    SetShown(emptyNote, runes.empty());
    if (!scrollContent || !rowTemplate) return;
    // Rows are reused and never removed: the list grows to the largest number of runes drawn so
    // far, and the loop below hides the rest. After 8 runes, a drawing of 5 fills rows 0 to 4 and
    // switches off rows 5 to 7.
    while (_rows.size() < runes.size()) {
        Object& made = rowTemplate(*scrollContent);
        RuneRow row{.root = made,
                    .icon = made.FindChild<Image>("Icon"),
                    .frame = made.FindChild<Image>("Frame"),
                    .name = made.FindChild<Text>("Name"),
                    .equipBadge = {},
                    .rarity = made.FindChild<Text>("Rarity"),
                    .count = made.FindChild<Text>("Count"),
                    .button = made.Get<Button>()};
        if (Object* badge = made.FindDeep("EquipBadge")) row.equipBadge = *badge;
        _rows.push_back(row);
    }
    for (size_t i = 0; i < _rows.size(); ++i) {
        RuneRow& row = _rows[i];
        if (!row.root) continue;
        if (i >= runes.size()) {
            row.root->SetActive(false);
            continue;
        }
        const RuneInstance& rune = runes[i];
        const Color color = GetRarityColor(rune.rarity);
        row.root->SetActive(true);
        PaintIcon(row.icon.Get(), GetRuneIcon(rune.type), WHITE);
        PaintFrame(row.frame.Get(), color);
        WriteText(row.name, format::Fill("{0} Lv.{1}", {rune.DisplayName(), rune.level}));
        SetShown(row.equipBadge, _sys->IsEquipped(rune.Key()));
        WriteText(row.rarity, RuneTable::GetRarityName(rune.rarity), color);
        WriteText(row.count, std::to_string(rune.shards));
        if (row.button) {
            // A reused row may have stood for another rune, so its old handler must go before the
            // new key is bound, or a tap would select both in turn.
            row.button->OnClick.UnsubscribeAll(*this);
            row.button->OnClick.Subscribe(this, [this, key = rune.Key()] { SelectRune(key); });
        }
    }
}

void RunePanelUI::DrawEquippedInfo() {
    bool anyEquipped = false;
    for (int slot = 0; slot < RuneSystem::SLOT_COUNT; ++slot) anyEquipped = anyEquipped || _sys->GetEquippedRune(slot);
    SetShown(equippedEmptyNote, !anyEquipped);
    if (!equippedInfoContainer) return;
    // Going backwards keeps the indexes still to visit valid, whether or not Destroy takes the
    // child out at once. Each old entry is switched off first so that it cannot show beside the
    // new ones.
    for (int i = equippedInfoContainer->ChildCount() - 1; i >= 0; --i) {
        Object& child = equippedInfoContainer->Child(i);
        child.SetActive(false);
        Destroy(child);
    }
    if (!equippedInfoTemplate) return;
    for (int slot = 0; slot < RuneSystem::SLOT_COUNT; ++slot) {
        const RuneInstance* rune = _sys->GetEquippedRune(slot);
        if (rune == nullptr) continue;
        Object& entry = equippedInfoTemplate(*equippedInfoContainer);
        PaintIcon(entry.FindChild<Image>("Icon"), GetRuneIcon(rune->type), WHITE);
        PaintFrame(entry.FindChild<Image>("Frame"), GetRarityColor(rune->rarity));
        WriteText(entry.FindChild<Text>("Name"), format::Fill("{0} Lv.{1}", {rune->DisplayName(), rune->level}));
        WriteText(entry.FindChild<Text>("Description"), rune->Description());
        Button* button = entry.Get<Button>();
        if (button == nullptr) button = &entry.Add<Button>();
        // Entries are built anew at each drawing, so unlike the slot cells and list rows they
        // carry no earlier handler of this panel to remove.
        button->OnClick.Subscribe(this, [this, key = rune->Key()] { SelectRune(key); });
    }
}

const RuneInstance* RunePanelUI::SelectedRune() const {
    if (!_selectedRuneKey || !_sys) return nullptr;
    return _sys->GetRune(*_selectedRuneKey);
}

void RunePanelUI::SelectRune(const std::string& key) {
    // Another rune starts again at 1 level with the conversion pop-up closed, since both belonged
    // to the previous one. Selecting the same rune again keeps them. With nothing selected the
    // comparison is unequal too.
    if (_selectedRuneKey != key) {
        _upgradeQty = 1;
        SetShown(dismantlePopup, false);
    }
    _selectedRuneKey = key;
    if (!_sys) _sys = RuneSystem::Instance;
    RefreshDetail();
}

void RunePanelUI::CloseDetail() {
    _selectedRuneKey.reset();
    _upgradeQty = 1;
    SetShown(dismantlePopup, false);
    RefreshDetail();
}

void RunePanelUI::RefreshDetail() {
    const RuneInstance* rune = SelectedRune();
    SetShown(detailPanel, rune != nullptr);
    // Also reached when the selected key is no longer owned: the key stays, but the panel and its
    // pop-up are hidden.
    if (rune == nullptr) {
        SetShown(dismantlePopup, false);
        return;
    }
    const Color color = GetRarityColor(rune->rarity);
    PaintIcon(detailIcon.Get(), GetRuneIcon(rune->type), WHITE);
    PaintFrame(detailFrame.Get(), color);
    WriteText(detailName, rune->DisplayName());
    WriteText(detailLevel, format::Fill("Lv. {0} / {1}", {rune->level, RuneTable::MAX_LEVEL}));
    WriteText(detailRarity, RuneTable::GetRarityName(rune->rarity), color);
    WriteText(detailDescription, rune->Description());
    WriteText(detailShards, rune->IsMaxLevel() ? std::string("MAX")
                                               : format::Fill("{0}/{1}", {rune->shards, rune->GetUpgradeCost()}));
    const bool equipped = _sys->IsEquipped(rune->Key());
    const std::string_view equipWords = equipped ? "Unequip" : "Equip";
    WriteText(equipButtonLabel, equipWords);
    RefreshUpgradeControls(rune);
    RefreshDismantleControls();
}

int RunePanelUI::LevelsLeft(const RuneInstance* rune) {
    if (rune == nullptr || rune->level > RuneTable::MAX_LEVEL) return 0;
    return RuneTable::MAX_LEVEL - rune->level;
}

// Pays for one level after another, as the cost may differ by level. If the next two cost 10 and
// 20, 25 shards give 1 level, with 15 left over that do not reach the second. A cost of 0 or less
// ends the count.
int RunePanelUI::MaxAffordable(const RuneInstance* rune) {
    if (rune == nullptr || rune->IsMaxLevel()) return 0;
    int levels = 0;
    int64_t shards = rune->shards;
    for (int level = rune->level; level < RuneTable::MAX_LEVEL; ++level) {
        const int cost = RuneTable::GetUpgradeCost(rune->rarity, level);
        if (cost <= 0 || shards < cost) break;
        shards -= cost;
        ++levels;
    }
    return levels;
}

int RunePanelUI::CostOfNext(const RuneInstance* rune, int count) {
    if (rune == nullptr) return 0;
    int64_t total = 0;
    // Stops at the top level even when count asks for more: from level 198 a count of 5 adds up
    // only the steps from 198 and 199. The sum is kept in 64 bits and capped to int at the end.
    for (int level = rune->level; level < RuneTable::MAX_LEVEL && level < rune->level + count; ++level) {
        const int cost = RuneTable::GetUpgradeCost(rune->rarity, level);
        if (cost < 0) break;
        total += cost;
    }
    return SaturateCast<int>(total);
}

void RunePanelUI::SetQuantity(int value, const RuneInstance* rune) {
    // The inner max keeps the limit at 1 or more, so the quantity never falls to 0. With 7 levels
    // affordable, 10 becomes 7 and 0 becomes 1; with none affordable everything becomes 1, and the
    // upgrade button is disabled instead.
    _upgradeQty = value <= 0 ? 1 : std::min(value, std::max(1, MaxAffordable(rune)));
    RefreshUpgradeControls(rune);
}

void RunePanelUI::RefreshUpgradeControls(const RuneInstance* rune) {
    const int affordable = MaxAffordable(rune);
    // Clamped again because this also runs after an upgrade has spent shards: a quantity of 7
    // drops to 3 when only 3 more levels can be paid.
    _upgradeQty = (affordable <= 0 || _upgradeQty <= 0) ? 1 : std::min(_upgradeQty, affordable);
    const bool any = affordable > 0;
    if (qtyInput) {
        // While the flag is set the field's own handler ignores edits, so writing the clamped
        // number cannot lead back into SetQuantity and this method.
        _suppressQtyCallback = true;
        qtyInput->SetTextWithoutNotify(std::to_string(_upgradeQty));
        qtyInput->interactable = any;
        _suppressQtyCallback = false;
    }
    SetUsable(qtyMinButton, any && _upgradeQty > 1);
    SetUsable(qtyMinusButton, any && _upgradeQty > 1);
    SetUsable(qtyPlusButton, any && _upgradeQty < affordable);
    SetUsable(qtyMaxButton, any && _upgradeQty < affordable);
    if (rune != nullptr && rune->IsMaxLevel()) {
        WriteText(detailUpgradeCost, "MAX");
    } else if (_upgradeQty == 1) {
        WriteText(detailUpgradeCost, format::Fill("{0} shards", {CostOfNext(rune, 1)}));
    } else {
        WriteText(detailUpgradeCost, format::Fill("{0} shards ({1} lv)", {CostOfNext(rune, _upgradeQty), _upgradeQty}));
    }
    WriteText(upgradeButtonLabel,
              _upgradeQty == 1 ? std::string("Upgrade") : format::Fill("Upgrade x{0}", {_upgradeQty}));
    SetUsable(upgradeButton, any);
}

void RunePanelUI::DoUpgrade(const std::string& key, int count) {
    if (!_sys) return;
    const int gained = _sys->UpgradeBatch(key, count);
    // The system reports how many levels it really gained; with none there is nothing to log,
    // redraw or save.
    if (gained <= 0) return;
    log::Info("[Rune] Upgraded {} x{}", key, gained);
    SaveAfterChange();
}

void RunePanelUI::OnEquipPressed() {
    const RuneInstance* rune = SelectedRune();
    if (rune == nullptr) return;
    const std::string key = rune->Key();
    // _sys needs no check here, since SelectedRune returns a rune only when the system is set.
    if (_sys->IsEquipped(key)) {
        _sys->Unequip(key);
    } else {
        _sys->Equip(key);
    }
    SaveAfterChange();
}

void RunePanelUI::OpenDismantlePopup() {
    _dismantleTarget = RuneRarity::Epic;
    _dismantleQty = 1;
    if (dismantlePopup) {
        dismantlePopup->SetActive(true);
        dismantlePopup->BringToFront();
    }
    // Runs after the pop-up is shown because it may hide it again, when the selected rune cannot
    // be converted.
    RefreshDismantleControls();
}

void RunePanelUI::SetDismantleTarget(RuneRarity target) {
    _dismantleTarget = target;
    _dismantleQty = 1;
    RefreshDismantleControls();
}

int RunePanelUI::MaxDismantle() const {
    const RuneInstance* rune = SelectedRune();
    if (rune == nullptr || !RuneSystem::CanDismantle(rune->rarity)) return 0;
    // Whole units only: at a rate of 10, 35 shards make 3 and the other 5 stay. The rate depends
    // on the target, so changing the target changes this limit.
    return rune->shards / RuneSystem::GetDismantleRate(_dismantleTarget);
}

void RunePanelUI::SetDismantleQty(int value) {
    _dismantleQty = value <= 0 ? 1 : std::min(value, std::max(1, MaxDismantle()));
    RefreshDismantleControls();
}

void RunePanelUI::RefreshDismantleControls() {
    const RuneInstance* rune = SelectedRune();
    const bool convertible = rune != nullptr && RuneSystem::CanDismantle(rune->rarity);
    if (openDismantleButton) openDismantleButton->Owner().SetActive(convertible);
    // A rune that cannot be converted also closes a pop-up left open, and the quantity is left as
    // it was.
    if (!convertible) {
        SetShown(dismantlePopup, false);
        return;
    }
    const int most = MaxDismantle();
    _dismantleQty = most <= 0 ? 1 : std::min(std::max(_dismantleQty, 1), most);
    const int rate = RuneSystem::GetDismantleRate(_dismantleTarget);
    WriteText(dismantleTitleText,
              format::Fill("Dismantle {0} {1}", {NameOrNumber(rune->rarity), NameOrNumber(rune->type)}));
    SetUsable(dismantleToEpicButton, _dismantleTarget != RuneRarity::Epic);
    SetUsable(dismantleToLegendButton, _dismantleTarget != RuneRarity::Legend);
    WriteText(dismantleRateText, format::Fill("{0} → 1 {1}", {rate, EnumName(_dismantleTarget)}));
    // Widened before multiplying, so a large quantity times the rate does not overflow int.
    const int64_t cost = static_cast<int64_t>(_dismantleQty) * rate;
    WriteText(dismantleCostText, NumberFormatter::Format(cost) + " / " + NumberFormatter::Format(rune->shards));
    const bool any = most >= 1;
    if (dismantleQtyInput) {
        _suppressDismantleCallback = true;
        dismantleQtyInput->SetTextWithoutNotify(std::to_string(_dismantleQty));
        dismantleQtyInput->interactable = any;
        _suppressDismantleCallback = false;
    }
    SetUsable(dismantleMinButton, any && _dismantleQty > 1);
    SetUsable(dismantleMinusButton, any && _dismantleQty > 1);
    // No test of any is needed: with most at 0 the quantity is 1, and 1 < 0 already disables both
    // buttons.
    SetUsable(dismantlePlusButton, _dismantleQty < most);
    SetUsable(dismantleMaxButton, _dismantleQty < most);
    SetUsable(dismantleButton, any);
}

void RunePanelUI::DoDismantle() {
    const RuneInstance* rune = SelectedRune();
    if (rune == nullptr || !_sys) return;
    // Type and rarity are copied before the conversion, so nothing after it reads through the rune
    // pointer, which the call might leave stale.
    const RuneType type = rune->type;
    const RuneRarity source = rune->rarity;
    const int made = _sys->Dismantle(type, source, _dismantleTarget, _dismantleQty);
    if (made <= 0) return;
    log::Info("[Rune] Dismantled {} {} → {} {} shards", NameOrNumber(type), NameOrNumber(source), made,
              NameOrNumber(_dismantleTarget));
    // Reset before the redraw in SaveAfterChange, so the controls already show 1 when the tab is
    // drawn again.
    _dismantleQty = 1;
    SaveAfterChange();
    RefreshDismantleControls();
}

void RunePanelUI::SaveAfterChange() {
    // The redraw comes first and does not depend on a save system. The current state must then be
    // written into the save data before SaveAndSync, or the change would be missing from what is
    // stored.
    ForceRefresh();
    auto saves = SaveSystem::Instance;
    if (!saves) return;
    PlayerInitHelper::WriteToSave(saves->CurrentData());
    saves->SaveAndSync();
}

} // namespace ostras
