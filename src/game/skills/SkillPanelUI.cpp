/*
 * Draws the skills window from one shared selection: a weapon, a row index, a passive flag and,
 * for passives, a branch. Opening the window looks up the skill system and passive tree,
 * subscribes to the skill system's events and selects the first tab; from then on, tab and row
 * clicks change the selection and redraw what depends on it. Upgrade, equip and reset presses go
 * to the skill system, the passive tree or the equip pop-up, and the window is then redrawn from
 * their state. List rows are destroyed and rebuilt on each full refresh, so the selection lives in
 * indices rather than in the rows, and the highlight is worked out again afterwards.
 */
#include "game/skills/SkillPanelUI.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/frame/NumberFormatter.h"
#include "game/frame/SaveSystem.h"
#include "game/hero/PlayerController.h"
#include "game/liveops/TutorialQuestManager.h"
#include "game/skills/PassiveSkillTree.h"
#include "game/skills/SkillEquipPanelUI.h"
#include "game/skills/SkillSlotUI.h"
#include "game/skills/SkillSystem.h"
#include "game/skills/WeaponSkillManager.h"

namespace ostras {
namespace {

/// The levels the progress bar runs between: the start, then every breakthrough.
constexpr std::array<int, 8> BREAKTHROUGH_PROGRESS_MARKS{0, 10, 20, 30, 40, 60, 80, 100};
constexpr const char* NEEDS_A_SKILL_POINT = "Requires 1 Skill Point";

/// "15 / 20", tinted by whether what is held covers the cost.
void DrawSkillCost(const Ref<Text>& amount, const Ref<Object>& check, int have, int cost, Color shortColor,
                   Color metColor) {
    if (amount) {
        amount->SetText(NumberFormatter::Format(have) + " / " + NumberFormatter::Format(cost));
        // Holding exactly the cost counts as met: 20 of 20 gets the met colour and the check mark,
        // 19 of 20 the short colour and no mark.
        amount->color = have < cost ? shortColor : metColor;
    }
    SetShown(check, have >= cost);
}

/// "s" for the passives that count seconds, "%" for the rest.
const char* PassiveValueUnit(PassiveType type) {
    return SkillPanelUI::IsSecondsSuffix(type) ? "s" : "%";
}

/// What the list shows of a passive node: its name, words and icon, its rank out of its highest, and its first value.
SkillSlotData PassiveSlotData(const PassiveSkillSO& node, int rank) {
    // A passive node is put into the same structure as a weapon skill, so that one row builder can
    // serve both kinds.
    SkillSlotData data;
    data.skillName = node.skillName;
    data.description = node.description;
    data.icon = node.icon;
    data.isBasicAttack = false;
    data.isPassive = true;
    data.valueSuffix = PassiveValueUnit(node.passiveType);
    data.currentLevel = rank;
    data.maxLevel = node.maxRank;
    // The first rank's value is used whatever the current rank is, and a node without values shows
    // 0. With no growth per level set, the row does not stand for the value at the current rank;
    // RefreshPassiveDetail() asks the node for that.
    data.baseDamagePercent = node.rankValues.empty() ? 0.0f : node.rankValues.front();
    data.damagePerLevel = 0.0f;
    return data;
}

} // namespace

void SkillPanelUI::OnCreate() {
    Instance = this;
}

void SkillPanelUI::OnDestroy() {
    // Cleared only while it still points here, so destroying an older panel does not unregister a
    // newer one that has taken its place.
    if (Instance.Get() == this) Instance.Reset();
}

void SkillPanelUI::OnStart() {
    Initialize();
}

void SkillPanelUI::Initialize() {
    // Reached from both OnStart() and OpenPanel(), whichever comes first. Without the guard each
    // button would be subscribed twice, and one press on upgrade would spend twice.
    if (_initialized) return;
    _initialized = true;
    const auto wire = [this](const Ref<Button>& button, std::function<void()> call) {
        if (button) button->OnClick.Subscribe(this, std::move(call));
    };
    wire(backButton, [this] { ClosePanel(); });
    wire(closeButton, [this] { ClosePanel(); });
    for (int i = 0; i < static_cast<int>(weaponTabButtons.size()); ++i)
        if (const Ref<Toggle>& tab = weaponTabButtons[static_cast<size_t>(i)])
            tab->OnValueChanged.Subscribe(this, [this, i](bool on) {
                // Switching tabs also reports the toggle that went off; only the one that went on
                // selects a weapon.
                if (on) SelectWeaponTab(i);
            });
    wire(upgradeSystemButton, [this] { OnUpgradeSystem(); });
    wire(upgradeSkillButton, [this] { OnUpgradeSkill(); });
    wire(equipSkillButton, [this] { OnEquipSkill(); });
    wire(resetSkillsButton, [this] { OnResetSkills(); });
    wire(closeDetailButton, [this] { ShowDetail(false); });
}

void SkillPanelUI::OpenPanel() {
    // The owner may have been left inactive, and the window lies under it, so it is activated
    // before the window is shown.
    if (!Owner().ActiveSelf()) Owner().SetActive(true);
    Initialize();
    _system = SkillSystem::Instance;
    _passiveTree = PassiveSkillTree::Instance;
    if (!skillPanel) return;
    // The flag is set only when a skill system was found, so an opening without one leaves the
    // subscription to a later opening. Further openings do not subscribe again, which would redraw
    // the window several times per event.
    if (!_eventsSubscribed && _system) {
        _eventsSubscribed = true;
        _system->OnSystemUpgraded.Subscribe(this, [this] { RefreshAll(); });
        _system->OnSkillUpgraded.Subscribe(this, [this](int, SkillSlotData&) { RefreshAll(); });
        _system->OnResourceChanged.Subscribe(this, [this] { RefreshResources(); });
    }
    skillPanel->SetActive(true);
    skillPanel->BringToFront();
    // Every opening starts at the first weapon with nothing chosen, whatever was selected when the
    // window was closed. RefreshAll() then adds the system level block, which selecting a tab does
    // not draw.
    SelectWeaponTab(0);
    RefreshAll();
}

void SkillPanelUI::TogglePanel() {
    if (IsOpen())
        ClosePanel();
    else
        OpenPanel();
}

void SkillPanelUI::ClosePanel() {
    SetShown(skillPanel, false);
}

bool SkillPanelUI::IsOpen() const {
    return skillPanel && skillPanel->ActiveInHierarchy();
}

void SkillPanelUI::SelectWeaponTab(int index) {
    _selectedWeapon = index;
    // A row index means something only within its weapon, so a tab change drops the choice before
    // the list is rebuilt and the detail is hidden.
    _selectedSkillIndex = -1;
    _selectedIsPassive = false;
    // Set without notification, because a reported change would call this method again from inside
    // itself.
    for (int i = 0; i < static_cast<int>(weaponTabButtons.size()); ++i)
        if (const Ref<Toggle>& tab = weaponTabButtons[static_cast<size_t>(i)]) tab->SetIsOnWithoutNotify(i == index);
    if (_system)
        for (int i = 0; i < static_cast<int>(weaponTabLabels.size()); ++i)
            if (const WeaponSkillSet* set = _system->GetWeaponSet(i))
                WriteText(weaponTabLabels[static_cast<size_t>(i)], set->weaponName);
    RebuildSkillList();
    if (skillListScroll) skillListScroll->ScrollToStart();
    RefreshResources();
    ShowDetail(false);
}

void SkillPanelUI::RefreshAll() {
    RefreshResources();
    RefreshSystemUpgrade();
    RebuildSkillList();
    // The detail is redrawn only if it already shows with a row chosen; drawing it shows it, so an
    // unconditional call would bring back a detail the player had closed.
    if (skillDetailPanel && skillDetailPanel->ActiveSelf() && _selectedSkillIndex >= 0) RefreshSkillDetail();
}

void SkillPanelUI::ShowDetail(bool shown) {
    SetShown(skillDetailPanel, shown);
    SetShown(detailEmptyNote, !shown);
    // The highlight depends on whether the detail is visible, so it has to be worked out after the
    // visibility has changed.
    MarkSelectedRow();
}

void SkillPanelUI::RebuildSkillList() {
    for (const Ref<SkillSlotUI>& slot : _spawnedSlots)
        if (slot) {
            // Hidden before being destroyed, so an old row cannot appear beside the new ones even
            // if its removal takes effect later.
            slot->Owner().SetActive(false);
            Destroy(slot->Owner());
        }
    // Cleared together, since entry i of one list describes entry i of the other. The row builder
    // below likewise appends to both at once.
    _spawnedSlots.clear();
    _rowKeys.clear();
    if (skillSlotTemplate && skillListParent) {
        const auto spawn = [this](const SkillSlotData& data, RowKey key) -> SkillSlotUI& {
            Object& row = skillSlotTemplate(*skillListParent);
            if (!row.ActiveSelf()) row.SetActive(true);
            auto* slot = row.Get<SkillSlotUI>();
            if (!slot) slot = &row.Add<SkillSlotUI>();
            // The key is captured by value, so a click still names its row after the builder has
            // returned. It also separates skill row 2 from passive node 2, which share an index.
            slot->Setup(data, [this, key] {
                if (key.passive)
                    SelectPassive(key.branch, key.index);
                else
                    SelectActiveRow(key.index);
            });
            _spawnedSlots.emplace_back(*slot);
            _rowKeys.push_back(key);
            return *slot;
        };
        if (const WeaponSkillSet* set = _system ? _system->GetWeaponSet(_selectedWeapon) : nullptr)
            for (int row = 0; row < static_cast<int>(set->skills.size()); ++row)
                spawn(set->skills[static_cast<size_t>(row)], {.passive = false, .branch = 0, .index = row});
        if (_passiveTree) {
            // Branches of all weapons lie in one list, weapon after weapon. With three per weapon,
            // weapon 1 owns branches 3 to 5; the bound on the branch count stops early when the
            // tree holds fewer.
            const int first = PassiveSkillTree::BRANCHES_PER_WEAPON * _selectedWeapon;
            const int branchCount = static_cast<int>(_passiveTree->branches.size());
            for (int branch = first; branch < first + PassiveSkillTree::BRANCHES_PER_WEAPON && branch < branchCount;
                 ++branch)
                for (int node = 0; node < PassiveSkillTree::NODES_PER_BRANCH; ++node) {
                    const PassiveSkillSO* asset = _passiveTree->GetNode(branch, node);
                    if (!asset) continue;
                    SkillSlotUI& slot = spawn(PassiveSlotData(*asset, _passiveTree->GetRank(branch, node)),
                                              {.passive = true, .branch = branch, .index = node});
                    slot.SetLocked(false);
                    // A node that is not unlocked yet is dimmed instead of marked as locked; its
                    // detail names the rank that it waits for.
                    if (!_passiveTree->IsUnlocked(branch, node)) slot.SetDimmed(true);
                }
        }
    }
    SetShown(listEmptyNote, _spawnedSlots.empty());
    MarkSelectedRow();
}

void SkillPanelUI::MarkSelectedRow() {
    const bool detailShown = skillDetailPanel && skillDetailPanel->ActiveSelf();
    for (size_t i = 0; i < _spawnedSlots.size() && i < _rowKeys.size(); ++i) {
        if (!_spawnedSlots[i]) continue;
        const RowKey& key = _rowKeys[i];
        // The branch is compared for passives only. With branch 4, node 2 chosen, node 2 of branch
        // 3 fails on the branch and skill row 2 fails on the passive flag.
        const bool chosen = detailShown && _selectedSkillIndex >= 0 && key.passive == _selectedIsPassive &&
                            key.index == _selectedSkillIndex && (!key.passive || key.branch == _selectedPassiveBranch);
        _spawnedSlots[i]->SetSelected(chosen);
    }
}

void SkillPanelUI::SelectActiveRow(int row) {
    _selectedIsPassive = false;
    _selectedSkillIndex = row;
    RefreshSkillDetail();
}

void SkillPanelUI::SelectPassive(int branch, int node) {
    _selectedIsPassive = true;
    _selectedPassiveBranch = branch;
    _selectedSkillIndex = node;
    RefreshSkillDetail();
}

void SkillPanelUI::OnSkillSlotClicked(int row) {
    // Only the index changes here; the passive flag and branch stay as they were and decide what
    // the index refers to.
    _selectedSkillIndex = row;
    RefreshSkillDetail();
}

void SkillPanelUI::RefreshResources() {
    if (!_system) return;
    WriteText(fragmentCountText, NumberFormatter::FormatComma(_system->SkillFragments()));
    WriteText(breakthroughBookCountText, NumberFormatter::FormatComma(_system->BreakthroughBooks()));
    WriteText(skillPointsText,
              format::Fill("{0}: {1}", {PointsLabel(_selectedWeapon), _system->GetSkillPoints(_selectedWeapon)}));
}

const char* SkillPanelUI::PointsLabel(int weaponIndex) {
    switch (weaponIndex) {
        case 1: return "Staff SP";
        // Weapon 0 and any index without a label of its own read as the sword.
        case 2: return "Scythe SP";
        default: return "Sword SP";
    }
}

float SkillPanelUI::BreakthroughProgress(int level, int nextBreakthrough) {
    // Zero or less stands for no breakthrough left, which RefreshSystemUpgrade() also words as the
    // top tier.
    if (nextBreakthrough <= 0) return 1.0f;
    int previous = 0;
    for (int mark : BREAKTHROUGH_PROGRESS_MARKS)
        if (mark < level) previous = mark;
    const int span = nextBreakthrough - previous;
    // Guards the division. Level 25 with a next breakthrough of 20 would start from 20 and leave a
    // span of 0, and so counts as full.
    if (span <= 0) return 1.0f;
    return Clamp01(static_cast<float>(level - previous) / static_cast<float>(span));
}

void SkillPanelUI::RefreshSystemUpgrade() {
    if (!_system) return;
    const SkillSystem& system = *_system;
    WriteText(systemLevelText, format::Fill("Lv. {0}", {system.SystemLevel()}));
    WriteText(tierText, system.TierName());
    WriteText(tierBonusText, system.TierBonusDisplay());
    const int next = system.NextBreakthroughLevel();
    WriteText(nextTierText, next <= 0 ? std::string("Max tier reached") : format::Fill("Next tier at Lv. {0}", {next}));

    const int fragments = system.SkillFragments();
    const int fragmentCost = system.GetFragmentCost();
    SetShown(fragmentCostSlot, true);
    DrawSkillCost(fragmentCostAmountText, fragmentCostCheck, fragments, fragmentCost, costShortColor, costMetColor);
    const int bookCost = system.GetBookCost();
    // The fragment cost is always on show, while the book cost appears only for a level that asks
    // for books. Its amount is left undrawn when hidden.
    SetShown(bookCostSlot, bookCost > 0);
    if (bookCost > 0)
        DrawSkillCost(bookCostAmountText, bookCostCheck, system.BreakthroughBooks(), bookCost, costShortColor,
                      costMetColor);

    if (upgradeProgressBar) upgradeProgressBar->fillAmount = BreakthroughProgress(system.SystemLevel(), next);
    SetUsable(upgradeSystemButton, system.CanUpgradeSystem());
}

void SkillPanelUI::RefreshSkillDetail() {
    if (_selectedIsPassive) {
        RefreshPassiveDetail();
        return;
    }
    // Hidden before the early returns, so the button cannot linger from an earlier choice when no
    // skill is found. RefreshEquipButton() brings it back at the end where it applies.
    SetShown(equipSkillButton ? Ref<Object>(equipSkillButton->Owner()) : Ref<Object>(), false);
    if (!_system || _selectedSkillIndex < 0) return;
    const SkillSlotData* data = _system->GetSkill(_selectedWeapon, _selectedSkillIndex);
    if (!data) return;
    ShowDetail(true);

    // A skill without an icon leaves the image as it was, since there is nothing to replace it
    // with.
    if (skillDetailIcon && !data->icon.empty()) {
        skillDetailIcon->SetIcon(data->icon);
        skillDetailIcon->color = detailIconColor;
    }
    WriteText(skillDetailName, data->skillName);
    WriteText(skillDetailDescription, data->description);
    WriteText(skillDetailLevel, format::Fill("Lv. {0} / {1}", {data->currentLevel, data->maxLevel}));

    // The tag the skill's own component deals, where there is one.
    std::optional<DamageTag> tag;
    // Row 0 is the basic attack and is not looked up. Without a manager the tag stays unset, and
    // the tag line is built from the skill and weapon alone.
    if (Ref<WeaponSkillManager> manager = WeaponSkillManager::Instance; manager && _selectedSkillIndex > 0)
        tag = manager->GetSkillDamageTag(_selectedWeapon, _selectedSkillIndex);
    WriteText(skillDetailTags, data->GetTagLine(_selectedWeapon, tag));

    // Basic attacks and skills with no base cooldown get no cooldown line, neither for the current
    // level nor for the next.
    const bool withCooldown = !data->isBasicAttack && data->baseCooldown > 0.0f;
    if (data->isPassive) {
        const std::string unit = data->valueSuffix.empty() ? std::string("%") : data->valueSuffix;
        WriteText(skillDetailCurrentStats, format::Fill("Value: {0:F0}{1}", {data->GetDamagePercent(), unit}));
    } else {
        std::string current = format::Fill("{0}: {1:F0}%", {data->StatLabel(), data->GetDamagePercent()});
        if (withCooldown) current += format::Fill("\nCooldown: {0:F1}s", {data->GetCooldown()});
        WriteText(skillDetailCurrentStats, current);
    }

    if (data->IsMaxLevel()) {
        WriteText(skillDetailNextStats, "MAX LEVEL");
    } else if (data->isPassive) {
        const std::string unit = data->valueSuffix.empty() ? std::string("%") : data->valueSuffix;
        WriteText(skillDetailNextStats, format::Fill("→ Value: {0:F0}{1}", {data->GetDamagePercentNextLevel(), unit}));
    } else {
        std::string next = format::Fill("→ {0}: {1:F0}%", {data->StatLabel(), data->GetDamagePercentNextLevel()});
        if (withCooldown) {
            // Worked out here for one level up and never below one second. A base of 10 with 0.5
            // off per level, at level 4, gives 10 - 0.5 * 5 = 7.5.
            const float cooldown = std::max(
                data->baseCooldown - data->cooldownReductionPerLevel * static_cast<float>(data->currentLevel + 1),
                1.0f);
            next += format::Fill("\n→ Cooldown: {0:F1}s", {cooldown});
        }
        WriteText(skillDetailNextStats, next);
    }

    const bool atMax = data->IsMaxLevel();
    WriteText(skillUpgradeCostText, atMax ? "MAX" : "Upgrade");
    // The note appears only when the points are at zero and the skill can still grow. The button
    // below asks the skill system itself, so it can be unusable while the note is blank.
    WriteText(skillRequirementText, !atMax && _system->GetSkillPoints(_selectedWeapon) == 0 ? NEEDS_A_SKILL_POINT : "");
    SetUsable(upgradeSkillButton, _system->CanUpgradeSkill(_selectedWeapon, _selectedSkillIndex));
    RefreshEquipButton(_selectedSkillIndex);
}

void SkillPanelUI::RefreshEquipButton(int row) {
    if (!equipSkillButton) return;
    // The list row and the skill id are numbered differently: the row reads the skill's data, the
    // id serves the equip and tutorial checks.
    const int skillId = SkillSystem::PanelRowToSkillId(row);
    const SkillSlotData* data = _system ? _system->GetSkill(_selectedWeapon, row) : nullptr;
    // The basic attack, passives and ids outside the weapon's equippable range have no slot to go
    // to, so they get no button at all.
    const bool shown =
        data && !data->isPassive && !data->isBasicAttack && skillId >= 0 && skillId < SkillSystem::SKILLS_PER_WEAPON;
    SetShown(Ref<Object>(equipSkillButton->Owner()), shown);
    if (!shown) return;
    const bool equipped = _system->IsSkillEquipped(_selectedWeapon, skillId);
    const Ref<TutorialQuestManager> tutorial = TutorialQuestManager::Instance;
    // With no tutorial manager nothing counts as locked.
    const bool locked = tutorial && !tutorial->IsSkillUnlocked(skillId);
    equipSkillButton->interactable = !equipped && !locked;
    // Being equipped takes precedence in the label, so a skill that is both equipped and locked
    // reads "Equipped". Either state disables the button.
    WriteText(equipSkillButtonText, equipped ? "Equipped" : locked ? "Locked" : "Equip");
}

void SkillPanelUI::RefreshPassiveDetail() {
    // Passives are never equipped through this window, so the button goes away before anything
    // else is checked.
    SetShown(equipSkillButton ? Ref<Object>(equipSkillButton->Owner()) : Ref<Object>(), false);
    if (!_passiveTree || _selectedSkillIndex < 0) return;
    const int branch = _selectedPassiveBranch;
    const int node = _selectedSkillIndex;
    const PassiveSkillSO* asset = _passiveTree->GetNode(branch, node);
    if (!asset) return;
    const int rank = _passiveTree->GetRank(branch, node);
    const bool unlocked = _passiveTree->IsUnlocked(branch, node);
    const bool atMax = rank >= asset->maxRank;
    const char* unit = PassiveValueUnit(asset->passiveType);
    ShowDetail(true);

    if (skillDetailIcon && !asset->icon.empty()) {
        skillDetailIcon->SetIcon(asset->icon);
        skillDetailIcon->color = detailIconColor;
    }
    WriteText(skillDetailName, asset->skillName);
    WriteText(skillDetailDescription, asset->description);
    WriteText(skillDetailLevel, format::Fill("Rank {0} / {1}", {rank, asset->maxRank}));
    WriteText(skillDetailTags, "Passive");
    // At rank 0 there is no current value to show, so the node is not asked for one.
    WriteText(skillDetailCurrentStats, rank <= 0 ? std::string("Not ranked yet")
                                                 : format::Fill("Current: {0:F1}{1}", {asset->GetValue(rank), unit}));
    // The value one rank up is asked for only below the highest rank and only once the node is
    // unlocked, so the lookup never goes past the node's maximum.
    if (atMax)
        WriteText(skillDetailNextStats, "MAX RANK");
    else if (unlocked)
        WriteText(skillDetailNextStats, format::Fill("→ Next: {0:F1}{1}", {asset->GetValue(rank + 1), unit}));
    else
        WriteText(skillDetailNextStats, "");
    WriteText(skillUpgradeCostText, atMax ? "MAX" : "Upgrade");

    std::string requirement;
    // With the highest rank and the lock ruled out, a refused upgrade is put down to the lack of a
    // point.
    if (!atMax && unlocked && !_passiveTree->CanUpgrade(branch, node)) requirement = NEEDS_A_SKILL_POINT;
    if (!atMax && !unlocked) {
        // A locked node names the one before it in its branch and that node's highest rank. If
        // node 2 is locked and node 1 goes up to rank 5, the line asks for node 1 at rank 5.
        const PassiveSkillSO* previous = _passiveTree->GetNode(branch, node - 1);
        requirement = format::Fill("Requires {0} Rank {1}", {previous ? std::string_view(previous->skillName)
                                                                      : std::string_view("previous skill"),
                                                             previous ? previous->maxRank : 0});
    }
    WriteText(skillRequirementText, requirement);
    SetUsable(upgradeSkillButton, _passiveTree->CanUpgrade(branch, node));
    MarkSelectedRow();
}

void SkillPanelUI::OnUpgradeSystem() {
    if (!_system || !_system->UpgradeSystem()) return;
    // On success the detail is hidden and the choice dropped before the refresh, so RefreshAll()
    // skips the detail and marks no row. A refused upgrade returns above and leaves both alone.
    ShowDetail(false);
    _selectedSkillIndex = -1;
    RefreshAll();
}

void SkillPanelUI::OnUpgradeSkill() {
    if (_selectedIsPassive) {
        if (!_passiveTree || _selectedSkillIndex < 0) return;
        _passiveTree->Upgrade(_selectedPassiveBranch, _selectedSkillIndex);
        // The window subscribes to the skill system's events but to none of the passive tree's, so
        // it redraws here itself, whether or not the rank went up.
        RefreshAll();
        return;
    }
    if (_system && _selectedSkillIndex >= 0 && _system->UpgradeSkill(_selectedWeapon, _selectedSkillIndex))
        RefreshAll();
}

void SkillPanelUI::OnEquipSkill() {
    if (!_system || _selectedIsPassive) return;
    if (!equipPanel) {
        log::Warning("[Skill] equipPanel is not assigned on SkillPanelUI.");
        return;
    }
    // Looking the skill up again also covers the case of no chosen row, as a missing entry ends
    // the press here.
    const SkillSlotData* data = _system->GetSkill(_selectedWeapon, _selectedSkillIndex);
    if (!data || data->isBasicAttack) return;
    // Once the skill has taken a slot, the refresh redraws the open detail, and its button changes
    // from "Equip" to "Equipped".
    equipPanel->Open(_selectedWeapon, SkillSystem::PanelRowToSkillId(_selectedSkillIndex), data->skillName,
                     [this] { RefreshAll(); });
}

void SkillPanelUI::OnResetSkills() {
    if (!_system) return;
    // The order matters: skills and passives are both reset before the hero's stats are
    // recalculated, and the save comes last. Saving or recalculating earlier would work from
    // levels and ranks that are about to be cleared.
    _system->ResetSkills(_selectedWeapon);
    _system->ResetPassives(_selectedWeapon);
    if (Ref<PlayerController> hero = PlayerController::Instance) hero->HardRecalcStats();
    if (Ref<SaveSystem> save = SaveSystem::Instance) save->SaveAndSync();
    // Only the list, the detail and the resource counts are redrawn; the block with the system's
    // level and costs is left as it is.
    RebuildSkillList();
    RefreshSkillDetail();
    RefreshResources();
}

bool SkillPanelUI::IsSecondsSuffix(PassiveType type) {
    // These two passives read in seconds, and any other type falls back to percent, so a new
    // passive measured in seconds has to be added here.
    return type == PassiveType::ImmortalBlade || type == PassiveType::GravityRift;
}

} // namespace ostras
