#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/services/Http.h"
#include "game/frame/account/CirrelOperation.h"
#include "game/frame/account/CirrelUser.h"
#include "rules/frame/SignIn.h"

namespace ostras {

/// The sign-in service as the game sees it: guest and e-mail accounts, the ID token, and what changes an account.
/// It is the game server's "/identity/..." paths (rules/frame/SignIn.h), reached through ServerManager, and it keeps
/// the signed-in user in the remembered session (CirrelSessionStore). Each operation answers on a later frame with
/// a value or with the service's errors; its routine belongs to the service's host, the account manager, and ends
/// with it, leaving the operation unanswered.
class CirrelService {
public:
    /// Each request's own limit, beyond the account manager's 60 s watch, so that the watch decides what a silent
    /// server means.
    static constexpr double REQUEST_TIMEOUT = 90;
    /// The service renews its own ID token when less than this remains of it.
    static constexpr double TOKEN_MARGIN = 5 * 60;

    explicit CirrelService(Component& host) : _host(&host) {}

    /// Start-up: reads the remembered session.
    CirrelAction CheckDependencies();
    /// The user signed in, or nothing.
    const std::optional<CirrelUser>& CurrentUser() const { return _user; }

    /// A new guest; while a guest is signed in, that same guest.
    CirrelOperation<CirrelUser> SignInAnonymously();
    CirrelOperation<CirrelUser> SignInWithEmail(std::string email, std::string password);
    CirrelOperation<CirrelUser> CreateUserWithEmail(std::string email, std::string password);
    /// Tries a sign-in without becoming that user, to learn whether the address has an account.
    CirrelAction ProbeSignIn(std::string email, std::string password);
    CirrelAction SendPasswordResetEmail(std::string email);
    /// The user's ID token; a new one when forced.
    CirrelOperation<std::string> GetIdToken(bool forceRefresh);

    /// Gives the signed-in user an e-mail and password; the user id stays.
    CirrelOperation<CirrelUser> LinkWithEmail(std::string email, std::string password);
    /// Proves the user's credentials again, as changing the password or deleting the account needs.
    CirrelAction Reauthenticate(std::string email, std::string password);
    CirrelAction UpdatePassword(std::string newPassword);
    /// Deletes the user at the service and signs out.
    CirrelAction DeleteUser();
    /// Forgets the user here and in the remembered session.
    void SignOut();

private:
    enum class Adopting { NewUser, SameUser, Nobody };

    void Start(Routine routine);
    bool TokenGood() const;
    /// One request to the service; as the user when `asUser`, with the ID token renewed first if it is ending.
    Task<HttpReply> Ask(std::string path, std::string body, bool asUser);
    /// Takes the user and tokens of a sign-in reply, unless it is for someone else than `adopting` allows.
    bool Adopt(const SignInReply& reply, Adopting adopting);

    Routine CheckRoutine(CirrelAction operation);
    Routine SameUserRoutine(CirrelOperation<CirrelUser> operation);
    Routine SignInRoutine(std::string path, std::string body, bool asUser, CirrelOperation<CirrelUser> operation);
    Routine ActionRoutine(std::string path, std::string body, bool asUser, Adopting adopting, CirrelAction operation);
    Routine TokenRoutine(bool forceRefresh, CirrelOperation<std::string> operation);
    Routine DeleteRoutine(CirrelAction operation);

    Ref<Component> _host;
    std::optional<CirrelUser> _user;
    std::string _idToken;
    /// UTC seconds; 0 while unknown.
    double _idTokenEnds = 0;
};

/// What a failed request of the service came to, in the service's own terms.
std::vector<CirrelError> CirrelErrorsOf(const HttpReply& reply);

} // namespace ostras
