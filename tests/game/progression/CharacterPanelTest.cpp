/*
 * Drives the hero panel through its public calls and button clicks and reads the result from its
 * texts, colours and active flags. SetUp assembles the panel from bare widgets under an inactive
 * holder and switches it on once they are wired, while the gold-upgrade rows go into a separate
 * kit layer. Tests then change the hero's stats, equipment, titles or tutorial progress and open
 * or refresh the panel, because a value written straight into the stats is not redrawn by itself.
 * The stat sheet's lines are also checked without any widgets, through a static function that
 * takes the stats alone.
 */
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
#include "game/frame/NumberFormatter.h"
#include "game/hero/PlayerController.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentManager.h"
#include "game/liveops/TutorialQuestManager.h"
#include "game/progression/CharacterPanelUI.h"
#include "game/progression/CharacterStatRowUI.h"
#include "game/progression/CharacterUpgradeManager.h"
#include "game/progression/TitleSystem.h"
#include "rules/frame/PlayerSaveData.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/progression/UpgradeRow.h"
#include "tests/game/progression/GrowthFixture.h"

namespace ostras {
namespace {

using namespace kit;

// Adds a child that holds nothing but a text. The parent owns the object, so the reference is good
// only while that parent lives.
Text& AddText(Object& parent, std::string name) {
    return Object::Create(std::move(name), &parent).Add<Text>();
}

/// The hero panel with plain parts where the layout would put its widgets: texts, toggles for tabs, and the kit's
/// gold-upgrade rows, over a hero with the base stats of a new save.
struct HeroPanel : test::GrowthFixture {
    CharacterPanelUI* panel = nullptr;
    CharacterUpgradeManager* upgrades = nullptr;
    EquipmentManager* equipment = nullptr;
    // Both are filled by the Layer call in SetUp: screen receives the layer itself and rows the
    // column inside it.
    Ref<Object> screen;
    Ref<Object> rows;

    void SetUp() override {
        GrowthFixture::SetUp();
        Input::SetScreenSize({1280.0f, 720.0f});
        Ui::Launch({});
        upgrades = &Object::Create("Upgrades").Add<CharacterUpgradeManager>();
        equipment = &Object::Create("Equipment").Add<EquipmentManager>();
        // Into hands the column out through rows, which later becomes the panel's
        // upgradeListParent. The rows the panel builds thus land in a real layout of 600 by 600
        // and not in the plain window.
        Layer(screen, theme::LAYER_SCREEN, Column().Into(rows).Place({0.5f, 0.5f}, {600.0f, 600.0f}));
        Object& holder = Object::Create("Hero panel holder");
        // The holder stays inactive while the fields are filled, so that switching it on at the
        // end starts the panel with its parts in place. A part assigned after that point would be
        // missing during start-up.
        holder.SetActive(false);
        panel = &holder.Add<CharacterPanelUI>();
        Object& window = Object::Create("Window", &holder);
        panel->characterPanel = window;
        // The toggle, content and lock of a tab share one index, which is also the number that
        // SelectedTab and OpenAtTab use.
        for (int tab = 0; tab < CharacterPanelUI::TAB_COUNT; ++tab) {
            panel->tabButtons[tab] = Object::Create("Tab" + std::to_string(tab), &window).Add<Toggle>();
            panel->tabContents[tab] = Object::Create("Content" + std::to_string(tab), &window);
            panel->tabLockedOverlays[tab] = Object::Create("Lock" + std::to_string(tab), &window);
        }
        panel->characterName = AddText(window, "Name");
        panel->characterTitleText = AddText(window, "Title");
        panel->divinePowerText = AddText(window, "Power");
        panel->goldText = AddText(window, "Gold");
        // The three arrays are indexed by equipment slot, so entry 0 belongs to the weapon and
        // entry 5 to the ring.
        for (int slot = 0; slot < EQUIP_SLOT_COUNT; ++slot) {
            panel->equipSlotGrades[slot] = AddText(window, "Grade" + std::to_string(slot));
            panel->equipSlotReforges[slot] = AddText(window, "Reforge" + std::to_string(slot));
            panel->equipSlotIcons[slot] = Object::Create("Icon", &window).Add<Image>();
        }
        panel->equipDetailPopup = Object::Create("Detail", &holder);
        panel->equipDetailName = AddText(*panel->equipDetailPopup, "DetailName");
        panel->equipDetailReforge = AddText(*panel->equipDetailPopup, "DetailReforge");
        panel->equipDetailStat = AddText(*panel->equipDetailPopup, "DetailStat");
        panel->statsDetailPanel = Object::Create("Sheet", &holder);
        panel->statsListParent = Object::Create("SheetList", panel->statsDetailPanel.Get());
        panel->upgradeListParent = rows;
        panel->upgradeRowTemplate = screens::UpgradeRow;
        // Activation comes after the last assignment, and the frame that follows lets start-up
        // finish before a test touches the panel.
        holder.SetActive(true);
        Step();
    }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Step(1.0 / 60);
    }
    // An unset reference gives "(none)" instead of an empty string, so a text that was never wired
    // cannot pass for one the panel has cleared.
    static std::string Words(const Ref<Text>& text) { return text ? text->Get() : std::string("(none)"); }
    // Attack is the first of the gold rows. The rows must have been built by opening the panel;
    // with an empty list, at() throws.
    CharacterStatRowUI& AttackRow() const { return *panel->UpgradeRows().at(0); }
};

TEST_F(HeroPanel, OpensOnTheHeroTabWithTheNamePowerGoldAndMortalTitle) {
    // The name carries tags on purpose: they have to come out letter for letter, whereas the title
    // below it does use colour markup.
    hero->stats.heroName = "<b>Vex</b>";
    hero->stats.gold = 1234;
    panel->OpenPanel();
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->SelectedTab(), 0);
    EXPECT_EQ(Words(panel->characterName), "<b>Vex</b>");
    EXPECT_FALSE(panel->characterName->style.markup) << "a name shows as typed";
    EXPECT_EQ(Words(panel->characterTitleText), "<color=#FFFFFF>Mortal</color>") << "without a title system";
    EXPECT_EQ(Words(panel->goldText), "1,234");
    // The expected power is computed from the hero's stats and run through the same formatter, so
    // this checks the wiring and not a particular number.
    EXPECT_EQ(Words(panel->divinePowerText), NumberFormatter::Format(hero->stats.CombatPower()));
    for (int tab = 0; tab < CharacterPanelUI::TAB_COUNT; ++tab)
        EXPECT_EQ(panel->tabContents[tab]->ActiveSelf(), tab == 0) << tab;
    panel->TogglePanel();
    EXPECT_FALSE(panel->IsOpen());
}

