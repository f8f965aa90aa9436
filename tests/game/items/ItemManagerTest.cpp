/*
 * Checks a stock that maps item ids to 64-bit quantities, and the cases where an item does not
 * simply land in it. Adding and granting send the wallet's ids to the hero's balances, arena
 * tickets are meant for the arena and stay in the stock until it is ready, and the server's reply
 * decides which monthly passes are held. Most tests share a fixture that counts change events and
 * records the log, so they check what is announced as well as what is stored. The last test needs
 * no scene and reads a catalogue from JSON.
 */
#include "game/items/ItemManager.h"

#include <limits>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/services/Services.h"
#include "game/frame/ServerTimeManager.h"
#include "game/hero/PlayerController.h"

namespace ostras {
namespace {

class ItemStock : public testing::Test {
protected:
    void SetUp() override {
        items = &Object::Create("Items").Add<ItemManager>();
        // The handler reaches into the fixture and is never unsubscribed. That holds because
        // TearDown shuts the engine down while the fixture still exists.
        items->OnInventoryChanged.SubscribeForever([this] { ++changes; });
    }
    void TearDown() override { Engine::Shutdown(); }

    // Pairs ids and quantities by position and does not insist on equal lengths, so a test can
    // also build a lopsided record.
    static ItemInventorySaveData Record(std::vector<std::string> ids, std::vector<int64_t> quantities) {
        return {.itemIds = std::move(ids), .quantities = std::move(quantities)};
    }

    ItemManager* items = nullptr;
    int changes = 0;
    // Starts recording when the fixture is constructed, so messages from SetUp are caught as well.
    log::Recording logged;
};

TEST_F(ItemStock, AddsAndSpendsByIdAndKeepsTheWalletsIdsOut) {
    EXPECT_EQ(ItemManager::Instance.Get(), items);
    items->AddItem("reforge_stone", 250);
    items->AddItem("reforge_stone", 50);
    items->AddItem("exp", 40000);
    // Three adds make three events, although two of them went to the same id: 250 + 50 = 300.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 300);
    EXPECT_EQ(items->GetQuantity("exp"), 40000) << "only the wallet's ids are routed";
    EXPECT_TRUE(items->HasEnough("reforge_stone", 300));
    EXPECT_FALSE(items->HasEnough("reforge_stone", 301));
    EXPECT_EQ(items->GetQuantity("skill_book"), 0);

    // No hero exists in this test, so the gold reaches neither a balance nor the stock, but the
    // event is still raised.
    items->AddItem("gold", 500);
    EXPECT_EQ(changes, 4) << "the wallet's ids are news too";
    EXPECT_EQ(items->GetQuantity("gold"), 0);
    EXPECT_EQ(items->ToSaveData(), Record({"reforge_stone", "exp"}, {300, 40000}));

    // A zero amount or a negative one is ignored without an event, so AddItem cannot be used to
    // take items away.
    for (auto [id, amount] : {std::pair<std::string, int64_t>{"reforge_stone", 0}, {"reforge_stone", -5}, {"", 10}})
        items->AddItem(id, amount);
    EXPECT_EQ(changes, 4) << "nothing to add, nothing to say";

    // Asking for 301 of 300 is refused as a whole: nothing is taken, not even the part that is
    // there.
    EXPECT_FALSE(items->SpendItem("reforge_stone", 301));
    EXPECT_FALSE(items->SpendItem("reforge_stone", -1));
    EXPECT_FALSE(items->SpendItem("gold", 1)) << "spending is of the stock only";
    EXPECT_EQ(changes, 4);
    // Spending 0 succeeds even for an id the stock does not hold, so a free price needs no special
    // case in the caller.
    EXPECT_TRUE(items->SpendItem("reforge_stone", 0));
    EXPECT_TRUE(items->SpendItem("diamond", 0));
    EXPECT_EQ(changes, 4) << "spending nothing succeeds and changes nothing";
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 300);

