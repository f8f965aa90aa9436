/*
 * Runs the inventory window and its affinity dialog over real managers and checks what they show
 * as well as what they leave in stock. Before each test a fixture builds a scene: first the
 * managers that hold the data, then the two panels. A test fills the managers, opens a slot tab,
 * picks a stack by its place in the grid, then clicks buttons or calls the press handlers
 * directly. Results are read from the panel's texts, colours and buttons, and from the managers'
 * quantities. The grid is sorted, so a merge that makes a better grade can change which stack an
 * index means.
 */
#include "scenes/screens/items/InventoryPanel.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/items/AffinityConvertPanelUI.h"
#include "game/items/EquipmentManager.h"
#include "game/items/InventoryManager.h"
#include "game/items/InventoryPanelUI.h"
#include "game/items/ItemManager.h"

namespace ostras {
namespace {

constexpr auto DIVINE = WeaponAffinity::Divine;
constexpr auto GODSLAYER = WeaponAffinity::Godslayer;
// The weapon type is part of a stack's key for every slot, so rings, boots and helmets are added
// and looked up with one too; the tests use this one for them.
constexpr auto SWORD = WeaponType::Sword;

EquipGrade Grade(EquipTier tier, int level) {
    return {tier, level};
}

/// The inventory window and its affinity dialog as the play scene lays them out, over an equipment inventory, the
/// worn slots and an item stock that holds the stones.
class InventoryWindow : public testing::Test {
protected:
    void SetUp() override {
        Input::SetScreenSize({1280.0f, 720.0f});
        Ui::Launch({});
        // The managers exist before the panels do, so the panels find their data in place when
        // they are switched on.
        Object& systems = Object::Create("Systems");
        items = &systems.Add<ItemManager>();
        equipment = &systems.Add<EquipmentManager>();
        inventory = &systems.Add<InventoryManager>();

        Object& panels = Object::Create("Play screen panels");
        // The object stays inactive while the panels are added and the builder fills in their
        // parts. It is switched on once both are complete, and one frame then runs before a test
        // begins.
        panels.SetActive(false);
        panel = &panels.Add<InventoryPanelUI>();
        convert = &panels.Add<AffinityConvertPanelUI>();
        screens::BuildInventoryPanel(*panel, *convert);
        panels.SetActive(true);
        Step();
    }
    // googletest calls this before it destroys the fixture, so the refs below still exist while
    // the scene is taken down.
    void TearDown() override { Engine::Shutdown(); }

    // Advances the engine by one frame of a sixtieth of a second, which is what work spread over
    // frames needs to go on.
    static void Step() { Engine::Step(1.0 / 60); }
    // A part that was never set reads as "(none)", so a missing label fails its comparison instead
    // of crashing the test.
    static std::string Words(const Ref<Text>& text) { return text ? text->Get() : std::string("(none)"); }
    // Asks about the whole chain of parents: a part that is itself active but sits under a hidden
    // panel counts as not shown. An empty ref counts as not shown too.
    static bool Shown(const Ref<Object>& object) { return object && object->ActiveInHierarchy(); }
    template <class T>
    static bool Shown(const Ref<T>& part) {
        return part && part->Owner().ActiveInHierarchy();
    }
    // Looks at the button's own flag and not at whether it is on screen; the tests ask Shown for
    // that.
    static bool Usable(const Ref<Button>& button) { return button && button->interactable; }

    /// Opens the window at a slot and chooses the stack at that place of its grid.
    void Choose(EquipSlot slot, int index) {
        // The slot's enum value doubles as the tab's index, with Weapon at 0 and Ring at 5. The
        // tab has to come first, because opening the window clears the choice.
        panel->OpenAtSlotTab(static_cast<int>(slot));
        panel->OpenDetail(index);
    }
    // Defaults to the Godslayer side and fixes the type to Sword, so a stack of another weapon
    // type is not counted here.
    int Quantity(EquipSlot slot, EquipGrade grade, WeaponAffinity affinity = GODSLAYER) const {
        return inventory->GetQuantity(slot, grade, affinity, SWORD);
    }

