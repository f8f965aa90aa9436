/*
 * Plays clients against the game server and checks status codes, reply bodies and what a later
 * load returns. The harness supplies devices, operator commands and a clock that the tests move. A
 * login gives a device its session, and uploads are judged by that session: by who holds the
 * account, by a ban and by the version named at login. Refusals of this kind carry a
 * ServerGateInfo that tells the client why. Renames add a settlement id, which lets the server
 * undo a name whose reply the client never received.
 */
#include <gtest/gtest.h>

#include "base/Guid.h"
#include "rules/frame/ServerConfig.h"
#include "rules/frame/ServerGateInfo.h"
#include "tests/server/ServerHarness.h"

namespace ostras::server {
namespace {

class GameServer : public ServerHarness {
protected:
    ServerConfigResponse Config() { return Read<ServerConfigResponse>(Get("/config")); }

    // An empty settlement leaves the header out altogether, which is how the rename without an id
    // is made. The device is const, so its heroName stays the old one until the next login.
    Response Rename(const Device& device, std::string_view name, std::string_view settlement) {
        std::vector<std::pair<std::string, std::string>> headers;
        if (!settlement.empty()) headers.emplace_back(SETTLEMENT_HEADER, settlement);
        return Post("/auth/rename", *json::Write(RenameRequest{std::string(name)}), device.idToken, headers);
    }

    /// Logs the device in again, as a relaunch would, and tells the name it learns.
    std::string NameOf(Device& device) {
        EXPECT_EQ(Login(device).status, 200);
        return device.heroName;
    }

