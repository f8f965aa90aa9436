#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "base/Guid.h"
#include "base/Random.h"
#include "rules/guild/GuildRecords.h"
#include "tests/server/arena/ArenaHarness.h"

namespace ostras::server {

/// A server with small guild tables (two levels of two and three seats, 100 experience a level) and two house
/// guilds, one that admits at once and always has room, and players of the level that guilds ask.
class GuildHarness : public ArenaHarness {
protected:
    void SetUp() override {
        GuildRules& rules = tables.guild.rules;
        rules.maxLevel = 2;
        rules.memberCaps = {2, 3};
        rules.expPerLevel = 100;
        rules.bannedNames = {"admin"};
        tables.guild.houseGuilds = {{.name = "House Open",
                                     .iconId = 1,
                                     .level = 1,
                                     .autoApprove = true,
                                     .alwaysRoom = true,
                                     .noticeTitle = "Welcome"},
                                    {.name = "House Shut", .iconId = 2, .level = 2}};
        ArenaHarness::SetUp();
    }

    /// A player of level 25 with 6,000 diamonds, unless the record says otherwise.
    Player NewGuildPlayer(std::string_view record = R"({"level":25,"gold":300,"diamond":6000,"crystal":7})") {
        return NewArenaPlayer(record);
    }

    Response GuildPost(const Player& player, std::string path, std::string body = "{}",
                       std::vector<std::pair<std::string, std::string>> headers = {}) {
        return Post(std::move(path), std::move(body), player.device.idToken, std::move(headers));
    }

    Response ToPlayer(const Player& player, std::string path, const Player& target) {
        return GuildPost(player, std::move(path), *json::Write(PlayerIdBody{target.device.uid}));
    }

    Response ToGuild(const Player& player, std::string path, std::string_view guildId) {
        return GuildPost(player, std::move(path), *json::Write(GuildIdBody{std::string(guildId)}));
    }

    /// Founds a guild with a fresh settlement id, which `settlement` receives.
    Response Found(const Player& player, std::string_view name, std::string* settlement = nullptr) {
        std::string id = Guid::NewV4(_ids).ToString();
        if (settlement) *settlement = id;
        return GuildPost(player, "/guild/create", *json::Write(CreateBody{std::string(name), 3}),
                         {{SETTLEMENT_HEADER, id}});
    }

    /// Founds a guild, which must succeed; its id.
    std::string FoundOk(const Player& player, std::string_view name) {
        Response reply = Found(player, name);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Read<GuildCreateResponse>(reply).guildId;
    }

    GuildStateResponse State(const Player& player) {
        Response reply = Get("/guild/state", player.device.idToken);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Read<GuildStateResponse>(reply);
    }

    /// The code of a refusal, checked to be one.
    static std::string Code(const Response& reply) {
        EXPECT_GE(reply.status, 400) << reply.body;
        return Read<GuildErrorResponse>(reply).error;
    }

private:
    Random _ids{99};
};

} // namespace ostras::server
