/*
 * Drives the guild window's Shop and Treasury tabs through clicks, direct calls and scripted
 * server replies, then reads back labels, markers, the hero's wallet, the item stock and the log.
 * A shared fixture builds the services first; a test then shows one tab and plays the scene until
 * the request it started has settled. Purchases and claims need a signed-in guest, and a shop
 * meant to count purchases has to exist before its tab is shown. The expectations lean on one
 * rule: the server's reply decides what is granted and what the balances become, not the entry or
 * the gift list.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/guild/GuildManager.h"
#include "game/guild/GuildPanelUI.h"
#include "game/guild/GuildShopTabUI.h"
#include "game/guild/GuildTreasuryHelperUI.h"
#include "game/guild/GuildTreasuryNodeUI.h"
#include "game/guild/GuildTreasuryTabUI.h"
#include "game/items/ItemDatabase.h"
#include "game/shop/ShopPanelUI.h"
#include "game/shop/ShopSlotUI.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/guild/GuildScreens.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

/// The guild window's Shop and Treasury tabs as laid out, each on a screen of its own, over the hero, the item
/// stock and the guild service, against the real local server.
class GuildTabs : public LiveOpsFixture {
protected:
    // The base fixture has to be up before anything is created on the screen. A failed database
    // load is fatal here, so no test body runs against an empty catalogue.
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchOnScreen();
        ASSERT_TRUE(ItemDatabase::Load(Content::Root()));
        items->database = ItemDatabase::Shipped();
        // The same object is kept in the fixture and published as the instance, so a contribution
        // a test applies through `guild` is the one the tabs display.
        guild = &Object::Create("Guild service").Add<GuildManager>();
        GuildManager::Instance = guild;
        window = &Object::Create("Guild window").Add<GuildPanelUI>();
    }

    /// A guest with a record for the purchases to settle against.
    void SignIn() {
        SignInGuest();
        // Gold 1000, diamond 50, crystal 20. The claim replies further down are written against
        // these numbers: 50 diamonds plus a gift of 50 come back as a balance of 100.
        SetWallet(1000, 50, 20);
    }

    /// The scene's shop, whose counters the guild shop shares.
    void AddShop() { shop = &Object::Create("Shop").Add<ShopPanelUI>(); }

    /// The Shop tab, showing `entries`; its messages go to the log, as they do without a window.
    void ShowShop(std::vector<ShopItemSO> entries) {
        // The entries go in before the tab is laid on its layer, so the first showing already
        // draws them and tests read the tiles without a redraw. A test that changes `items` later
        // has to call Redraw itself.
        Ref<Object> layer;
        kit::Widget tab = screens::GuildShopTab(*window);
        shopTab = tab.Get().Get<GuildShopTabUI>();
        shopTab->root = nullptr;
        shopTab->items = std::move(entries);
        kit::Layer(layer, 0, tab.Fill(kit::theme::GRID));
        Step();
    }

    // Showing the tab already sends one fetch of the treasury. Tests that script replies or count
    // requests must wait for that fetch and include it in their totals.
    void ShowTreasury() {
        Ref<Object> layer;
        kit::Layer(layer, 0, screens::GuildTreasuryTab(*window).Fill(kit::theme::GRID));
        treasury = layer->GetInChildren<GuildTreasuryTabUI>(true);
        Step();
    }

    // Walks hidden tiles too and filters by their own active flag, because the pool keeps spare
    // tiles under the same parent. The list is built anew at each call, so an index into it is
    // valid for the current drawing only.
    std::vector<ShopSlotUI*> ShownSlots() const {
        std::vector<ShopSlotUI*> shown;
        for (ShopSlotUI* slot : shopTab->slotContent->GetAllInChildren<ShopSlotUI>(true))
            if (slot->Owner().ActiveSelf()) shown.push_back(slot);
        return shown;
    }

    // An unset reference counts as hidden, and a hidden parent is not considered: only the
    // object's own flag is read.
    static bool Shown(const Ref<Object>& object) { return object && object->ActiveSelf(); }

    // `index` is a position in the tab's `items`. The wait ends when the tab stops buying, whether
    // the purchase went through, failed or was never sent, so callers check the outcome
    // themselves.
    void Buy(int32_t index) {
        shopTab->Buy(index);
        PlayUntil([this] { return !shopTab->IsBuying(); }, 30);
    }

    Ref<GuildManager> guild;
    Ref<GuildPanelUI> window;
    // Stays unset unless the test calls AddShop; the test of a scene without a shop depends on
    // that.
    Ref<ShopPanelUI> shop;
    Ref<GuildShopTabUI> shopTab;
    // Turns false once the tab's object is destroyed, which the test of a claim outliving its tab
    // asserts.
    Ref<GuildTreasuryTabUI> treasury;
};

// Costs more than the starting contribution of 0, so it serves for refusals and unaffordable
// prices. The tab holds copies of this entry, yet a purchase recorded against the constant shows
// on the tile, so counts do not hang on the entry's address.
const ShopItemSO GUILD_STONES{.name = "Guild_Stones",
                              .itemName = "Reforge Stone",
                              .icon = "stone-block",
                              .currency = CurrencyType::Contribution,
                              .price = 300,
                              .quantityPerPurchase = 20,
                              .maxPurchases = 5,
                              .refreshPeriod = RefreshPeriod::Daily,
                              .itemId = "reforge_stone"};
// Free, so it can be bought with a contribution of 0 and the request reaches the server without
// any setup of the balance. `name` is what is sent as the entry id. The limit of 3 is used up
// exactly by the grant test, which buys it once and then twice more.
const ShopItemSO GUILD_GIFT{.name = "Guild_Gift",
                            .itemName = "Welcome Gift",
                            .currency = CurrencyType::Contribution,
                            .price = 0,
                            .quantityPerPurchase = 1,
                            .maxPurchases = 3,
                            .refreshPeriod = RefreshPeriod::Daily,
                            .itemId = "reforge_stone"};

TEST_F(GuildTabs, ShopTilesFollowTheEntriesAndReadTheShopsCounters) {
    AddShop();
    // A renamed copy, so the three entries have distinct names while sharing price and item.
    ShopItemSO third = GUILD_STONES;
    third.name = "Guild_Third";
    ShowShop({GUILD_STONES, GUILD_GIFT, third});
    EXPECT_EQ(shopTab->balanceText->Get(), "0");
    ASSERT_EQ(ShownSlots().size(), 3u);
    EXPECT_EQ(ShownSlots()[0]->Entry().name, "Guild_Stones");
    EXPECT_FALSE(ShownSlots()[0]->infoButton) << "a guild entry has no detail to open";
    EXPECT_EQ(ShownSlots()[0]->priceText->color, ShopSlotUI::UNAFFORDABLE_PRICE) << "300 against a balance of 0";
    // A price of 0 against a balance of 0 reads as affordable, so having exactly the price is
    // enough.
    EXPECT_EQ(ShownSlots()[1]->priceText->color, ShopSlotUI::AFFORDABLE_PRICE);

    // What the shop has counted shows on the tile; fewer entries hide the pool's spare tile.
    shop->RecordExternalPurchase(&GUILD_STONES, 2);
    shopTab->items = {GUILD_STONES, GUILD_GIFT};
    shopTab->Redraw();
    ASSERT_EQ(ShownSlots().size(), 2u);
    EXPECT_EQ(shopTab->slotContent->GetAllInChildren<ShopSlotUI>(true).size(), 3u) << "the pool never shrinks";
    // Five allowed less the two recorded above leaves 3.
    EXPECT_EQ(ShownSlots()[0]->limitText->Get(), "Available: 3");
}

TEST_F(GuildTabs, ShopWithoutTheScenesShopCountsNothingAndSaysSoAtEachShowing) {
    ShowShop({GUILD_STONES});
    // The first showing may log the warning more than once, so its count is taken as a baseline.
    // Switching the tab off and on must then add exactly one.
    const int warned = logged.Count("[GuildShop] no ShopPanelUI in the scene");
    EXPECT_GE(warned, 1);
    shopTab->Owner().SetActive(false);
    shopTab->Owner().SetActive(true);
    EXPECT_EQ(logged.Count("[GuildShop] no ShopPanelUI in the scene"), warned + 1);
    ASSERT_EQ(ShownSlots().size(), 1u);
    // With no shop to ask, nothing counts as bought and the full limit of 5 is shown.
    EXPECT_EQ(ShownSlots()[0]->limitText->Get(), "Available: 5");
}

TEST_F(GuildTabs, ShopRefusesWhatTheContributionCannotPayWithoutAsking) {
    AddShop();
    SignIn();
    ShowShop({GUILD_STONES});
    // Clicks the tile's own button, so the link from tile to tab is tested as well. The guest
    // holds 1000 gold, but the price is in contribution, which is still 0.
    ShownSlots()[0]->buyButton->Click();
    Step();
    EXPECT_TRUE(logged.Contains("[GuildShop] You need 300 contribution points."));
    EXPECT_EQ(server.Count("/shop/buy"), 0);
    EXPECT_FALSE(shopTab->IsBuying());
}

TEST_F(GuildTabs, ShopPurchaseGrantsWhatTheServerSaysAndCountsIt) {
    AddShop();
    SignIn();
    ShowShop({GUILD_STONES, GUILD_GIFT});
    // The entry says 1 per purchase and the reply says 20. The stock must follow the reply, which
    // is why the two numbers differ.
    server.Answer("/shop/buy", 200, R"({"itemId":"reforge_stone","quantity":20,"contribution":0})");
    Buy(1);
    ASSERT_EQ(server.Count("/shop/buy"), 1);
    EXPECT_EQ(server.RequestsTo("/shop/buy")[0].body, R"({"shopEntryId":"Guild_Gift","units":1})");
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 20);
    EXPECT_EQ(shop->GetPurchaseCountForEntry(&GUILD_GIFT), 1);
    EXPECT_TRUE(logged.Contains("[GuildShop] bought Guild_Gift — contribution now 0"));

    // The price is paid from the contribution: the reply's balance is the guild state's, and the tab's.
    guild->ApplyContribution(500);
    // The label follows the guild state by itself; no redraw is called.
    EXPECT_EQ(shopTab->balanceText->Get(), "500");
    // 500 less the price of 300 is 200, and that figure reaches the tab through the reply.
    server.Answer("/shop/buy", 200, R"({"itemId":"reforge_stone","quantity":20,"contribution":200})");
    Buy(0);
    EXPECT_EQ(guild->Contribution(), 200);
    EXPECT_EQ(shopTab->balanceText->Get(), "200");
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 40);
    EXPECT_EQ(shop->GetPurchaseCountForEntry(&GUILD_STONES), 1);
    // Puts the balance back to the 0 that the remaining replies carry. The gift is free, so it can
    // still be bought.
    guild->ApplyContribution(0);

    // Nothing granted still counts the purchase.
    for (const char* reply : {R"({"itemId":"","quantity":5,"contribution":0})",
                              R"({"itemId":"reforge_stone","quantity":0,"contribution":0})"}) {
        // Both replies are successful but grant nothing: the stock stays at 40, while the count
        // goes from 1 to 3.
        server.Answer("/shop/buy", 200, reply);
        Buy(1);
    }
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 40);
    EXPECT_EQ(shop->GetPurchaseCountForEntry(&GUILD_GIFT), 3);
}

TEST_F(GuildTabs, ShopShowsTheServersWordsOrThatThePurchaseFailed) {
    AddShop();
    SignIn();
    ShowShop({GUILD_GIFT});
    struct Case {
        int status;
        const char* body;
        const char* shown;
    };
    // Only the first element names its type. The list's element type is deduced from it, so the
    // bare braces that follow would not compile if that name were dropped.
    for (auto [status, body, shown] :
         {Case{400, R"({"error":"Sold out for this period."})", "Sold out for this period."},
          {500, "", "Purchase failed."},
          {200, "{not json", "Purchase failed."},
          {200, "null", "Purchase failed."}}) {
        // Three of the cases expect the same words, so without clearing the log a later case could
        // pass on an earlier case's message.
        logged.Clear();
        server.Answer("/shop/buy", status, body);
        Buy(0);
        EXPECT_TRUE(logged.Contains(std::string("[GuildShop] ") + shown)) << status << " " << body;
        // This line is logged for an error status only. A reply with status 200 that cannot be
        // read shows the player the same failure, but without it.
        EXPECT_EQ(logged.Count("[GuildShop] buy Guild_Gift failed"), status == 200 ? 0 : 1) << body;
    }
    // A status of 200 is not enough to count a purchase: the unreadable replies leave both the
    // counter and the stock untouched.
    EXPECT_EQ(shop->GetPurchaseCountForEntry(&GUILD_GIFT), 0);
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 0);
}

TEST_F(GuildTabs, ShopSendsOnePurchaseAtATimeAndNoneSignedOut) {
    ShowShop({GUILD_GIFT});
    shopTab->Buy(0);
    Step();
    EXPECT_TRUE(logged.Contains("[GuildShop] not logged in — purchase aborted."));
    EXPECT_TRUE(logged.Contains("[GuildShop] Connection failed. Check your network."));
    // An aborted purchase must release the buying state, or the signed-in purchase below would be
    // turned away.
    EXPECT_FALSE(shopTab->IsBuying());

    SignIn();
    // Holding the reply keeps the first purchase open until Release. The second call repeats it
    // while it is pending, and index 7 lies beyond the single entry, so one request in total is
    // expected.
    server.Hold("/shop/buy");
    shopTab->Buy(0);
    shopTab->Buy(0);
    shopTab->Buy(7);
    PlayUntil([this] { return server.Count("/shop/buy") > 0; }, 20);
    server.Release();
    PlayUntil([this] { return !shopTab->IsBuying(); }, 30);
    EXPECT_EQ(server.Count("/shop/buy"), 1);
}

// The flags are stored as given and not checked against each other, so callers can build any
// combination; mind their order, as all four are plain bools. The threshold grows with the index:
// index 4 gives 1000 * 5 = 5000. The third gift is deliberately absent from the item database.
GuildTreasuryNodeInfo TreasuryNode(int index, bool unlocked, bool beforeJoin, bool claimed, bool claimable) {
    return {.index = index,
            .threshold = 1000 * (index + 1),
            .gifts = {{"diamond", 150}, {"reforge_stone", 20}, {"no_such_item", 2}},
            .unlocked = unlocked,
            .unlockedBeforeJoin = beforeJoin,
            .claimed = claimed,
            .claimable = claimable};
}

TEST_F(GuildTabs, TreasuryBarTextsFeedAndContributors) {
    ShowTreasury();
    struct Case {
        int points;
        int cap;
        float fill;
        const char* text;
    };
    // The fill is points over cap, held to at most 1, and a cap of 0 gives an empty bar. So 1250 /
    // 5000 fills 0.25 and 6000 / 5000 fills 1, while the text still shows the real 6,000.
    for (auto [points, cap, fill, text] :
         {Case{0, 0, 0.0f, "0 / 0"}, {6000, 5000, 1.0f, "6,000 / 5,000"}, {1250, 5000, 0.25f, "1,250 / 5,000"}}) {
        treasury->Show({.points = points, .cap = cap});
        EXPECT_FLOAT_EQ(treasury->pointsFill->fillAmount, fill) << text;
        EXPECT_EQ(treasury->pointsText->Get(), text);
    }
    EXPECT_TRUE(Shown(treasury->emptyFeedMarker));
    EXPECT_EQ(treasury->unlockedText->Get(), "0 / 0") << "no node list leaves it as it was";

    // The first name holds both markup and a placeholder. It must come out unchanged, so text put
    // into the sentence may not be expanded a second time.
    treasury->Show({.points = 600,
                    .cap = 5000,
                    .unlockedCount = 1,
                    .nodes = {TreasuryNode(0, true, false, false, true), TreasuryNode(1, false, false, false, false)},
                    .events = {{.playerName = "<b>{1}</b>", .productId = "crystal5000"},
                               {.playerName = "Bryn", .productId = "starter_pack"}},
                    .contributors = {{.index = 1, .name = "Ann", .points = 1200}}});
    // The 1 is the reply's own unlocked count; the 2 matches the number of nodes in it.
    EXPECT_EQ(treasury->unlockedText->Get(), "1 / 2");
    EXPECT_FALSE(Shown(treasury->emptyFeedMarker));
    std::vector<std::string> feed;
    for (Text* line : treasury->eventContent->GetAllInChildren<Text>())
        if (line->Owner().ActiveInHierarchy()) feed.push_back(line->Get());
    EXPECT_EQ(feed, (std::vector<std::string>{"<b>{1}</b> purchased 5,750 Crystal. Everyone received a reward!",
                                              "Bryn purchased starter_pack. Everyone received a reward!"}));
    // Includes hidden lines, so a spare row that is filled later is covered too.
    for (Text* line : treasury->eventContent->GetAllInChildren<Text>(true))
        EXPECT_FALSE(line->style.markup) << "a member's name is drawn as written";
    const std::vector<Text*> ranks = treasury->contributorContent->GetAllInChildren<Text>();
    ASSERT_EQ(ranks.size(), 1u);
    EXPECT_EQ(ranks[0]->Get(), "1. Ann   1,200");

    // A shorter reply hides the rows it no longer needs.
    treasury->Show({.cap = 5000, .nodes = {TreasuryNode(0, true, false, true, false)}});
    EXPECT_TRUE(Shown(treasury->emptyFeedMarker));
    // Without the flag the search skips hidden rows, so an empty result means none is showing.
    EXPECT_TRUE(treasury->eventContent->GetAllInChildren<Text>().empty());
    EXPECT_TRUE(treasury->contributorContent->GetAllInChildren<Text>().empty());
    EXPECT_EQ(treasury->nodeContent->GetAllInChildren<GuildTreasuryNodeUI>().size(), 1u);
}

TEST_F(GuildTabs, TreasuryNodeShowsWhereThePlayerStands) {
    ShowTreasury();
    struct Case {
        const char* what;
        GuildTreasuryNodeInfo node;
        bool locked, claimed, notYours, glow, usable;
        float alpha;
    };
    // Claimed wins over unlocked before joining: the last case has both flags and shows the
    // claimed marker alone at full opacity. Locked nodes and those unlocked before joining are
    // dimmed to 0.45.
    for (const Case& c :
         {Case{"locked", TreasuryNode(0, false, false, false, false), true, false, false, false, false, 0.45f},
          Case{"claimable", TreasuryNode(1, true, false, false, true), false, false, false, true, true, 1.0f},
          Case{"claimed", TreasuryNode(2, true, false, true, false), false, true, false, false, false, 1.0f},
          Case{"before joining", TreasuryNode(3, true, true, false, false), false, false, true, false, false, 0.45f},
          Case{"claimed, before joining", TreasuryNode(4, true, true, true, false), false, true, false, false, false,
               1.0f}}) {
        treasury->Show({.nodes = {c.node}});
        GuildTreasuryNodeUI* row = treasury->nodeContent->GetInChildren<GuildTreasuryNodeUI>();
        ASSERT_NE(row, nullptr);
        // The index rises from 0 to 4 while the row read is the first one each time, so it has to
        // come from the node and not from the row's position.
        EXPECT_EQ(row->ClaimIndex(), c.node.index) << c.what;
        EXPECT_EQ(Shown(row->lockedMarker), c.locked) << c.what;
        EXPECT_EQ(Shown(row->claimedMarker), c.claimed) << c.what;
        EXPECT_EQ(Shown(row->notYoursMarker), c.notYours) << c.what;
        EXPECT_EQ(Shown(row->claimableGlow), c.glow) << c.what;
        // The button stays visible in every state; only whether it can be pressed changes.
        EXPECT_TRUE(row->claimButton->Owner().ActiveSelf()) << c.what;
        EXPECT_EQ(row->claimButton->IsInteractable(), c.usable) << c.what;
        EXPECT_FLOAT_EQ(row->dimGroup->opacity, c.alpha) << c.what;
        EXPECT_EQ(row->notYoursText->Get(), "Unlocked before you joined");
    }

    // Three gifts on four slots; the icons are the catalogue's, none for an item it lacks.
    GuildTreasuryNodeUI* row = treasury->nodeContent->GetInChildren<GuildTreasuryNodeUI>();
    // Fatal, because the lines below index the slots up to 3.
    ASSERT_EQ(row->giftSlots.size(), 4u);
    // The last case is still on show: its node has index 4, hence 1000 * 5.
    EXPECT_EQ(row->thresholdText->Get(), "5,000 pts");
    EXPECT_EQ(row->giftSlots[0].quantityText->Get(), "150");
    EXPECT_TRUE(row->giftSlots[0].icon->IsEnabled());
    EXPECT_TRUE(row->giftSlots[1].icon->IsEnabled());
    // An unknown item loses its icon but keeps its slot, so the player still sees that a gift is
    // there. The fourth slot has no gift and is hidden.
    EXPECT_FALSE(row->giftSlots[2].icon->IsEnabled());
    EXPECT_TRUE(Shown(row->giftSlots[2].root));
    EXPECT_FALSE(Shown(row->giftSlots[3].root));

    // The button hands the node's own index on.
    std::vector<int> claimed;
    // This node is already claimed, so a click must not reach the callback.
    row->Bind(&treasury->LastReply()->nodes[0], [&claimed](int index) { claimed.push_back(index); });
    row->claimButton->Click();
    EXPECT_TRUE(claimed.empty()) << "not claimable";
    // Bind takes a pointer, so the node is a named local that outlives the click.
    GuildTreasuryNodeInfo open = TreasuryNode(5, true, false, false, true);
    row->Bind(&open, [&claimed](int index) { claimed.push_back(index); });
    row->claimButton->Click();
    EXPECT_EQ(claimed, std::vector<int>{5});
    // Binding no node hides the whole row.
    row->Bind(nullptr, {});
    EXPECT_FALSE(row->Owner().ActiveSelf());
}

// Calls the static settlement directly, so no tab or server reply is needed. The balances replace
// the wallet rather than add to it: 40 diamonds with a gift of 100 arrive as 140, and adding the
// gift again would give 240. Currency gifts never enter the stock, and a gift of quantity 0 adds
// nothing.
TEST_F(GuildTabs, TreasuryClaimPaysCurrencyAsBalancesAndItemsByCategory) {
    HoldWallet(100, 40, 7);
    GuildTreasuryTabUI::ApplyClaim({.gifts = {{"diamond", 100},
                                              {"gold", 500},
                                              {"contribution", 30},
                                              {"reforge_stone", 20},
                                              {"no_such_item", 2},
                                              {"skill_book", 0}},
                                    .gold = 600,
                                    .diamond = 140,
                                    .crystal = 7,
                                    .contribution = 30});
    EXPECT_EQ(hero->stats.gold, 600);
    EXPECT_EQ(hero->stats.diamond, 140) << "the diamond gift arrives inside the balance, once";
    EXPECT_EQ(hero->stats.crystal, 7);
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 20);
    // An item the database lacks is still granted; the log merely reports it.
    EXPECT_EQ(items->GetQuantity("no_such_item"), 2);
    EXPECT_EQ(items->GetQuantity("skill_book"), 0);
    EXPECT_EQ(items->GetQuantity("contribution"), 0);
    EXPECT_EQ(logged.Count("[Treasury] Item 'no_such_item' is not in the ItemDatabase"), 1);

    // A reply with a negative balance is refused whole, naming its source.
    GuildTreasuryTabUI::ApplyClaim({.gold = 1, .diamond = -1, .crystal = 1});
    // The gold of 1 was valid by itself, yet it is not applied, because the balances are taken
    // together or not at all.
    EXPECT_EQ(hero->stats.gold, 600);
    EXPECT_TRUE(logged.Contains("[Currency] Guild Treasury returned a negative balance — refused."));
}

TEST_F(GuildTabs, TreasuryClaimIsSettledAndTheTreasuryFetchedAgain) {
    SignIn();
    ShowTreasury();
    // Waits for the claim and for the loading overlay. Waiting for the claim alone could end
    // before the reload and leave the previous reply to be read. The first use simply lets the
    // opening fetch finish.
    const auto claimed = [this] { return !treasury->IsClaiming() && !Shown(treasury->loadingOverlay); };
    PlayUntil(claimed, 30);
    server.Answer(
        "/guild/treasury/claim", 200,
        R"({"status":"ok","gifts":[{"itemId":"diamond","quantity":50},{"itemId":"reforge_stone","quantity":20}],
                      "gold":1000,"diamond":100,"crystal":20,"contribution":0})");
    server.Answer("/guild/treasury", 200,
                  R"({"points":100,"cap":5000,"unlockedCount":1,
                      "nodes":[{"index":0,"threshold":100,"unlocked":true,"claimed":true}]})");
    // Earlier steps may already have uploaded the record, so the check compares against this count
    // rather than a fixed number.
    const int uploads = server.Count("/player/save");
    // The second call arrives while the first claim is running and must be dropped, leaving one
    // request.
    treasury->OnClaim(0);
    treasury->OnClaim(0);
    PlayUntil(claimed, 30);
    ASSERT_EQ(server.Count("/guild/treasury/claim"), 1);
    EXPECT_EQ(server.RequestsTo("/guild/treasury/claim")[0].body, R"({"nodeIdx":0})");
    EXPECT_GT(server.Count("/player/save"), uploads) << "the record goes up before the claim";
    // 50 held plus the gift of 50 makes 100; paying the gift on top would show 150.
    EXPECT_EQ(hero->stats.diamond, 100) << "the diamond gift is inside the balance";
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 20);
    ASSERT_TRUE(treasury->LastReply());
    EXPECT_TRUE(treasury->LastReply()->nodes[0].claimed) << "fetched again after the claim";

    // A refusal shows its words, changes nothing and still reloads.
    treasury->messageText->SetText("");
    // The reply carries a code, which the tab turns into a readable sentence.
    server.Answer("/guild/treasury/claim", 409, R"({"error":"already_claimed"})");
    server.Answer("/guild/treasury", 200, R"({"points":100,"cap":5000})");
    treasury->OnClaim(0);
    PlayUntil(claimed, 30);
    EXPECT_EQ(treasury->messageText->Get(), "Already claimed.");
    EXPECT_EQ(hero->stats.diamond, 100);
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 20);
    // One fetch on showing and one after each of the two settled claims. The dropped second call
    // adds none.
    EXPECT_EQ(server.Count("/guild/treasury"), 3);
}

TEST_F(GuildTabs, TreasuryClaimPaysTheRewardAfterTheTabHasGone) {
    SignIn();
    ShowTreasury();
    PlayUntil([this] { return !Shown(treasury->loadingOverlay); }, 30);
    server.Answer("/guild/treasury/claim", 200,
                  R"({"status":"ok","gifts":[{"itemId":"reforge_stone","quantity":20}],
                      "gold":1000,"diamond":80,"crystal":20,"contribution":45})");
    // The tab is destroyed before the scene plays on, so the reply finds it gone.
    treasury->OnClaim(0);
    Destroy(treasury->Owner());
    Step();
    ASSERT_FALSE(treasury);
    // The tab can no longer be asked whether it is claiming, so the wait is on the guild service,
    // which outlives it.
    PlayUntil([this] { return !guild->IsBusy(); }, 30);
    EXPECT_EQ(server.Count("/guild/treasury/claim"), 1);
    // The only gift is an item, so 80 can come from nowhere but the reply's balance; the wallet
    // held 50.
    EXPECT_EQ(hero->stats.diamond, 80) << "the server has paid, so the wallet takes it";
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 20);
    EXPECT_EQ(guild->Contribution(), 45);
}

TEST_F(GuildTabs, TreasuryPackNamesAndHelpPage) {
    struct Case {
        const char* product;
        const char* name;
    };
    // The number in a product id is not the amount displayed: crystal5000 reads 5,750. An id
    // without a known pack is returned as it is, so the feed still has something to print.
    for (auto [product, name] : {Case{"crystal1000", "1,050 Crystal"},
                                 {"crystal2000", "2,200 Crystal"},
                                 {"crystal5000", "5,750 Crystal"},
                                 {"crystal10000", "12,000 Crystal"},
                                 {"crystal20000", "25,000 Crystal"},
                                 {"crystal300", "crystal300"},
                                 {"", ""}})
        EXPECT_EQ(GuildTreasuryTabUI::PackName(product), name);

    ShowTreasury();
    const Ref<GuildTreasuryHelperUI> help = treasury->helper;
    ASSERT_TRUE(help);
    EXPECT_FALSE(help->IsOpen());
    help->openButton->Click();
    EXPECT_TRUE(help->IsOpen());
    EXPECT_EQ(help->titleText->Get(), "Guild Treasury");
    EXPECT_EQ(help->bodyText->Get(), std::string(GuildTreasuryHelperUI::BODY));
    // Markup is on here, unlike in the feed, because this text is a fixed constant and holds no
    // player's name.
    EXPECT_TRUE(help->bodyText->style.markup);
    help->closeButton->Click();
    EXPECT_FALSE(help->IsOpen());

    // Showing the tab again puts the page away.
    help->Open();
    // The page is open at this point, so only the new showing of the tab can have closed it.
    treasury->Owner().SetActive(false);
    treasury->Owner().SetActive(true);
    EXPECT_FALSE(help->IsOpen());
}

} // namespace
} // namespace ostras
