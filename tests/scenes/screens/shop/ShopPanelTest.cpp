/*
 * Runs the shop window inside a small engine with no real display loop: the fixture fills two tabs
 * of entries, builds the window, and each test switches it on and moves time by hand. Tests act as
 * a player would, through clicks and typed text, and then read texts, icons and active flags from
 * the window's own fields. What a test needs besides the shop, such as a hero, a tutorial or a
 * guide, is created before Start, so the window finds it there when it wakes. Most checks follow a
 * Step, because the window may need a frame to settle after a click.
 */
#include "scenes/screens/shop/ShopPanel.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/hero/PlayerController.h"
#include "game/liveops/TutorialQuestManager.h"
#include "game/shop/GachaBulkPanelUI.h"
#include "game/shop/GachaTabUI.h"
#include "game/shop/ShopPanelUI.h"
#include "game/shop/ShopSlotUI.h"
#include "game/shop/SigilGachaTabUI.h"
#include "game/stage/HelperPanelUI.h"
#include "rules/frame/PlayerSaveData.h"
#include "scenes/kit/Theme.h"

namespace ostras {
namespace {

ShopItemSO ShopTestEntry(std::string name, CurrencyType currency, int32_t price, int32_t limit, int32_t quantity = 1) {
    ShopItemSO entry;
    // The copy has to come before the move on the next line, which leaves the parameter in an
    // unspecified state.
    entry.name = name;
    entry.itemName = std::move(name);
    entry.description = "Words of the entry";
    entry.icon = "ticket";
    entry.currency = currency;
    entry.price = price;
    entry.maxPurchases = limit;
    entry.quantityPerPurchase = quantity;
    entry.itemId = "arena_ticket";
    return entry;
}

/// The shop's real window over two tabs: the first with a free daily entry, a gold pack, an entry paid with an ad
/// (never shown) and one bought once only; the second with a diamond entry. Nothing else of the game is there.
struct ShopWindow : testing::Test {
    // The order matters here: services, screen size and Ui come first, then the components on an
    // inactive object. The window is wired while it is inactive, so none of its parts run a frame
    // half built. Start switches the object on once the test has added its own objects.
    void SetUp() override {
        Services::Install({.seed = 7});
        Input::SetScreenSize({1280.0f, 720.0f});
        Ui::Launch({});
        panels = &Object::Create("Panels");
        panels->SetActive(false);
        shop = &panels->Add<ShopPanelUI>();
        gacha = &panels->Add<GachaTabUI>();
        shop->gachaTab = *gacha;
        ShopTabSO first{.tabName = "Daily", .tabIcon = "coins"};
        // Each entry stands for one rule: price 0 is free with a limit of 2, limit 0 means no
        // limit, Ad is the currency that gets no tile, and limit 1 can be bought once. The tests
        // address these entries by position, so a new entry belongs at the end.
        first.items = {ShopTestEntry("Free ticket", CurrencyType::Gold, 0, 2),
                       ShopTestEntry("Gold pack", CurrencyType::Crystal, 12500, 0, 1000),
                       ShopTestEntry("Ad gift", CurrencyType::Ad, 0, 1),
                       ShopTestEntry("Once only", CurrencyType::Gold, 300, 1)};
        ShopTabSO second{.tabName = "Gems", .tabIcon = "cut-diamond"};
        second.items = {ShopTestEntry("Diamond box", CurrencyType::Diamond, 40, 5)};
        // The tabs are copied into the shop, so later code has to read shop->shopTabs and not
        // these locals. The table must be filled before the window is built and switched on.
        shop->shopTabs = {first, second};
        screens::BuildShopPanel(*shop, *gacha, panels->Add<GachaBulkPanelUI>(), panels->Add<SigilGachaTabUI>());
    }
    // Ends the engine after each test, so that objects and input of one test do not reach the
    // next.
    void TearDown() override { Engine::Shutdown(); }

    // Call it once the scene is complete. The two frames let the newly active components start
    // before the test opens the window or reads from it.
    void Start() {
        panels->SetActive(true);
        Step(2);
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Step(1.0 / 60);
    }
    // Lists the tab objects in the order of the bar. A destroyed object can still hang under its
    // parent for a while, so doomed ones are left out; otherwise a rebuilt bar would count double
    // and shift the indices.
    std::vector<Object*> TabButtons() const {
        std::vector<Object*> buttons;
        for (int i = 0; i < shop->tabButtonParent->ChildCount(); ++i)
            if (!shop->tabButtonParent->Child(i).IsDoomed()) buttons.push_back(&shop->tabButtonParent->Child(i));
        return buttons;
    }
    // A missing part fails the test but does not stop it. Falling back to the root keeps the
    // reference valid, so the checks after it can still run, though they then look at the wrong
    // object.
    static Object& Part(Object& root, std::string_view name) {
        Object* found = root.FindDeep(name);
        EXPECT_NE(found, nullptr) << name;
        return found ? *found : root;
    }
    // Collects the tiles that are still alive, in hierarchy order. Ask again after a tab change,
    // since the tiles belong to the tab that shows, while the tab objects themselves are reused
    // across taps.
    std::vector<ShopSlotUI*> Tiles() const {
        std::vector<ShopSlotUI*> tiles;
        for (ShopSlotUI* tile : shop->itemGridParent->GetAllInChildren<ShopSlotUI>(true))
            if (!tile->Owner().IsDoomed()) tiles.push_back(tile);
        return tiles;
    }
    // Clicks the button found in the tab and gives the window one frame to swap its content.
    void Tap(Object& tab) {
        tab.GetInChildren<Button>(true)->Click();
        Step();
    }

