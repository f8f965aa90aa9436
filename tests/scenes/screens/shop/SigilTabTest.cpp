/*
 * Runs the sigil summon tab over a real SigilGachaSystem and ItemManager and reads back what it
 * draws. The tests put state into the service and the stock, let the tab refresh, and click its
 * buttons to see the service change in turn. The pull results are made by hand, so no test depends
 * on a random draw. Rows turns a list of the window into plain text pairs for comparison.
 */
#include "scenes/screens/shop/SigilTab.h"

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/items/ItemManager.h"
#include "game/shop/SigilGachaSystem.h"
#include "game/shop/SigilGachaTabUI.h"
#include "rules/items/RuneTable.h"
#include "scenes/kit/Kit.h"

namespace ostras {
namespace {

constexpr double SIGIL_TAB_FRAME = 1.0 / 60.0;

/// The tab laid out in an area of the screen as the summon panel gives it, over the service and the item stock.
struct SigilTab : testing::Test {
    // The stock and the service exist before the tab wakes. The tab is added to an inactive holder
    // and built there, and only then switched on, so it never runs without its texts and buttons.
    void SetUp() override {
        Input::SetScreenSize({1280.0f, 720.0f});
        Ui::Launch({});
        items = &Object::Create("Items").Add<ItemManager>();
        sigil = &Object::Create("Sigil").Add<SigilGachaSystem>();
        Object& holder = Object::Create("Panels");
        holder.SetActive(false);
        tab = &holder.Add<SigilGachaTabUI>();
        // Into(area) fills the handle that the next line dereferences, so the layer has to be made
        // before the tab is built.
        kit::Layer(screen, kit::theme::LAYER_WINDOW, kit::Blank("Area").Into(area).Fill(40.0f));
        screens::BuildSigilTab(*tab, *area);
        holder.SetActive(true);
        Step(2);
    }
    void TearDown() override { Engine::Shutdown(); }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Step(SIGIL_TAB_FRAME);
    }

    // Returns the first two texts of each visible row, such as {"1 shard", "89.3%"}. A row with
    // fewer texts gives empty strings in their place, so the comparison fails cleanly instead of
    // reading past the end.
    static std::vector<std::pair<std::string, std::string>> Rows(const Ref<Object>& list) {
        std::vector<std::pair<std::string, std::string>> rows;
        for (int i = 0; i < list->ChildCount(); ++i) {
            Object& row = list->Child(i);
            if (!row.ActiveInHierarchy()) continue;
            std::vector<Text*> texts = row.GetAllInChildren<Text>(true);
            rows.emplace_back(texts.empty() ? "" : texts[0]->Get(), texts.size() < 2 ? "" : texts[1]->Get());
        }
        return rows;
    }

