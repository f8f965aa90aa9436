#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/DateTime.h"
#include "base/Json.h"
#include "rules/frame/SaveTransfer.h"
#include "rules/frame/ServerLogin.h"
#include "rules/frame/Settlement.h"
#include "rules/frame/SignIn.h"
#include "server/Operator.h"
#include "server/Server.h"
#include "tests/host/services/TemporaryFolder.h"

namespace ostras::server {

/// A server on a scratch folder, called in this process, with a clock that moves only when the test moves it, a
/// fixed seed and the cheapest password hashing.
class ServerHarness : public ::testing::Test {
protected:
    /// A device logged in to the game server.
    struct Device {
        std::string idToken;
        std::string deviceId;
        std::string sessionToken;
        std::string uid;
        std::string heroName;
    };

    void SetUp() override { Open(); }

    void Open() {
        server.reset();
        Result<std::unique_ptr<Server>> opened = Server::Open({.dataFolder = folder / "data",
                                                               .clock = [this] { return now; },
                                                               .seed = 7,
                                                               .passwordCost = PasswordCost::Least(),
                                                               .tables = tables});
        ASSERT_TRUE(opened) << opened.error;
        server = *std::move(opened);
    }

    Operator Op() {
        return Operator(server->GetStore(), [this] { return now; }, PasswordCost::Least(), tables.guild.treasury);
    }

    void Advance(double seconds) { now = now.AddSeconds(seconds); }

    Response Send(std::string method, std::string path, std::string body = {}, std::string_view token = {},
                  std::vector<std::pair<std::string, std::string>> headers = {}) {
        if (!token.empty()) headers.emplace_back("Authorization", fmt::format("Bearer {}", token));
        return server->Handle({.method = std::move(method),
                               .path = std::move(path),
                               .headers = std::move(headers),
                               .body = std::move(body)});
    }
    Response Post(std::string path, std::string body, std::string_view token = {},
                  std::vector<std::pair<std::string, std::string>> headers = {}) {
        return Send("POST", std::move(path), std::move(body), token, std::move(headers));
    }
    Response Get(std::string path, std::string_view token = {}) { return Send("GET", std::move(path), {}, token); }

    template <class T>
    static T Read(const Response& response) {
        Result<T> read = json::Read<T>(response.body);
        EXPECT_TRUE(read) << read.error << " in " << response.body;
        return read ? *std::move(read) : T{};
    }

    SignInReply Guest() {
        Response reply = Post("/identity/guest", "{}");
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Read<SignInReply>(reply);
    }

    SignInReply SignUp(std::string_view email, std::string_view password) {
        Response reply =
            Post("/identity/sign-up", *json::Write(EmailCredential{std::string(email), std::string(password)}));
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Read<SignInReply>(reply);
    }

    /// Logs the account in from a device; a conflict leaves the session token empty.
    Response Login(Device& device, bool force = false, std::string_view version = "1.0.0") {
        Response reply =
            Post("/auth/login",
                 fmt::format(R"({{"deviceId":"{}","force":{},"appVersion":"{}"}})", device.deviceId, force, version),
                 device.idToken);
        if (reply.status == 200) {
            auto login = Read<ServerLoginResponse>(reply);
            if (!login.deviceConflict) {
                device.sessionToken = login.sessionToken;
                device.uid = login.uid;
                device.heroName = login.heroName;
            }
        }
        return reply;
    }

    /// A guest, logged in from a device of that name.
    Device NewPlayer(std::string deviceId = "device-a") {
        Device device{.idToken = Guest().idToken, .deviceId = std::move(deviceId)};
        Response reply = Login(device);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return device;
    }

    /// Uploads a record given as JSON text.
    Response Save(const Device& device, std::string_view record,
                  std::vector<std::pair<std::string, std::string>> headers = {}) {
        return Post("/player/save",
                    fmt::format(R"({{"saveData":{},"requestId":"{}","deviceId":"{}","sessionToken":"{}"}})", record,
                                ++_requests, device.deviceId, device.sessionToken),
                    device.idToken, std::move(headers));
    }

    /// The stored record's text, as "/player/load" gives it.
    std::string Load(const Device& device) {
        Response reply = Get("/player/load", device.idToken);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Read<ServerSaveResponse>(reply).saveData;
    }

    TemporaryFolder folder;
    /// What the server pays and sells by; set before Open.
    ServerTables tables;
    DateTime now = *DateTime::FromCalendar(2026, 3, 2, 10);
    std::unique_ptr<Server> server;

private:
    int _requests = 0;
};

} // namespace ostras::server