    Ref<ItemManager> items;
    Ref<EquipmentManager> equipment;
    Ref<InventoryManager> inventory;
    Ref<InventoryPanelUI> panel;
    Ref<AffinityConvertPanelUI> convert;
};

TEST_F(InventoryWindow, TheGridShowsTheSlotsStacksAndOpensAtAClampedTab) {
    // The stacks go in as B2, A1, C3, while the grid is expected to list A1, B2, C3. That shows
    // the order comes from the grade and not from the order of adding.
    inventory->AddItem(EquipSlot::Ring, Grade(EquipTier::B, 2), 5, DIVINE, SWORD);
    inventory->AddItem(EquipSlot::Ring, Grade(EquipTier::A, 1), 4, GODSLAYER, SWORD);
    inventory->AddItem(EquipSlot::Ring, Grade(EquipTier::C, 3), 4, GODSLAYER, SWORD);
    // Spending all four copies leaves the stack in the inventory with quantity 0, so it still gets
    // a cell, drawn at half opacity.
    inventory->SpendItem(EquipSlot::Ring, Grade(EquipTier::C, 3), 4, GODSLAYER, SWORD);
    // Wearing a stack takes no copy out of it: B2 still shows 5 below, now with its badge.
    inventory->EquipStack(inventory->GetStack(EquipSlot::Ring, Grade(EquipTier::B, 2), DIVINE, SWORD));

    // Tab 9 lies past the last slot and is pulled back to 5, the ring; further down, -2 is pulled
    // up to 0, the weapon.
    panel->OpenAtSlotTab(9);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->SelectedSlot(), EquipSlot::Ring);
    EXPECT_FALSE(Shown(panel->detailPanel)) << "the window opens with nothing chosen";
    EXPECT_TRUE(Shown(panel->slotTabHighlights[5]));
    EXPECT_FALSE(Shown(panel->slotTabHighlights[0]));
    // An assertion and not an expectation, since the loop below indexes three cells and must not
    // run on a shorter list.
    ASSERT_EQ(panel->GridObjects().size(), 3u);
    struct Cell {
        const char* grade;
        const char* quantity;
        bool worn;
        float opacity;
    };
    const Cell cells[] = {{"A1", "4", false, 1.0f}, {"B2", "5", true, 1.0f}, {"C3", "0", false, 0.5f}};
    for (size_t i = 0; i < 3; ++i) {
        const Object& cell = *panel->GridObjects()[i];
        EXPECT_EQ(cell.FindDeep("GradeText")->Get<Text>()->Get(), cells[i].grade) << i;
        EXPECT_EQ(cell.FindDeep("QuantityText")->Get<Text>()->Get(), cells[i].quantity) << i;
        EXPECT_EQ(cell.FindDeep("EquippedBadge")->ActiveSelf(), cells[i].worn) << i;
        EXPECT_EQ(cell.Get<OpacityGroup>()->opacity, cells[i].opacity) << i;
    }

