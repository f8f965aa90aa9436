/*
 * Checks on the account fixture's local server that the clock's time request carries the sign-in
 * token once there is one, while the announcement poll goes out without it.
 */
#include <gtest/gtest.h>

#include "game/frame/ServerTimeManager.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "tests/game/frame/AccountFixture.h"

namespace ostras {
namespace {

using ClockThroughTheSender = AccountFixture;

TEST_F(ClockThroughTheSender, TheTimeCarriesTheTokenWhileOneIsHeldAndTheAnnouncementNever) {
    Launch();
    Ref<ServerTimeManager> clock = ServerTimeManager::Instance;
    ASSERT_TRUE(clock);
    clock->SyncTime();
    PlayUntil([&clock] { return clock->IsSynced(); });
    ASSERT_EQ(server.Count("/time"), 1);
    EXPECT_EQ(server.RequestsTo("/time").front().Header("Authorization"), "") << "before sign-in there is none";

    SignInGuest();
    ASSERT_EQ(server.Count("/time"), 2) << "the login synchronises the clock once";
    EXPECT_EQ(server.RequestsTo("/time").back().Header("Authorization"), "Bearer " + auth->IdToken());

    // One second more than the poll interval, so that at least one poll has gone out while signed
    // in; the loop below would otherwise check nothing.
    Play(ServerTimeManager::ANNOUNCEMENT_POLL_SECONDS + 1);
    ASSERT_GE(server.Count("/config"), 1);
    for (const LocalServer::Seen& config : server.RequestsTo("/config"))
        EXPECT_EQ(config.Header("Authorization"), "") << "the announcement is anyone's";
}

} // namespace
} // namespace ostras
