#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "server/store/Sql.h"
#include "tests/server/ServerHarness.h"

namespace ostras::server {

/// A server whose arena rows a test writes straight into the store, as the arena's own paths would.
class ArenaHarness : public ServerHarness {
protected:
    /// A player who keeps their refresh token, so that their ID token can be renewed after time has passed.
    struct Player {
        Device device;
        std::string refreshToken;
    };

    Player NewArenaPlayer(std::string_view record = "{}") {
        SignInReply guest = Guest();
        Player player{.device = {.idToken = guest.idToken, .deviceId = "device-" + guest.userId},
                      .refreshToken = guest.refreshToken};
        EXPECT_EQ(Login(player.device).status, 200);
        EXPECT_EQ(Save(player.device, record).status, 200);
        return player;
    }

    void Renew(Player& player) {
        Response renewed = Post("/identity/refresh", *json::Write(RefreshRequest{player.refreshToken}));
        ASSERT_EQ(renewed.status, 200) << renewed.body;
        player.device.idToken = Read<SignInReply>(renewed).idToken;
    }

    template <class... Values>
    void Exec(const char* text, const Values&... values) {
        Store::Transaction transaction = server->GetStore().Begin();
        sql::Run(transaction.Db(), text, values...);
        transaction.Commit();
    }

    template <class... Values>
    int64_t Count(const char* text, const Values&... values) {
        Store::Transaction transaction = server->GetStore().Begin();
        return sql::OneInteger(transaction.Db(), text, values...).value_or(-1);
    }

    void GiveProfile(const Player& player, int rating, int64_t medals = 0) {
        Exec("INSERT INTO arena_profiles (uid, rating, arena_medal, updated_at) VALUES (?, ?, ?, 0)", player.device.uid,
             rating, medals);
    }
};

} // namespace ostras::server
