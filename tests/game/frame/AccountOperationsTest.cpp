/*
 * Runs the account operations against the local server: linking an email, changing a password,
 * deleting, signing out and resetting a password. Told builds callbacks that append to told, and
 * Outcome clears that list, starts an operation and plays frames until something is reported, so a
 * check pairs an operation with its message. Sign-in and reset results arrive by signal in the
 * fixture's heard list instead, which tests wait on or compare whole.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/Settlement.h"
#include "tests/game/frame/AccountFixture.h"

namespace ostras {
namespace {

class AccountOperations : public AccountFixture {
protected:
    /// Callbacks that write down what they were told.
    AccountCallbacks Told() {
        // The owner is the Caller that Launch creates, so Launch has to come first. Success is
        // written as "ok" and a failure as its message.
        return {.owner = caller,
                .onSuccess = [this] { told.emplace_back("ok"); },
                .onError = [this](const std::string& message) { told.push_back(message); }};
    }

    /// Runs `operation` and plays until it reports.
    std::string Outcome(const std::function<void()>& operation) {
        // Cleared first, so a report from an earlier operation cannot end the wait or be returned
        // as this one's result.
        told.clear();
        operation();
        // The ten seconds are game time. An operation refused on the spot has reported already and
        // costs no frame; one that stays silent comes back as "(nothing)".
        PlayUntil([this] { return !told.empty(); }, 10);
        return told.empty() ? "(nothing)" : told.back();
    }

    void SignUp(const std::string& email, const std::string& password) {
        // Cleared before, so that an old "success" cannot satisfy the wait, and again at the end,
        // so that the caller can compare heard with just what follows the sign-up.
        heard.clear();
        auth->SignupWithEmail(email, password);
        PlayUntil([this] { return Heard("success"); });
        ASSERT_TRUE(Heard("success"));
        heard.clear();
    }

    std::vector<std::string> told;
};

TEST_F(AccountOperations, LinkingAnEmailKeepsTheGuestsUserId) {
    Launch();
    SignInGuest();
    const std::string guest = auth->UserId();
    EXPECT_EQ(Outcome([this] { auth->LinkEmailToAccount("vel@ostras.test", "secret1", Told()); }), "ok");
    EXPECT_EQ(auth->UserId(), guest);
    EXPECT_EQ(auth->Email(), "vel@ostras.test");
    EXPECT_TRUE(auth->HasEmailLinked());
    EXPECT_FALSE(auth->IsGuest());

    // The same address is refused a second time even though it is this account's own.
    EXPECT_EQ(Outcome([this] { auth->LinkEmailToAccount("vel@ostras.test", "secret1", Told()); }),
              "Email already in use");

    auth->Logout();
    EXPECT_EQ(Outcome([this] { auth->LinkEmailToAccount("vel@ostras.test", "secret1", Told()); }), "Not logged in");
}

TEST_F(AccountOperations, AnOwnerThatIsGoneHearsNothing) {
    Launch();
    SignInGuest();
    Object& panel = Object::Create("Panel");
    // The owner sits on an object of its own, so it can be destroyed while the account manager and
    // the fixture's caller live on.
    Caller& owner = panel.Add<Caller>();
    bool called = false;
    // Holding the reply keeps the link request open while the owner is destroyed; without it the
    // callback would have run before that.
    server.Hold("/identity/link");
    auth->LinkEmailToAccount("vel@ostras.test", "secret1",
                             {.owner = &owner, .onSuccess = [&called] { called = true; }, .onError = {}});
    Play(1);
    Destroy(panel);
    // A frame passes between the destruction and the release, so the reply finds the owner already
    // gone.
    Step();
    server.Release();
    Play(1);
    EXPECT_TRUE(auth->HasEmailLinked()) << "the link itself went through";
    EXPECT_FALSE(called);
}

TEST_F(AccountOperations, ChangingThePasswordNeedsTheCurrentOne) {
    Launch();
    SignInGuest();
    // Counted beforehand, because the guest's sign-in has already sent requests; the comparison
    // below shows that the refusal added none.
    const int requests = static_cast<int>(server.Requests().size());
    EXPECT_EQ(Outcome([this] { auth->ChangePassword("any", "second2", Told()); }), "No email linked");
    EXPECT_EQ(static_cast<int>(server.Requests().size()), requests) << "a guest is refused without asking";
    auth->Logout();

    SignUp("hero@ostras.test", "first11");
    EXPECT_EQ(Outcome([this] { auth->ChangePassword("wrong11", "second2", Told()); }), "Current password is wrong");
    // The prepared 429 serves a single request: the first call with the right password is refused
    // by it, and the same call straight after succeeds.
    server.Answer("/identity/reauthenticate", 429, R"({"error":"slow down","kind":"TooManyRequests"})");
    EXPECT_EQ(Outcome([this] { auth->ChangePassword("first11", "second2", Told()); }), "Current password is wrong")
        << "whatever the reason";
    EXPECT_EQ(Outcome([this] { auth->ChangePassword("first11", "second2", Told()); }), "ok");

    auth->Logout();
    // Signing in with the new password shows that the change reached the server and not just the
    // local session.
    auth->LoginWithEmail("hero@ostras.test", "second2");
    PlayUntil([this] { return Heard("success"); });
    EXPECT_TRUE(Heard("success"));
}

TEST_F(AccountOperations, DeletingAnAccountSignsItOut) {
    Launch();
    SignUp("hero@ostras.test", "first11");
    EXPECT_EQ(Outcome([this] { auth->ReauthAndDelete("wrong11", Told()); }), "Wrong password");
    EXPECT_TRUE(auth->IsLoggedIn()) << "a failed deletion leaves the account";
    EXPECT_EQ(Outcome([this] { auth->ReauthAndDelete("first11", Told()); }), "ok");
    EXPECT_FALSE(auth->IsLoggedIn());
    EXPECT_EQ(auth->IdToken(), "");
    EXPECT_EQ(partners->calls.back(), "DropRecord");

    // SignUp left heard empty and the deletion added nothing, so the failed login is the whole
    // list.
    auth->LoginWithEmail("hero@ostras.test", "first11");
    PlayUntil([this] { return !heard.empty(); });
    EXPECT_EQ(heard, (std::vector<std::string>{"failed: Account not found"}));

    SignInGuest();
    // A guest has no password to confirm, so this way of deleting is refused and the account stays
    // until DeleteGuestAccount removes it.
    EXPECT_EQ(Outcome([this] { auth->ReauthAndDelete("any", Told()); }), "No email linked");
    EXPECT_EQ(Outcome([this] { auth->DeleteGuestAccount(Told()); }), "ok");
    EXPECT_FALSE(auth->IsLoggedIn());
    EXPECT_EQ(Outcome([this] { auth->DeleteGuestAccount(Told()); }), "Not logged in");
}

TEST_F(AccountOperations, SigningOutLeavesNothingOfTheAccount) {
    Launch();
    SignInGuest();
    int signedOut = 0;
    CirrelAuthManager::SignedOut().SubscribeForever([&signedOut] { ++signedOut; });
    // Drops the calls made while signing in, so the exact comparison below covers the logout
    // alone.
    partners->calls.clear();

    auth->Logout();
    EXPECT_FALSE(auth->IsLoggedIn());
    EXPECT_EQ(auth->UserId(), "");
    EXPECT_EQ(auth->IdToken(), "");
    EXPECT_EQ(auth->SessionToken(), "");
    EXPECT_EQ(auth->ServerUID(), "");
    EXPECT_EQ(auth->ServerHeroName(), "") << "the next account's record must not get this one's name";
    EXPECT_EQ(partners->calls, (std::vector<std::string>{"DropRecord"}));
    EXPECT_EQ(signedOut, 1);

    // Logging out with nobody signed in is not skipped: the signal and the log line come again,
    // which takes both counts to 2.
    auth->Logout();
    EXPECT_EQ(signedOut, 2);
    EXPECT_EQ(logged.Count("[Auth] Logged out"), 2);
}

TEST_F(AccountOperations, APasswordResetIsSentOnlyForAnAccountThatExists) {
    Launch();
    // Before asking for a mail, the reset tries a sign-in with the probe password to learn whether
    // the account exists. An unknown address stops there, so the password-reset endpoint is not
    // called.
    auth->SendPasswordReset("nobody@ostras.test");
    PlayUntil([this] { return !heard.empty(); });
    EXPECT_EQ(heard, (std::vector<std::string>{"reset: Account not found"}));
    EXPECT_EQ(server.Count("/identity/password-reset"), 0);
    // The search runs over the raw body text, so it depends on the JSON being written without a
    // space after the colon.
    EXPECT_NE(server.RequestsTo("/identity/sign-in").front().body.find(R"("password":"__probe_dummy___")"),
              std::string::npos)
        << "the probe signs in with the password of the settings";

    SignUp("hero@ostras.test", "first11");
    auth->Logout();
    auth->SendPasswordReset("hero@ostras.test");
    PlayUntil([this] { return !heard.empty(); });
    EXPECT_EQ(heard, (std::vector<std::string>{"reset sent"}));
    EXPECT_EQ(server.Count("/identity/password-reset"), 1);
    // Counts the files in the server's outbox: the refused reset left none, the accepted one left
    // one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(server.Outbox()), {}), 1) << "the mail is out";
    EXPECT_FALSE(auth->IsLoggedIn()) << "the probe signs nobody in";
}

} // namespace
} // namespace ostras