    EXPECT_TRUE(items->SpendItem("reforge_stone", 120));
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 180);
    EXPECT_TRUE(items->SpendItem("reforge_stone", 180));
    // The two spends, 300 to 180 and 180 to 0, raise one event each and bring the count from 4 to
    // 6.
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 0);
    EXPECT_EQ(items->ToSaveData(), Record({"exp"}, {40000})) << "an entry spent to 0 goes";

    // The second add would overflow a signed 64-bit integer, so the sum is capped at the largest
    // value instead of wrapping to a negative one.
    items->AddItem("awakening_stone", std::numeric_limits<int64_t>::max());
    items->AddItem("awakening_stone", 1000);
    EXPECT_EQ(items->GetQuantity("awakening_stone"), std::numeric_limits<int64_t>::max()) << "a full stack stays full";
}

TEST_F(ItemStock, TheRecordKeepsTheOrderItemsCameInAndIsReadOnlyAsFarAsBothListsGo) {
    items->AddItem("skill_fragment", 200);
    items->AddItem("divine_soul", 10);
    items->AddItem("skill_book", 5);
    // Spending the souls to 0 removes their entry. When they come back two lines on they join at
    // the end, behind skill_book, and do not return to their old place.
    items->SpendItem("divine_soul", 10);
    items->AddItem("divine_soul", 3);
    EXPECT_EQ(items->ToSaveData(), Record({"skill_fragment", "skill_book", "divine_soul"}, {200, 5, 3}));

    auto& other = Object::Create("Again").Add<ItemManager>();
    int heard = 0;
    other.OnInventoryChanged.SubscribeForever([&heard] { ++heard; });
    // This ticket is not in the record restored next, so it shows whether a restore replaces the
    // stock or merges into it.
    other.AddItem("sigil_ticket", 9);
    other.FromSaveData(items->ToSaveData());
    EXPECT_EQ(heard, 2) << "one for the add, one for the restore";
    EXPECT_EQ(other.ToSaveData(), items->ToSaveData()) << "the restore replaces the stock";

    // A later copy of an id wins, in the place of the first.
    other.FromSaveData(Record({"skill_book", "reroll_stone", "skill_book"}, {5, 60, 7}));
    EXPECT_EQ(other.ToSaveData(), Record({"skill_book", "reroll_stone"}, {7, 60}));

    // Lists of different lengths pair up only as far as both go.
    other.FromSaveData(Record({"skill_book", "reroll_stone", "summon_ticket"}, {4, 8}));
    EXPECT_EQ(other.ToSaveData(), Record({"skill_book", "reroll_stone"}, {4, 8}));
    other.FromSaveData(Record({"skill_book"}, {1, 2, 3}));
    EXPECT_EQ(other.ToSaveData(), Record({"skill_book"}, {1}));
    other.FromSaveData(Record({}, {1, 2}));
    EXPECT_EQ(other.ToSaveData(), Record({}, {}));
    // One add and five restores so far. Each restore raises a single event however many entries it
    // reads, even when it reads none.
    EXPECT_EQ(heard, 6);

    other.AddItem("skill_book", 1);
    // Having no record at all differs from having an empty one: both leave the stock empty, but
    // only the empty record raises an event.
    other.FromSaveData(std::nullopt);
    EXPECT_EQ(other.GetQuantity("skill_book"), 0);
    EXPECT_EQ(heard, 7) << "no record empties the stock without a word";
}

TEST_F(ItemStock, ArenaTicketsWaitInTheStockWhileTheArenaCannotTakeThem) {
    // The scene has no ArenaManager, so the tickets stay in the stock and are not lost, and the
    // log says so.
    items->AddItem("arena_ticket", 3);
    EXPECT_EQ(items->GetQuantity("arena_ticket"), 3);
    EXPECT_TRUE(logged.Contains("[Item] arena_ticket x3 held — ArenaManager not ready"));
    // A restore tries the handover again. The ticket entry adds the second log line, while the
    // medal entry with 0 adds none.
    items->FromSaveData(Record({"arena_medal", "arena_ticket"}, {0, 2}));
    EXPECT_EQ(logged.Count("ArenaManager not ready"), 2) << "a medal entry holding 0 has nothing to hand over";
    EXPECT_EQ(items->GetQuantity("arena_ticket"), 2);
}