TEST_F(HeroPanel, TheTitleFollowsTheTitleSystemForThePanelsLife) {
    auto& titles = Object::Create("Titles").Add<TitleSystem>();
    Step();
    // The fixture's panel started before there was a title system. It is destroyed, and a frame
    // runs, before its replacement is built, so just one panel is left to react.
    Object& holder = panel->Owner();
    Destroy(holder);
    Step();
    // A panel made after the title system hears it from its start.
    Object& again = Object::Create("Again");
    again.SetActive(false);
    // The fixture's pointer is moved to the new panel because the old one is gone. This panel has
    // a title text and no other widgets, so it must start up and follow titles with its remaining
    // references unset.
    panel = &again.Add<CharacterPanelUI>();
    panel->characterTitleText = AddText(again, "Title");
    again.SetActive(true);
    Step();
    // The panel is never opened or refreshed here, so the new text can only come from the title
    // system's own notice.
    titles.UnlockTitle("godlike");
    ASSERT_TRUE(titles.EquipTitle("godlike"));
    EXPECT_EQ(Words(panel->characterTitleText), titles.ActiveTitleMarkup());
    // Looks for the visible word with its closing tag and leaves the colour open.
    EXPECT_NE(Words(panel->characterTitleText).find(">Godlike</color>"), std::string::npos);
}

