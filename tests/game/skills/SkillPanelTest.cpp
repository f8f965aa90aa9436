/*
 * Drives the skills window through its own buttons and checks the words, colours and states it
 * shows against the skill system and passive tree behind it. The fixture builds the play screen,
 * the window and the equip pop-up around those two, and a helper loads level and skill points as a
 * save would. Tests then open the window, choose a row by name, press a button and step a frame
 * before reading the result. Weapons are numbered 0 for the sword, 1 for the staff and 2 for the
 * scythe, both in the tabs and in the system's calls.
 */
#include "scenes/screens/skills/SkillPanel.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"
#include "game/liveops/TutorialQuestManager.h"
#include "game/skills/PassiveSkillTree.h"
#include "game/skills/SkillEquipPanelUI.h"
#include "game/skills/SkillPanelUI.h"
#include "game/skills/SkillSlotUI.h"
#include "game/skills/SkillSystem.h"
#include "game/skills/WeaponSkillManager.h"
#include "game/skills/sword/PhantomSlash.h"
#include "game/stage/DivinePowerFeedback.h"
#include "game/stage/HUDManager.h"
#include "rules/frame/PlayerSaveData.h"
#include "scenes/kit/Theme.h"
#include "scenes/screens/stage/PlayScreen.h"

namespace ostras {
namespace {

// Builds one passive. The first entry of `values` is what rank 1 gives, so {5, 10} shows "Next:
// 5.0%" at rank 0 and "Current: 5.0%" at rank 1.
std::shared_ptr<const PassiveSkillSO> Node(std::string name, PassiveType type, int maxRank, std::vector<float> values) {
    auto node = std::make_shared<PassiveSkillSO>();
    node->skillName = std::move(name);
    node->description = "A passive of the test tree.";
    node->icon = "muscle-up";
    node->passiveType = type;
    node->maxRank = maxRank;
    node->rankValues = std::move(values);
    return node;
}

/// The skills window as the play scene lays it out, over the built-in skill catalogue and a small passive tree of
/// our own: the sword's first branch holds "Keen Edge" (2 ranks) before "Deep Cuts", its third branch opens with a
/// cooldown counted in seconds, and the staff's first branch holds one node. No item stock: the skill system's own
/// counts are the fragments and books.
class SkillPanel : public testing::Test {
protected:
    void SetUp() override {
        Input::SetScreenSize({1280.0f, 720.0f});
        Ui::Launch({});
        Object& skills = Object::Create("Skills");
        // Stays inactive until the tree is filled, so the two components go live with their
        // branches in place.
        skills.SetActive(false);
        system = &skills.Add<SkillSystem>();
        tree = &skills.Add<PassiveSkillTree>();
        // Branches run three to a weapon: 0 to 2 are the sword's and 3 is the staff's first. Nodes
        // left unset add no row to the list.
        tree->branches.resize(PassiveSkillTree::BRANCH_COUNT);
        tree->branches[0].nodes[0] = Node("Keen Edge", PassiveType::BladeStrike, 2, {5.0f, 10.0f});
        tree->branches[0].nodes[1] = Node("Deep Cuts", PassiveType::SwordTraining, 3, {4.0f, 8.0f, 12.0f});
        tree->branches[2].nodes[0] = Node("Undying", PassiveType::ImmortalBlade, 2, {60.0f, 45.0f});
        tree->branches[3].nodes[0] = Node("Ward", PassiveType::ArcaneVitality, 5, {2.0f});
        skills.SetActive(true);

        Object& panels = Object::Create("Play screen panels");
        // The same holds for the panels: their widgets are built and the HUD is given its panel
        // before anything here becomes active.
        panels.SetActive(false);
        hud = &panels.Add<HUDManager>();
        screens::BuildPlayScreen(*hud, panels.Add<DivinePowerFeedback>());
        panel = &panels.Add<SkillPanelUI>();
        equip = &panels.Add<SkillEquipPanelUI>();
        screens::BuildSkillPanel(*panel, *equip);
        hud->skillPanelRef = panel;
        panels.SetActive(true);
        Step();
    }
    // SetUp launches the UI and creates its objects anew for each test, so the engine has to go
    // down in between.
    void TearDown() override { Engine::Shutdown(); }

    static void Step() { Engine::Step(1.0 / 60); }

