/*
 * Talks to the sign-in service under /identity/ and keeps the one signed-in user with its ID
 * token. Each method that returns an operation starts a routine for it on the host and returns at
 * once; the routine's copy shares the operation's state and completes or faults it later. Requests
 * go through Ask, and replies that carry a sign-in go through Adopt, which replaces user, token
 * and expiry together and writes the session store. CheckDependencies brings back the remembered
 * user, so it has to finish before anything relies on that session.
 */
#include "game/frame/account/CirrelService.h"

#include "base/Log.h"
#include "engine/services/Services.h"
#include "game/frame/account/CirrelSessionStore.h"
#include "game/frame/net/ServerManager.h"
#include "rules/frame/Bodies.h"

namespace ostras {
namespace {

/// A refusal of the service, whose kind is read only when this client knows it.
struct ServiceRefusal {
    std::string error;
    std::optional<AuthErrorKind> kind;
    JSON_FIELDS(error, kind)
};

// A record that cannot be written becomes an empty object, so the body is still valid JSON.
template <class Record>
std::string BodyOf(const Record& record) {
    Result<std::string> text = json::Write(record);
    return text ? *std::move(text) : "{}";
}

std::vector<CirrelError> Unreadable(std::string_view what) {
    return {{.kind = std::nullopt, .message = fmt::format("The sign-in service's {} could not be read", what)}};
}

} // namespace

// Gives exactly one error, from the most specific source that fits. A body {"error":"busy"} names
// no kind, so the second step passes it over and the third takes its text; a body that no step can
// use leaves the reply's own error text.
std::vector<CirrelError> CirrelErrorsOf(const HttpReply& reply) {
    // No answer at all is what the service calls a failed network request.
    if (reply.Result() == HttpResult::NoStatus)
        return {{.kind = AuthErrorKind::NetworkRequestFailed, .message = reply.Error()}};
    if (Result<ServiceRefusal> refusal = json::Read<ServiceRefusal>(reply.Text()); refusal && refusal->kind)
        return {{.kind = refusal->kind, .message = refusal->error}};
    if (Result<ErrorReply> refusal = json::Read<ErrorReply>(reply.Text()); refusal && !refusal->error.empty())
        return {{.kind = std::nullopt, .message = refusal->error}};
    return {{.kind = std::nullopt, .message = reply.Error()}};
}

void CirrelService::Start(Routine routine) {
    // Without a live host the routine is not started and its operation stays incomplete, so
    // whoever waits for one needs a time limit of their own.
    if (Component* host = _host.Get()) host->StartRoutine(std::move(routine));
}

// The margin makes a token count as stale before its real end: with an end at 4600 and a margin
// of, say, 60, it is good only while the clock is below 4540.
bool CirrelService::TokenGood() const {
    return !_idToken.empty() && Services::Clock().UtcNow() + TOKEN_MARGIN < _idTokenEnds;
}

bool CirrelService::Adopt(const SignInReply& reply, Adopting adopting) {
    if (reply.userId.empty() || reply.idToken.empty()) return false;
    // The user may have changed while the request was on its way: a renewal for one user that is
    // answered after another has signed in is refused here, before any field is touched.
    if (adopting == Adopting::SameUser && (!_user || _user->userId != reply.userId)) return false;
    _user = CirrelUser{.userId = reply.userId,
                       .email = reply.email,
                       .anonymous = reply.anonymous,
                       .refreshToken = reply.refreshToken.empty() && _user ? _user->refreshToken : reply.refreshToken};
    _idToken = reply.idToken;
    // The lifetime counts from the reply's arrival, by the same clock that TokenGood reads.
    _idTokenEnds = Services::Clock().UtcNow() + static_cast<double>(reply.expiresIn);
    CirrelSessionStore::Write(*_user);
    return true;
}

Task<HttpReply> CirrelService::Ask(std::string path, std::string body, bool asUser) {
    ServerRequest request{.method = HttpMethod::Post,
                          .path = std::move(path),
                          .body = std::move(body),
                          .token = TokenUse::None,
                          .timeoutSeconds = REQUEST_TIMEOUT};
    if (asUser) {
        if (!TokenGood() && _user) {
            // The inner call passes false, so the recursion is one level deep. A failed renewal is
            // returned as the answer: the real request is not sent, and the caller's operation
            // faults with the renewal's error.
            HttpReply renewed = co_await Ask("/identity/refresh", BodyOf(RefreshRequest{_user->refreshToken}), false);
            if (!renewed.Succeeded()) co_return renewed;
            if (Result<SignInReply> reply = json::Read<SignInReply>(renewed.Text())) Adopt(*reply, Adopting::SameUser);
        }
        // Read after the renewal, so that the header carries the new token.
        request.headers.emplace_back("Authorization", "Bearer " + _idToken);
    }
    co_return co_await ServerManager::Send(std::move(request));
}

CirrelAction CirrelService::CheckDependencies() {
    CirrelAction operation;
    Start(CheckRoutine(operation));
    return operation;
}

Routine CirrelService::CheckRoutine(CirrelAction operation) {
    // The answer comes on a later frame, as the service's always do.
    co_await WaitFrame();
    // Only the user is restored, not an ID token, so unless one is already held the first request
    // made as the user renews it. The check succeeds whether or not a session was stored.
    _user = CirrelSessionStore::Read();
    operation.Complete({});
}

CirrelOperation<CirrelUser> CirrelService::SignInAnonymously() {
    CirrelOperation<CirrelUser> operation;
    // A guest who is already there is kept and no request is sent; a new guest would replace the
    // stored session, and with it the refresh token that leads back to the old one.
    if (_user && _user->anonymous) {
        Start(SameUserRoutine(operation));
    } else {
        Start(SignInRoutine("/identity/guest", "{}", false, operation));
    }
    return operation;
}

Routine CirrelService::SameUserRoutine(CirrelOperation<CirrelUser> operation) {
    co_await WaitFrame();
    if (_user) {
        operation.Complete(*_user);
    } else {
        operation.Fault({{.kind = AuthErrorKind::UserNotFound, .message = "The guest signed out meanwhile"}});
    }
}

CirrelOperation<CirrelUser> CirrelService::SignInWithEmail(std::string email, std::string password) {
    CirrelOperation<CirrelUser> operation;
    Start(SignInRoutine("/identity/sign-in", BodyOf(EmailCredential{std::move(email), std::move(password)}), false,
                        operation));
    return operation;
}

CirrelOperation<CirrelUser> CirrelService::CreateUserWithEmail(std::string email, std::string password) {
    CirrelOperation<CirrelUser> operation;
    Start(SignInRoutine("/identity/sign-up", BodyOf(EmailCredential{std::move(email), std::move(password)}), false,
                        operation));
    return operation;
}

CirrelOperation<CirrelUser> CirrelService::LinkWithEmail(std::string email, std::string password) {
    CirrelOperation<CirrelUser> operation;
    // True both sends the user's token and demands the same user id in the reply, so linking adds
    // an e-mail to the current account and cannot switch to another.
    Start(SignInRoutine("/identity/link", BodyOf(EmailCredential{std::move(email), std::move(password)}), true,
                        operation));
    return operation;
}

Routine CirrelService::SignInRoutine(std::string path, std::string body, bool asUser,
                                     CirrelOperation<CirrelUser> operation) {
    HttpReply reply = co_await Ask(std::move(path), std::move(body), asUser);
    if (!reply.Succeeded()) {
        operation.Fault(CirrelErrorsOf(reply));
        co_return;
    }
    Result<SignInReply> signedIn = json::Read<SignInReply>(reply.Text());
    // Adopt changes nothing when it refuses, so a fault here leaves the earlier user signed in.
    if (!signedIn || !Adopt(*signedIn, asUser ? Adopting::SameUser : Adopting::NewUser)) {
        operation.Fault(Unreadable("sign-in reply"));
        co_return;
    }
    operation.Complete(*_user);
}

// Uses the same path as SignInWithEmail, but Nobody leaves the reply's user and tokens unread:
// success only tells that the credentials were accepted, and the current session stays as it is.
CirrelAction CirrelService::ProbeSignIn(std::string email, std::string password) {
    CirrelAction operation;
    Start(ActionRoutine("/identity/sign-in", BodyOf(EmailCredential{std::move(email), std::move(password)}), false,
                        Adopting::Nobody, operation));
    return operation;
}

CirrelAction CirrelService::SendPasswordResetEmail(std::string email) {
    CirrelAction operation;
    Start(ActionRoutine("/identity/password-reset", BodyOf(PasswordResetRequest{std::move(email)}), false,
                        Adopting::Nobody, operation));
    return operation;
}

CirrelAction CirrelService::Reauthenticate(std::string email, std::string password) {
    CirrelAction operation;
    Start(ActionRoutine("/identity/reauthenticate", BodyOf(EmailCredential{std::move(email), std::move(password)}),
                        true, Adopting::SameUser, operation));
    return operation;
}

CirrelAction CirrelService::UpdatePassword(std::string newPassword) {
    CirrelAction operation;
    Start(ActionRoutine("/identity/change-password", BodyOf(ChangePasswordRequest{std::move(newPassword)}), true,
                        Adopting::SameUser, operation));
    return operation;
}

Routine CirrelService::ActionRoutine(std::string path, std::string body, bool asUser, Adopting adopting,
                                     CirrelAction operation) {
    HttpReply reply = co_await Ask(std::move(path), std::move(body), asUser);
    if (!reply.Succeeded()) {
        operation.Fault(CirrelErrorsOf(reply));
        co_return;
    }
    // A fresh sign-in time or a new password comes with new tokens, which later requests must carry.
    if (adopting != Adopting::Nobody) {
        Result<SignInReply> signedIn = json::Read<SignInReply>(reply.Text());
        if (!signedIn || !Adopt(*signedIn, adopting)) {
            operation.Fault(Unreadable("reply"));
            co_return;
        }
    }
    operation.Complete({});
}

CirrelOperation<std::string> CirrelService::GetIdToken(bool forceRefresh) {
    CirrelOperation<std::string> operation;
    Start(TokenRoutine(forceRefresh, operation));
    return operation;
}

Routine CirrelService::TokenRoutine(bool forceRefresh, CirrelOperation<std::string> operation) {
    if (!_user) {
        // Nothing is sent on this path or the next, so the frame is waited to keep the promise of
        // a later answer.
        co_await WaitFrame();
        operation.Fault({{.kind = AuthErrorKind::UserNotFound, .message = "Nobody is signed in"}});
        co_return;
    }
    if (!forceRefresh && TokenGood()) {
        co_await WaitFrame();
        operation.Complete(_idToken);
        co_return;
    }
    // The refresh token in the body stands for the user. Passing true would make Ask renew a stale
    // token first, and this request would then renew it a second time.
    HttpReply reply = co_await Ask("/identity/refresh", BodyOf(RefreshRequest{_user->refreshToken}), false);
    if (!reply.Succeeded()) {
        operation.Fault(CirrelErrorsOf(reply));
        co_return;
    }
    Result<SignInReply> renewed = json::Read<SignInReply>(reply.Text());
    if (!renewed || !Adopt(*renewed, Adopting::SameUser)) {
        operation.Fault(Unreadable("token"));
        co_return;
    }
    operation.Complete(_idToken);
}

CirrelAction CirrelService::DeleteUser() {
    CirrelAction operation;
    Start(DeleteRoutine(operation));
    return operation;
}

Routine CirrelService::DeleteRoutine(CirrelAction operation) {
    // Noted before the wait, because _user may be another by the time the answer comes: if A asks
    // for deletion and B signs in meanwhile, the ids differ and B's session is kept. A failed
    // deletion signs nobody out.
    const std::string userId = _user ? _user->userId : std::string();
    HttpReply reply = co_await Ask("/identity/delete", "{}", true);
    if (!reply.Succeeded()) {
        operation.Fault(CirrelErrorsOf(reply));
        co_return;
    }
    // Whoever signed in meanwhile stays.
    if (_user && _user->userId == userId) SignOut();
    operation.Complete({});
}

void CirrelService::SignOut() {
    // Memory and store are cleared together, or the next CheckRoutine would bring the user back.
    // With no user left, Adopt also refuses a SameUser reply that is still on its way. The service
    // itself is not told.
    _user.reset();
    _idToken.clear();
    _idTokenEnds = 0;
    CirrelSessionStore::Clear();
}

} // namespace ostras