TEST_F(HeroPanel, ALockedTabIsRefusedAndTheLocksFollowTheTutorial) {
    auto& tutorial = Object::Create("Tutorial").Add<TutorialQuestManager>();
    Step();
    PlayerSaveData early;
    // This early in the tutorial just tabs 0 and 5 are open, so the request for the awakening tab
    // has to be turned down.
    early.tutorialQuestIndex = 2;
    tutorial.FromSaveData(&early);
    panel->ApplyTutorialLocks();
    panel->OpenAtTab(CharacterPanelUI::TAB_AWAKENING);
    // A locked tab does not leave the panel blank: tab 0 stays selected with its content showing.
    EXPECT_EQ(panel->SelectedTab(), 0);
    EXPECT_TRUE(panel->tabContents[0]->ActiveSelf());
    for (int tab = 0; tab < CharacterPanelUI::TAB_COUNT; ++tab) {
        // The button and the overlay must always disagree: an open tab can be pressed and has no
        // lock over it, a closed one is the reverse.
        const bool open = tab == 0 || tab == 5;
        EXPECT_EQ(panel->tabButtons[tab]->interactable, open) << tab;
        EXPECT_EQ(panel->tabLockedOverlays[tab]->ActiveSelf(), !open) << tab;
    }

    // Past the awakening's gate (21) and before the runes' (23).
    PlayerSaveData later;
    later.tutorialQuestIndex = 22;
    tutorial.FromSaveData(&later);
    panel->ApplyTutorialLocks();
    EXPECT_TRUE(panel->IsTabUnlocked(CharacterPanelUI::TAB_AWAKENING));
    EXPECT_FALSE(panel->IsTabUnlocked(CharacterPanelUI::TAB_RUNES));
    panel->OpenAtTab(CharacterPanelUI::TAB_AWAKENING);
    EXPECT_EQ(panel->SelectedTab(), CharacterPanelUI::TAB_AWAKENING);
    EXPECT_TRUE(panel->tabContents[CharacterPanelUI::TAB_AWAKENING]->ActiveSelf());
    EXPECT_FALSE(panel->tabContents[0]->ActiveSelf());
    // The tab was chosen by code and not by a press, yet its toggle must light up as well.
    EXPECT_TRUE(panel->tabButtons[CharacterPanelUI::TAB_AWAKENING]->IsOn());
    panel->OpenPanel();
    EXPECT_EQ(panel->SelectedTab(), 0) << "opening always lands on the hero tab";
}

TEST_F(HeroPanel, AGoldRowShowsItsPriceAndAPressBuysTheLevel) {
    // The first Attack level costs 33, so 32 gold is one short: the price turns red and the button
    // goes dead.
    hero->stats.gold = 32;
    panel->OpenPanel();
    ASSERT_EQ(panel->UpgradeRows().size(), 6u);
    std::vector<std::string> names;
    for (const auto& row : panel->UpgradeRows()) names.push_back(Words(row->statNameText));
    EXPECT_EQ(names, (std::vector<std::string>{"Attack", "HP", "Armor Pen", "Defense", "Magic Resist", "Magic Pen"}));
    EXPECT_EQ(Words(AttackRow().costText), "33");
    EXPECT_EQ(AttackRow().costText->color, (Color{1.0f, 0.3f, 0.3f, 1.0f}));
    EXPECT_FALSE(AttackRow().upgradeButton->interactable);
    EXPECT_EQ(Words(AttackRow().currentValueText), "120");
    // One level adds 0.5 to the base attack of 120. The row shows the value after the purchase
    // before it is made.
    EXPECT_EQ(Words(AttackRow().nextValueText), "→ 120.5");

    hero->stats.gold = 33;
    // The gold was written straight into the stats, so the redraw has to be asked for. The click
    // further down needs no such call, as buying refreshes the panel itself.
    panel->RefreshAll();
    EXPECT_EQ(AttackRow().costText->color, WHITE);
    ASSERT_TRUE(AttackRow().upgradeButton->interactable);
    const std::string powerBefore = Words(panel->divinePowerText);
    AttackRow().upgradeButton->Click();
    // The whole 33 gold goes into the level, which leaves 0, and the power text must already match
    // the raised stats.
    EXPECT_EQ(upgrades->GetLevel(0), 1);
    EXPECT_EQ(Words(panel->goldText), "0");
    EXPECT_EQ(Words(AttackRow().levelText), "Lv.1");
    EXPECT_EQ(Words(panel->divinePowerText), NumberFormatter::Format(hero->stats.CombatPower()));
    EXPECT_EQ(panel->UpgradeRows().size(), 6u) << "rows are built once and then redrawn";
}