    Ref<Object> screen, area;
    Ref<ItemManager> items;
    Ref<SigilGachaSystem> sigil;
    Ref<SigilGachaTabUI> tab;
};

TEST_F(SigilTab, ShowsThePinsTheLockAndThePity) {
    items->AddItem(std::string(SigilGachaSystem::TICKET_ITEM_ID), 1234);
    // Rune types are given by number: 24 is Vital in slot 0 and 8 is Defense in slot 1, which the
    // second argument also makes the locked type. The 27 appears as 7 of 10 on the bar, with 3
    // left to go.
    sigil->LoadState({24, 8}, 8, 27);
    Step();
    EXPECT_EQ(tab->ticketCountText->Get(), "1,234");
    EXPECT_EQ(tab->pityCountText->Get(), "3");
    EXPECT_FLOAT_EQ(tab->pityProgress->Value(), 7.0f);
    EXPECT_FLOAT_EQ(tab->pityProgress->max, 10.0f);
    EXPECT_EQ(tab->lockedTypeText->Get(), RuneTable::GetDisplayName(RuneType::Defense));
    EXPECT_EQ(tab->pinLabels[0]->Get(), RuneTable::GetDisplayName(RuneType::Vital));
    EXPECT_EQ(tab->pinIcons[0]->IconName(), tab->RuneIcon(RuneType::Vital));
    // One marker may show at a time, and slot 1 holds the locked Defense.
    for (size_t slot = 0; slot < SigilGachaTabUI::PIN_SLOTS; ++slot)
        EXPECT_EQ(tab->pinLockMarkers[slot]->ActiveInHierarchy(), slot == 1) << slot;
    EXPECT_TRUE(tab->pull10Button->interactable);
    EXPECT_EQ(tab->pull100CostText->Get(), "x100");

    // The lock control of a pin makes it the locked one.
    tab->pinLockButtons[3]->Click();
    EXPECT_EQ(sigil->LockedType(), sigil->Pinned()[3]);
    EXPECT_TRUE(tab->pinLockMarkers[3]->ActiveInHierarchy());
    EXPECT_FALSE(tab->pinLockMarkers[1]->ActiveInHierarchy());

    // Spending all 1,234 tickets empties the stock. Refresh is called directly, so the check needs
    // no frame.
    items->SpendItem(std::string(SigilGachaSystem::TICKET_ITEM_ID), 1234);
    tab->Refresh();
    EXPECT_FALSE(tab->pull1Button->interactable) << "no ticket, no pull";
}

TEST_F(SigilTab, PicksAmongTheTypesThatAreFreeForTheSlot) {
    // Here nothing was loaded, so the service's starting pins apply: slot 2 holds Defense.
    tab->pinButtons[2]->Click();
    ASSERT_TRUE(tab->pickerPanel->ActiveInHierarchy());
    EXPECT_EQ(tab->PickingSlot(), 2);
    std::vector<Button*> rows;
    // Children without a button are skipped, so that an index in rows counts types. The row index
    // is the type's number less one: type 24, Vital, sits at rows[23].
    for (int i = 0; i < tab->pickerListParent->ChildCount(); ++i)
        if (Button* button = tab->pickerListParent->Child(i).GetInChildren<Button>(true)) rows.push_back(button);
    ASSERT_EQ(rows.size(), 26u) << "every rune type";
    // Defense is this slot's own, Vital another's, Bleed free.
    EXPECT_TRUE(rows[7]->interactable);
    EXPECT_FALSE(rows[23]->interactable);
    EXPECT_TRUE(rows[21]->interactable);
    // One click both pins the type and closes the picker.
    rows[21]->Click();
    EXPECT_EQ(sigil->Pinned()[2], RuneType::Bleed);
    EXPECT_FALSE(tab->pickerPanel->ActiveInHierarchy());

    // Rows does not look for doomed objects, so a frame has to pass before counting. Old rows that
    // stayed visible would raise the count above 26.
    tab->OpenPicker(0);
    Step();
    EXPECT_EQ(Rows(tab->pickerListParent).size(), 26u) << "the rows made before are gone";
}

TEST_F(SigilTab, ListsTheOddsAndThePinnedGains) {
    tab->ShowOdds();
    Step();
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Shares are rounded to one decimal and a trailing zero is dropped, hence "1%" and not "1.0%".
    // The five add up to 100.
    EXPECT_EQ(Rows(tab->oddsListParent), (Pairs{{"1 shard", "89.3%"},
                                                {"2 shards", "8.6%"},
                                                {"3 shards", "1%"},
                                                {"10 shards", "1%"},
                                                {"25 shards", "0.1%"}}));

    // The gains are listed with Vital first and include Bleed, which is not pinned. The list must
    // therefore be sorted by pin and filtered, while the total still counts all three: 1200 + 4 +
    // 3 = 1207.
    SigilGachaSystem::SigilPullResult result{
        .gains = {{RuneType::Vital, 1200}, {RuneType::Bleed, 4}, {RuneType::AttackPower, 3}},
        .totalShards = 1207,
        .jackpotCount = 2,
        .bestPull = 25,
        .ticketsSpent = 100};
    tab->ShowResult(result);
    Step();
    EXPECT_EQ(tab->resultTotalText->Get(), "+1,207");
    EXPECT_EQ(tab->resultHeadlineText->Get(), "JACKPOT x2  —  best pull +25");
    EXPECT_EQ(Rows(tab->resultListParent), (Pairs{{RuneTable::GetDisplayName(RuneType::AttackPower), "+3"},
                                                  {RuneTable::GetDisplayName(RuneType::Vital), "+1,200"}}))
        << "in pin order, and only the pins";
    // Without a jackpot the headline falls back to the number of tickets spent.
    result.jackpotCount = 0;
    result.ticketsSpent = 10;
    tab->ShowResult(result);
    EXPECT_EQ(tab->resultHeadlineText->Get(), "10 summons");

    // Hiding the tab hides what it opened over the window.
    area->SetActive(false);
    Step();
    EXPECT_FALSE(tab->resultPanel->ActiveInHierarchy());
    EXPECT_FALSE(tab->oddsPanel->ActiveInHierarchy());
}

} // namespace
} // namespace ostras
