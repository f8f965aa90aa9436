/*
 * Exercises the summon panel and its bulk dialog over a live summon service, item stock and loaded
 * art. The bulk tests open the dialog with a price, a balance and a callback, and follow the count
 * through buttons, typed text and confirmation. The others drive the panel's tabs, free summons,
 * odds window and result popup. Results are handed to the popup directly instead of being rolled,
 * so grades and counts are known in advance. The layout is built while its holder is inactive and
 * is activated once the fields are filled.
 */
#include "scenes/screens/shop/GachaTab.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/frame/GameTime.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentVisualConfig.h"
#include "game/items/ItemManager.h"
#include "game/shop/GachaBulkPanelUI.h"
#include "game/shop/GachaSystem.h"
#include "game/shop/GachaTabUI.h"
#include "game/shop/SigilGachaTabUI.h"

namespace ostras {
namespace {

constexpr double SUMMON_TAB_FRAME = 1.0 / 60.0;

/// The summon panel laid out in an area of its own, as the shop gives it one, over the summon service, the item
/// stock and the shipped art.
struct SummonPanel : testing::Test {
    void SetUp() override {
        Input::SetScreenSize({1280.0f, 720.0f});
        Ui::Launch({});
        ASSERT_TRUE(EquipmentArt::Load(Content::Root()));
        Object& systems = Object::Create("Systems");
        gacha = &systems.Add<GachaSystem>();
        GachaSystem::Instance = gacha;
        items = &systems.Add<ItemManager>();
        visuals = &systems.Add<EquipmentVisualConfig>();
        Object& panels = Object::Create("Panels");
        // Inactive until the builder has connected the tab, the bulk dialog and the sigil tab to
        // their parts.
        panels.SetActive(false);
        tab = &panels.Add<GachaTabUI>();
        bulk = &panels.Add<GachaBulkPanelUI>();
        area = &Object::Create("Summon area", &panels);
        screens::BuildGachaTab(*tab, *bulk, panels.Add<SigilGachaTabUI>(), *area);
        panels.SetActive(true);
        Step(3);
    }
    void TearDown() override { Engine::Shutdown(); }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Step(SUMMON_TAB_FRAME);
    }
    // Looks at the whole chain of parents, so an object inside a hidden tab counts as not shown;
    // an unset reference does too.
    static bool Shown(const Ref<Object>& object) { return object && object->ActiveInHierarchy(); }
    // An unset button counts as unusable, so a check for true also proves that the builder filled
    // the field.
    static bool Usable(const Ref<Button>& button) { return button && button->IsInteractable(); }

    // Skips children already marked for destruction, which can still hang under the list after new
    // results have replaced them and would otherwise be counted twice.
    std::vector<Object*> Cells() const {
        std::vector<Object*> cells;
        for (int i = 0; i < tab->resultListParent->ChildCount(); ++i)
            if (!tab->resultListParent->Child(i).IsDoomed()) cells.push_back(&tab->resultListParent->Child(i));
        return cells;
    }

