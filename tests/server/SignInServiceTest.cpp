#include <regex>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/Log.h"
#include "tests/server/ServerHarness.h"

namespace ostras::server {
namespace {

class SignInService : public ServerHarness {
protected:
    std::string Credential(std::string_view email, std::string_view password) {
        return *json::Write(EmailCredential{std::string(email), std::string(password)});
    }

    /// The status and, on a refusal, the kind.
    std::pair<int, std::optional<AuthErrorKind>> Outcome(const Response& reply) {
        if (reply.status == 200) return {200, std::nullopt};
        return {reply.status, Read<AuthErrorReply>(reply).kind};
    }
};

TEST_F(SignInService, EachWayInRefusesWithItsErrorKind) {
    SignInReply ada = SignUp("ada@example.com", "correct horse");
    SignInReply guest = Guest();
    SignInReply stale = SignUp("old@example.com", "old secret");
    Advance(6 * 60);

    using enum AuthErrorKind;
    struct Case {
        const char* what;
        std::string path;
        std::string body;
        std::string token;
        int status;
        std::optional<AuthErrorKind> kind;
    };
    std::vector<Case> cases{
        {"an address without an at", "/identity/sign-up", Credential("ada.example.com", "secret!"), "", 400,
         InvalidEmail},
        {"an address without a domain", "/identity/sign-in", Credential("ada@example", "secret!"), "", 400,
         InvalidEmail},
        {"five characters", "/identity/sign-up", Credential("bo@example.com", "äöüßé"), "", 400, WeakPassword},
        {"an address in use, in capitals", "/identity/sign-up", Credential(" ADA@Example.com", "another one"), "", 409,
         EmailAlreadyInUse},
        {"nobody of that address", "/identity/sign-in", Credential("cy@example.com", "whatever"), "", 403,
         UserNotFound},
        {"a wrong password", "/identity/sign-in", Credential("ada@example.com", "wrong horse"), "", 403, WrongPassword},
        {"the address in another case", "/identity/sign-in", Credential(" Ada@EXAMPLE.com ", "correct horse"), "", 200,
         std::nullopt},
        {"a refresh token of nothing", "/identity/refresh", R"({"refreshToken":"nothing"})", "", 403,
         InvalidCredential},
        {"a reset for nobody", "/identity/password-reset", R"({"email":"cy@example.com"})", "", 403, UserNotFound},
        {"linking an account that has an address", "/identity/link", Credential("ada2@example.com", "secret!"),
         ada.idToken, 409, EmailAlreadyInUse},
        {"linking a taken address", "/identity/link", Credential("ada@example.com", "secret!"), guest.idToken, 409,
         EmailAlreadyInUse},
        {"re-authenticating with another address", "/identity/reauthenticate",
         Credential("old@example.com", "old secret"), ada.idToken, 403, InvalidCredential},
        {"re-authenticating with a wrong password", "/identity/reauthenticate",
         Credential("old@example.com", "old secrets"), stale.idToken, 403, WrongPassword},
        {"changing a password six minutes after signing in", "/identity/change-password",
         R"({"newPassword":"newer secret"})", stale.idToken, 403, RequiresRecentLogin},
        {"changing a guest's password", "/identity/change-password", R"({"newPassword":"newer secret"})", guest.idToken,
         403, InvalidCredential},
        {"deleting an account six minutes after signing in", "/identity/delete", "{}", stale.idToken, 403,
         RequiresRecentLogin},
    };
    for (const Case& test : cases) {
        auto [status, kind] = Outcome(Post(test.path, test.body, test.token));
        EXPECT_EQ(status, test.status) << test.what;
        EXPECT_EQ(kind, test.kind) << test.what;
    }
}

TEST_F(SignInService, TooManyFailedAttemptsLockTheAddressForAWhile) {
    SignUp("ada@example.com", "correct horse");
    for (int attempt = 0; attempt < 5; ++attempt) {
        EXPECT_EQ(Outcome(Post("/identity/sign-in", Credential("ada@example.com", "wrong"))).second,
                  AuthErrorKind::WrongPassword);
        Advance(60);
    }
    EXPECT_EQ(Outcome(Post("/identity/sign-in", Credential("ada@example.com", "correct horse"))),
              std::pair(429, std::optional(AuthErrorKind::TooManyRequests)))
        << "even the right password waits";
    EXPECT_EQ(Post("/identity/sign-in", Credential("bo@example.com", "anything")).status, 403)
        << "another address is not held up";

    Advance(11 * 60);
    EXPECT_EQ(Post("/identity/sign-in", Credential("ada@example.com", "correct horse")).status, 200)
        << "fifteen minutes after the first failure";
}

TEST_F(SignInService, LinkingAnEmailKeepsTheGuestAndTheirGame) {
    SignInReply guest = Guest();
    Device device{.idToken = guest.idToken, .deviceId = "phone"};
    ASSERT_EQ(Login(device).status, 200);
    ASSERT_EQ(Save(device, R"({"gold":12})").status, 200);

    Response linked = Post("/identity/link", Credential("Ada@Example.com", "correct horse"), guest.idToken);
    ASSERT_EQ(linked.status, 200) << linked.body;
    SignInReply account = Read<SignInReply>(linked);
    EXPECT_EQ(account.userId, guest.userId);
    EXPECT_EQ(account.email, "ada@example.com");
    EXPECT_FALSE(account.anonymous);

    Response signedIn = Post("/identity/sign-in", Credential("ada@example.com", "correct horse"));
    ASSERT_EQ(signedIn.status, 200);
    Device later{.idToken = Read<SignInReply>(signedIn).idToken, .deviceId = "phone"};
    EXPECT_EQ(Read<SignInReply>(signedIn).userId, guest.userId);
    ASSERT_EQ(Login(later).status, 200);
    EXPECT_EQ(later.uid, device.uid);
    EXPECT_EQ(Load(later), R"({"gold":12})");
}

TEST_F(SignInService, TokensLiveAnHourOutliveARestartAndRefreshKeepsTheUser) {
    SignInReply guest = Guest();
    EXPECT_EQ(guest.expiresIn, ID_TOKEN_SECONDS);
    Open();
    Advance(ID_TOKEN_SECONDS - 1);
    EXPECT_EQ(Get("/player/load", guest.idToken).status, 200) << "the key is the one made at the first start";
    Advance(1);
    EXPECT_EQ(Get("/player/load", guest.idToken).status, 401);

    Response refreshed = Post("/identity/refresh", *json::Write(RefreshRequest{guest.refreshToken}));
    ASSERT_EQ(refreshed.status, 200) << refreshed.body;
    SignInReply fresh = Read<SignInReply>(refreshed);
    EXPECT_EQ(fresh.userId, guest.userId);
    EXPECT_EQ(fresh.refreshToken, guest.refreshToken);
    EXPECT_EQ(Get("/player/load", fresh.idToken).status, 200);
}

TEST_F(SignInService, ChangingThePasswordNeedsARecentProofAndEndsEveryOtherWayIn) {
    SignInReply first = SignUp("ada@example.com", "correct horse");
    Advance(10 * 60);
    Response proved = Post("/identity/reauthenticate", Credential("ada@example.com", "correct horse"), first.idToken);
    ASSERT_EQ(proved.status, 200) << proved.body;
    Response changed =
        Post("/identity/change-password", R"({"newPassword":"battery staple"})", Read<SignInReply>(proved).idToken);
    ASSERT_EQ(changed.status, 200) << changed.body;

    EXPECT_EQ(Outcome(Post("/identity/sign-in", Credential("ada@example.com", "correct horse"))).second,
              AuthErrorKind::WrongPassword);
    EXPECT_EQ(Post("/identity/sign-in", Credential("ada@example.com", "battery staple")).status, 200);
    EXPECT_EQ(Post("/identity/refresh", *json::Write(RefreshRequest{first.refreshToken})).status, 403);
    EXPECT_EQ(Post("/identity/refresh", *json::Write(RefreshRequest{Read<SignInReply>(changed).refreshToken})).status,
              200);
}

TEST_F(SignInService, DeletingAnAccountFreesTheAddressAndLeavesTheGameServersHalfToIt) {
    SignInReply ada = SignUp("ada@example.com", "correct horse");
    Device device{.idToken = ada.idToken, .deviceId = "phone"};
    ASSERT_EQ(Login(device).status, 200);
    ASSERT_EQ(Save(device, R"({"gold":12})").status, 200);
    ASSERT_EQ(Post("/identity/delete", "{}", ada.idToken).status, 200) << "signed up a moment ago";

    EXPECT_EQ(Get("/player/load", ada.idToken).status, 401) << "the account is gone";
    EXPECT_EQ(Post("/identity/refresh", *json::Write(RefreshRequest{ada.refreshToken})).status, 403);
    EXPECT_EQ(Outcome(Post("/identity/sign-in", Credential("ada@example.com", "correct horse"))).second,
              AuthErrorKind::UserNotFound);
    ASSERT_EQ(Post("/auth/delete-account", "{}", ada.idToken).status, 200) << "the token taken before still does this";

    SignInReply again = SignUp("ada@example.com", "another horse");
    EXPECT_NE(again.userId, ada.userId);
    Device fresh{.idToken = again.idToken, .deviceId = "phone"};
    EXPECT_EQ(Load(fresh), "{}");

    SignInReply guest = Guest();
    Advance(3600 - 1);
    EXPECT_EQ(Post("/identity/delete", "{}", guest.idToken).status, 200) << "a guest has nothing to prove";
}

TEST_F(SignInService, AResetMailCarriesAOneTimeCodeThatTheOperatorAccepts) {
    log::Recording log;
    SignUp("ada@example.com", "correct horse");
    ASSERT_EQ(Post("/identity/password-reset", R"({"email":"ADA@example.com"})").status, 200);

    std::filesystem::path outbox = Server::OutboxFolder(server->DataFolder());
    std::vector<std::filesystem::path> mails(std::filesystem::directory_iterator(outbox), {});
    ASSERT_EQ(mails.size(), 1u);
    struct stat status{};
    ASSERT_EQ(stat(mails[0].c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    std::string mail = ReadFile(mails[0]);
    EXPECT_NE(mail.find("To: ada@example.com"), std::string::npos) << mail;
    std::smatch found;
    ASSERT_TRUE(std::regex_search(mail, found, std::regex("\n    ([A-Z2-9]{8})\n"))) << mail;
    std::string code = found[1];
    EXPECT_FALSE(log.Contains(code)) << "the code is in the mail only";

    Advance(30 * 60);
    Result<std::string> accepted = Op().ResetPassword(code, "battery staple");
    ASSERT_TRUE(accepted) << accepted.error;
    EXPECT_EQ(*accepted, "the password of ada@example.com is changed");
    EXPECT_EQ(Post("/identity/sign-in", Credential("ada@example.com", "battery staple")).status, 200);
    EXPECT_EQ(Post("/identity/sign-in", Credential("ada@example.com", "correct horse")).status, 403);
    EXPECT_FALSE(Op().ResetPassword(code, "third horse")) << "a code works once";

    ASSERT_EQ(Post("/identity/password-reset", R"({"email":"ada@example.com"})").status, 200);
    std::string second;
    for (const auto& entry : std::filesystem::directory_iterator(outbox)) {
        std::string text = ReadFile(entry.path());
        if (std::regex_search(text, found, std::regex("\n    ([A-Z2-9]{8})\n")) && found[1] != code) second = found[1];
    }
    ASSERT_EQ(second.size(), 8u);
    Advance(3600);
    EXPECT_FALSE(Op().ResetPassword(second, "third horse")) << "nor after an hour";
    Advance(-3599);
    EXPECT_FALSE(Op().ResetPassword(second, "five!")) << "a weak password is refused";
    EXPECT_TRUE(Op().ResetPassword(second, "third horse"));
}

TEST_F(SignInService, NoPasswordOrTokenReachesTheLog) {
    log::Recording log;
    SignInReply ada = SignUp("ada@example.com", "correct horse");
    Post("/identity/sign-in", Credential("ada@example.com", "wrong horse"));
    Post("/identity/link", Credential("ada@example.com", "third horse"), ada.idToken);
    Device device{.idToken = ada.idToken, .deviceId = "phone"};
    Login(device);
    Save(device, R"({"gold":1})");
    Post("/player/save", R"({"saveData":"x","sessionToken":"guessed"})", ada.idToken);
    ASSERT_FALSE(log.Lines().empty());
    for (std::string_view secret :
         {std::string_view("correct horse"), std::string_view("wrong horse"), std::string_view("third horse"),
          std::string_view(ada.idToken), std::string_view(ada.refreshToken), std::string_view(device.sessionToken),
          std::string_view("guessed")})
        EXPECT_FALSE(log.Contains(secret)) << secret;
}

} // namespace
} // namespace ostras::server