    panel->OpenAtSlotTab(-2);
    EXPECT_EQ(panel->SelectedSlot(), EquipSlot::Weapon);
    // The weapon slot was given no stack, so switching to it must also clear the ring's cells from
    // the grid and bring up the empty note.
    EXPECT_TRUE(panel->GridObjects().empty());
    EXPECT_TRUE(Shown(panel->gridEmptyNote));
    panel->TogglePanel();
    EXPECT_FALSE(panel->IsOpen());
}

TEST_F(InventoryWindow, AWeaponHidesTheConvertButtonAndALoneArmourShowsItDisabled) {
    inventory->AddItem(EquipSlot::Weapon, Grade(EquipTier::A, 2), 5, DIVINE, WeaponType::Staff);
    // One copy is too few to convert, as a conversion uses up two. The button is therefore visible
    // but disabled, whereas a weapon does not get the button at all.
    inventory->AddItem(EquipSlot::Armor, Grade(EquipTier::S, 1), 1, DIVINE, SWORD);

    Choose(EquipSlot::Weapon, 0);
    EXPECT_EQ(Words(panel->detailType), "Type: Divine [Staff]");
    EXPECT_EQ(Words(panel->detailReforgeLevel), "+0");
    EXPECT_TRUE(Shown(panel->detailSpecialName));
    EXPECT_FALSE(Shown(panel->convertOpenButton));
    EXPECT_EQ(Words(panel->equipButtonText), "EQUIP");
    panel->equipButton->Click();
    EXPECT_EQ(Words(panel->equipButtonText), "EQUIPPED");
    EXPECT_FALSE(Usable(panel->equipButton));
    // The set is counted by affinity and tier together. The Divine A staff makes 1 of 6 here, and
    // 0 of 6 once the Divine S armour is the piece looked at.
    EXPECT_EQ(Words(panel->setBonusTitle), "Divine A Set   1/6");

    Choose(EquipSlot::Armor, 0);
    EXPECT_FALSE(Shown(panel->detailSpecialName));
    EXPECT_TRUE(Shown(panel->convertOpenButton));
    EXPECT_FALSE(Usable(panel->convertOpenButton));
    EXPECT_EQ(Words(panel->setBonusTitle), "Divine S Set   0/6") << "the staff is of another tier";

    // An index that stands for no stack shows the detail and changes nothing.
    panel->OpenDetail(7);
    // The button is forced on and the handlers are called directly, so a disabled button cannot be
    // what holds the presses back; the handlers have to cope with an index without a stack
    // themselves.
    panel->equipButton->interactable = true;
    panel->OnEquipPressed();
    panel->OnReforgePressed();
    panel->OnUpgradePressed();
    EXPECT_FALSE(equipment->HasEquipped(EquipSlot::Armor));
}

TEST_F(InventoryWindow, AReforgePaysItsStonesAndSaysHowItWent) {
    // Thirty stones pay for one attempt at 25 and leave 5, so a single click shows both the
    // affordable and the short state.
    items->AddItem("reforge_stone", 30);
    inventory->AddItem(EquipSlot::Helmet, Grade(EquipTier::D, 1), 1, DIVINE, SWORD);
    Choose(EquipSlot::Helmet, 0);
    panel->ShowDetailTab(1);
    EXPECT_EQ(Words(panel->reforgeLevel), "Reforge Level: 0/5");
    // At level 0 the rate is 100%, which makes the outcome below certain without fixing a random
    // seed.
    EXPECT_EQ(Words(panel->reforgeRate), "Success: 100.0%");
    EXPECT_EQ(Words(panel->reforgeMaterialText), "30/25");
    EXPECT_EQ(Words(panel->reforgePityText), "Forging success rate +10.0% after 1 failed attempt.");
    ASSERT_TRUE(Usable(panel->reforgeButton));

    panel->reforgeButton->Click();
    EXPECT_EQ(Words(panel->reforgeResultText), "SUCCESS!");
    EXPECT_EQ(Words(panel->reforgeLevel), "Reforge Level: 1/5");
    EXPECT_EQ(Words(panel->reforgeMaterialText), "5/25");
    // The stone count takes the short colour as soon as 5 is less than the 25 needed, in the same
    // refresh that disables the button.
    EXPECT_EQ(panel->reforgeMaterialText->color, panel->reforgeShortColor);
    EXPECT_FALSE(Usable(panel->reforgeButton)) << "five stones pay for no attempt";
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 5);
}