    GachaSystem* gacha = nullptr;
    ItemManager* items = nullptr;
    EquipmentVisualConfig* visuals = nullptr;
    GachaTabUI* tab = nullptr;
    GachaBulkPanelUI* bulk = nullptr;
    Object* area = nullptr;
};

TEST_F(SummonPanel, BulkDialogOffersWhatTheDiamondsPayForFromThreeHundredToTenThousand) {
    struct Case {
        int32_t costPerPull;
        int64_t diamonds;
        int32_t max;
        const char* info;
    };
    // The maximum is diamonds divided by price, rounded down and capped at 10,000: 11,999 / 40
    // gives 299, 12,000 / 40 gives 300, and 1,000,000 / 40 would give 25,000. A price of 0 counts
    // as 1, so 450 diamonds allow 450 pulls, and a negative balance allows none.
    for (auto [costPerPull, diamonds, max, info] : {Case{40, 11'999, 299, "Not enough diamonds"},
                                                    {40, 12'000, 300, "Max: 300"},
                                                    {40, 1'000'000, 10'000, "Max: 10,000"},
                                                    {0, 450, 450, "Max: 450"},
                                                    {40, -5, 0, "Not enough diamonds"}}) {
        std::optional<int32_t> confirmed;
        bulk->Open(costPerPull, diamonds, [&](int32_t pulls) { confirmed = pulls; });
        Step();
        // Below 300, the smallest bulk summon, the dialog opens but nothing in it can be
        // confirmed.
        const bool isShort = max < 300;
        EXPECT_TRUE(bulk->IsOpen());
        EXPECT_EQ(bulk->Max(), max) << diamonds;
        EXPECT_EQ(bulk->maxInfoText->Get(), info) << diamonds;
        // The field starts at 300 even when the diamonds do not reach that far.
        EXPECT_EQ(bulk->amountInput->Get(), "300");
        EXPECT_EQ(Usable(bulk->confirmButton), !isShort) << diamonds;
        EXPECT_EQ(Usable(bulk->maxButton), !isShort) << diamonds;
        EXPECT_FALSE(Usable(bulk->minusButton)) << "at the minimum already";
        EXPECT_EQ(Usable(bulk->plusButton), max > 300) << diamonds;
        // Called directly and not through the button, so the refusal is checked in Confirm itself:
        // when short, the callback stays silent and the dialog stays open.
        bulk->Confirm();
        EXPECT_EQ(confirmed, isShort ? std::nullopt : std::optional<int32_t>(300)) << diamonds;
        EXPECT_EQ(bulk->IsOpen(), isShort) << "a confirmed dialog closes";
        // The short cases are still open at this point and are closed before the next one starts.
        bulk->Close();
    }
}

TEST_F(SummonPanel, BulkDialogStepsAndTypedCountsStayInRange) {
    std::optional<int32_t> confirmed;
    bulk->Open(40, 1'000'000, [&](int32_t pulls) { confirmed = pulls; });
    Step();
    // One step is 300 pulls, so the count goes from 300 to 600, which costs 600 x 40 = 24,000.
    bulk->plusButton->Click();
    EXPECT_EQ(bulk->Value(), 600);
    EXPECT_EQ(bulk->costText->Get(), "24,000");
    bulk->maxButton->Click();
    EXPECT_EQ(bulk->Value(), 10'000);
    EXPECT_EQ(bulk->costText->Get(), "400,000");
    EXPECT_FALSE(Usable(bulk->plusButton));
    // Steps count from the current value, 10,000 - 300 = 9,700, and the field shows plain digits
    // while the cost is grouped.
    bulk->minusButton->Click();
    EXPECT_EQ(bulk->amountInput->Get(), "9700");
    bulk->minButton->Click();
    EXPECT_EQ(bulk->Value(), 300);

    struct Typed {
        const char* text;
        int32_t value;
    };
    // Numbers outside the range move to the nearer end, 120 to 300 and 10001 to 10,000. The
    // twenty-digit text is beyond 64 bits and falls back to 300. 4294967296 is 2 to the power 32:
    // cut down to 32 bits it would become 0 and end at 300, so getting 10,000 shows that the range
    // is applied before narrowing.
    for (auto [text, value] : {Typed{"450", 450},
                               {"99999999999999999999", 300},
                               {"4294967296", 10'000},
                               {"", 300},
                               {"-5", 300},
                               {"120", 300},
                               {"10001", 10'000}}) {
        bulk->SetTypedText(text);
        EXPECT_EQ(bulk->Value(), value) << '"' << text << '"';
        // The field is written back with the accepted count, so what is shown and what would be
        // confirmed agree.
        EXPECT_EQ(bulk->amountInput->Get(), std::to_string(value)) << '"' << text << '"';
    }
    bulk->SetTypedText("1234");
    bulk->confirmButton->Click();
    EXPECT_EQ(confirmed, 1234);
    EXPECT_FALSE(bulk->IsOpen());
}

TEST_F(SummonPanel, SubTabsAndChoicesShowExactlyOneOfEach) {
    // Showing the panel selects the standard tab, the starting point for the switches that follow.
    tab->OnPanelShown();
    Step();
    EXPECT_TRUE(Shown(tab->standardTabContent));
    EXPECT_FALSE(Shown(tab->targetedTabContent));
    EXPECT_FALSE(Shown(tab->sigilTabContent));

    tab->targetedTabButton->Click();
    Step();
    EXPECT_EQ(tab->ActiveTab(), 1);
    EXPECT_TRUE(Shown(tab->targetedTabContent));
    EXPECT_FALSE(Shown(tab->standardTabContent));
    EXPECT_TRUE(Shown(tab->tabHighlights[1]));
    EXPECT_FALSE(Shown(tab->tabHighlights[0]));
    // The last of the five weapon kinds, and the tickets it needs.
    EXPECT_EQ(tab->targetedTicketCountText->Get(), "0");
    EXPECT_FALSE(Usable(tab->targetedSummon1Button));
    // 150 tickets pay for 1 or 100 summons but not for 300, which separates the three buttons.
    items->AddItem(std::string(GachaSystem::TARGETED_TICKET_ID), 150);
    // The click that picks a weapon also has to bring the ticket count and the buttons up to date,
    // as no frame is stepped before they are read.
    tab->targetedTypeButtons[4]->Click();
    EXPECT_EQ(tab->SelectedTargetedType(), GachaSystem::TargetedWeaponType::GodslayerStaff);
    EXPECT_TRUE(tab->targetedTypeHighlights[4]->ActiveSelf());
    EXPECT_FALSE(tab->targetedTypeHighlights[0]->ActiveSelf());
    EXPECT_EQ(tab->targetedTicketCountText->Get(), "150");
    EXPECT_TRUE(Usable(tab->targetedSummon1Button));
    EXPECT_TRUE(Usable(tab->targetedSummon100Button));
    EXPECT_FALSE(Usable(tab->targetedSummon300Button));

    tab->sigilTabButton->Click();
    Step();
    EXPECT_TRUE(Shown(tab->sigilTabContent));
    EXPECT_FALSE(Shown(tab->targetedTabContent));

    // Shown again, the panel starts over.
    tab->OnPanelShown();
    // The staff picked earlier must be forgotten too, so the first weapon kind is selected again.
    Step();
    EXPECT_TRUE(Shown(tab->standardTabContent));
    EXPECT_EQ(tab->SelectedTargetedType(), GachaSystem::TargetedWeaponType::DivineSword);
    // Index 6 is a single kind of gear and not the first entry, so its highlight has to move and
    // the free summon has to go away.
    tab->typeButtons[6]->Click();
    EXPECT_EQ(tab->SelectedType(), GachaSystem::SummonType::Boots);
    EXPECT_TRUE(tab->typeHighlights[6]->ActiveSelf());
    EXPECT_FALSE(tab->typeHighlights[0]->ActiveSelf());
    EXPECT_FALSE(tab->freeButton->Owner().ActiveSelf()) << "the free summon is for All only";
}

TEST_F(SummonPanel, TwoFreeSummonsUsedTodayLeaveNone) {
    GachaSaveData save;
    // The used count belongs to a day, so it is saved under today's key to apply now.
    save.freeSummonDateKey = GameTime::TodayKey();
    save.freeSummonsUsed = 2;
    gacha->FromSaveData(save);
    tab->OnPanelShown();
    Step();
    // The text gives what is left and not what was used: 2 used out of 2 reads 0/2.
    EXPECT_EQ(tab->freeCountText->Get(), "0/2");
    EXPECT_FALSE(Usable(tab->freeButton));
    EXPECT_FALSE(tab->HasFreeSummon());
}

TEST_F(SummonPanel, OddsWindowStaysWithinTheThirteenLevels) {
    tab->probInfoButton->Click();
    Step();
    ASSERT_TRUE(Shown(tab->probPanel));
    EXPECT_EQ(tab->ProbViewLevel(), gacha->SummonLevel());
    // Twenty clicks are more than the twelve steps between level 1 and level 13, so the surplus
    // ones have to stop at the end whatever level the window opened on.
    for (int i = 0; i < 20; ++i) tab->probPrevButton->Click();
    EXPECT_EQ(tab->probLevelText->Get(), "Lv.1");
    EXPECT_FALSE(Usable(tab->probPrevButton));
    EXPECT_TRUE(Usable(tab->probNextButton));
    for (int i = 0; i < 20; ++i) tab->probNextButton->Click();
    EXPECT_EQ(tab->probLevelText->Get(), "Lv.13");
    EXPECT_FALSE(Usable(tab->probNextButton));
    EXPECT_TRUE(Usable(tab->probPrevButton));
    // Checks the form of the odds and leaves their values to the service.
    for (const Ref<Text>& tier : tab->probTierTexts) EXPECT_TRUE(tier->Get().ends_with('%'));
    tab->closeProbButton->Click();
    Step();
    EXPECT_FALSE(Shown(tab->probPanel));
}

TEST_F(SummonPanel, ResultCellsShowGradeIconAndGroupedCounts) {
    const auto staff =
        EquipmentItem::Create(EquipSlot::Weapon, {EquipTier::A, 3}, WeaponAffinity::Divine, WeaponType::Staff);
    // Affinity and weapon type are passed for a ring as well, since Create is given them for any
    // slot.
    const auto ring =
        EquipmentItem::Create(EquipSlot::Ring, {EquipTier::SS, 1}, WeaponAffinity::Godslayer, WeaponType::Sword);
    tab->ShowResults({staff, ring});
    Step();
    ASSERT_TRUE(Shown(tab->resultPopup));
    std::vector<Object*> cells = Cells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->FindChild<Text>("Grade")->Get(), "A3");
    EXPECT_EQ(cells[0]->FindChild<Text>("Grade")->color, EquipTierColor::Get(EquipTier::A));
    // The expected icon is asked of the config with the staff's own slot, tier, affinity and type,
    // so the test does not depend on a file name.
    const std::string staffIcon =
        visuals->GetItemIcon(EquipSlot::Weapon, EquipTier::A, WeaponAffinity::Divine, WeaponType::Staff);
    // Without this check two empty names would compare equal and the icon test would prove
    // nothing.
    ASSERT_FALSE(staffIcon.empty());
    EXPECT_EQ(cells[0]->FindChild<Image>("Icon")->IconName(), staffIcon);
    EXPECT_TRUE(cells[0]->FindDeep("Icon")->ActiveSelf());
    EXPECT_EQ(cells[0]->Get<Image>()->borderColor, visuals->GetTierFrame(EquipTier::A)->edge);
    EXPECT_EQ(cells[1]->FindChild<Text>("Grade")->Get(), "SS1");
    EXPECT_FALSE(cells[1]->FindDeep("Quantity")->ActiveSelf()) << "single results carry no count";

    // A grouped result replaces the cells, each with its count.
    tab->ShowGroupedResults({{ring, 1234}, {staff, 7}});
    Step();
    // The list is read again after the frame because the earlier pointers belong to the replaced
    // cells.
    cells = Cells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->FindChild<Text>("Grade")->Get(), "SS1");
    ASSERT_TRUE(cells[0]->FindDeep("Quantity")->ActiveSelf());
    // Counts are grouped by thousands behind an x, so 1234 reads x1,234.
    EXPECT_EQ(cells[0]->FindChild<Text>("Quantity")->Get(), "x1,234");
    EXPECT_EQ(cells[1]->FindChild<Text>("Quantity")->Get(), "x7");
    tab->confirmButton->Click();
    Step();
    EXPECT_FALSE(Shown(tab->resultPopup));
}

TEST_F(SummonPanel, SummonAgainFollowsTheLastKindOfSummon) {
    const auto piece =
        EquipmentItem::Create(EquipSlot::Boots, {EquipTier::B, 2}, WeaponAffinity::Godslayer, WeaponType::Sword);
    // Asked first, since a summon in flight holds back the next; the bulk dialog's count is kept even so.
    items->AddItem(std::string(GachaSystem::TARGETED_TICKET_ID), 99);
    // With 99 tickets the request cannot be paid, yet it is remembered as the last kind and count,
    // which is what the popup's repeat button goes by.
    tab->DoTargetedSummon(100);
    // The popup is opened by hand, since the unpaid request brings no results of its own.
    tab->ShowResults({piece});
    Step();
    EXPECT_TRUE(tab->summonAgainButton->Owner().ActiveSelf());
    EXPECT_EQ(tab->summonAgainCostText->Get(), "Summon 100x (100 Tickets)");
    // The offer stays visible with its price and is merely disabled, unlike after a bulk summon,
    // where the button is hidden.
    EXPECT_FALSE(Usable(tab->summonAgainButton)) << "99 tickets do not pay for 100";

    tab->DoBulkSummon(300);
    tab->ShowGroupedResults({{piece, 300}});
    Step();
    EXPECT_FALSE(tab->summonAgainButton->Owner().ActiveSelf()) << "a bulk summon is not repeated from here";
}

} // namespace
} // namespace ostras