    /// Levels the system to `level` the way a save restores it, with the given pools.
    void Restore(int level, int sword, int staff, int scythe = 0) {
        // Whatever is not set below keeps the defaults of a new save record, so the tests set
        // fragments and books after calling this, not before.
        SkillSystemSaveData data;
        data.systemLevel = level;
        data.swordSkillPoints = sword;
        data.staffSkillPoints = staff;
        data.scytheSkillPoints = scythe;
        system->FromSaveData(data);
    }

    // Finds a row by the skill's name, passing over rows without data. An unknown name fails the
    // test but still hands back the first row, so the caller has something to refer to. Tests look
    // a row up again after each change instead of keeping the reference, because the list can be
    // rebuilt.
    SkillSlotUI& RowNamed(std::string_view name) const {
        for (const Ref<SkillSlotUI>& row : panel->Rows())
            if (row && row->Data() && row->Data()->skillName == name) return *row;
        ADD_FAILURE() << "no row " << name;
        return *panel->Rows().front();
    }
    // Selects a row as a player would, then runs a frame so the detail pane can settle before it
    // is read.
    void Choose(std::string_view name) {
        RowNamed(name).slotButton->Click();
        Step();
    }
    // An unwired label reads "(none)", which keeps it apart from a label that is present but
    // empty.
    static std::string Words(const Ref<Text>& text) { return text ? text->Get() : std::string("(none)"); }
    // Tells whether the button is there at all; whether it can be pressed is a separate question,
    // asked through its interactable flag.
    bool EquipShown() const { return panel->equipSkillButton->Owner().ActiveSelf(); }