TEST_F(InventoryWindow, TheCountSelectorMergesAsManyAsAreAskedFor) {
    // A merge takes four copies for one of the next grade, so 13 copies allow three merges, use 12
    // and leave 1.
    inventory->AddItem(EquipSlot::Boots, Grade(EquipTier::B, 2), 13, GODSLAYER, SWORD);
    Choose(EquipSlot::Boots, 0);
    panel->ShowDetailTab(2);
    EXPECT_EQ(Words(panel->upgradeSourceQty), "x4");
    panel->SetUpgradeCountToMax();
    EXPECT_EQ(panel->UpgradeCount(), 3);
    EXPECT_EQ(Words(panel->upgradeSourceQty), "x12");
    // At the maximum the plus button goes off, and a direct step is held back as well, so the
    // limit does not depend on the button.
    EXPECT_FALSE(Usable(panel->upgradePlusButton));
    EXPECT_TRUE(Usable(panel->upgradeMinusButton));
    panel->StepUpgradeCount(1);
    EXPECT_EQ(panel->UpgradeCount(), 3) << "the count stops at what the copies allow";
    EXPECT_EQ(Words(panel->upgradeResultGrade), "B3");

    panel->upgradeButton->Click();
    EXPECT_EQ(Words(panel->upgradeResultMsg), "Upgraded x3!");
    EXPECT_EQ(Quantity(EquipSlot::Boots, Grade(EquipTier::B, 2)), 1);
    EXPECT_EQ(Quantity(EquipSlot::Boots, Grade(EquipTier::B, 3)), 3);
    // The chosen count drops back to 1 after a merge, as the old count of 3 no longer fits what is
    // left.
    EXPECT_EQ(panel->UpgradeCount(), 1);
    // The index stays, and the list is fetched again: B3 now stands first.
    EXPECT_EQ(Words(panel->upgradeSourceGrade), "B3");
    // The refresh that moves the detail on to B3 must not wipe the message about the merge just
    // made.
    EXPECT_EQ(Words(panel->upgradeResultMsg), "Upgraded x3!");
}

