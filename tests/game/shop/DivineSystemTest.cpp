/*
 * Checks the ladder's client in two ways. Some tests hand state JSON straight to ApplyStateJson
 * and read back tiers, thresholds, ticket limits and hero bonuses; others sign in and go through
 * the local server with Fetch, Claim and Buy, which wait for the callback and return its answer. A
 * request needs SignIn first, and points recorded on the server reach the ladder only with a new
 * state. The static state event feeds the changes counter, which shows whether a reply was taken
 * in or ignored.
 */
#include "game/shop/DivineSystem.h"

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/frame/account/CirrelAuthManager.h"
#include "game/items/ItemDatabase.h"
#include "game/liveops/IdleRewardSystem.h"
#include "rules/items/ShopAssets.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

/// The ladder's client over a hero and an item stock, against the real local server.
class Divine : public LiveOpsFixture {
protected:
    // The hero is launched before the ladder is made, because the ladder writes its experience and
    // gold bonuses into the hero's stats.
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchWithHero();
        ladder = &Object::Create("Divine").Add<DivineSystem>();
        // Subscribed before the first frame, so no change is missed. Tests compare the counter
        // with an exact number or with a value noted just before the step they watch.
        DivineSystem::OnStateChanged().SubscribeForever([this] { ++changes; });
        Step();
    }

    /// A guest whose stored wallet is the hero's.
    void SignIn() {
        SignInGuest();
        SetWallet(700, 40, 900);
    }

    // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
    // checks.
    void Pack(std::string_view pack) { ASSERT_TRUE(server.Operator().Pack(auth->ServerUID(), pack)); }

    void Fetch() {
        // The flag is shared with the callback, so an answer that comes after the wait has given
        // up still writes to live memory.
        auto done = std::make_shared<bool>(false);
        ladder->FetchState([done] { *done = true; });
        PlayUntil([done] { return *done; }, 20);
        ASSERT_TRUE(*done);
    }

    // A success has no error, so the error is nullopt and not an empty string. The defaults, not
    // ok and no error, stand for a call that got no answer.
    struct Answered {
        bool ok = false;
        std::optional<std::string> error;
    };

    Answered Claim(int32_t tier) {
        // The outer optional tells "not answered yet" from an answer that failed. When the wait
        // runs out, the expectation fails and the default Answered is returned, so the test can go
        // on without reading an empty optional.
        auto answer = std::make_shared<std::optional<Answered>>();
        ladder->Claim(tier, [answer](bool ok, std::optional<std::string> error) { *answer = Answered{ok, error}; });
        PlayUntil([answer] { return answer->has_value(); }, 20);
        EXPECT_TRUE(answer->has_value());
        return answer->value_or(Answered{});
    }

    // Works like Claim, shared answer included, but through the package purchase.
    Answered Buy(int32_t tier) {
        auto answer = std::make_shared<std::optional<Answered>>();
        ladder->BuyPackage(tier,
                           [answer](bool ok, std::optional<std::string> error) { *answer = Answered{ok, error}; });
        PlayUntil([answer] { return answer->has_value(); }, 20);
        EXPECT_TRUE(answer->has_value());
        return answer->value_or(Answered{});
    }

    Ref<DivineSystem> ladder;
    int changes = 0;
};