TEST_F(HeroPanel, TheSlotsShowGradeAndReforgeAndTheDetailTellsThePiece) {
    auto sword =
        EquipmentItem::Create(EquipSlot::Weapon, EquipGrade::FromIndex(13), WeaponAffinity::Divine, WeaponType::Staff);
    equipment->Equip(sword);
    auto ring =
        EquipmentItem::Create(EquipSlot::Ring, EquipGrade::FromIndex(0), WeaponAffinity::Godslayer, WeaponType::Sword);
    ring->enhanceLevel = 3;
    equipment->Equip(ring);
    panel->OpenPanel();
    EXPECT_EQ(Words(panel->equipSlotGrades[0]), sword->grade.Name());
    EXPECT_EQ(panel->equipSlotGrades[0]->color, EquipTierColor::Get(sword->grade.tier));
    EXPECT_EQ(Words(panel->equipSlotReforges[0]), "") << "reforge 0 shows nothing";
    // The ring sits in slot 5 and was reforged three times. Slot 1 was left empty, so its grade
    // text must be blank and not hold a placeholder.
    EXPECT_EQ(Words(panel->equipSlotReforges[5]), "+3");
    EXPECT_EQ(Words(panel->equipSlotGrades[1]), "") << "an empty slot";

    panel->ShowEquipDetail(1);
    EXPECT_FALSE(panel->equipDetailPopup->ActiveSelf()) << "nothing to show in an empty slot";
    panel->ShowEquipDetail(5);
    EXPECT_TRUE(panel->equipDetailPopup->ActiveSelf());
    EXPECT_EQ(Words(panel->equipDetailReforge), "Reforge Level: 3");
    EXPECT_EQ(Words(panel->equipDetailStat), ring->StatDisplay());
    EXPECT_EQ(Words(panel->equipDetailName), ring->DisplayName()) << "without the visual config";
    // Redrawing the slots also closes the popup, so a piece must be picked again before its
    // details return.
    panel->RefreshEquipSlots();
    EXPECT_FALSE(panel->equipDetailPopup->ActiveSelf());
}

TEST_F(HeroPanel, TheStatsSheetListsEveryStatAndTheSetBonusesOnlyWhenHeld) {
    PlayerStats stats;
    // Without set bonuses the sheet has 39 lines. Ascension adds one, and the two executioner
    // bonuses add two more, which makes 42.
    EXPECT_EQ(CharacterPanelUI::StatLines(stats).size(), 39u);
    stats.ascensionPerStack = 0.02f;
    EXPECT_EQ(CharacterPanelUI::StatLines(stats).size(), 40u);
    stats.executionerHighHPBonus = 0.05f;
    stats.executionerLowHPBonus = 0.1f;
    const std::vector<CharacterPanelUI::StatLine> lines = CharacterPanelUI::StatLines(stats);
    // Stops the test on a wrong size, since the table below indexes as far as 41 and would
    // otherwise read past the end.
    ASSERT_EQ(lines.size(), 42u);
    struct Case {
        size_t index;
        const char* name;
        const char* value;
        const char* cap;
    };
    // The three set lines sit in the middle, at 19 to 21, and push everything after them down by
    // three: Block Chance is at 28 here and would be at 25 without them. Fractions are shown as
    // percentages, so 0.05 reads "5%", and the cap is empty for a stat that has none.
    for (const auto& [index, name, value, cap] :
         {Case{0, "Attack", "120", ""}, Case{1, "Attack Speed", "1", "(Max: 3)"}, Case{4, "Crit Chance", "5%", ""},
          Case{5, "Crit Damage", "150%", ""}, Case{19, "Divine Ascension (x5)", "2% / stack", ""},
          Case{20, "Executioner Dmg (≥50% HP)", "5%", ""}, Case{21, "Executioner Dmg (<50% HP)", "10%", ""},
          Case{28, "Block Chance", "0%", "(Max: 75%)"}, Case{33, "Dmg Reduction", "0%", "(Max: 90%)"},
          Case{41, "Skill CD Reduction", "0%", "(Max: 40%)"}}) {
        EXPECT_EQ(lines[index].name, name) << index;
        EXPECT_EQ(lines[index].value, value) << name;
        EXPECT_EQ(lines[index].cap, cap) << name;
    }
}

TEST_F(HeroPanel, ASheetRowWithoutItsComponentTakesItsTextsInOrder) {
    // The row made here has two texts and no CharacterStatRowUI, so the panel has to fall back on
    // child order: the first text takes the name and the second the value.
    panel->statsRowTemplate = [](Object& container) -> Object& {
        Object& row = Object::Create("Row", &container);
        AddText(row, "First");
        AddText(row, "Second");
        return row;
    };
    panel->OpenStatsDetail();
    EXPECT_TRUE(panel->statsDetailPanel->ActiveSelf());
    // This hero holds no set bonuses, so one child is expected for each of the 39 basic lines. The
    // assertion also guards the Child(0) access that follows.
    ASSERT_EQ(panel->statsListParent->ChildCount(), 39);
    const Object& first = panel->statsListParent->Child(0);
    EXPECT_EQ(first.Child(0).Get<Text>()->Get(), "Attack");
    EXPECT_EQ(first.Child(1).Get<Text>()->Get(), "120");
    panel->CloseStatsDetail();
    EXPECT_FALSE(panel->statsDetailPanel->ActiveSelf());
}

} // namespace
} // namespace ostras
