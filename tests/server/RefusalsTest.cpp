#include <gtest/gtest.h>

#include "server/store/Sql.h"
#include "tests/server/ServerHarness.h"

namespace ostras::server {
namespace {

/// Every row of every table, as text: what "nothing changed" compares.
std::string Everything(Store& store) {
    Store::Transaction transaction = store.Begin();
    SQLite::Database& db = transaction.Db();
    std::vector<std::string> tables;
    SQLite::Statement names(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name");
    while (names.executeStep()) tables.push_back(names.getColumn(0).getString());
    std::string text;
    for (const std::string& table : tables) {
        SQLite::Statement rows(db, fmt::format("SELECT * FROM \"{}\" ORDER BY 1", table));
        text += table + ":\n";
        while (rows.executeStep()) {
            for (int column = 0; column < rows.getColumnCount(); ++column)
                text += (rows.getColumn(column).isNull() ? "null" : rows.getColumn(column).getString()) + "|";
            text += "\n";
        }
    }
    return text;
}

class Refusals : public ServerHarness {};

TEST_F(Refusals, WhatNoHandlerShouldSeeIsRefusedAndChangesNothing) {
    Device player = NewPlayer();
    ASSERT_EQ(Save(player, R"({"gold":5})").status, 200);
    std::string before = Everything(server->GetStore());

    // Signed by a server of another folder: a well-formed token with a signature this one does not know.
    TemporaryFolder elsewhere;
    std::string stranger;
    {
        Result<std::unique_ptr<Server>> other =
            Server::Open({.dataFolder = elsewhere / "data", .passwordCost = PasswordCost::Least()});
        ASSERT_TRUE(other) << other.error;
        stranger =
            Read<SignInReply>((*other)->Handle({.method = "POST", .path = "/identity/guest", .body = "{}"})).idToken;
    }
    std::string save = fmt::format(R"({{"saveData":{{"gold":9}},"requestId":"r","deviceId":"{}","sessionToken":"{}"}})",
                                   player.deviceId, player.sessionToken);
    std::string login = R"({"deviceId":"device-a","appVersion":"1.0.0"})";
    std::string tampered = player.idToken;
    tampered[tampered.find('.') - 2] ^= 1;

    struct Case {
        const char* what;
        std::string method;
        std::string path;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        int status;
    };
    auto bearer = [](std::string token) {
        return std::pair<std::string, std::string>("Authorization", "Bearer " + token);
    };
    std::vector<Case> cases{
        {"an unknown path", "GET", "/player/nothing", "", {bearer(player.idToken)}, 404},
        {"an unknown path, unsigned", "POST", "/admin", "{}", {}, 404},
        {"a known path by another method", "GET", "/auth/login", "", {bearer(player.idToken)}, 405},
        {"no token", "POST", "/player/save", save, {}, 401},
        {"no token", "GET", "/player/load", "", {}, 401},
        {"no token", "POST", "/auth/login", login, {}, 401},
        {"no token", "POST", "/auth/rename", R"({"newName":"Aster"})", {}, 401},
        {"no token", "POST", "/auth/delete-account", "{}", {}, 401},
        {"no token", "POST", "/identity/delete", "{}", {}, 401},
        {"no bearer scheme", "POST", "/player/save", save, {{"Authorization", player.idToken}}, 401},
        {"a token of nothing", "POST", "/player/save", save, {bearer("nonsense")}, 401},
        {"a tampered token", "POST", "/player/save", save, {bearer(tampered)}, 401},
        {"another server's token", "POST", "/auth/delete-account", "{}", {bearer(stranger)}, 401},
        {"no JSON", "POST", "/auth/login", "deviceId=a", {bearer(player.idToken)}, 400},
        {"no object", "POST", "/auth/login", "[1]", {bearer(player.idToken)}, 400},
        {"null", "POST", "/identity/guest", "null", {}, 400},
        {"an empty body", "POST", "/identity/guest", "", {}, 400},
        {"a wrong type", "POST", "/auth/login", R"({"deviceId":7})", {bearer(player.idToken)}, 400},
        {"a wrong type", "POST", "/player/save", R"({"saveData":{},"requestId":5})", {bearer(player.idToken)}, 400},
        {"no device", "POST", "/auth/login", R"({"deviceId":"","force":true})", {bearer(player.idToken)}, 400},
        {"a device id too long",
         "POST",
         "/auth/login",
         fmt::format(R"({{"deviceId":"{}"}})", std::string(200, 'd')),
         {bearer(player.idToken)},
         400},
        {"a malformed lost header",
         "POST",
         "/player/save",
         save,
         {bearer(player.idToken), {LOST_SETTLEMENTS_HEADER, "yesterday"}},
         400},
        {"a settlement without its id",
         "POST",
         "/auth/rename",
         R"({"newName":"Aster"})",
         {bearer(player.idToken)},
         400},
        {"an oversized body",
         "POST",
         "/player/save",
         std::string(MAX_BODY_BYTES + 1, ' '),
         {bearer(player.idToken)},
         413},
        {"an oversized body, unsigned", "POST", "/nowhere", std::string(MAX_BODY_BYTES + 1, ' '), {}, 413},
    };
    Advance(1);
    for (const Case& test : cases) {
        Response reply = Send(test.method, test.path, test.body, {}, test.headers);
        EXPECT_EQ(reply.status, test.status) << test.what << ": " << test.method << " " << test.path;
        Result<json::Value> body = json::Parse(reply.body);
        EXPECT_TRUE(body && (*body)["error"].AsString()) << test.what << ": " << reply.body;
    }

    // An hour after it was made the token has lapsed.
    Advance(ID_TOKEN_SECONDS);
    EXPECT_EQ(Get("/player/load", player.idToken).status, 401);
    EXPECT_EQ(Everything(server->GetStore()), before);
}

} // namespace
} // namespace ostras::server