    Ref<SkillSystem> system;
    Ref<PassiveSkillTree> tree;
    Ref<HUDManager> hud;
    Ref<SkillPanelUI> panel;
    Ref<SkillEquipPanelUI> equip;
};

TEST_F(SkillPanel, OpensOnTheSwordTabWithItsSkillsThenItsPassivesAndNoDetail) {
    Restore(9, 0, 0);
    system->SetSkillFragments(15);
    hud->tabSkills->Click();
    Step();
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_TRUE(panel->weaponTabButtons[0]->IsOn());
    EXPECT_EQ(Words(panel->weaponTabLabels[2]), "Scythe");

    std::vector<std::string> names;
    for (const Ref<SkillSlotUI>& row : panel->Rows()) names.push_back(row->Data()->skillName);
    // Seven catalogue skills with the basic attack first, then the passives in branch order. The
    // empty second branch leaves no gap between "Deep Cuts" and "Undying".
    EXPECT_EQ(names, (std::vector<std::string>{"Sword Master", "Phantom Slash", "Flash Strike", "Whirlwind Slash",
                                               "Myriad Blades", "Blade Fervor", "Blade Tempest", "Keen Edge",
                                               "Deep Cuts", "Undying"}));
    EXPECT_EQ(Words(RowNamed("Phantom Slash").levelText), "0/15");
    EXPECT_EQ(Words(RowNamed("Sword Master").typeText), "Basic");
    EXPECT_EQ(Words(RowNamed("Phantom Slash").typeText), "Active");
    EXPECT_EQ(Words(RowNamed("Keen Edge").typeText), "Passive");
    EXPECT_EQ(RowNamed("Keen Edge").iconImage->IconName(), "muscle-up");
    EXPECT_FLOAT_EQ(RowNamed("Keen Edge").Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(RowNamed("Deep Cuts").Alpha(), SkillSlotUI::DIMMED_ALPHA) << "its first node is not at rank 2";
    EXPECT_TRUE(RowNamed("Deep Cuts").slotButton->IsInteractable()) << "a dimmed node can still be read";
    EXPECT_FALSE(panel->skillDetailPanel->ActiveSelf());
    EXPECT_TRUE(panel->detailEmptyNote->ActiveSelf());

    // Level 9 with 15 of the 20 fragments: level 10 is a breakthrough, so it costs books too.
    EXPECT_EQ(Words(panel->systemLevelText), "Lv. 9");
    EXPECT_EQ(Words(panel->tierText), "E");
    EXPECT_EQ(Words(panel->tierBonusText), "No bonus");
    EXPECT_EQ(Words(panel->nextTierText), "Next tier at Lv. 10");
    EXPECT_EQ(Words(panel->fragmentCostAmountText), "15 / 20");
    EXPECT_EQ(panel->fragmentCostAmountText->color, kit::theme::BAD);
    EXPECT_FALSE(panel->fragmentCostCheck->ActiveSelf());
    EXPECT_TRUE(panel->bookCostSlot->ActiveSelf());
    EXPECT_EQ(Words(panel->bookCostAmountText), "0 / 5");
    // Both costs fall short here, 15 of 20 fragments and none of 5 books.
    EXPECT_FALSE(panel->upgradeSystemButton->interactable);
    EXPECT_FLOAT_EQ(panel->upgradeProgressBar->fillAmount, 0.9f);
    EXPECT_EQ(Words(panel->fragmentCountText), "15");
    EXPECT_EQ(Words(panel->skillPointsText), "Sword SP: 0");
    // Pressed anyway, the refused level-up changes nothing, the chosen row included.
    Choose("Flash Strike");
    // Calls the handler directly because the button is disabled and a click would not get this
    // far, so it is the refusal behind the button that is tested.
    panel->OnUpgradeSystem();
    EXPECT_EQ(system->SystemLevel(), 9);
    EXPECT_EQ(Words(panel->fragmentCostAmountText), "15 / 20");
    EXPECT_TRUE(panel->skillDetailPanel->ActiveSelf());
    EXPECT_EQ(Words(panel->skillDetailName), "Flash Strike");

    // The staff's tab lists its own rows and points; the window opens on the sword again.
    Restore(9, 0, 3, 7);
    panel->weaponTabButtons[1]->SetIsOn(true);
    Step();
    // The staff's seven catalogue skills plus its one passive, "Ward".
    EXPECT_EQ(panel->Rows().size(), 8U);
    EXPECT_EQ(Words(panel->skillPointsText), "Staff SP: 3");
    panel->weaponTabButtons[2]->SetIsOn(true);
    EXPECT_EQ(Words(panel->skillPointsText), "Scythe SP: 7");
    hud->tabSkills->Click();
    EXPECT_FALSE(panel->IsOpen()) << "the tab closes the window it opened";
    hud->tabSkills->Click();
    // The scythe's tab was showing when the window closed, so this proves that opening resets the
    // tab rather than remembering it.
    EXPECT_EQ(panel->SelectedWeapon(), 0);
    EXPECT_TRUE(panel->weaponTabButtons[0]->IsOn());
}

TEST_F(SkillPanel, TheBarRunsFromTheLastBreakthroughToTheNext) {
    struct Case {
        int level;
        int next;
        float fill;
    };
    // The fill is the share of the stretch covered so far: 45 lies between 40 and 60, giving 5 /
    // 20 = 0.25, and 11 gives 1 / 10. Level 10 itself is still measured from zero, 10 / 20 = 0.5,
    // and the new stretch starts counting at 11. A next level of -1 means no breakthrough is left,
    // and the bar is then full at whatever level.
    for (auto [level, next, fill] : {Case{1, 10, 0.1f},
                                     {9, 10, 0.9f},
                                     {10, 20, 0.5f},
                                     {11, 20, 0.1f},
                                     {45, 60, 0.25f},
                                     {100, -1, 1.0f},
                                     {250, -1, 1.0f}})
        EXPECT_FLOAT_EQ(SkillPanelUI::BreakthroughProgress(level, next), fill) << level;

    Restore(100, 0, 0);
    // Exactly the fragments the next level costs, so the count reads 0 once it is bought.
    system->SetSkillFragments(12000);
    system->SetBreakthroughBooks(15);
    panel->OpenPanel();
    EXPECT_EQ(Words(panel->nextTierText), "Max tier reached");
    EXPECT_FLOAT_EQ(panel->upgradeProgressBar->fillAmount, 1.0f);
    EXPECT_EQ(Words(panel->tierText), "SSS");
    EXPECT_EQ(panel->fragmentCostAmountText->color, kit::theme::TEXT);
    EXPECT_TRUE(panel->fragmentCostCheck->ActiveSelf());
    // An assertion rather than an expectation, since the click below depends on the button being
    // live.
    ASSERT_TRUE(panel->upgradeSystemButton->interactable);

    // Levelling up spends both and closes the detail; every pool gains its point.
    Choose("Phantom Slash");
    panel->upgradeSystemButton->Click();
    Step();
    EXPECT_EQ(system->SystemLevel(), 101);
    EXPECT_EQ(Words(panel->systemLevelText), "Lv. 101");
    EXPECT_EQ(Words(panel->fragmentCountText), "0");
    EXPECT_EQ(Words(panel->skillPointsText), "Sword SP: 1");
    EXPECT_FALSE(panel->skillDetailPanel->ActiveSelf());
    // An index of -1 means no row is chosen.
    EXPECT_EQ(panel->SelectedIndex(), -1);
    // With the fragments gone, the following level cannot be paid for.
    EXPECT_FALSE(panel->upgradeSystemButton->interactable);
}

TEST_F(SkillPanel, AnActiveRowShowsItsStatsCooldownTagsAndEquipState) {
    // Sword points are zero while the staff has four, so a panel that looked at the wrong pool
    // would offer an upgrade.
    Restore(5, 0, 4);
    panel->OpenPanel();

    Choose("Sword Master");
    EXPECT_EQ(Words(panel->skillDetailLevel), "Lv. 0 / 15");
    // Level 0 already has a damage figure, the base of 100%, and the next line previews level 1.
    EXPECT_EQ(Words(panel->skillDetailCurrentStats), "Damage: 100%");
    EXPECT_EQ(Words(panel->skillDetailNextStats), "→ Damage: 105%");
    EXPECT_EQ(Words(panel->skillDetailTags), "Active, Melee, Physic");
    EXPECT_FALSE(EquipShown()) << "the basic attack has no slot";
    EXPECT_TRUE(RowNamed("Sword Master").IsSelected());

    Choose("Blade Fervor");
    // The stat line follows the skill: this one raises critical chance and shows no damage, and
    // its cooldown has a line of its own in both blocks.
    EXPECT_EQ(Words(panel->skillDetailCurrentStats), "Crit Chance: 0%\nCooldown: 10.0s");
    EXPECT_EQ(Words(panel->skillDetailNextStats), "→ Crit Chance: 5%\n→ Cooldown: 10.0s");
    EXPECT_EQ(Words(panel->skillDetailTags), "Active");
    ASSERT_TRUE(EquipShown());
    EXPECT_EQ(Words(panel->equipSkillButtonText), "Equip");
    EXPECT_TRUE(panel->equipSkillButton->interactable);
    EXPECT_FALSE(RowNamed("Sword Master").IsSelected());

    // No sword points while the staff has some: the upgrade is refused and nothing moves.
    Choose("Phantom Slash");
    EXPECT_EQ(Words(panel->equipSkillButtonText), "Equipped");
    EXPECT_FALSE(panel->equipSkillButton->interactable);
    EXPECT_EQ(Words(panel->skillRequirementText), "Requires 1 Skill Point");
    EXPECT_FALSE(panel->upgradeSkillButton->interactable);
    // Goes past the disabled button, so the level staying at 0 is the system's own refusal.
    panel->OnUpgradeSkill();
    // Here the index counts the basic attack as 0, which puts "Phantom Slash" at 1. Equip ids
    // start one skill later, so there the same skill is 0.
    EXPECT_EQ(system->GetSkill(0, 1)->currentLevel, 0);
    EXPECT_EQ(Words(panel->skillDetailLevel), "Lv. 0 / 15");

    // With points, a level is bought and everything that shows it moves.
    Restore(5, 2, 4);
    Choose("Phantom Slash");
    panel->upgradeSkillButton->Click();
    Step();
    EXPECT_EQ(system->GetSkill(0, 1)->currentLevel, 1);
    EXPECT_EQ(Words(panel->skillDetailLevel), "Lv. 1 / 15");
    // The current block now shows level 1 and the next block level 2.
    EXPECT_EQ(Words(panel->skillDetailCurrentStats), "Damage: 158%\nCooldown: 5.9s");
    EXPECT_EQ(Words(panel->skillDetailNextStats), "→ Damage: 166%\n→ Cooldown: 5.8s");
    EXPECT_EQ(Words(RowNamed("Phantom Slash").levelText), "Lv.1/15");
    // One of the two restored points is spent.
    EXPECT_EQ(Words(panel->skillPointsText), "Sword SP: 1");
    EXPECT_TRUE(RowNamed("Phantom Slash").IsSelected()) << "the chosen row stays chosen through the redraw";
}

TEST_F(SkillPanel, ASkillsTagLineIsTheOneItsComponentDeals) {
    // The other tests have no hero in the scene. This one is built inactive so that its tag is set
    // before the skill goes live.
    Object& hero = Object::Create("Hero");
    hero.SetActive(false);
    hero.Add<WeaponSkillManager>();
    // Ranged magic is deliberately unlike the sword's own melee physical tag, so the line can only
    // have come from the component.
    hero.Add<PhantomSlash>().damageTag = {DamageRange::Ranged, DamageElement::Magic};
    hero.SetActive(true);
    Step();
    panel->OpenPanel();
    Choose("Phantom Slash");
    EXPECT_EQ(Words(panel->skillDetailTags), "Active, Ranged, Magic");
    Choose("Flash Strike");
    EXPECT_EQ(Words(panel->skillDetailTags), "Active, Melee, Physic") << "a skill the hero lacks reads the weapon's";
}

TEST_F(SkillPanel, AClosedPassiveNamesWhatOpensItAndAnOpenOneBuysRanks) {
    // Three points pay for both ranks of "Keen Edge" and leave one over.
    Restore(5, 3, 0);
    panel->OpenPanel();

    Choose("Deep Cuts");
    EXPECT_EQ(Words(panel->skillDetailLevel), "Rank 0 / 3");
    EXPECT_EQ(Words(panel->skillDetailTags), "Passive");
    EXPECT_EQ(Words(panel->skillDetailCurrentStats), "Not ranked yet");
    // A closed node previews no next value; the requirement line takes its place.
    EXPECT_EQ(Words(panel->skillDetailNextStats), "");
    EXPECT_EQ(Words(panel->skillRequirementText), "Requires Keen Edge Rank 2");
    EXPECT_FALSE(panel->upgradeSkillButton->interactable);
    EXPECT_FALSE(EquipShown());

    Choose("Keen Edge");
    EXPECT_EQ(Words(panel->skillDetailNextStats), "→ Next: 5.0%");
    panel->upgradeSkillButton->Click();
    Step();
    EXPECT_EQ(Words(panel->skillDetailLevel), "Rank 1 / 2");
    EXPECT_EQ(Words(panel->skillDetailCurrentStats), "Current: 5.0%");
    EXPECT_EQ(Words(panel->skillDetailNextStats), "→ Next: 10.0%");
    EXPECT_EQ(Words(RowNamed("Keen Edge").levelText), "Lv.1/2");
    panel->upgradeSkillButton->Click();
    Step();
    EXPECT_EQ(Words(panel->skillDetailNextStats), "MAX RANK");
    EXPECT_EQ(Words(panel->skillUpgradeCostText), "MAX");
    EXPECT_EQ(Words(panel->skillRequirementText), "");
    EXPECT_FALSE(panel->upgradeSkillButton->interactable);
    // Rank 2 was the condition shown earlier, so the dimming lifts as soon as the second rank is
    // bought.
    EXPECT_FLOAT_EQ(RowNamed("Deep Cuts").Alpha(), 1.0f) << "the next node opened";
    EXPECT_EQ(Words(panel->skillPointsText), "Sword SP: 1");

    // A cooldown passive counts seconds.
    tree->branches[2].ranks[0] = 1;
    panel->RebuildSkillList();
    Choose("Undying");
    EXPECT_EQ(Words(panel->skillDetailCurrentStats), "Current: 60.0s");
    EXPECT_EQ(Words(panel->skillDetailNextStats), "→ Next: 45.0s");
    // The suffix depends on the passive's type, not on its values.
    EXPECT_TRUE(SkillPanelUI::IsSecondsSuffix(PassiveType::GravityRift));
    EXPECT_FALSE(SkillPanelUI::IsSecondsSuffix(PassiveType::CrisisNova));
}

TEST_F(SkillPanel, EquippingPutsTheSkillInTheChosenSlotAndARefusalChangesNothing) {
    panel->OpenPanel();
    Choose("Blade Fervor");
    panel->equipSkillButton->Click();
    Step();
    ASSERT_TRUE(equip->IsOpen());
    EXPECT_EQ(Words(equip->titleText), "Equip Blade Fervor");
    std::vector<std::string> slots;
    // The slots start out holding the first four active skills in list order.
    for (const Ref<Text>& name : equip->slotSkillNameTexts) slots.push_back(Words(name));
    EXPECT_EQ(slots, (std::vector<std::string>{"Phantom Slash", "Flash Strike", "Whirlwind Slash", "Myriad Blades"}));
    EXPECT_EQ(Words(equip->slotNumberTexts[3]), "4");
    EXPECT_FALSE(equip->confirmButton->interactable) << "no slot chosen yet";

    equip->slotButtons[1]->Click();
    EXPECT_TRUE(equip->slotHighlights[1]->ActiveSelf());
    EXPECT_FALSE(equip->slotHighlights[0]->ActiveSelf());
    ASSERT_TRUE(equip->confirmButton->interactable);
    equip->confirmButton->Click();
    Step();
    EXPECT_FALSE(equip->IsOpen());
    // Blade Fervor has equip id 4, the fifth skill after the basic attack. It replaces id 1, Flash
    // Strike, in the second slot and the other three stay put.
    EXPECT_EQ(system->GetEquippedSkills(0), (std::array<int, 4>{0, 4, 2, 3}));
    EXPECT_EQ(Words(panel->equipSkillButtonText), "Equipped");
    Choose("Flash Strike");
    EXPECT_EQ(Words(panel->equipSkillButtonText), "Equip") << "it left its slot";

    // A skill already in a slot is refused: the pop-up closes and the slots stay.
    equip->Open(0, 0, "Phantom Slash", [] { ADD_FAILURE() << "a refusal reports no equip"; });
    equip->SelectSlot(2);
    equip->Confirm();
    EXPECT_FALSE(equip->IsOpen());
    EXPECT_EQ(system->GetEquippedSkills(0), (std::array<int, 4>{0, 4, 2, 3}));
    // Closing forgets the skill that was being placed; -1 stands for none.
    EXPECT_EQ(equip->SkillId(), -1);
    // The basic attack has no slot to open.
    equip->Open(0, -1, "Sword Master", nullptr);
    EXPECT_FALSE(equip->IsOpen());
}

TEST_F(SkillPanel, ASkillTheTutorialHasNotOpenedCannotBeEquipped) {
    // Without a tutorial in the scene this same skill reads "Equip", so the lock comes from the
    // manager added here.
    auto& tutorial = Object::Create("Tutorial").Add<TutorialQuestManager>();
    PlayerSaveData record;
    record.tutorialQuestIndex = 0;
    tutorial.FromSaveData(&record);
    Step();
    // Equip id 4 is Blade Fervor. If a new record already opened it, the checks below would prove
    // nothing.
    ASSERT_FALSE(tutorial.IsSkillUnlocked(4));
    panel->OpenPanel();
    Choose("Blade Fervor");
    EXPECT_EQ(Words(panel->equipSkillButtonText), "Locked");
    EXPECT_FALSE(panel->equipSkillButton->interactable);
}

TEST_F(SkillPanel, ResetRefundsTheTabsWeaponAndKeepsItsSlots) {
    Restore(10, 6, 2);
    // Puts id 5, Blade Tempest, in the first slot. A reset that restored the default slots would
    // otherwise look the same as one that left them alone.
    ASSERT_TRUE(system->EquipSkill(0, 0, 5));
    panel->OpenPanel();
    // Four purchases at one point each take the sword's six down to two: two levels of one skill,
    // one of the basic attack and one passive rank. "Keen Edge" comes last so that it is still the
    // chosen row when the reset happens.
    for (const char* name : {"Phantom Slash", "Phantom Slash", "Sword Master", "Keen Edge"}) {
        Choose(name);
        panel->upgradeSkillButton->Click();
    }
    Step();
    ASSERT_EQ(Words(panel->skillPointsText), "Sword SP: 2");
    // Gives the staff something to lose, so a reset that reached beyond the open tab would show.
    ASSERT_TRUE(system->UpgradeSkill(1, 1));

    panel->resetSkillsButton->Click();
    Step();
    // The two unspent points plus the four spent, so the passive's rank is refunded into the same
    // pool as the skill levels.
    EXPECT_EQ(system->GetSkillPoints(0), 6);
    EXPECT_EQ(system->GetSkillPoints(1), 1) << "the staff keeps its level and its point spent";
    EXPECT_EQ(system->GetSkill(1, 1)->currentLevel, 1);
    EXPECT_EQ(tree->GetRank(0, 0), 0);
    EXPECT_EQ(system->GetEquippedSkills(0), (std::array<int, 4>{5, 1, 2, 3}));
    EXPECT_EQ(Words(panel->skillPointsText), "Sword SP: 6");
    EXPECT_EQ(Words(RowNamed("Phantom Slash").levelText), "0/15");
    EXPECT_EQ(Words(panel->skillDetailLevel), "Rank 0 / 2") << "the chosen passive shows its refund";
}

} // namespace
} // namespace ostras
