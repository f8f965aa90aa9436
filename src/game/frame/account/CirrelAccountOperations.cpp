#include "base/Log.h"
#include "game/frame/GraphicsSettings.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/account/CirrelService.h"
#include "game/frame/account/LoginPartners.h"
#include "game/frame/net/Settlement.h"

// What the settings panel and the gate screen change about an account: an e-mail for a guest, the password,
// deletion, and signing out.
namespace ostras {

void CirrelAuthManager::LinkEmailToAccount(std::string email, std::string password, AccountCallbacks callbacks) {
    if (!_user || !_auth) {
        callbacks.Fail("Not logged in");
        return;
    }
    CirrelOperation<CirrelUser> link = _auth->LinkWithEmail(email, std::move(password));
    StartRoutine(LinkRoutine(std::move(email), link, std::move(callbacks)));
}

Routine CirrelAuthManager::LinkRoutine(std::string email, CirrelOperation<CirrelUser> operation,
                                       AccountCallbacks callbacks) {
    co_await WaitUntil([operation] { return operation.IsCompleted(); });
    if (operation.IsFaulted()) {
        callbacks.Fail(GetCirrelError(operation.Errors()));
        co_return;
    }
    // The same user, now with an e-mail: the server's data stays theirs.
    _user = operation.Value();
    log::Info("[Auth] Email linked: {}", email);
    callbacks.Succeed();
}

void CirrelAuthManager::ChangePassword(std::string currentPassword, std::string newPassword,
                                       AccountCallbacks callbacks) {
    if (!HasEmailLinked() || !_auth) {
        callbacks.Fail("No email linked");
        return;
    }
    CirrelAction reauthentication = _auth->Reauthenticate(Email(), std::move(currentPassword));
    StartRoutine(ChangePasswordRoutine(std::move(newPassword), reauthentication, std::move(callbacks)));
}

Routine CirrelAuthManager::ChangePasswordRoutine(std::string newPassword, CirrelAction reauthentication,
                                                 AccountCallbacks callbacks) {
    co_await WaitUntil([reauthentication] { return reauthentication.IsCompleted(); });
    if (reauthentication.IsFaulted()) {
        callbacks.Fail("Current password is wrong");
        co_return;
    }
    CirrelAction update = _auth->UpdatePassword(std::move(newPassword));
    co_await WaitUntil([update] { return update.IsCompleted(); });
    if (update.IsFaulted()) {
        callbacks.Fail(GetCirrelError(update.Errors()));
        co_return;
    }
    log::Info("[Auth] Password changed");
    callbacks.Succeed();
}

void CirrelAuthManager::ReauthAndDelete(std::string password, AccountCallbacks callbacks) {
    if (!_user || !_auth) {
        callbacks.Fail("Not logged in");
        return;
    }
    if (!HasEmailLinked()) {
        callbacks.Fail("No email linked");
        return;
    }
    StartRoutine(DeleteRoutine(_auth->Reauthenticate(Email(), std::move(password)), std::move(callbacks)));
}

void CirrelAuthManager::DeleteGuestAccount(AccountCallbacks callbacks) {
    if (!_user || !_auth) {
        callbacks.Fail("Not logged in");
        return;
    }
    StartRoutine(DeleteRoutine(std::nullopt, std::move(callbacks)));
}

Routine CirrelAuthManager::DeleteRoutine(std::optional<CirrelAction> reauthentication, AccountCallbacks callbacks) {
    const bool guest = !reauthentication;
    if (reauthentication) {
        co_await WaitUntil([reauthentication] { return reauthentication->IsCompleted(); });
        if (reauthentication->IsFaulted()) {
            callbacks.Fail(GetCirrelError(reauthentication->Errors()));
            co_return;
        }
        log::Info("[Auth] Re-authenticated successfully");
    }
    CirrelAction deletion = _auth->DeleteUser();
    co_await WaitUntil([deletion] { return deletion.IsCompleted(); });
    if (deletion.IsFaulted()) {
        callbacks.Fail(GetCirrelError(deletion.Errors()));
        co_return;
    }
    if (guest) {
        log::Info("[Auth] Guest account deleted");
    } else {
        log::Info("[Auth] Cirrel account deleted");
    }
    _user.reset();
    _idToken.clear();
    ForgetAccount();
    callbacks.Succeed();
}

void CirrelAuthManager::DeleteAccount() {
    if (_user && _auth) StartRoutine(DeleteAnswer(_auth->DeleteUser()));
    _user.reset();
    _idToken.clear();
    ForgetAccount();
}

Routine CirrelAuthManager::DeleteAnswer(CirrelAction deletion) {
    co_await WaitUntil([deletion] { return deletion.IsCompleted(); });
    if (deletion.IsFaulted()) {
        log::Warning("[Auth] Cirrel delete failed: {}", GetCirrelError(deletion.Errors()));
        // The manager let the account go already; the service must not sign it in again at the next launch.
        if (!_user) _auth->SignOut();
        co_return;
    }
    log::Info("[Auth] Cirrel account deleted");
}

void CirrelAuthManager::Logout() {
    _sessionToken.clear();
    _impersonatedBy.clear();
    if (_auth) _auth->SignOut();
    _user.reset();
    _idToken.clear();
    log::Info("[Auth] Logged out");
    ForgetAccount();
}

void CirrelAuthManager::ForgetAccount() {
    // Nothing of this account may reach the next one: not its session, its names, its record, its lost ids, or the
    // preferences that are not the device's.
    _sessionToken.clear();
    _impersonatedBy.clear();
    _serverHeroName.clear();
    _serverUid.clear();
    _tokenExpiry = 0;
    Settlement::ForgetAll();
    if (auto saves = AccountSaves::Instance) saves->DropRecord();
    GraphicsSettings::ClearAccountPrefs();
    SignedOut().Raise();
}

} // namespace ostras