TEST_F(ItemStock, AMonthlyPassIsHeldExactlyWhileTheServerListsIt) {
    auto stepped = std::make_unique<SteppedClock>();
    // Taken before the pointer is moved away. Moving a unique_ptr leaves the clock itself where it
    // is, so the reference still steers the installed clock.
    SteppedClock& time = *stepped;
    Services::Install({.clock = std::move(stepped)});
    // Added by hand, so the stock holds three of a pass that the server's first reply does not
    // list.
    items->AddItem("gacha_monthly_pass", 3);
    items->AddItem("skill_book", 1);
    const int before = changes;
    // One hour past the clock's start, so the remaining time is exactly 3600 until a test step
    // advances the clock.
    const auto expires = static_cast<int64_t>(SteppedClock::START) + 3600;

    items->ApplyPassState({.passes = std::vector<PassEntry>{{"blessing_monthly_pass", expires}, {"other", 5}}});
    // One pass is added and another removed, yet listeners hear of it once, after the whole reply
    // has been applied.
    EXPECT_EQ(changes, before + 1) << "one change for the whole reply";
    EXPECT_EQ(items->GetQuantity("blessing_monthly_pass"), 1);
    EXPECT_EQ(items->GetQuantity("gacha_monthly_pass"), 0) << "a pass the reply leaves out is gone";
    EXPECT_EQ(items->GetPassExpiryUnix("blessing_monthly_pass"), expires);
    // A pass that is not held has expiry 0 and no seconds remaining, so callers need not ask for
    // the quantity first.
    EXPECT_EQ(items->GetPassExpiryUnix("gacha_monthly_pass"), 0);
    EXPECT_EQ(items->GetPassSecondsRemaining("blessing_monthly_pass"), 3600);
    EXPECT_EQ(items->GetPassSecondsRemaining("gacha_monthly_pass"), 0);
    EXPECT_EQ(items->GetQuantity("other"), 0) << "only the monthly passes are the reply's to set";
    EXPECT_TRUE(logged.Contains("[Pass] blessing_monthly_pass → active"));
    EXPECT_TRUE(logged.Contains("[Pass] gacha_monthly_pass → expired, removed"));

    // The expiry moves by a minute, but no event is raised, because the event reports changes in
    // what is held and not in when it ends.
    items->ApplyPassState({.passes = std::vector<PassEntry>{{"blessing_monthly_pass", expires + 60}}});
    EXPECT_EQ(changes, before + 1) << "the same passes held, nothing changed";
    EXPECT_EQ(items->GetPassExpiryUnix("blessing_monthly_pass"), expires + 60);

    // The clock says how long is left, and a pass past its end has nothing left though the stock still holds it.
    time.Advance(600);
    // 3600 + 60 - 600 = 3060 seconds.
    EXPECT_EQ(items->GetPassSecondsRemaining("blessing_monthly_pass"), 3060);
    // With a ServerTimeManager in the scene the answer must stay the same, so the remaining time
    // can be read with or without one.
    Object::Create("Clock").Add<ServerTimeManager>();
    EXPECT_EQ(items->GetPassSecondsRemaining("blessing_monthly_pass"), 3060);
    // By now 4600 seconds have passed against an expiry at 3660, and the answer stops at 0 instead
    // of turning negative. The pass leaves the stock with the next reply and not when its time
    // runs out.
    time.Advance(4000);
    EXPECT_EQ(items->GetPassSecondsRemaining("blessing_monthly_pass"), 0);
    EXPECT_EQ(items->GetQuantity("blessing_monthly_pass"), 1);

    // A reply without a list clears the passes and leaves ordinary items such as the skill book
    // alone.
    items->ApplyPassState({});
    EXPECT_EQ(items->GetQuantity("blessing_monthly_pass"), 0) << "no list is no passes";
    EXPECT_EQ(items->GetQuantity("skill_book"), 1);
}