TEST_F(Divine, CountsTheFallbackLadderAndRaisesTicketLimitsOnlyOnceLoaded) {
    // Before any reply the built-in ladder counts: tier 1 needs 100 and tier 10 needs 1,000,000.
    // Tiers outside 1 to 10, negative ones included, give 0 instead of an error.
    for (auto [tier, points] : {std::pair{1, int64_t{100}}, {10, 1000000}, {11, 0}, {0, 0}, {-3, 0}})
        EXPECT_EQ(ladder->ThresholdFor(tier), points) << tier;
    EXPECT_EQ(ladder->PackageEntryIdFor(3), "Divine_Package3");

    // The four entries cover a free ticket, a paid ticket, an unlimited ticket and something that
    // is no ticket. They must live as long as the cases below, which hold pointers to them.
    const ShopItemSO freeGold{.name = "Free_GoldTicket", .maxPurchases = 1};
    const ShopItemSO paidArena{.name = "Item_ArenaTicket", .maxPurchases = 3};
    const ShopItemSO unlimited{.name = "Free_SkillTicket", .maxPurchases = 0};
    const ShopItemSO other{.name = "Gold_Pack", .maxPurchases = 5};
    // Without a loaded state the entry's own limit stands, and a null entry gives 0.
    EXPECT_EQ(DivineSystem::EffectiveMaxPurchases(&freeGold), 1) << "not loaded yet";
    EXPECT_EQ(DivineSystem::EffectiveMaxPurchases(nullptr), 0);

    ladder->ApplyStateJson(
        R"({"claimedTier":6,"benefits":{"freeTicketBonus":1,"paidTicketBonus":2,"expBonus":0.1,"goldBonus":0.05}})");
    struct Case {
        const ShopItemSO* entry;
        int32_t limit;
    };
    // The free ticket goes from 1 to 2 and the paid one from 3 to 5. A limit of 0 stays 0, since
    // adding a bonus would turn "unlimited" into a real limit, and the gold pack keeps its 5.
    for (auto [entry, limit] : {Case{&freeGold, 2}, {&paidArena, 5}, {&unlimited, 0}, {&other, 5}})
        EXPECT_EQ(DivineSystem::EffectiveMaxPurchases(entry), limit) << entry->name;
    // The bonuses are in the hero's stats as soon as the state is applied, without a recalculation
    // by the test.
    EXPECT_FLOAT_EQ(hero->stats.expBonusPercent, 0.1f);
    EXPECT_FLOAT_EQ(hero->stats.goldBonusPercent, 0.05f);
}

TEST_F(Divine, TheIdleLootPreviewCarriesTheBonusesOnlyOnceLoaded) {
    auto& idle = Object::Create("Idle").Add<IdleRewardSystem>();
    idle.FromSaveData(IdleRewardSaveData{.lastClaimTicks = IdleRewardSystem::CurrentTime().AddSeconds(-600).Ticks()});
    // Ten minutes at the fallback rates of 10 gold and 5 EXP a minute.
    EXPECT_EQ(idle.PendingGold(), 100);
    EXPECT_EQ(idle.PendingExp(), 50);
    ladder->ApplyStateJson(R"({"claimedTier":5,"benefits":{"expBonus":0.1,"goldBonus":0.05}})");
    // The same ten minutes with the bonuses: 100 gold plus 5% is 105, and 50 EXP plus 10% is 55.
    // Nothing is set on the idle system in between, so the preview reads the ladder at the time of
    // the call.
    EXPECT_EQ(idle.PendingGold(), 105);
    EXPECT_EQ(idle.PendingExp(), 55);
}

TEST_F(Divine, TakesEachStateReplyAsAWholeYetKeepsWhatARepliesLeavesOut) {
    // The values differ from the built-in ladder on purpose: 12 tiers instead of 10, and 500
    // points for tier 3, so each check tells which source answered.
    ladder->ApplyStateJson(R"({"points":2500,"claimedTier":2,"tierCount":12,"thresholds":[5,50,500],
        "packageEntryIds":["P1","P2"],"nextTier":3,"nextThreshold":500,"claimable":true,"purchasedTiers":[1,2],
        "benefits":{"expBonus":0.05,"goldBonus":0.05}})");
    EXPECT_TRUE(ladder->Loaded());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(DivineSystem::LastKnownTier(), 2);
    EXPECT_EQ(ladder->TierCount(), 12);
    EXPECT_EQ(ladder->ThresholdFor(3), 500);
    EXPECT_EQ(ladder->ThresholdFor(4), 0) << "the server's list, not the fallback, once it sent one";
    EXPECT_EQ(ladder->PackageEntryIdFor(2), "P2");
    // The two lists end differently. A tier past the sent thresholds has threshold 0, but a tier
    // past the sent entry ids still gets the id built from its number.
    EXPECT_EQ(ladder->PackageEntryIdFor(3), "Divine_Package3");
    EXPECT_TRUE(ladder->IsPackagePurchased(2));

    // No tier count, empty lists and no benefits: the earlier ones stay; the bought packages are the reply's.
    ladder->ApplyStateJson(R"({"points":3000,"claimedTier":3,"tierCount":0,"thresholds":[],"packageEntryIds":[],
        "nextTier":4,"nextThreshold":0,"claimable":false,"purchasedTiers":[3]})");
    EXPECT_EQ(ladder->Points(), 3000);
    EXPECT_EQ(ladder->TierCount(), 12);
    EXPECT_EQ(ladder->ThresholdFor(3), 500);
    EXPECT_EQ(ladder->PackageEntryIdFor(1), "P1");
    // Packages 1 and 2 were bought in the first reply, yet the second names only 3 and replaces
    // the set; a merge would leave 2 marked as bought.
    EXPECT_FALSE(ladder->IsPackagePurchased(2));
    EXPECT_TRUE(ladder->IsPackagePurchased(3));
    EXPECT_FLOAT_EQ(ladder->GoldBonus(), 0.05f);
    EXPECT_EQ(changes, 2);

    // An unreadable reply, or one of nothing, changes nothing.
    for (const char* text : {"{not json", R"({"points":"many"})", "null"}) ladder->ApplyStateJson(text);
    EXPECT_EQ(ladder->Points(), 3000);
    EXPECT_EQ(ladder->ClaimedTier(), 3);
    EXPECT_EQ(changes, 2);
    // Three texts, two log lines: broken JSON and a points value of the wrong type are logged,
    // while a plain null is passed over silently.
    EXPECT_EQ(logged.Count("[Divine] bad state payload: "), 2);

    EXPECT_EQ(DivineSystem::LastKnownTier(), 3);
    // The last known tier is static and outlives a ladder component, so signing out has to reset
    // it.
    CirrelAuthManager::SignedOut().Raise();
    EXPECT_EQ(DivineSystem::LastKnownTier(), 0) << "the next account never shows this one's tier";
}

