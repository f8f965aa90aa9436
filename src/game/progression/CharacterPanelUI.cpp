/*
 * Runs the hero panel: its tab strip, upgrade rows, equipment slots with their detail popup, and
 * the list of full stats. OpenPanel is the main way in; it wires the buttons once, picks the hero
 * tab and redraws everything from the managers. Values are pulled from those managers at each
 * redraw, and a manager that is absent leaves its part blank or unchanged. Upgrade and tutorial
 * changes are followed while the component is enabled, title changes from the first wiring on.
 * Upgrade rows are built once and then updated in place, while the stats list is rebuilt at each
 * opening.
 */
#include "game/progression/CharacterPanelUI.h"

#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/frame/NumberFormatter.h"
#include "game/hero/PlayerController.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentManager.h"
#include "game/items/EquipmentVisualConfig.h"
#include "game/liveops/TutorialQuestManager.h"
#include "game/progression/AwakeningTabUI.h"
#include "game/progression/CharacterStatRowUI.h"
#include "game/progression/CharacterUpgradeManager.h"
#include "game/progression/SkinTabUI.h"
#include "game/progression/TitlePanelUI.h"
#include "game/progression/TitleSystem.h"
#include "rules/items/EnumText.h"

namespace ostras {
namespace {

/// The markup of the title without a title system.
constexpr std::string_view NO_TITLE_MARKUP = "<color=#FFFFFF>Mortal</color>";
/// The share of health the executioner's two bonuses divide at, in percent.
constexpr int EXECUTIONER_SPLIT_PERCENT = 50;
/// The stacks of the divine ascension.
constexpr int ASCENSION_STACKS = 5;
/// A tier's glow without a frame of its own, and how far it fades toward the cell's edge.
constexpr float GLOW_ALPHA = 0.2f;
// A factor on the glow's own alpha: the default glow of 0.2 ends at 0.2 × 0.15 = 0.03.
constexpr float GLOW_FADE = 0.15f;

/// A tier's frame on its image: the frame's edge and glow; the tier's colour without a frame; nothing for an empty
/// slot.
void ShowTierFrame(const Ref<Image>& frame, const EquipmentItem* item, const std::optional<TierFrame>& look) {
    if (!frame) return;
    if (!item) {
        frame->color = frame->color2 = frame->borderColor = CLEAR;
        return;
    }
    const Color tier = EquipTierColor::Get(item->grade.tier);
    const Color edge = look ? look->edge : tier;
    const Color glow = look ? look->glow : tier.WithAlpha(GLOW_ALPHA);
    frame->borderColor = edge;
    frame->color = glow;
    frame->color2 = glow.WithAlpha(glow.a * GLOW_FADE);
}

/// A piece's picture in its tier's colour; an empty slot keeps the picture and colour it shows.
void ShowPieceIcon(const Ref<Image>& image, const EquipmentItem* item, EquipmentVisualConfig* visuals) {
    if (!image || !item) return;
    if (visuals) {
        const std::string icon = visuals->GetItemIcon(item->slot, item->grade.tier, item->affinity, item->weaponType);
        // With no icon name the old picture stays, but the tier colour below is still applied.
        if (!icon.empty()) image->SetIcon(icon);
    }
    image->color = EquipTierColor::Get(item->grade.tier);
}

// The result carries colour tags, so it belongs in a text with markup turned on, as
// RefreshTitleDisplay does.
std::string TitleMarkup() {
    const TitleSystem* titles = TitleSystem::Instance.Get();
    return titles ? titles->ActiveTitleMarkup() : std::string(NO_TITLE_MARKUP);
}

/// v × 100 in float, as a percentage is shown.
float Percent(float fraction) {
    return fraction * 100.0f;
}

} // namespace

// An empty result means that no tutorial step gates the tab, and IsTabUnlocked then treats it as
// open.
std::optional<TutorialFeature> CharacterPanelUI::TabFeature(int tabIndex) {
    switch (tabIndex) {
        case TAB_ATTRIBUTES: return TutorialFeature::AttributeTab;
        case TAB_AWAKENING: return TutorialFeature::AwakeningTab;
        case TAB_OPTIONS: return TutorialFeature::EquipOptionTab;
        case TAB_RUNES: return TutorialFeature::RuneTab;
        default: return std::nullopt;
    }
}

void CharacterPanelUI::OnCreate() {
    Instance = this;
}

// OpenPanel may have run EnsureInit earlier; whichever comes first does the wiring.
void CharacterPanelUI::OnStart() {
    EnsureInit();
}

// These two subscriptions last while the component is enabled. The locks are applied at once as
// well, because the tutorial may have moved on while nothing was listening.
void CharacterPanelUI::OnEnable() {
    if (CharacterUpgradeManager* upgrades = CharacterUpgradeManager::Instance.Get())
        upgrades->OnUpgradeChanged.Subscribe(this, [this] { OnUpgradeChangedExternal(); });
    if (TutorialQuestManager* tutorial = TutorialQuestManager::Instance.Get())
        tutorial->OnTutorialStateChanged.Subscribe(this, [this] { ApplyTutorialLocks(); });
    ApplyTutorialLocks();
}

// Undoes the two subscriptions of OnEnable, so that enabling again does not double them. The title
// subscription made in EnsureInit is left in place.
void CharacterPanelUI::OnDisable() {
    if (CharacterUpgradeManager* upgrades = CharacterUpgradeManager::Instance.Get())
        upgrades->OnUpgradeChanged.UnsubscribeAll(*this);
    if (TutorialQuestManager* tutorial = TutorialQuestManager::Instance.Get())
        tutorial->OnTutorialStateChanged.UnsubscribeAll(*this);
}

// The flag guards against a second wiring, after which one press would run its handler twice.
void CharacterPanelUI::EnsureInit() {
    if (_initialized) return;
    _initialized = true;
    if (backButton) backButton->OnClick.Subscribe(this, [this] { ClosePanel(); });
    if (closeButton) closeButton->OnClick.Subscribe(this, [this] { ClosePanel(); });
    for (int tab = 0; tab < TAB_COUNT; ++tab)
        if (const Ref<Toggle>& button = tabButtons[tab])
            button->OnValueChanged.Subscribe(this, [this, tab](bool on) {
                // Only a toggle going on selects its tab. Acting on the one going off as well
                // would select the tab being left. The tab number is captured by value, since the
                // loop variable moves on.
                if (on) SelectTab(tab);
            });
    if (showStatsButton) showStatsButton->OnClick.Subscribe(this, [this] { OpenStatsDetail(); });
    if (closeStatsButton) closeStatsButton->OnClick.Subscribe(this, [this] { CloseStatsDetail(); });
    if (titleButton)
        titleButton->OnClick.Subscribe(this, [this] {
            if (titlePanelUI) titlePanelUI->Open();
        });
    // For the panel's whole life, open or not, so that the title it shows is never stale.
    if (TitleSystem* titles = TitleSystem::Instance.Get())
        titles->OnTitleChanged.Subscribe(this, [this] { RefreshTitleDisplay(); });
    // Each handler keeps its own slot number and asks for the equipped piece at the press, so a
    // later change of equipment needs no new wiring.
    for (int slot = 0; slot < EQUIP_SLOT_COUNT; ++slot)
        if (const Ref<Button>& button = equipSlotButtons[slot])
            button->OnClick.Subscribe(this, [this, slot] { ShowEquipDetail(slot); });
    if (equipDetailCloseButton)
        equipDetailCloseButton->OnClick.Subscribe(this, [this] {
            if (equipDetailPopup) equipDetailPopup->SetActive(false);
        });
}

// The owner goes active first, since the panel can be opened while its object is off. EnsureInit
// then covers the case where OnStart has not run yet. RefreshEquipSlots also hides a detail popup
// left open from last time.
void CharacterPanelUI::OpenPanel() {
    if (!Owner().ActiveSelf()) Owner().SetActive(true);
    EnsureInit();
    if (characterPanel) characterPanel->SetActive(true);
    if (statsDetailPanel) statsDetailPanel->SetActive(false);
    SelectTab(TAB_HERO);
    RefreshAll();
    RefreshEquipSlots();
}

// OpenPanel selects the hero tab first, so an index that is locked or out of range leaves the
// panel on the tab chosen there.
void CharacterPanelUI::OpenAtTab(int tabIndex) {
    OpenPanel();
    SelectTab(tabIndex);
}

void CharacterPanelUI::ClosePanel() {
    if (characterPanel) characterPanel->SetActive(false);
    if (statsDetailPanel) statsDetailPanel->SetActive(false);
}

void CharacterPanelUI::TogglePanel() {
    if (IsOpen()) {
        ClosePanel();
    } else {
        OpenPanel();
    }
}

// Asks for activity in the whole hierarchy: a panel that is itself on but under an inactive parent
// counts as closed, and TogglePanel then opens it.
bool CharacterPanelUI::IsOpen() const {
    return characterPanel && characterPanel->ActiveInHierarchy();
}

// Locks apply only when the tab has a gate, a tutorial manager exists and the feature is still
// locked. Without a tutorial manager all tabs are open.
bool CharacterPanelUI::IsTabUnlocked(int tabIndex) const {
    const std::optional<TutorialFeature> gate = TabFeature(tabIndex);
    const TutorialQuestManager* tutorial = TutorialQuestManager::Instance.Get();
    return !gate || !tutorial || tutorial->IsFeatureUnlocked(*gate);
}

// Updates the buttons and overlays but does not move the selection; a tab already showing stays,
// whatever its lock becomes.
void CharacterPanelUI::ApplyTutorialLocks() {
    for (int tab = 0; tab < TAB_COUNT; ++tab) {
        const bool unlocked = IsTabUnlocked(tab);
        if (tabButtons[tab]) tabButtons[tab]->interactable = unlocked;
        if (tabLockedOverlays[tab]) tabLockedOverlays[tab]->SetActive(!unlocked);
    }
}

// Serves both presses and calls from code. An index out of range is ignored, and a locked tab
// leaves _selectedTab and the contents as they were.
void CharacterPanelUI::SelectTab(int index) {
    if (index < 0 || index >= TAB_COUNT) return;
    if (!IsTabUnlocked(index)) {
        // A tab that cannot be chosen leaves the strip on the one that shows.
        if (tabButtons[_selectedTab]) tabButtons[_selectedTab]->SetIsOnWithoutNotify(true);
        return;
    }
    _selectedTab = index;
    for (int tab = 0; tab < TAB_COUNT; ++tab) {
        if (tabHighlights[tab]) tabHighlights[tab]->SetActive(tab == index);
        if (tabContents[tab]) tabContents[tab]->SetActive(tab == index);
    }
    // Needed when the tab is chosen by code and its toggle is still off. Setting it without notice
    // keeps OnValueChanged from calling SelectTab again.
    if (tabButtons[index] && !tabButtons[index]->IsOn()) tabButtons[index]->SetIsOnWithoutNotify(true);
    const Object* shown = tabContents[index].Get();
    if (!shown) return;
    // A tab component may sit on the content object itself or somewhere below it; both count as
    // hosted.
    auto hostedBy = [shown](const Component* tab) {
        return tab && (&tab->Owner() == shown || tab->Owner().IsChildOf(*shown));
    };
    // Contents are switched before this, and the refresh runs on every selection, so choosing the
    // same tab again redraws it too. A tab hosted elsewhere is left alone.
    if (hostedBy(awakeningTab.Get())) awakeningTab->Refresh();
    if (hostedBy(skinTab.Get())) skinTab->Refresh();
}

// Without a hero nothing is touched, the title included, and the panel keeps what it last showed.
void CharacterPanelUI::RefreshAll() {
    const PlayerController* hero = PlayerController::Instance.Get();
    if (!hero) return;
    if (characterName) {
        // The name the player typed is shown as typed.
        characterName->style.markup = false;
        characterName->SetText(hero->stats.heroName);
    }
    RefreshTitleDisplay();
    RefreshWallet();
    // An empty list means the rows were never built, perhaps because a manager or the template was
    // absent, so the next RefreshAll tries again. Existing rows are only updated, which keeps
    // their objects.
    if (!_upgradeRows.empty()) {
        RefreshUpgradeData();
    } else {
        BuildUpgradeRows();
    }
}

// Kept apart from RefreshAll so that OnRowPressed can update gold and power after an upgrade
// without redrawing the name and title.
void CharacterPanelUI::RefreshWallet() {
    const PlayerController* hero = PlayerController::Instance.Get();
    if (!hero) return;
    WriteText(divinePowerText, NumberFormatter::Format(hero->stats.CombatPower()));
    WriteText(goldText, NumberFormatter::Format(hero->stats.gold));
}

void CharacterPanelUI::RefreshTitleDisplay() {
    if (!characterTitleText) return;
    // Without markup the colour tags would show as plain text. The hero's name has it off for the
    // opposite reason, as tags typed there must not take effect.
    characterTitleText->style.markup = true;
    characterTitleText->SetText(TitleMarkup());
}

// Old rows and their descriptions are cleared before the checks, so an early return leaves both
// lists empty and RefreshAll will build again later.
void CharacterPanelUI::BuildUpgradeRows() {
    for (const Ref<CharacterStatRowUI>& row : _upgradeRows)
        if (row) Destroy(row->Owner());
    _upgradeRows.clear();
    _rowInfos.clear();
    CharacterUpgradeManager* upgrades = CharacterUpgradeManager::Instance.Get();
    if (!upgradeRowTemplate || !upgradeListParent || !PlayerController::Instance || !upgrades) return;
    // Keeps the stat's index and looks the manager up at each call, so a row reads the current
    // level, or 0 when there is no manager.
    auto level = [](int stat) {
        return [stat] {
            const CharacterUpgradeManager* manager = CharacterUpgradeManager::Instance.Get();
            return manager ? manager->GetLevel(stat) : 0;
        };
    };
    // Takes one of the hero's getters as a member pointer and calls it on whichever hero exists at
    // that time, giving 0 without one.
    auto base = [](float (PlayerController::*value)() const) {
        return [value] {
            const PlayerController* hero = PlayerController::Instance.Get();
            return hero ? (hero->*value)() : 0.0f;
        };
    };
    auto upgrade = [](int stat) {
        return [stat] {
            if (CharacterUpgradeManager* manager = CharacterUpgradeManager::Instance.Get()) manager->TryUpgrade(stat);
        };
    };
    using Manager = CharacterUpgradeManager;
    // The number in each entry is the step for the preview: with a base attack of 12, SetUpRow
    // shows 12.5 as the next value. The raise itself is made by TryUpgrade, so the preview holds
    // only while this step matches what a level adds.
    _rowInfos = {
        {"Attack", iconAttack, level(Manager::ATK), base(&PlayerController::BaseAttack), 0.5f, upgrade(Manager::ATK)},
        {"HP", iconHP, level(Manager::HP), base(&PlayerController::BaseMaxHP), 3.0f, upgrade(Manager::HP)},
        {"Armor Pen", iconArmorPen, level(Manager::ARMOR_PEN), base(&PlayerController::BaseArmorPen), 0.2f,
         upgrade(Manager::ARMOR_PEN)},
        {"Defense", iconDefense, level(Manager::DEF), base(&PlayerController::BaseDefense), 0.35f,
         upgrade(Manager::DEF)},
        {"Magic Resist", iconMagicResist, level(Manager::MRES), base(&PlayerController::BaseMagicResist), 0.35f,
         upgrade(Manager::MRES)},
        {"Magic Pen", iconMagicPen, level(Manager::MAGIC_PEN), base(&PlayerController::BaseMagicPen), 0.2f,
         upgrade(Manager::MAGIC_PEN)},
    };
    for (int index = 0; index < UPGRADE_ROW_COUNT; ++index) {
        Object& row = upgradeRowTemplate(*upgradeListParent);
        row.SetActive(true);
        CharacterStatRowUI* view = row.Get<CharacterStatRowUI>();
        // The template's object may lack the row component, in which case one is added. The row
        // must be in _upgradeRows before SetUpRow, which skips an index beyond that list.
        _upgradeRows.emplace_back(view ? view : &row.Add<CharacterStatRowUI>());
        SetUpRow(index);
    }
}

// Recomputes one row from scratch, so it serves the first build and later updates alike. An index
// past either list is ignored; a negative one is not checked and must not be passed.
void CharacterPanelUI::SetUpRow(int index) {
    const CharacterUpgradeManager* upgrades = CharacterUpgradeManager::Instance.Get();
    if (!upgrades || index >= static_cast<int>(_upgradeRows.size()) || index >= static_cast<int>(_rowInfos.size()))
        return;
    CharacterStatRowUI* row = _upgradeRows[index].Get();
    if (!row) return;
    const RowInfo& info = _rowInfos[index];
    const int level = info.getLevel ? info.getLevel() : 0;
    const int64_t cost = upgrades->GetUpgradeCost(level);
    const bool affordable = upgrades->CanAfford(cost);
    const bool maxed = level >= upgrades->MaxUpgradeLevel();
    const float current = info.getValue ? info.getValue() : 0.0f;
    // The press handler holds the row's index, not a pointer to its data, and so finds the entry
    // that _rowInfos has at the time of the press.
    row->Setup(info.statName, info.icon, level, current, current + info.perLevel, cost, affordable, maxed,
               [this, index] { OnRowPressed(index); });
}

// Redraws whether or not the upgrade went through. All rows are updated, since paying for one can
// put the others out of reach, and each row carries its own affordable state.
void CharacterPanelUI::OnRowPressed(int index) {
    if (index < static_cast<int>(_rowInfos.size()) && _rowInfos[index].onUpgrade) _rowInfos[index].onUpgrade();
    RefreshUpgradeData();
    RefreshWallet();
}

void CharacterPanelUI::RefreshUpgradeData() {
    for (int index = 0; index < static_cast<int>(_rowInfos.size()); ++index) SetUpRow(index);
}

// Handles levels changed by anyone, not just by this panel's rows. Before the rows exist there is
// nothing to update, and RefreshAll will build them with current values.
void CharacterPanelUI::OnUpgradeChangedExternal() {
    if (!_upgradeRows.empty()) RefreshUpgradeData();
}

// Reads the equipment as it stands at the call; OpenPanel runs it at each opening. Without an
// equipment manager all slots are drawn as empty.
void CharacterPanelUI::RefreshEquipSlots() {
    const EquipmentManager* equipment = EquipmentManager::Instance.Get();
    EquipmentVisualConfig* visuals = EquipmentVisualConfig::Instance.Get();
    for (int slot = 0; slot < EQUIP_SLOT_COUNT; ++slot) {
        const auto item = equipment ? equipment->GetEquipped(static_cast<EquipSlot>(slot)) : nullptr;
        // For an empty slot this changes nothing, while the frame below goes clear and both texts
        // are blanked.
        ShowPieceIcon(equipSlotIcons[slot], item.get(), visuals);
        ShowTierFrame(equipSlotFrames[slot], item.get(),
                      item && visuals ? visuals->GetTierFrame(item->grade.tier) : std::optional<TierFrame>());
        if (item) {
            WriteText(equipSlotGrades[slot], item->grade.Name(), EquipTierColor::Get(item->grade.tier));
        } else {
            WriteText(equipSlotGrades[slot], "");
        }
        // A piece at level 0 shows no mark; level 7 shows "+7".
        if (item && item->enhanceLevel > 0) {
            WriteText(equipSlotReforges[slot], "+" + std::to_string(item->enhanceLevel), WHITE);
        } else {
            WriteText(equipSlotReforges[slot], "");
        }
    }
    // The popup may describe a piece that has since been replaced, so it closes whenever the slots
    // are redrawn.
    if (equipDetailPopup) equipDetailPopup->SetActive(false);
}

// An invalid slot, an empty one or a missing manager returns before the popup is touched, so
// pressing an empty slot neither opens nor closes it.
void CharacterPanelUI::ShowEquipDetail(int slot) {
    const EquipmentManager* equipment = EquipmentManager::Instance.Get();
    if (!equipment || !IsValidSlot(static_cast<EquipSlot>(slot))) return;
    const auto item = equipment->GetEquipped(static_cast<EquipSlot>(slot));
    if (!item) return;
    const std::string grade = item->grade.Name();
    log::Info("[CharPanel] ShowEquipDetail: slot={}, grade={}, affinity={}", EnumName(item->slot), grade,
              EnumName(item->affinity));
    if (equipDetailPopup) equipDetailPopup->SetActive(true);
    EquipmentVisualConfig* visuals = EquipmentVisualConfig::Instance.Get();
    const EquipTier tier = item->grade.tier;
    const Color tierColor = EquipTierColor::Get(tier);
    ShowPieceIcon(equipDetailIcon, item.get(), visuals);
    ShowTierFrame(equipDetailFrame, item.get(), visuals ? visuals->GetTierFrame(tier) : std::optional<TierFrame>());
    // With the visual config the grade is added in brackets after the item's name there; without
    // it the piece's own DisplayName is used as it is.
    const std::string name =
        visuals ? visuals->GetItemName(item->slot, tier, item->affinity, item->weaponType) + " [" + grade + "]"
                : item->DisplayName();
    WriteText(equipDetailName, name, tierColor);
    WriteText(equipDetailGrade, grade, tierColor);
    // The text is written even at level 0, as an empty string, to clear the level of the piece
    // shown before.
    WriteText(equipDetailReforge,
              item->enhanceLevel > 0 ? "Reforge Level: " + std::to_string(item->enhanceLevel) : std::string());
    WriteText(equipDetailStat, item->StatDisplay());
}

// Turns a stat block into display lines in the order shown. It only formats: the caps are labels,
// and no value is limited to them here.
std::vector<CharacterPanelUI::StatLine> CharacterPanelUI::StatLines(const PlayerStats& s) {
    std::vector<StatLine> lines;
    // The cap is in the units shown, after Percent: block chance 0.5 becomes 50 with "%", next to
    // a cap of 75, not 0.75. A cap of 0, the default, leaves the cap text empty.
    auto add = [&lines](std::string name, float value, std::string_view suffix, float cap = 0.0f) {
        std::string shown = NumberFormatter::Format(value) + std::string(suffix);
        std::string capText =
            cap > 0.0f ? "(Max: " + NumberFormatter::Format(cap) + std::string(suffix) + ")" : std::string();
        lines.push_back({std::move(name), std::move(shown), std::move(capText)});
    };
    add("Attack", s.attack, "");
    add("Attack Speed", s.attackSpeed, "", 3.0f);
    add("Armor Penetration", s.armorPenetration, "");
    add("Magic Penetration", s.magicPenetration, "");
    add("Crit Chance", Percent(s.critChance), "%");
    add("Crit Damage", Percent(s.critDamage), "%");
    add("Accuracy", Percent(s.accuracy), "%");
    add("Melee Dmg Increase", Percent(s.meleeDmgIncrease), "%");
    add("Ranged Dmg Increase", Percent(s.rangedDmgIncrease), "%");
    add("Physic Dmg Increase", Percent(s.physicDmgIncrease), "%");
    add("Magic Dmg Increase", Percent(s.magicDmgIncrease), "%");
    add("Dmg to Monster & Boss", Percent(s.damageToMonsterPercent), "%");
    add("Divine Dmg Increase", Percent(s.divineDmgIncrease), "%");
    add("Godslayer Dmg Increase", Percent(s.godslayerDmgIncrease), "%");
    add("Divine Sword Dmg", Percent(s.divineSwordDmgIncrease), "%");
    add("Godslayer Sword Dmg", Percent(s.godslayerSwordDmgIncrease), "%");
    add("Divine Staff Dmg", Percent(s.divineStaffDmgIncrease), "%");
    add("Godslayer Staff Dmg", Percent(s.godslayerStaffDmgIncrease), "%");
    add("Godslayer Scythe Dmg", Percent(s.godslayerScytheDmgIncrease), "%");
    // Left out when the hero has no such bonus, unlike the plain stats, which are listed even at
    // zero. The value is for one stack: 0.02 appears as 2 with "% / stack", not multiplied by the
    // five in the label.
    if (s.ascensionPerStack > 0.0f)
        add("Divine Ascension (x" + std::to_string(ASCENSION_STACKS) + ")", Percent(s.ascensionPerStack), "% / stack");
    // Both lines depend on the high-health bonus being above zero. The constant only builds the
    // labels, "≥50% HP" and "<50% HP"; changing it would not move the point where the bonus
    // switches.
    if (s.executionerHighHPBonus > 0.0f) {
        const std::string split = std::to_string(EXECUTIONER_SPLIT_PERCENT);
        add("Executioner Dmg (≥" + split + "% HP)", Percent(s.executionerHighHPBonus), "%");
        add("Executioner Dmg (<" + split + "% HP)", Percent(s.executionerLowHPBonus), "%");
    }
    add("Dmg to Bleeding Enemy", Percent(s.dmgToBleedingEnemy), "%");
    add("Dmg to Slayer Echo Enemy", Percent(s.dmgToCursedEnemy), "%");
    add("Max HP", s.maxHP, "");
    add("Defense", s.defense, "");
    add("Magic Resist", s.magicResist, "");
    add("HP Regen / sec", Percent(s.hpRegenPercent), "%");
    add("Block Chance", Percent(s.blockChance), "%", 75.0f);
    add("Crit Resist", Percent(s.critResist), "%");
    add("Crit Dmg Reduction", Percent(s.critDamageReduction), "%");
    add("Evasion", Percent(s.evasionChance), "%", 75.0f);
    add("Life Steal", Percent(s.lifeSteal), "%");
    add("Dmg Reduction", Percent(s.damageTakenReduction), "%", 90.0f);
    add("Melee Dmg Taken", Percent(s.meleeDmgTakenReduction), "%");
    add("Ranged Dmg Taken", Percent(s.rangedDmgTakenReduction), "%");
    add("Physic Dmg Taken", Percent(s.physicDmgTakenReduction), "%");
    add("Magic Dmg Taken", Percent(s.magicDmgTakenReduction), "%");
    add("Divine Dmg Resistance", Percent(s.divineDmgResistance), "%");
    add("Godslayer Dmg Resistance", Percent(s.godslayerDmgResistance), "%");
    add("Move Speed", s.moveSpeed, "", 10.0f);
    add("Skill CD Reduction", Percent(s.skillCooldownReduction), "%", 40.0f);
    return lines;
}

// Rebuilds the list from the hero's stats at this moment; it does not follow later changes while
// open. Old rows go before the hero is checked, so without a hero the list ends up empty instead
// of stale.
void CharacterPanelUI::OpenStatsDetail() {
    if (statsDetailPanel) statsDetailPanel->SetActive(true);
    if (!statsListParent) return;
    // Counting down keeps the remaining indices valid even if a destroyed child leaves the list at
    // once.
    for (int i = statsListParent->ChildCount() - 1; i >= 0; --i) Destroy(statsListParent->Child(i));
    const PlayerController* hero = PlayerController::Instance.Get();
    if (!statsRowTemplate || !hero) return;
    for (const StatLine& line : StatLines(hero->stats)) AddStatsRow(line);
}

void CharacterPanelUI::CloseStatsDetail() {
    if (statsDetailPanel) statsDetailPanel->SetActive(false);
}

// Needs both statsRowTemplate and statsListParent to be set, as it uses them unchecked;
// OpenStatsDetail tests them before its loop.
void CharacterPanelUI::AddStatsRow(const StatLine& line) {
    Object& row = statsRowTemplate(*statsListParent);
    row.SetActive(true);
    if (const StatsDetailRowUI* view = row.Get<StatsDetailRowUI>()) {
        WriteText(view->nameText, line.name);
        WriteText(view->valueText, line.value);
        WriteText(view->capText, line.cap);
        return;
    }
    // A row without its component: its texts in order are the name, the value and the cap.
    std::vector<Text*> texts = row.GetAllInChildren<Text>(true);
    // A text on the row object itself is dropped, so that the first one left is the name and the
    // order below holds.
    std::erase_if(texts, [&row](const Text* text) { return &text->Owner() == &row; });
    const std::string* parts[] = {&line.name, &line.value, &line.cap};
    // Stops at the shorter of the two lists: a row with two texts gets the name and value but no
    // cap, and a fourth text keeps its content.
    for (size_t i = 0; i < texts.size() && i < std::size(parts); ++i) texts[i]->SetText(*parts[i]);
}

} // namespace ostras