TEST_F(InventoryWindow, TheTopGradesAskForStonesAndARefusalSpendsNothing) {
    // SS4 merges into SSS1 and is the first grade whose merge costs stones: 300,000 reforge and
    // 100 refined for each result.
    const EquipGrade top = Grade(EquipTier::SS, 4);
    items->AddItem("reforge_stone", 500'000);
    items->AddItem("refined_stone", 150);
    inventory->AddItem(EquipSlot::Bracelet, top, 8, GODSLAYER, SWORD);
    Choose(EquipSlot::Bracelet, 0);
    panel->ShowDetailTab(2);
    // The maximum follows the copies alone: 8 / 4 = 2, although the stones in stock pay for only
    // one merge.
    panel->SetUpgradeCountToMax();
    EXPECT_EQ(panel->UpgradeCount(), 2);
    EXPECT_EQ(Words(panel->upgradeMat1Text), "500,000/600,000");
    EXPECT_EQ(Words(panel->upgradeMat2Text), "150/200");
    EXPECT_EQ(panel->upgradeMat1Text->color, panel->failColor);
    EXPECT_FALSE(Usable(panel->upgradeButton));
    // Called directly because the button is disabled. Both stones are short for two merges, and
    // the message names the reforge stones, so those are checked first.
    panel->OnUpgradePressed();
    EXPECT_EQ(Words(panel->upgradeResultMsg), "Not enough Reforge Stones!");
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 500'000);

    // A count of 1 costs 300,000 and 100, which the stock covers: 500,000 becomes 200,000 and 150
    // becomes 50.
    panel->SetUpgradeCountToMin();
    EXPECT_TRUE(Usable(panel->upgradeButton));
    panel->OnUpgradePressed();
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 200'000);
    EXPECT_EQ(items->GetQuantity("refined_stone"), 50);
    EXPECT_EQ(Quantity(EquipSlot::Bracelet, top), 4);
    EXPECT_EQ(Quantity(EquipSlot::Bracelet, Grade(EquipTier::SSS, 1)), 1);

    // Refined stones short: the reforge stones, which would be enough, stay where they are.
    items->AddItem("reforge_stone", 800'000);
    panel->OpenAtSlotTab(4);
    // The new SSS1 stack now stands at index 0, so the four remaining SS4 copies are found at
    // index 1.
    panel->OpenDetail(1);
    panel->ShowDetailTab(2);
    EXPECT_EQ(Words(panel->upgradeSourceGrade), "SS4");
    panel->OnUpgradePressed();
    EXPECT_EQ(Words(panel->upgradeResultMsg), "Not enough Refined Stones!");
    // The 200,000 left over plus 800,000 are all still there. Both costs have to be checked before
    // either is taken, or this refusal would have eaten 300,000.
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 1'000'000);
    EXPECT_EQ(Quantity(EquipSlot::Bracelet, top), 4);
}

TEST_F(InventoryWindow, MergeStonesFollowTheirTable) {
    struct Case {
        EquipGrade grade;
        MergeStoneCost cost;
    };
    // From SS4 to SSS3 each step triples the reforge stones and quadruples the refined ones; the
    // grades on both sides of that range cost nothing. Only the first entry has to name the type,
    // and the braced ones after it follow.
    for (auto [grade, cost] : {Case{Grade(EquipTier::SS, 3), {}},
                               {Grade(EquipTier::SS, 4), {300'000, 100}},
                               {Grade(EquipTier::SSS, 1), {900'000, 400}},
                               {Grade(EquipTier::SSS, 2), {2'700'000, 1'600}},
                               {Grade(EquipTier::SSS, 3), {8'100'000, 6'400}},
                               {Grade(EquipTier::SSS, 4), {}},
                               {Grade(EquipTier::D, 1), {}}})
        EXPECT_EQ(InventoryPanelUI::MergeStones(grade), cost) << grade.Name();
}

TEST_F(InventoryWindow, UpgradeAllMergesEverySlotAsFarAsItGoesAndLeavesTheStoneGrades) {
    // Sixteen D1 become four D2, and those become one D3. The message counts the pieces made, 4 +
    // 1 = 5.
    inventory->AddItem(EquipSlot::Ring, Grade(EquipTier::D, 1), 16, GODSLAYER, SWORD);
    // This stack and the SSS1 one below hold at least the four copies a merge needs, yet the pass
    // skips them because their merges cost stones.
    inventory->AddItem(EquipSlot::Ring, Grade(EquipTier::SS, 4), 8, GODSLAYER, SWORD);
    inventory->AddItem(EquipSlot::Ring, Grade(EquipTier::SSS, 1), 6, GODSLAYER, SWORD);
    panel->OpenPanel();
    panel->OnUpgradeAllPressed();
    EXPECT_FALSE(panel->UpgradingAll()) << "five merges take no frame";
    EXPECT_EQ(Words(panel->upgradeResultMsg), "Upgraded 5 items!");
    EXPECT_EQ(Quantity(EquipSlot::Ring, Grade(EquipTier::D, 3)), 1);
    EXPECT_EQ(Quantity(EquipSlot::Ring, Grade(EquipTier::D, 2)), 0);
    EXPECT_EQ(Quantity(EquipSlot::Ring, Grade(EquipTier::SS, 4)), 8);
    EXPECT_EQ(Quantity(EquipSlot::Ring, Grade(EquipTier::SSS, 1)), 6);
    EXPECT_TRUE(Usable(panel->upgradeAllButton));

    panel->OnUpgradeAllPressed();
    EXPECT_EQ(Words(panel->upgradeResultMsg), "Nothing to upgrade");
}

TEST_F(InventoryWindow, ALongUpgradeAllPausesAFrameAfterEveryTwentyMerges) {
    // Eight stacks of 64: three merges each, twenty-four in all.
    for (WeaponAffinity affinity : {DIVINE, GODSLAYER}) {
        for (WeaponType type : {WeaponType::Sword, WeaponType::Staff, WeaponType::Scythe})
            inventory->AddItem(EquipSlot::Weapon, Grade(EquipTier::D, 1), 64, affinity, type);
        // With the three weapon types above this makes four stacks for each affinity.
        inventory->AddItem(EquipSlot::Helmet, Grade(EquipTier::D, 1), 64, affinity, SWORD);
    }
    panel->OpenPanel();
    panel->OnUpgradeAllPressed();
    ASSERT_TRUE(panel->UpgradingAll());
    EXPECT_FALSE(Usable(panel->upgradeAllButton));
    // One stack yields 16 + 4 + 1 = 21 pieces in its three merges. Twenty merges finish six
    // stacks, 6 x 21 = 126, and take a seventh through its first two, 16 + 4, which gives 146.
    EXPECT_EQ(Words(panel->upgradeResultMsg), "Upgrading... 146 done");
    // A press while the pass is running must not start another one; the total below would
    // otherwise not come out at 168.
    panel->OnUpgradeAllPressed();
    panel->ClosePanel();
    // One frame is enough for the four merges left: 1 + 16 + 4 + 1 = 22 pieces, and 146 + 22 =
    // 168.
    Step();
    EXPECT_FALSE(panel->UpgradingAll()) << "the pass runs on while the window is hidden";
    EXPECT_EQ(Words(panel->upgradeResultMsg), "Upgraded 168 items!");
    EXPECT_EQ(Quantity(EquipSlot::Helmet, Grade(EquipTier::D, 4), DIVINE), 1);
    EXPECT_TRUE(Usable(panel->upgradeAllButton));
}

TEST_F(InventoryWindow, TheAffinityDialogTurnsTwoPiecesIntoOneOfTheOtherSide) {
    // Two pieces make one of the other side, so seven allow three conversions at a cost of six and
    // leave one over.
    inventory->AddItem(EquipSlot::Helmet, Grade(EquipTier::A, 1), 7, DIVINE, SWORD);
    Choose(EquipSlot::Helmet, 0);
    ASSERT_TRUE(Usable(panel->convertOpenButton));
    panel->convertOpenButton->Click();
    ASSERT_TRUE(convert->IsOpen());
    EXPECT_EQ(Words(convert->sourceQuantity), "Owned: 7");
    EXPECT_EQ(Words(convert->resultName), "Godslayer Helmet") << "the names without art";

    struct Typed {
        const char* text;
        int count;
    };
    for (auto [text, count] : {Typed{"0", 1}, {"-4", 1}, {"9", 3}, {"2", 2}, {"", 2}}) {
        // Raises the event of a finished edit, as if the number had been typed. Numbers out of
        // range are pulled into 1 to 3: "-4" gives 1 and "9" gives 3.
        convert->countInput->OnEndEdit.Raise(text);
        EXPECT_EQ(convert->Count(), count) << '"' << text << '"';
    }
    convert->maxButton->Click();
    EXPECT_EQ(convert->Count(), 3);
    EXPECT_EQ(Words(convert->costText), "x6");
    EXPECT_FALSE(Usable(convert->plusButton));

    convert->confirmButton->Click();
    EXPECT_TRUE(convert->IsOpen()) << "the dialog stays for more";
    EXPECT_EQ(Quantity(EquipSlot::Helmet, Grade(EquipTier::A, 1), DIVINE), 1);
    EXPECT_EQ(Quantity(EquipSlot::Helmet, Grade(EquipTier::A, 1), GODSLAYER), 3);
    // With one Divine piece left no conversion is possible, yet the count rests at its minimum of
    // 1 and not at 0. The message and the disabled button tell the player why.
    EXPECT_EQ(convert->Count(), 1);
    EXPECT_EQ(Words(convert->messageText), "Need x2");
    EXPECT_FALSE(Usable(convert->confirmButton));
    // The dialog changes the inventory while the window is open behind it, and the grid picks up
    // the Godslayer stack without being reopened.
    EXPECT_EQ(panel->GridObjects().size(), 2u) << "the inventory drew the new stack";

    // Any other tab closes the dialog; a weapon never opens it.
    panel->ShowDetailTab(1);
    EXPECT_FALSE(convert->IsOpen());
    inventory->AddItem(EquipSlot::Weapon, Grade(EquipTier::A, 1), 4, DIVINE, SWORD);
    // Recording starts just before the call, so the log line found below comes from this refusal.
    log::Recording logged;
    convert->Open(inventory->GetStack(EquipSlot::Weapon, Grade(EquipTier::A, 1), DIVINE, SWORD), nullptr);
    EXPECT_FALSE(convert->IsOpen());
    EXPECT_TRUE(logged.Contains("[Convert] Open() called for Weapon, which cannot be converted. Ignored."));
}

} // namespace
} // namespace ostras