TEST_F(Divine, TellsARefusalsErrorFromItsBody) {
    struct Case {
        std::optional<std::string> body;
        const char* error;
    };
    // No body or an empty one counts as a network failure. A body that arrived but holds no usable
    // error text, be it an empty message, another field or HTML, gives "unknown".
    for (const auto& [body, error] : {Case{std::nullopt, "network"},
                                      {"", "network"},
                                      {R"({"error":"Not enough Divine Points"})", "Not enough Divine Points"},
                                      {R"({"error":""})", "unknown"},
                                      {R"({"status":"nope"})", "unknown"},
                                      {"<html>", "unknown"}})
        EXPECT_EQ(DivineSystem::ParseError(body), error) << body.value_or("(none)");
}

TEST_F(Divine, GrantsAHugeLineInPortionsAndAnUnknownItemAsAStack) {
    auto catalogue = std::make_shared<ItemDatabase>();
    // The catalogue holds this one item, which makes "old_token" below an unknown id.
    catalogue->items = {{.itemId = "sigil_ticket", .itemName = "Sigil Ticket", .category = ItemCategory::Consumable}};
    items->database = catalogue;
    // 3,000,000,000 is more than a 32-bit int can hold (2,147,483,647), so the total comes out
    // right only if the amount is neither cut nor wrapped on its way into the stock.
    DivineSystem::GrantById("sigil_ticket", 3000000000);
    EXPECT_EQ(items->GetQuantity("sigil_ticket"), 3000000000);

    // An id missing from the catalogue is still granted, with a log line, so goods already paid
    // for are not lost.
    DivineSystem::GrantById("old_token", 4);
    EXPECT_EQ(items->GetQuantity("old_token"), 4);
    EXPECT_TRUE(logged.Contains("[Divine] Item 'old_token' is not in the ItemDatabase"));
    // An empty id, a zero and a negative amount are ignored; the last of them must not take
    // anything from the stock either.
    for (auto [id, amount] : {std::pair{"", int64_t{5}}, {"sigil_ticket", 0}, {"sigil_ticket", -2}})
        DivineSystem::GrantById(id, amount);
    EXPECT_EQ(items->GetQuantity("sigil_ticket"), 3000000000);
}