/// A catalogue of a few entries, in the order a designer wrote them.
std::shared_ptr<ItemDatabase> Catalogue() {
    auto catalogue = std::make_shared<ItemDatabase>();
    // The entries are chosen for their edge cases: reforge_stone appears twice, and the last one
    // has a category number outside the named ones.
    catalogue->items = {
        {.itemId = "reforge_stone", .itemName = "Reforge Stone", .category = ItemCategory::Material},
        {.itemId = "", .itemName = "Nameless", .category = ItemCategory::Material},
        {.itemId = "gold", .itemName = "Gold", .category = ItemCategory::Currency},
        {.itemId = "arena_coin", .itemName = "Arena Coin", .category = ItemCategory::Currency},
        {.itemId = "reforge_stone", .itemName = "Reforge Stone, later", .category = ItemCategory::Material},
        {.itemId = "divinesword_b1",
         .itemName = "Divine Sword",
         .category = ItemCategory::Equipment,
         .equipTier = EquipTier::B},
        {.itemId = "odd", .category = static_cast<ItemCategory>(9)},
    };
    return catalogue;
}

TEST_F(ItemStock, LooksItemsUpInItsCatalogueAndGrantsThemByCategory) {
    // The catalogue is assigned after the manager was created, and lookups must pick it up from
    // here on. Taking it away at the end of the test must make them come back empty again.
    items->database = Catalogue();
    ASSERT_TRUE(items->GetItem("reforge_stone"));
    EXPECT_EQ(items->GetItem("reforge_stone")->itemName, "Reforge Stone, later") << "the later entry wins";
    EXPECT_EQ(items->GetItem(""), nullptr) << "an entry without an id is passed over";
    EXPECT_EQ(items->GetItem("skill_book"), nullptr);
    // The full list is the catalogue as written, with all seven entries including both reforge
    // stones; the later-entry rule applies to lookup by id.
    EXPECT_EQ(items->GetAllItems().size(), 7u);
    std::vector<const ItemSO*> currencies = items->GetByCategory(ItemCategory::Currency);
    ASSERT_EQ(currencies.size(), 2u);
    EXPECT_EQ(currencies[0]->itemId, "gold");
    EXPECT_EQ(currencies[1]->itemId, "arena_coin");

    // With no hero in the scene a currency has nowhere to go.
    items->GrantItem(items->GetItem("reforge_stone"), 250);
    items->GrantItem(items->GetItem("arena_coin"), 4);
    items->GrantItem(items->GetItem("gold"), 1000);
    items->GrantItem(items->GetItem("odd"), 2);
    items->GrantItem(nullptr, 2);
    EXPECT_EQ(items->ToSaveData(), Record({"reforge_stone"}, {250}));
    EXPECT_EQ(changes, 1);

    // A piece of equipment needs the equipment inventory's stacks to go into.
    items->GrantItem(items->GetItem("divinesword_b1"), 1);
    // The piece is not put into the item stock as a substitute: the grant is logged as failed and
    // no event is raised.
    EXPECT_TRUE(logged.Contains("[Item] No InventoryManager — equipment 'divinesword_b1' was NOT granted"));
    EXPECT_EQ(changes, 1);

    items->database.reset();
    EXPECT_EQ(items->GetItem("reforge_stone"), nullptr);
    EXPECT_TRUE(items->GetAllItems().empty());
    EXPECT_TRUE(items->GetByCategory(ItemCategory::Material).empty());
}

