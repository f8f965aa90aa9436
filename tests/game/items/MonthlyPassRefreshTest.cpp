/*
 * Tests how an ItemManager keeps its monthly passes in step with the server. The fixture launches
 * the game and adds the manager; a test then signs in or stays signed out, triggers a request and
 * looks at the stock, the expiry, the log and the number of requests. The server's request count
 * runs on through a test, so later checks build on what earlier steps asked.
 */
#include <gtest/gtest.h>

#include "game/items/ItemManager.h"
#include "tests/game/frame/AccountFixture.h"

namespace ostras {
namespace {

class MonthlyPassRefresh : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        Launch();
        items = &Object::Create("Items").Add<ItemManager>();
    }

    /// Asks, and plays until the reply has come.
    void Refresh() {
        // The count is taken before asking, so the wait ends on this request and not on an earlier
        // one. The half second after it leaves time for the reply to be applied.
        const int asked = server.Count(ItemManager::PASSES_PATH);
        items->RefreshMonthlyPasses();
        PlayUntil([&] { return server.Count(ItemManager::PASSES_PATH) > asked; });
        Play(0.5);
    }

    ItemManager* items = nullptr;
};

TEST_F(MonthlyPassRefresh, ThePlayersPassesComeFromTheServerWheneverOneComesOrGoes) {
    // Nobody is signed in: there is nobody to ask about.
    items->AddItem("gacha_monthly_pass", 1);
    Play(1);
    EXPECT_EQ(server.Count(ItemManager::PASSES_PATH), 0);
    EXPECT_EQ(items->GetQuantity("gacha_monthly_pass"), 1);

    SignInGuest();
    // The real server knows of no pass this guest bought, so the one held goes.
    Refresh();
    EXPECT_EQ(items->GetQuantity("gacha_monthly_pass"), 0);
    const auto asked = server.RequestsTo(ItemManager::PASSES_PATH);
    // One request in all: neither the sign-in nor the reply that took the pass away led to
    // another.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].method, HttpMethod::Get);
    EXPECT_EQ(asked[0].Header("Authorization"), "Bearer " + auth->IdToken());

    // A restore asks again, and so does a pass coming into the stock.
    server.Answer("/shop/passes", 200,
                  R"({"passes": [{"passId": "blessing_monthly_pass", "expiresAtUnix": 1775000000}]})");
    // The restored record holds no pass, so the one that appears afterwards can come only from the
    // reply.
    items->FromSaveData(ItemInventorySaveData{.itemIds = {"skill_book"}, .quantities = {2}});
    PlayUntil([&] { return items->GetQuantity("blessing_monthly_pass") == 1; }, 5);
    EXPECT_EQ(items->GetQuantity("blessing_monthly_pass"), 1);
    EXPECT_EQ(items->GetPassExpiryUnix("blessing_monthly_pass"), 1775000000);
    const int before = server.Count(ItemManager::PASSES_PATH);
    items->AddItem("blessing_monthly_pass", 1);
    Play(1);
    EXPECT_EQ(server.Count(ItemManager::PASSES_PATH), before + 1);
}

TEST_F(MonthlyPassRefresh, AFailedOrUnreadableReplyLeavesThePassesAsTheyWere) {
    SignInGuest();
    // Applying a state directly sends no request, which is why the count at the end equals the
    // number of cases.
    items->ApplyPassState({.passes = std::vector<PassEntry>{{"gacha_monthly_pass", 1775000000}}});
    struct Case {
        int status;
        const char* body;
        const char* said;
    };
    for (auto [status, body, said] : {Case{500, R"({"error":"down"})", "[Pass] Refresh failed: "},
                                      {404, R"({"error":"no such path"})", "[Pass] Refresh failed: "},
                                      {200, "not json", "[Pass] Bad response: "},
                                      {200, R"({"passes": 3})", "[Pass] Bad response: "},
                                      {200, "null", ""}}) {
        SCOPED_TRACE(body);
        logged.Clear();
        server.Answer("/shop/passes", status, body);
        Refresh();
        EXPECT_EQ(items->GetQuantity("gacha_monthly_pass"), 1);
        EXPECT_EQ(items->GetPassExpiryUnix("gacha_monthly_pass"), 1775000000);
        // An empty text starts with its terminator, so such a case checks the stock and the expiry
        // but expects no particular log line.
        if (*said) EXPECT_TRUE(logged.Contains(said));
        EXPECT_FALSE(logged.Contains("[Pass] gacha_monthly_pass"));
    }
    EXPECT_EQ(server.Count(ItemManager::PASSES_PATH), 5) << "a failure is not tried again";
}

} // namespace
} // namespace ostras