TEST_F(Divine, ClaimsTheTiersOfARecordedPackInOrder) {
    // Without a session both calls answer "auth" by themselves; the count of 0 shows that no claim
    // was sent.
    EXPECT_EQ(Claim(1).error, "auth") << "not signed in";
    EXPECT_EQ(Buy(1).error, "auth");
    EXPECT_EQ(server.Count(std::string(DivineSystem::CLAIM_PATH)), 0);

    SignIn();
    // The start asked for the state as soon as the player could be answered.
    PlayUntil([this] { return ladder->Loaded(); }, 5);
    EXPECT_TRUE(ladder->Loaded());
    EXPECT_EQ(ladder->NextTier(), 1);
    EXPECT_FALSE(ladder->Claimable());
    EXPECT_EQ(Claim(1).error, "Not enough Divine Points");

    // The pack is recorded on the server alone, so the ladder needs a fetch before it sees the
    // 1,000 points.
    Pack("crystal1000");
    Fetch();
    EXPECT_EQ(ladder->Points(), 1000);
    EXPECT_EQ(ladder->NextThreshold(), 100);
    EXPECT_TRUE(ladder->Claimable());

    // Noted before the refused claim, so that the state request that follows the refusal can be
    // told from earlier ones.
    const int fetches = server.Count(std::string(DivineSystem::STATE_PATH));
    Answered skipped = Claim(3);
    EXPECT_FALSE(skipped.ok);
    EXPECT_EQ(skipped.error, "The tiers are claimed in order");
    EXPECT_TRUE(logged.Contains("[Divine] claim 3 refused: The tiers are claimed in order"));
    // The claim's answer can arrive before the new state request does, so the test waits for the
    // count to rise.
    PlayUntil([&] { return server.Count(std::string(DivineSystem::STATE_PATH)) > fetches; }, 5);
    EXPECT_EQ(server.Count(std::string(DivineSystem::STATE_PATH)), fetches + 1) << "a refusal shows the truth again";

    // 1,000 points cover tiers 1 and 2. Tier 3 needs 3,000, so after the second claim nothing more
    // can be claimed.
    for (int32_t tier : {1, 2}) {
        Answered claimed = Claim(tier);
        EXPECT_TRUE(claimed.ok) << tier;
        EXPECT_EQ(claimed.error, std::nullopt);
    }
    EXPECT_EQ(ladder->ClaimedTier(), 2);
    EXPECT_EQ(ladder->NextTier(), 3);
    EXPECT_EQ(ladder->NextThreshold(), 3000);
    EXPECT_FALSE(ladder->Claimable());
    EXPECT_FLOAT_EQ(ladder->ExpBonus(), 0.05f);
    EXPECT_FLOAT_EQ(hero->stats.goldBonusPercent, 0.05f);
    EXPECT_EQ(Claim(2).error, "That tier is claimed already");
    // A full recomputation of the hero zeroes the bonuses and takes them again from the ladder.
    hero->HardRecalcStats();
    EXPECT_FLOAT_EQ(hero->stats.expBonusPercent, 0.05f);
    EXPECT_FLOAT_EQ(hero->stats.goldBonusPercent, 0.05f);
}

TEST_F(Divine, BuysAPackageThroughTheSettlementAndSavesWhatItGranted) {
    SignIn();
    PlayUntil([this] { return ladder->Loaded(); }, 5);
    const std::string path(DivineSystem::BUY_PATH);
    // A prepared reply takes the place of the server's own. Gold and diamond match what SignIn set
    // and crystal falls from 900 to 700, so the check below sees the hero take over the reply's
    // balance.
    server.Answer(path, 200,
                  R"({"gold":700,"diamond":40,"crystal":700,"packageItems":[{"itemId":"old_token","quantity":10}]})");
    // Cleared so that the last call looked at below belongs to this purchase and not to the
    // sign-in.
    partners->calls.clear();
    const int before = changes;
    Answered bought = Buy(1);
    EXPECT_TRUE(bought.ok);
    EXPECT_EQ(hero->stats.crystal, 700);
    EXPECT_EQ(items->GetQuantity("old_token"), 10);
    EXPECT_TRUE(ladder->IsPackagePurchased(1));
    EXPECT_GT(changes, before);
    EXPECT_TRUE(logged.Contains("[Divine] Package 1 (Divine_Package1) purchased"));
    ASSERT_FALSE(partners->calls.empty());
    EXPECT_EQ(partners->calls.back(), "SaveAndSync") << "the goods are saved once granted";
    std::vector<LocalServer::Seen> sent = server.RequestsTo(path);
    // Ends the test unless one request was seen, as the next line reads the first element.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, R"({"shopEntryId":"Divine_Package1","units":1})");

    // A refusal reports the server's words; a success that cannot be read grants nothing.
    server.Answer(path, 409, R"({"error":"This package was bought already"})");
    EXPECT_EQ(Buy(1).error, "This package was bought already");
    // Unlike the first reply, this one has no diamond or crystal balance. It still lists ten
    // tokens, so a stock that stays at 10 shows that the items are not granted ahead of the check.
    server.Answer(path, 200, R"({"gold":1,"packageItems":[{"itemId":"old_token","quantity":10}]})");
    Answered unreadable = Buy(2);
    EXPECT_FALSE(unreadable.ok);
    EXPECT_EQ(unreadable.error, "unknown");
    EXPECT_EQ(items->GetQuantity("old_token"), 10);
    EXPECT_FALSE(ladder->IsPackagePurchased(2));
}

} // namespace
} // namespace ostras