    Object* panels = nullptr;
    ShopPanelUI* shop = nullptr;
    GachaTabUI* gacha = nullptr;
};

TEST_F(ShopWindow, TabsFromTheTableWithTheSummonsLastAndATileForEachShownEntry) {
    Start();
    shop->OpenPanel();
    Step();
    ASSERT_TRUE(shop->IsOpen());
    std::vector<Object*> tabs = TabButtons();
    // Two tabs come from the table and the third is the summons, which is not in shopTabs.
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(tabs[0]->GetInChildren<Text>(true)->Get(), "Daily");
    EXPECT_EQ(Part(*tabs[1], "Icon").Get<Image>()->IconName(), "cut-diamond");
    EXPECT_EQ(tabs[2]->GetInChildren<Text>(true)->Get(), "Equipments");
    EXPECT_TRUE(Part(*tabs[0], "Highlight").ActiveSelf());
    EXPECT_FALSE(Part(*tabs[2], "Highlight").ActiveSelf());

    std::vector<ShopSlotUI*> tiles = Tiles();
    // Four entries less the ad one leave three tiles, so from here on tile positions and table
    // positions differ: tile 2 is "Once only", which is items[3] in the table.
    ASSERT_EQ(tiles.size(), 3u) << "the ad entry never shows";
    struct Case {
        const char* name;
        const char* price;
        const char* quantity;
        const char* limit;
        const char* picture;
        // The wallet's colour of the currency.
        Color tint;
    };
    // A null limit or picture means that part of the tile must be hidden. The free ticket has no
    // picture because price 0 reads "FREE" without a currency, and the gold pack has no limit line
    // because its limit is 0. Numbers are grouped by thousands, so 12500 reads "12,500" and the
    // 1000 per purchase reads "x1,000".
    const Case cases[] = {{"Free ticket", "FREE", "x1", "Available: 2", nullptr, {}},
                          {"Gold pack", "12,500", "x1,000", nullptr, "crystal-growth", kit::theme::INFO},
                          {"Once only", "300", "x1", "Available: 1", "two-coins", kit::theme::GOLD}};
    for (size_t i = 0; i < 3; ++i) {
        const Case& expected = cases[i];
        const ShopSlotUI& tile = *tiles[i];
        EXPECT_EQ(tile.nameText->Get(), expected.name);
        EXPECT_EQ(tile.priceText->Get(), expected.price) << expected.name;
        EXPECT_EQ(tile.quantityText->Get(), expected.quantity) << expected.name;
        // The limit text is checked for being shown first, and its words are compared only where a
        // limit exists, since a hidden text may hold anything.
        EXPECT_EQ(tile.limitText->Owner().ActiveSelf(), expected.limit != nullptr) << expected.name;
        if (expected.limit) EXPECT_EQ(tile.limitText->Get(), expected.limit);
        EXPECT_EQ(tile.currencyIcon->Owner().ActiveSelf(), expected.picture != nullptr) << expected.name;
        if (expected.picture) {
            EXPECT_EQ(tile.currencyIcon->IconName(), expected.picture);
            EXPECT_EQ(tile.currencyIcon->color, expected.tint) << expected.name;
        }
        EXPECT_FALSE(tile.soldOutOverlay->ActiveSelf()) << "nothing bought yet";
    }

    Tap(*tabs[1]);
    ASSERT_EQ(Tiles().size(), 1u);
    EXPECT_EQ(Tiles()[0]->nameText->Get(), "Diamond box");
    EXPECT_TRUE(Part(*tabs[1], "Highlight").ActiveSelf());
    EXPECT_FALSE(Part(*tabs[0], "Highlight").ActiveSelf());

    // The summons use an area of their own, so exactly one of the two areas may be active after
    // each switch. Going back to the first tab checks the return way too.
    Tap(*tabs[2]);
    EXPECT_TRUE(shop->gachaTabArea->ActiveSelf());
    EXPECT_FALSE(shop->shopContentArea->ActiveSelf());
    EXPECT_TRUE(Part(*tabs[2], "Highlight").ActiveSelf());
    Tap(*tabs[0]);
    EXPECT_FALSE(shop->gachaTabArea->ActiveSelf());
    EXPECT_TRUE(shop->shopContentArea->ActiveSelf());

    // The window is open at this point, so the toggle has to close it.
    shop->TogglePanel();
    EXPECT_FALSE(shop->IsOpen());
}

TEST_F(ShopWindow, TheDetailShowsTheEntryAndTakesOnlyAWholeNumberOfUnits) {
    Start();
    shop->OpenPanel();
    Step();
    EXPECT_FALSE(shop->detailPanel->ActiveSelf());
    // Tile 1 is the gold pack, the entry without a limit, so the detail must offer a quantity.
    Tiles()[1]->infoButton->Click();
    Step();
    ASSERT_TRUE(shop->detailPanel->ActiveSelf());
    EXPECT_EQ(shop->detailName->Get(), "Gold pack");
    EXPECT_EQ(shop->detailQuantity->Get(), "x1,000");
    // rfind from position 0 can match only at the start, which makes this a prefix check. The rest
    // of the text is left open here.
    EXPECT_EQ(shop->detailPrice->Get().rfind("12,500", 0), 0u) << shop->detailPrice->Get();
    EXPECT_TRUE(shop->detailQuantityGroup->ActiveSelf()) << "no limit";
    // Raising OnEndEdit hands over the text as if the player had finished typing. A word, zero, a
    // negative number and an empty text all fall back to one unit, and one unit of the pack is 1 x
    // 1000, hence "x1,000".
    for (const char* typed : {"abc", "0", "-4", ""}) {
        shop->detailQuantityInput->OnEndEdit.Raise(std::string(typed));
        EXPECT_EQ(shop->detailQuantityInput->Get(), "1") << typed;
        EXPECT_EQ(shop->detailTotalQuantityText->Get(), "x1,000") << typed;
    }
    // Only the "/ " in front is checked, because this test has no hero whose wallet would set the
    // number.
    EXPECT_EQ(shop->detailMaxQuantityText->Get().rfind("/ ", 0), 0u);

    shop->detailCloseButton->Click();
    Step();
    EXPECT_FALSE(shop->detailPanel->ActiveSelf());
    // Tile 2 is "Once only". Its limit of 1 leaves nothing to choose, so the quantity group is
    // hidden while the total still reads one unit.
    Tiles()[2]->infoButton->Click();
    Step();
    EXPECT_EQ(shop->detailName->Get(), "Once only");
    EXPECT_FALSE(shop->detailQuantityGroup->ActiveSelf()) << "an entry bought once has no quantity to choose";
    EXPECT_EQ(shop->detailTotalQuantityText->Get(), "x1");
}

TEST_F(ShopWindow, TheWalletFollowsTheHeroWhileItShowsAndTheUnitsStopAtWhatItBuys) {
    Object& body = Object::Create("Hero");
    body.Add<Animator>();
    Ref<PlayerController> hero = body.Add<PlayerController>();
    // The wallet is filled before Start, so the first opening already shows these amounts.
    hero->stats.diamond = 4'000;
    hero->stats.crystal = 150'000;
    Start();
    shop->OpenPanel();
    Step();
    EXPECT_EQ(shop->diamondText->Get(), "4,000");
    // A summon in the last tab spends diamonds while the window shows.
    Tap(*TabButtons()[2]);
    hero->stats.diamond -= 400;
    Step();
    EXPECT_EQ(shop->diamondText->Get(), "3,600");

    // 150,000 crystals buy twelve gold packs at 12,500.
    Tap(*TabButtons()[0]);
    // The tiles are fetched after the tab change, since the earlier ones need not exist any more.
    Tiles()[1]->infoButton->Click();
    Step();
    // 5000 units are far more than the wallet pays for, so the field is cut down to 12. The other
    // texts follow from that number: 12 x 12,500 is the price of 150,000 and 12 x 1,000 is the
    // total of 12,000.
    shop->detailQuantityInput->OnEndEdit.Raise(std::string("5000"));
    EXPECT_EQ(shop->detailQuantityInput->Get(), "12");
    EXPECT_EQ(shop->detailMaxQuantityText->Get(), "/ 12");
    EXPECT_EQ(shop->detailPrice->Get(), "150,000 Crystal");
    EXPECT_EQ(shop->detailTotalQuantityText->Get(), "x12,000");

    // The free entry bought to its limit no longer lights its tab, though the free ad entry, never shown, does.
    Object& daily = *TabButtons()[0];
    EXPECT_TRUE(Part(daily, "NotiDot").ActiveSelf());
    // Two purchases use up the free ticket's limit of 2. The ad entry below has a limit of 1, so
    // one is enough there; it is items[2] in the table although it has no tile.
    shop->IncrementPurchaseCount(shop->GetPurchaseKey(shop->shopTabs[0].items[0]), 2);
    EXPECT_TRUE(Part(daily, "NotiDot").ActiveSelf());
    shop->IncrementPurchaseCount(shop->GetPurchaseKey(shop->shopTabs[0].items[2]), 1);
    EXPECT_FALSE(Part(daily, "NotiDot").ActiveSelf());
}

TEST_F(ShopWindow, WhileTheShopIsLockedOnlyTheSummonsOpenAndNoDotLightsButTheirs) {
    // The holder is inactive while the component is added and is then switched on. A fresh record
    // is loaded before Start, which puts the tutorial at its beginning and thereby locks the shop.
    // The other tests have no tutorial manager, and there the shop is open.
    Object& holder = Object::Create("Tutorial");
    holder.SetActive(false);
    auto& tutorial = holder.Add<TutorialQuestManager>();
    holder.SetActive(true);
    PlayerSaveData record;
    tutorial.FromSaveData(&record);
    Ref<Object> hudButton = Object::Create("Shop button");
    Ref<Object> hudDot = Object::Create("Shop dot");
    // The play screen's button and dot are set before Start, so the shop can hide both while it is
    // locked.
    shop->shopButtonRoot = hudButton;
    shop->shopButtonDot = hudDot;
    Start();
    ASSERT_FALSE(shop->ShopUnlocked());

    shop->OpenPanel();
    Step();
    EXPECT_TRUE(shop->gachaTabArea->ActiveSelf()) << "the summons open while the shop is shut";
    EXPECT_FALSE(shop->shopContentArea->ActiveSelf());
    std::vector<Object*> tabs = TabButtons();
    ASSERT_EQ(tabs.size(), 3u);
    // The loop covers the two tabs from the table. The summons tab at index 2 is checked on its
    // own below, as it has to stay usable.
    for (int k = 0; k < 2; ++k) {
        EXPECT_TRUE(Part(*tabs[k], "LockedOverlay").ActiveSelf()) << k;
        EXPECT_FALSE(tabs[k]->GetInChildren<Button>(true)->interactable) << k;
        EXPECT_FALSE(Part(*tabs[k], "NotiDot").ActiveSelf()) << "a free entry, but the shop is shut";
    }
    EXPECT_FALSE(Part(*tabs[2], "LockedOverlay").ActiveSelf());
    EXPECT_TRUE(tabs[2]->GetInChildren<Button>(true)->interactable);
    EXPECT_FALSE(hudButton->ActiveSelf());
    EXPECT_FALSE(hudDot->ActiveSelf());

    // The tutorial's end opens every tab, and the free entry lights its tab and the play screen's button.
    tutorial.CompleteTutorial();
    Step();
    EXPECT_FALSE(Part(*tabs[0], "LockedOverlay").ActiveSelf());
    EXPECT_TRUE(tabs[0]->GetInChildren<Button>(true)->interactable);
    EXPECT_TRUE(Part(*tabs[0], "NotiDot").ActiveSelf());
    EXPECT_FALSE(Part(*tabs[1], "NotiDot").ActiveSelf()) << "nothing free there";
    EXPECT_TRUE(hudButton->ActiveSelf());
    EXPECT_TRUE(hudDot->ActiveSelf());
    // A tap shows that the tab really opens, beyond its overlay being gone: the content area
    // returns with the one entry of "Gems".
    Tap(*tabs[1]);
    EXPECT_TRUE(shop->shopContentArea->ActiveSelf());
    EXPECT_EQ(Tiles().size(), 1u);
}

TEST_F(ShopWindow, TheGuidesSummonShortcutOpensTheShopAtItsSummons) {
    // The guide's panel and button are set while its object is inactive, so both are in place when
    // it wakes. Nothing in the test links the guide to the shop; the click has to find its own way
    // there.
    Object& hubObject = Object::Create("Guide");
    hubObject.SetActive(false);
    auto& hub = hubObject.Add<HelperPanelUI>();
    Ref<Object> hubPanel = Object::Create("Guide window");
    hub.panel = hubPanel;
    hub.equipmentGachaButton = hubObject.Add<Button>();
    hubObject.SetActive(true);
    Start();
    ASSERT_FALSE(shop->IsOpen());
    hub.equipmentGachaButton->Click();
    Step();
    // A closed shop must open straight at the summons, not at the first tab as OpenPanel does in
    // the other tests.
    EXPECT_TRUE(shop->IsOpen());
    EXPECT_TRUE(shop->gachaTabArea->ActiveSelf());
    EXPECT_FALSE(shop->shopContentArea->ActiveSelf());
}

} // namespace
} // namespace ostras