TEST_F(ItemStock, TheWalletsIdsGoToTheHerosBalances) {
    Object& body = Object::Create("Hero");
    body.Add<Animator>();
    // The stock is never handed this hero; it has to find the controller in the scene by itself.
    PlayerController& hero = body.Add<PlayerController>();
    hero.stats.gold = 100;
    items->database = Catalogue();

    items->AddItem("gold", 500);
    items->AddItem("diamond", 40);
    items->AddItem("crystal", 7);
    // A negative amount is ignored for the wallet's ids as well, so crystal stays at 7 and only
    // three events are counted.
    items->AddItem("crystal", -7);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(hero.stats.gold, 600);
    EXPECT_EQ(hero.stats.diamond, 40);
    EXPECT_EQ(hero.stats.crystal, 7);
    EXPECT_EQ(items->GetQuantity("gold"), 0);

    // Granted from the catalogue, a currency goes to the wallet quietly, or into the stock when it is none of the
    // wallet's.
    items->GrantItem(items->GetItem("gold"), 1000);
    EXPECT_EQ(hero.stats.gold, 1600);
    EXPECT_EQ(changes, 3);
    // With a hero present this currency goes into the stock, because the hero keeps no balance for
    // it; without a hero the same grant was dropped.
    items->GrantItem(items->GetItem("arena_coin"), 4);
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(items->ToSaveData(), Record({"arena_coin"}, {4}));

    // One below the limit plus 5 would overflow, so the balance is capped at the largest value, as
    // a stack is.
    hero.stats.crystal = std::numeric_limits<int64_t>::max() - 1;
    items->AddItem("crystal", 5);
    EXPECT_EQ(hero.stats.crystal, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(logged.Count(log::Level::Error), 0);
}

TEST(ItemCatalogue, ReadsADesignersFileByNameAndSaysWhereItIsWrong) {
    // The first entry spells out the enum fields by name; the second gives just an id, so its
    // other fields show the defaults.
    Result<std::vector<ItemSO>> read = ItemDatabase::Parse(R"({"items": [
        {"itemId": "divinesword_b1", "itemName": "Divine Sword", "icon": "winged-sword", "category": "Equipment",
         "rarity": "Rare", "equipSlot": "Weapon", "equipTier": "B", "equipSubLevel": 1, "weaponAffinity": "Divine"},
        {"itemId": "skill_book"}
    ]})");
    // Stops the test when parsing failed, since the lines below read through the result.
    ASSERT_TRUE(read) << read.error;
    ASSERT_EQ(read->size(), 2u);
    const ItemSO& sword = (*read)[0];
    EXPECT_EQ(sword.category, ItemCategory::Equipment);
    EXPECT_EQ(sword.rarity, ItemRarity::Rare);
    EXPECT_EQ(sword.equipTier, EquipTier::B);
    EXPECT_EQ(sword.icon, "winged-sword");
    EXPECT_EQ(sword.RarityColor(), (Color{0.3f, 0.5f, 1.0f}));
    const ItemSO& book = (*read)[1];
    EXPECT_EQ(book.itemName, "New Item") << "what is left out keeps a new entry's default";
    EXPECT_EQ(book.maxStack, 9999);
    EXPECT_EQ(book.weaponAffinity, WeaponAffinity::Divine);
    EXPECT_EQ(book.RarityColor(), WHITE);

    struct Case {
        const char* text;
        const char* said;
    };
    // Wrong input comes in several kinds here, among them a misspelt category, a misspelt key and
    // a number where text belongs. The message names the entry's index and the field, as in
    // items[1].category for the second entry.
    for (auto [text, said] : {
             Case{R"({"items": [{"itemId": "a"}, {"itemId": "b", "category": "Materail"}]})",
                  "items[1].category: \"Materail\" is none of Material, Consumable, Equipment, Currency, Special"},
             {R"({"items": [{"itemId": "a", "sellCurrency": ""}]})", "items[0].sellCurrency"},
             {R"({"items": [{"itemId": "a", "icno": "coins"}]})", "items[0].icno"},
             {R"({"items": [{"itemId": 3}]})", "items[0].itemId"},
         }) {
        Result<std::vector<ItemSO>> bad = ItemDatabase::Parse(text);
        // One bad entry fails the whole parse: in the first case entry 0 is fine, and still no
        // list comes back.
        ASSERT_FALSE(bad) << text;
        // Looks for the expected text anywhere in the message, so wording around it may change
        // without breaking the test.
        EXPECT_NE(bad.error.find(said), std::string::npos) << bad.error;
    }
}

} // namespace
} // namespace ostras