    // The fixed seed gives the same ids in each run, and drawing from one stream keeps the ids
    // within a test apart.
    Random ids{99};
    std::string NewSettlement() { return Guid::NewV4(ids).ToString(); }
};

TEST_F(GameServer, AFirstLoginMakesAPlayerWithACodeAndANameOfTheirOwn) {
    std::set<std::string> uids;
    std::set<std::string> names;
    for (int i = 0; i < 3; ++i) {
        Device player = NewPlayer();
        EXPECT_EQ(player.uid.size(), 10u);
        EXPECT_TRUE(player.uid.find_first_not_of("0123456789") == std::string::npos) << player.uid;
        EXPECT_TRUE(player.heroName.starts_with("Zorvane#")) << player.heroName;
        EXPECT_FALSE(player.sessionToken.empty());
        // Sets drop duplicates, so three entries at the end prove that the three players differ.
        uids.insert(player.uid);
        names.insert(player.heroName);
        EXPECT_EQ(Load(player), "{}") << "a new player has no record, and that is no 404";

        // The login works on a copy, so the first session token is still there to compare with the
        // new one.
        Device again = player;
        ASSERT_EQ(Login(again).status, 200);
        EXPECT_EQ(again.uid, player.uid);
        EXPECT_EQ(again.heroName, player.heroName);
        EXPECT_NE(again.sessionToken, player.sessionToken) << "every login is a new session";
    }
    EXPECT_EQ(uids.size(), 3u);
    EXPECT_EQ(names.size(), 3u);
}

TEST_F(GameServer, TheNewestDeviceTakesTheAccountOverTwiceInARow) {
    Device phone = NewPlayer("phone");
    // The same idToken means the same account, and the other deviceId makes it a second device.
    Device tablet{.idToken = phone.idToken, .deviceId = "tablet"};
    ASSERT_EQ(Save(phone, R"({"gold":1})").status, 200);

    for (int round = 0; round < 2; ++round) {
        // The roles swap in the second round, so the phone takes back what the tablet took.
        Device& holder = round == 0 ? phone : tablet;
        Device& newcomer = round == 0 ? tablet : phone;
        // A plain login from another device succeeds with 200 but only reports the conflict: it
        // hands out no session, and the holder can still save.
        Response conflict = Login(newcomer);
        ASSERT_EQ(conflict.status, 200);
        ServerLoginResponse told = Read<ServerLoginResponse>(conflict);
        EXPECT_TRUE(told.deviceConflict) << "round " << round;
        EXPECT_TRUE(told.sessionToken.empty());
        EXPECT_EQ(Save(holder, R"({"gold":2})").status, 200) << "asking takes nothing over";

        // The second argument confirms the takeover. From then on the old holder's uploads get
        // 409, so the gold of 3 is never stored.
        ASSERT_EQ(Login(newcomer, true).status, 200);
        EXPECT_EQ(Save(holder, R"({"gold":3})").status, 409) << "round " << round;
        EXPECT_EQ(Save(newcomer, R"({"gold":4})").status, 200);
        Response same = Login(newcomer);
        EXPECT_FALSE(Read<ServerLoginResponse>(same).deviceConflict) << "the same device never conflicts";
        EXPECT_EQ(Save(newcomer, R"({"gold":5})").status, 200);
    }
    // The last accepted upload came from the phone as the newcomer of round two.
    EXPECT_EQ(Load(phone), R"({"gold":5})");
}

TEST_F(GameServer, ABanRefusesLoginAndUploadWithAGate) {
    Device player = NewPlayer();
    ASSERT_EQ(Save(player, R"({"gold":1})").status, 200);
    ASSERT_TRUE(Op().Ban(player.uid, "Trading accounts"));
    EXPECT_FALSE(Op().Ban("0000000000")) << "nobody has that code";

    // The elements of a braced list are evaluated from left to right, so the upload is tried with
    // the session from before the ban. That session must be refused as well as the new login.
    for (Response refused : {Save(player, R"({"gold":2})"), Login(player)}) {
        EXPECT_EQ(refused.status, 403);
        ServerGateInfo gate = Read<ServerGateInfo>(refused);
        EXPECT_TRUE(gate.IsBanned());
        EXPECT_EQ(gate.reason, "Trading accounts");
        EXPECT_TRUE(gate.permanent);
    }
    ASSERT_TRUE(Op().Unban(player.uid));
    ASSERT_EQ(Login(player).status, 200);
    EXPECT_EQ(Save(player, R"({"gold":3})").status, 200);
    EXPECT_EQ(Load(player), R"({"gold":3})");
}

TEST_F(GameServer, TheMinimumVersionJudgesUploadsByTheVersionOfTheirLogin) {
    Device player = NewPlayer();
    // The upload carries no version of its own, so this login is what ties 1.2.9 to the session.
    ASSERT_EQ(Login(player, false, "1.2.9").status, 200);
    // Versions are compared part by part as numbers: 1.2.9 is older than 1.10 because 2 is less
    // than 10, although it would sort after it as text. A login without a version counts as too
    // old.
    ASSERT_TRUE(Op().MinVersion("1.10"));
    EXPECT_FALSE(Op().MinVersion("1,10")) << "no version";
    EXPECT_TRUE(Config().forceUpdate.enabled);
    EXPECT_EQ(Config().forceUpdate.minVersion, "1.10");

    for (Response refused : {Save(player, "{}"), Login(player, false, "1.2.9"), Login(player, false, "")}) {
        EXPECT_EQ(refused.status, 426);
        ServerGateInfo gate = Read<ServerGateInfo>(refused);
        EXPECT_TRUE(gate.IsUpdateRequired());
        EXPECT_EQ(gate.minVersion, "1.10");
    }
    // The refused logins, one of them with an empty version, have not replaced the version of the
    // session.
    EXPECT_EQ(Read<ServerGateInfo>(Save(player, "{}")).currentVersion, "1.2.9");

    // 1.10.0 meets a minimum of 1.10; a missing last part is no obstacle.
    ASSERT_EQ(Login(player, false, "1.10.0").status, 200);
    EXPECT_EQ(Save(player, "{}").status, 200);
    ASSERT_TRUE(Op().MinVersion("off"));
    EXPECT_FALSE(Config().forceUpdate.enabled);
}

TEST_F(GameServer, MaintenanceClosesLoginsButNotUploadsAndTheConfigTellsOfIt) {
    Device player = NewPlayer();
    ASSERT_TRUE(Op().Maintenance(true, "New dungeon", "2026-03-02T12:00:00Z"));
    // The malformed time is refused after a valid notice was set, and the config read next shows
    // that the valid one stands unchanged.
    EXPECT_FALSE(Op().Maintenance(true, "", "tonight")) << "no time";
    ServerConfigResponse config = Config();
    EXPECT_TRUE(config.maintenance.enabled);
    EXPECT_EQ(config.maintenance.message, "New dungeon");
    EXPECT_EQ(config.maintenance.endsAt, "2026-03-02T12:00:00Z");

    Response closed = Login(player);
    EXPECT_EQ(closed.status, 503);
    ServerGateInfo gate = Read<ServerGateInfo>(closed);
    EXPECT_EQ(gate.status, "maintenance");
    EXPECT_EQ(gate.message, "New dungeon");
    EXPECT_EQ(gate.endsAt, "2026-03-02T12:00:00Z");
    // The session was opened before maintenance began, and it goes on working for uploads.
    EXPECT_EQ(Save(player, R"({"gold":1})").status, 200) << "whoever plays keeps their progress";

    ASSERT_TRUE(Op().Maintenance(false));
    EXPECT_FALSE(Config().maintenance.enabled);
    EXPECT_EQ(Login(player).status, 200);

    // Surrounding blanks and line ends are trimmed, and an empty text turns the announcement off.
    ASSERT_TRUE(Op().Announce("  Double gold today \n"));
    EXPECT_TRUE(Config().announcement.enabled);
    EXPECT_EQ(Config().announcement.text, "Double gold today");
    ASSERT_TRUE(Op().Announce(""));
    EXPECT_FALSE(Config().announcement.enabled);

    // The clock is moved first, so an answer equal to now can only come from the harness's clock
    // and not from the machine's.
    Advance(0.25);
    EXPECT_EQ(Read<ServerTimeResponse>(Get("/time")).serverTime, now.UnixMilliseconds()) << "the injected clock";
}

TEST_F(GameServer, AnUploadIsKeptAsItCameWithEvery64BitNumberExact) {
    Device player = NewPlayer();
    // The numbers sit where a detour through double would change them: the largest and smallest
    // 64-bit values, and 9007199254740993, which is 2^53 + 1 and would round to an even neighbour.
    // The escaped quotes, the non-ASCII letter and an unknown field must also return byte for
    // byte.
    std::string record =
        R"({"saveVersion":1,"playerId":"c0ffee00-0000-4000-8000-000000000001","heroName":"Ærin \"the\" Bold",)"
        R"("gold":9223372036854775807,"diamond":-9223372036854775808,"crystal":9007199254740993,)"
        R"("combatPower":-1,"critChance":0.05,"attack":120.7,"moveSpeed":5,"activeSkillLevels":[1,2,3],)"
        R"("questData":{"progressKeys":["d_kill"],"progressValues":[3]},"futureField":[null,true,"x",0.1]})";
    ASSERT_EQ(Save(player, record).status, 200);
    EXPECT_EQ(Load(player), record);
    // Opens the server again, so the record has to come from storage and not from memory.
    Open();
    EXPECT_EQ(Load(player), record) << "and after a restart";
}

TEST_F(GameServer, OnlyABodyThatIsNoSaveRecordIsRefusedWith422) {
    Device player = NewPlayer();
    ASSERT_EQ(Save(player, R"({"gold":7})").status, 200);
    // Each upload breaks one thing: the record is no object, a field has the wrong type, or a
    // number does not fit. 9223372036854775808 and 2147483648 are one past the largest 64-bit and
    // 32-bit signed values, and 1e39 is beyond the range of a float.
    for (const char* upload :
         {"null", R"("a record")", "[1,2]", R"({"gold":"lots"})", R"({"level":2.5})", R"({"gold":1e30})",
          R"({"diamond":9223372036854775808})", R"({"playerId":5})", R"({"level":2147483648})", R"({"attack":1e39})",
          R"({"questData":{"progressValues":["3"]}})", R"({"activeSkillLevels":{"sword":1}})"}) {
        Response refused = Save(player, upload);
        EXPECT_EQ(refused.status, 422) << upload;
        ServerGateInfo gate = Read<ServerGateInfo>(refused);
        EXPECT_TRUE(gate.IsIntegrityBlocked()) << upload;
        EXPECT_NE(gate.reason.find("saveData"), std::string::npos) << gate.reason;
    }
    // The body is written by hand to leave saveData out. The device and session are valid, so the
    // missing record is the only ground for refusal.
    Response missing = Post(
        "/player/save",
        fmt::format(R"({{"requestId":"r","deviceId":"{}","sessionToken":"{}"}})", player.deviceId, player.sessionToken),
        player.idToken);
    EXPECT_EQ(missing.status, 422) << "no record at all";
    // None of the refused uploads has touched the stored record.
    EXPECT_EQ(Load(player), R"({"gold":7})");

    // The server trusts the numbers: honest play changes them.
    EXPECT_EQ(Save(player, R"({"gold":-5,"level":999999,"heroName":null})").status, 200);
    EXPECT_EQ(Save(player, "{}").status, 200);
}

TEST_F(GameServer, ARenameIsASettlementThatALostReplyUndoes) {
    Device player = NewPlayer();
    Device rival = NewPlayer("rival-phone");
    // The server reads the diamonds from the stored record, so both players save first. 9,000 is
    // enough for a rename and 1,999 is not.
    ASSERT_EQ(Save(player, R"({"diamond":9000})").status, 200);
    ASSERT_EQ(Save(rival, R"({"diamond":1999})").status, 200);
    // A copy is needed, because NameOf overwrites heroName later on.
    std::string first = player.heroName;

    struct Case {
        const Device* who;
        const char* name;
        bool withId;
        int status;
    };
    // The order of the cases counts. The rival is refused "Aster" with 400 for want of diamonds
    // while the name is free, then gets 409 for "ASTER" once the player holds it: names are
    // compared without regard to case, and a taken name is reported before the price. A player's
    // own current name is a 409 too.
    for (auto [who, name, withId, status] : {
             Case{&player, "Aster", false, 400},
             {&player, "Two words", true, 400},
             {&player, "xGMx", true, 400},
             {&rival, "Aster", true, 400},
             {&player, rival.heroName.c_str(), true, 409},
             {&player, first.c_str(), true, 409},
             {&player, "Aster", true, 200},
             {&rival, "ASTER", true, 409},
         })
        EXPECT_EQ(Rename(*who, name, withId ? NewSettlement() : "").status, status) << name;
    EXPECT_EQ(NameOf(player), "Aster");

    // Lost: the client names it in its next request, and the name goes back. Should it arrive late, it is refused.
    std::string lost = NewSettlement();
    ASSERT_EQ(Rename(player, "Brisk", lost).status, 200);
    // The upload itself is accepted; the header only names the settlement to undo. The id is then
    // spent, so repeating the rename with it gives 410.
    EXPECT_EQ(Save(player, R"({"diamond":9000})", {{LOST_SETTLEMENTS_HEADER, lost}}).status, 200);
    EXPECT_EQ(NameOf(player), "Aster");
    EXPECT_EQ(Rename(player, "Brisk", lost).status, 410);

    // Lost before it arrived: refused when it comes.
    std::string early = NewSettlement();
    // The header takes several ids separated by commas. The server has seen neither of these,
    // which does not spoil the upload, and it remembers them for later.
    ASSERT_EQ(Save(player, R"({"diamond":9000})", {{LOST_SETTLEMENTS_HEADER, early + ", " + NewSettlement()}}).status,
              200);
    EXPECT_EQ(Rename(player, "Corvid", early).status, 410);

    // No upload followed before the player loaded again: it was never applied.
    ASSERT_EQ(Rename(player, "Dune", NewSettlement()).status, 200);
    // The load is what takes the name back. The login inside NameOf does not, as the check of
    // "Aster" after the table shows.
    EXPECT_EQ(Load(player), R"({"diamond":9000})");
    EXPECT_EQ(NameOf(player), "Aster");

    // An upload followed: it stays, and another player may never take the name.
    ASSERT_EQ(Rename(player, "Ember", NewSettlement()).status, 200);
    // The client pays by uploading the lower amount, 7,000 after 9,000, and this upload makes the
    // rename final. The load after it must leave the name alone.
    ASSERT_EQ(Save(player, R"({"diamond":7000})").status, 200);
    Load(player);
    EXPECT_EQ(NameOf(player), "Ember");
    // With 5,000 diamonds the rival can afford a rename, so the 409 is about the name and not the
    // price.
    ASSERT_EQ(Save(rival, R"({"diamond":5000})").status, 200);
    EXPECT_EQ(Rename(rival, "aster", NewSettlement()).status, 409) << "a name once held stays its holder's";
    EXPECT_EQ(Rename(player, "Aster", NewSettlement()).status, 200) << "even to take it back";

    // Deleting the account frees both the current and the earlier names, and the record goes with
    // it.
    ASSERT_EQ(Post("/auth/delete-account", "{}", player.idToken).status, 200);
    EXPECT_EQ(Rename(rival, "Aster", NewSettlement()).status, 200) << "a deleted player's names are free";
    EXPECT_EQ(Load(player), "{}");
}

} // namespace
} // namespace ostras::server
