/*
 * Turns button presses into changes of the hero, the save, the stored preferences and the account,
 * and writes the outcome back into the window's labels. Initialize hides the popups and wires the
 * buttons once, whichever of the life-cycle hooks or OpenPanel reaches it first. Hero values are
 * read from the PlayerController in the scene, or else from the save record, while a rename writes
 * to both. Renaming, signing out and the server half of a deletion run as routines across frames.
 * The last two share the _leaving flag and end by loading the login scene.
 */
#include "game/frame/SettingsPanelUI.h"

#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Utf8.h"
#include "engine/audio/AudioListener.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/frame/GraphicsSettings.h"
#include "game/frame/PersistentManagers.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/SoundSettings.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/Settlement.h"
#include "game/hero/PlayerController.h"
#include "game/hero/view/PlayerNamePlate.h"
#include "game/stage/HUDManager.h"
#include "rules/frame/Bodies.h"
#include "rules/frame/HeroName.h"
#include "rules/frame/ServerLogin.h"

namespace ostras {
namespace {

// A missing field reads as empty text, so the e-mail and password checks treat it like one left
// blank.
std::string Entered(const Ref<InputField>& field) {
    return field ? field->Get() : std::string();
}

void ClearEntry(const Ref<InputField>& field) {
    if (field) field->SetTextWithoutNotify("");
}

/// The name plate of the scene, hidden ones included.
PlayerNamePlate* ScenePlate() {
    return World::FindFirst<PlayerNamePlate>(true);
}

} // namespace

std::string SettingsPanelUI::MaskEmail(std::string_view email) {
    if (email.empty()) return "";
    const size_t at = email.find('@');
    // The value -1 stands for a missing "@", so the one comparison below covers both that case and
    // a part too short to mask.
    const int before = at == std::string_view::npos ? -1 : static_cast<int>(at);
    if (before < 2) return std::string(email);
    // The minimum keeps the star count from going negative: "adalov@" has 6 characters before the
    // "@", so 3 stay and 3 become stars, while "ab@" keeps 2 and gets none.
    const int kept = std::min(3, before);
    return std::string(email.substr(0, kept)) + std::string(before - kept, '*') + std::string(email.substr(at));
}

std::string SettingsPanelUI::NameProblem(std::string_view typed) {
    // ConfirmRename passes a name it has already trimmed, which a second trim leaves as it is.
    return HeroNameProblem(utf8::Trimmed(typed)).value_or("");
}

void SettingsPanelUI::OnCreate() {
    Initialize();
}

void SettingsPanelUI::OnEnable() {
    Initialize();
}

void SettingsPanelUI::Initialize() {
    // Without this guard a later enable would subscribe the handlers again, and one press would
    // then flip a switch twice.
    if (_initialized) return;
    _initialized = true;
    SetShown(panel, false);
    SetShown(renamePopup, false);
    SetShown(securePopup, false);
    SetShown(changePasswordPopup, false);
    SetShown(guestLogoutPopup, false);
    SetShown(deleteConfirmPopup, false);
    SetShown(busyVeil, false);
    Wire(openButton, &SettingsPanelUI::OpenPanel);
    Wire(closeButton, &SettingsPanelUI::ClosePanel);
    Wire(copyUIDButton, &SettingsPanelUI::CopyUid);
    Wire(renameButton, &SettingsPanelUI::OpenRename);
    Wire(renameConfirmButton, &SettingsPanelUI::ConfirmRename);
    Wire(renameCancelButton, &SettingsPanelUI::CancelRename);
    Wire(soundToggleButton, &SettingsPanelUI::ToggleSound);
    Wire(graphicsToggleButton, &SettingsPanelUI::ToggleGraphics);
    Wire(fpsToggleButton, &SettingsPanelUI::ToggleFrameRate);
    Wire(namePlateToggleButton, &SettingsPanelUI::ToggleNamePlate);
    Wire(communityButton, &SettingsPanelUI::OpenCommunity);
    Wire(contactSupportButton, &SettingsPanelUI::OpenSupport);
    Wire(logoutButton, &SettingsPanelUI::PressLogout);
    Wire(deleteAccountButton, &SettingsPanelUI::PressDelete);
    Wire(deleteConfirmYes, &SettingsPanelUI::ConfirmDelete);
    Wire(deleteConfirmNo, &SettingsPanelUI::CancelDelete);
    Wire(secureAccountButton, &SettingsPanelUI::OpenSecure);
    Wire(secureConfirmButton, &SettingsPanelUI::ConfirmSecure);
    Wire(secureCancelButton, &SettingsPanelUI::CancelSecure);
    Wire(changePasswordButton, &SettingsPanelUI::OpenChangePassword);
    Wire(changeConfirmButton, &SettingsPanelUI::ConfirmChangePassword);
    Wire(changeCancelButton, &SettingsPanelUI::CancelChangePassword);
    Wire(guestLogoutSecureButton, &SettingsPanelUI::GuestLogoutSecure);
    Wire(guestLogoutAnywayButton, &SettingsPanelUI::GuestLogoutAnyway);
    Wire(guestLogoutCancelButton, &SettingsPanelUI::GuestLogoutCancel);
    if (renameInput) renameInput->characterLimit = MAX_NAME_LENGTH;

    // Stored choices are applied only where their key exists, so before the first toggle the
    // volume and the name plate stay as the scene has them.
    const Preferences& preferences = Services::Preferences();
    if (preferences.HasKey(SoundSettings::SOUND_KEY))
        AudioListener::SetVolume(preferences.GetInt(SoundSettings::SOUND_KEY) == 1 ? 1.0f : 0.0f);
    if (preferences.HasKey(NAME_PLATE_KEY))
        if (PlayerNamePlate* plate = ScenePlate()) plate->Owner().SetActive(preferences.GetInt(NAME_PLATE_KEY) == 1);
    RefreshGraphics();
}

// One lambda shape serves all the handlers because the member to call is captured by value. A
// missing button simply leaves its handler unreachable.
void SettingsPanelUI::Wire(const Ref<Button>& button, void (SettingsPanelUI::*handler)()) {
    if (button) button->OnClick.Subscribe(this, [this, handler] { (this->*handler)(); });
}

void SettingsPanelUI::OpenPanel() {
    // Must come before the panel is shown: if this were the first call, a later Initialize would
    // hide the panel again.
    Initialize();
    SetShown(panel, true);
    RefreshProfile();
    RefreshAccount();
}

void SettingsPanelUI::ClosePanel() {
    SetShown(panel, false);
    SetShown(renamePopup, false);
}

bool SettingsPanelUI::IsOpen() const {
    return panel && panel->ActiveSelf();
}

// The hero, as far as this panel reads and changes it.

namespace {

// Null both when there is no save system and when it holds no record; the readers below treat the
// two alike.
const PlayerSaveData* HeldRecord() {
    return SaveSystem::Instance ? SaveSystem::Instance->CurrentData() : nullptr;
}

} // namespace

// Callers check this first, because without a hero or a record the getters fall back to empty text
// and zero, which look like real values.
bool SettingsPanelUI::HasHero() const {
    return PlayerController::Instance || HeldRecord();
}

std::string SettingsPanelUI::HeroName() const {
    if (const PlayerController* hero = PlayerController::Instance.Get()) return hero->stats.heroName;
    return HeldRecord() ? HeldRecord()->heroName : std::string();
}

int SettingsPanelUI::HeroLevel() const {
    if (const PlayerController* hero = PlayerController::Instance.Get()) return hero->stats.level;
    return HeldRecord() ? HeldRecord()->level : 0;
}

std::string SettingsPanelUI::HeroUid() const {
    std::string uid;
    if (const PlayerController* hero = PlayerController::Instance.Get()) {
        uid = hero->stats.uid;
    } else if (HeldRecord()) {
        uid = HeldRecord()->uid;
    }
    // The sign-in manager's code is the last resort. A hero in the scene with an empty code comes
    // straight here, without a look at the record.
    if (uid.empty() && CirrelAuthManager::Instance) uid = CirrelAuthManager::Instance->ServerUID();
    return uid;
}

int64_t SettingsPanelUI::HeroDiamonds() const {
    if (const PlayerController* hero = PlayerController::Instance.Get()) return hero->stats.diamond;
    return HeldRecord() ? HeldRecord()->diamond : 0;
}

void SettingsPanelUI::ApplyRename(const std::string& name) {
    // The hero holds the wallet while it is in the scene, and a save writes it into the record; the record is set
    // too, so that a scene without a hero saves the same.
    if (PlayerController* hero = PlayerController::Instance.Get()) {
        // The balance was checked before the request went out and may have dropped since, so the
        // result is floored at zero: a cost of 50 taken from 30 would leave 0, not -20.
        // SaturatingSub keeps the subtraction itself from wrapping.
        hero->stats.diamond = std::max<int64_t>(0, SaturatingSub(hero->stats.diamond, int64_t{RENAME_COST}));
        hero->stats.heroName = name;
    }
    // Fetched anew and not through HeldRecord, which gives only a const pointer.
    if (PlayerSaveData* record = SaveSystem::Instance ? SaveSystem::Instance->CurrentData() : nullptr) {
        record->diamond = std::max<int64_t>(0, SaturatingSub(record->diamond, int64_t{RENAME_COST}));
        record->heroName = name;
    }
    // Both searches take in hidden objects, so a name plate that is switched off gets the new name
    // too.
    if (PlayerNamePlate* plate = ScenePlate()) plate->RefreshName();
    if (auto* hud = World::FindFirst<HUDManager>(true)) hud->SetHeroName(name);
}

void SettingsPanelUI::RefreshProfile() {
    if (!HasHero()) return;
    WriteText(levelText, fmt::format("Lv. {}", HeroLevel()));
    if (nameText) {
        // The name is text a player typed, so markup is turned off before it is set, and tags in
        // it show as plain characters.
        nameText->style.markup = false;
        nameText->SetText(HeroName());
    }
    WriteText(uidText, "UID: " + HeroUid());
    RefreshSound();
    RefreshNamePlate();
}

// Called when the panel opens and again after an e-mail is linked. The status line follows
// IsGuest, while the rest follows HasEmailLinked, so either securing the account or changing its
// password is offered, not both.
void SettingsPanelUI::RefreshAccount() {
    const CirrelAuthManager* auth = CirrelAuthManager::Instance.Get();
    if (!auth) return;
    const bool linked = auth->HasEmailLinked();
    WriteText(accountStatusText, auth->IsGuest() ? "Guest Account" : "Linked Account");
    if (linkedEmailText) {
        linkedEmailText->Owner().SetActive(linked);
        if (linked) linkedEmailText->SetText(MaskEmail(auth->Email()));
    }
    if (secureAccountButton) secureAccountButton->Owner().SetActive(!linked);
    SetShown(secureAccountHint, !linked);
    if (changePasswordButton) changePasswordButton->Owner().SetActive(linked);
}

// The switches.

void SettingsPanelUI::RefreshSound() {
    // Read from the listener and not from the preference, so the label tells what is audible even
    // when nothing was ever stored.
    WriteText(soundToggleText, AudioListener::Volume() > 0.0f ? "ON" : "OFF");
}

void SettingsPanelUI::ToggleSound() {
    // The new state is derived from the current volume, and only full or zero is ever set: a
    // volume of 0.4 goes to 0, and the next press brings it to 1.0.
    const bool on = AudioListener::Volume() <= 0.0f;
    AudioListener::SetVolume(on ? 1.0f : 0.0f);
    Preferences& preferences = Services::Preferences();
    preferences.SetInt(SoundSettings::SOUND_KEY, on ? 1 : 0);
    preferences.Save();
    RefreshSound();
}

void SettingsPanelUI::RefreshNamePlate() {
    // The default of 1 makes a preference that was never stored read as shown. As the label
    // follows the preference and not the plate, ToggleNamePlate stores the choice before it
    // refreshes.
    const bool shown = Services::Preferences().GetInt(NAME_PLATE_KEY, 1) == 1;
    WriteText(namePlateToggleText, shown ? "ON" : "OFF");
    if (namePlateToggleFrame) namePlateToggleFrame->color = shown ? namePlateOnColor : namePlateOffColor;
}

void SettingsPanelUI::ToggleNamePlate() {
    PlayerNamePlate* plate = ScenePlate();
    // With no plate in the scene the press changes nothing, the stored preference included.
    if (!plate) return;
    const bool shown = !plate->Owner().ActiveSelf();
    plate->Owner().SetActive(shown);
    Preferences& preferences = Services::Preferences();
    preferences.SetInt(NAME_PLATE_KEY, shown ? 1 : 0);
    preferences.Save();
    RefreshNamePlate();
}

void SettingsPanelUI::RefreshGraphics() {
    const int level = GraphicsSettings::CurrentLevel();
    WriteText(graphicsToggleText, GraphicsSettings::GetLabel(level));
    // Level 0 and below take the low colour, 1 the balance colour, and 2 and above the high one,
    // so no level is left without a colour.
    if (graphicsToggleFrame)
        graphicsToggleFrame->color = level <= 0   ? graphicsLowColor
                                     : level == 1 ? graphicsBalanceColor
                                                  : graphicsHighColor;
    WriteText(fpsToggleText, fmt::format("{} FPS", GraphicsSettings::CurrentFrameRate()));
}

void SettingsPanelUI::ToggleGraphics() {
    // The refresh reads the level back from GraphicsSettings, so the new level has to be set
    // first.
    GraphicsSettings::SetLevel(GraphicsSettings::NextLevel(GraphicsSettings::CurrentLevel()));
    RefreshGraphics();
}

void SettingsPanelUI::ToggleFrameRate() {
    // Only 60 leads to 30; whatever else is current, 30 or an unusual cap such as 120, goes to 60.
    GraphicsSettings::SetFrameRate(GraphicsSettings::CurrentFrameRate() == 60 ? 30 : 60);
    RefreshGraphics();
}

void SettingsPanelUI::OpenCommunity() {
    if (!communityURL.empty()) Services::Device().OpenUrl(communityURL);
}

void SettingsPanelUI::OpenSupport() {
    if (!contactSupportURL.empty()) Services::Device().OpenUrl(contactSupportURL);
}

void SettingsPanelUI::CopyUid() {
    if (!HasHero()) return;
    const std::string uid = HeroUid();
    Services::Device().SetClipboard(uid);
    WriteText(uidText, "Copied!");
    // Drops the restore still pending from an earlier press. With presses at 0 and 1 second, the
    // first restore would otherwise fire at 1.5 seconds and cut the second "Copied!" to half a
    // second.
    StopRoutine(_uidRestore);
    _uidRestore = CallLaterReal(COPIED_SECONDS, [this, uid] { WriteText(uidText, "UID: " + uid); });
}

// Renaming.

void SettingsPanelUI::OpenRename() {
    SetShown(renamePopup, true);
    if (renameInput) {
        renameInput->characterLimit = MAX_NAME_LENGTH;
        ClearEntry(renameInput);
    }
    WriteText(renameCostText, fmt::format("Cost: {} Diamond", RENAME_COST));
    WriteText(renameErrorText, "");
}

void SettingsPanelUI::CancelRename() {
    SetShown(renamePopup, false);
}

// Runs the checks that need no server and reports only the first that fails. The request starts
// once they pass, and the popup stays open until the reply.
void SettingsPanelUI::ConfirmRename() {
    if (!HasHero()) return;
    const std::string name(utf8::Trimmed(Entered(renameInput)));
    if (std::string problem = NameProblem(name); !problem.empty()) {
        WriteText(renameErrorText, problem, errorColor);
        return;
    }
    // A balance exactly equal to the cost is enough.
    if (HeroDiamonds() < RENAME_COST) {
        WriteText(renameErrorText, "Not enough Diamond", errorColor);
        return;
    }
    WriteText(renameErrorText, "Checking name...", progressColor);
    // Off while the request runs, so that a second press cannot start another rename and charge
    // again. RenameRoutine turns it back on.
    if (renameConfirmButton) renameConfirmButton->interactable = false;
    StartRoutine(RenameRoutine(name));
}

// The name is taken by value because the routine outlives the caller's local string once it
// suspends.
Routine SettingsPanelUI::RenameRoutine(std::string name) {
    const CirrelAuthManager* auth = CirrelAuthManager::Instance.Get();
    if (!auth || auth->IdToken().empty()) {
        WriteText(renameErrorText, "Not logged in", errorColor);
        // This exit comes before the shared re-enable further down, so it has to free the button
        // itself.
        if (renameConfirmButton) renameConfirmButton->interactable = true;
        co_return;
    }
    Result<std::string> body = json::Write(RenameRequest{name});
    // The diamonds and the name change in the callback handed to Settle, not after the wait.
    // RefreshProfile below relies on that change being in place when the reply is a success.
    ServerReply<EmptyBody> reply = co_await Settlement::Settle<EmptyBody>(
        {.method = HttpMethod::Post, .path = "/auth/rename", .body = body ? *body : std::string()},
        [this, name](const EmptyBody&) { ApplyRename(name); });
    // Done before the outcome is looked at, so success, a taken name and a server error all leave
    // the button usable.
    if (renameConfirmButton) renameConfirmButton->interactable = true;
    if (reply) {
        log::Info("[Settings] Hero renamed to {}", name);
        SetShown(renamePopup, false);
        RefreshProfile();
        co_return;
    }
    // HTTP 409 means a conflict, taken here as the name belonging to someone else. The popup stays
    // open for another try.
    if (reply.http.Status() == 409) {
        WriteText(renameErrorText, "Name already taken", errorColor);
        co_return;
    }
    // The cause goes to the log, while the player gets a general message.
    log::Warning("[Settings] Rename failed: {}", reply.error);
    WriteText(renameErrorText, "Server error. Try again.", errorColor);
}

// Tying an e-mail to the account, and changing the password.

void SettingsPanelUI::OpenSecure() {
    SetShown(securePopup, true);
    WriteText(secureErrorText, "");
    // Emptied at each opening, so that an address or password typed before a cancel does not
    // reappear.
    ClearEntry(secureEmailField);
    ClearEntry(securePasswordField);
    ClearEntry(secureConfirmField);
}

void SettingsPanelUI::CancelSecure() {
    SetShown(securePopup, false);
}

void SettingsPanelUI::ConfirmSecure() {
    // Only the address is trimmed. Blanks in a password count as part of it, so they are kept and
    // compared as typed.
    const std::string email(utf8::Trimmed(Entered(secureEmailField)));
    const std::string password = Entered(securePasswordField);
    if (email.empty()) return WriteText(secureErrorText, "Enter email address", errorColor);
    // Counts characters, not bytes: three accented letters of two bytes each make six bytes but
    // are still refused.
    if (utf8::Length(password) < 6)
        return WriteText(secureErrorText, "Password must be at least 6 characters", errorColor);
    if (password != Entered(secureConfirmField))
        return WriteText(secureErrorText, "Passwords do not match", errorColor);
    CirrelAuthManager* auth = CirrelAuthManager::Instance.Get();
    if (!auth) return;
    WriteText(secureErrorText, "Linking account...", progressColor);
    auth->LinkEmailToAccount(
        email, password,
        {.owner = this,
         .onSuccess =
             [this] {
                 SetShown(securePopup, false);
                 // The account now has an e-mail, so this swaps the secure button and its hint for
                 // the change-password button.
                 RefreshAccount();
                 log::Info("[Settings] Account secured with email");
             },
         .onError = [this](const std::string& message) { WriteText(secureErrorText, message, errorColor); }});
}

void SettingsPanelUI::OpenChangePassword() {
    SetShown(changePasswordPopup, true);
    WriteText(changeErrorText, "");
    ClearEntry(changeCurrentField);
    ClearEntry(changeNewField);
    ClearEntry(changeConfirmField);
}

void SettingsPanelUI::CancelChangePassword() {
    SetShown(changePasswordPopup, false);
}

// The current password only has to be filled in here; whether it is right is decided by
// ChangePassword, whose refusal arrives through onError. The length rule applies to the new one
// alone.
void SettingsPanelUI::ConfirmChangePassword() {
    const std::string current = Entered(changeCurrentField);
    const std::string password = Entered(changeNewField);
    if (current.empty()) return WriteText(changeErrorText, "Enter current password", errorColor);
    if (utf8::Length(password) < 6)
        return WriteText(changeErrorText, "New password must be at least 6 characters", errorColor);
    if (password != Entered(changeConfirmField))
        return WriteText(changeErrorText, "Passwords do not match", errorColor);
    CirrelAuthManager* auth = CirrelAuthManager::Instance.Get();
    if (!auth) return;
    WriteText(changeErrorText, "Changing password...", progressColor);
    auth->ChangePassword(
        current, password,
        {.owner = this,
         .onSuccess =
             [this] {
                 SetShown(changePasswordPopup, false);
                 log::Info("[Settings] Password changed");
             },
         .onError = [this](const std::string& message) { WriteText(changeErrorText, message, errorColor); }});
}

// Signing out.

void SettingsPanelUI::PressLogout() {
    const CirrelAuthManager* auth = CirrelAuthManager::Instance.Get();
    // The warning needs its popup: where that reference is missing, a guest goes straight on to
    // signing out.
    if (auth && auth->IsGuest() && !auth->HasEmailLinked() && guestLogoutPopup) {
        SetShown(guestLogoutPopup, true);
        return;
    }
    StartLogout();
}

// The sign-out is dropped, not postponed: after linking an e-mail the player has to press logout
// again.
void SettingsPanelUI::GuestLogoutSecure() {
    SetShown(guestLogoutPopup, false);
    OpenSecure();
}

void SettingsPanelUI::GuestLogoutAnyway() {
    SetShown(guestLogoutPopup, false);
    StartLogout();
}

void SettingsPanelUI::GuestLogoutCancel() {
    SetShown(guestLogoutPopup, false);
}

void SettingsPanelUI::StartLogout() {
    // A second press during the wait would start a second routine. Nothing sets the flag back, as
    // this path ends in the login scene, and ConfirmDelete honours it too.
    if (_leaving) return;
    _leaving = true;
    StartRoutine(LogoutRoutine());
}

Routine SettingsPanelUI::LogoutRoutine() {
    // What the hero did since the last upload goes to the server before the account is let go of; a server that
    // does not answer in time keeps the player waiting no longer.
    if (SaveSystem* saves = SaveSystem::Instance.Get(); saves && saves->HasSave()) {
        SetShown(busyVeil, true);
        saves->SaveAndSync();
        const double until = Time::PreciseRealNow() + LOGOUT_UPLOAD_WAIT;
        // The save system is looked up again at each check, since it may disappear during the
        // wait; that ends the wait as well. Started at 100.0 seconds, the wait gives up at the
        // first check from 105.0 on.
        co_await WaitUntil([until] {
            const SaveSystem* waiting = SaveSystem::Instance.Get();
            return !waiting || (!waiting->IsDirty() && !waiting->UploadInFlight()) || Time::PreciseRealNow() >= until;
        });
        // The same test after the wait tells a confirmed upload from one that ran out of time. The
        // latter is only logged, and signing out goes on.
        if (SaveSystem::Instance && (SaveSystem::Instance->IsDirty() || SaveSystem::Instance->UploadInFlight()))
            log::Warning("[Settings] Logging out before the last upload was confirmed");
    }
    if (auto auth = CirrelAuthManager::Instance) auth->Logout();
    // The local save goes only after the wait, because until then it may be the sole holder of the
    // latest progress.
    if (auto saves = SaveSystem::Instance) saves->DeleteSave();
    GraphicsSettings::ClearAccountPrefs();
    // Comes after the sign-in and save managers have done their part, so that the login scene does
    // not inherit the holder.
    if (auto holder = PersistentManagers::Instance) Destroy(holder->Owner());
    log::Info("[Settings] Logged out — all data cleared");
    World::LoadScene(loginScene);
}

// Deleting the account.

void SettingsPanelUI::PressDelete() {
    const CirrelAuthManager* auth = CirrelAuthManager::Instance.Get();
    // Without a sign-in manager this is false, and the popup asks for a password.
    const bool guest = auth && auth->IsGuest() && !auth->HasEmailLinked();
    SetShown(deleteConfirmPopup, true);
    WriteText(deleteErrorText, "");
    if (guest) {
        WriteText(deleteConfirmText, "Delete your Guest account?\n\nAll progress will be permanently lost.");
        if (deletePasswordField) deletePasswordField->Owner().SetActive(false);
    } else {
        WriteText(deleteConfirmText,
                  "Delete your account?\n\nAll progress will be permanently lost.\nEnter your password to confirm.");
        if (deletePasswordField) {
            ClearEntry(deletePasswordField);
            deletePasswordField->Owner().SetActive(true);
        }
    }
}

void SettingsPanelUI::CancelDelete() {
    SetShown(deleteConfirmPopup, false);
}

void SettingsPanelUI::ConfirmDelete() {
    CirrelAuthManager* auth = CirrelAuthManager::Instance.Get();
    if (!auth || _leaving) return;
    // Worked out again rather than remembered from PressDelete, so it reflects the account as it
    // is at the moment of confirming.
    const bool guest = auth->IsGuest() && !auth->HasEmailLinked();
    const std::string password = Entered(deletePasswordField);
    if (!guest && password.empty()) return WriteText(deleteErrorText, "Enter password to confirm", errorColor);
    // A deletion clears the token, and the game server's half still needs it.
    const std::string token = auth->IdToken();
    WriteText(deleteErrorText, "Deleting account...", progressColor);
    // The token is copied into the success callback, which keeps it usable after this method has
    // returned.
    AccountCallbacks callbacks{
        .owner = this,
        .onSuccess = [this, token] { StartRoutine(FinishDeleteRoutine(token)); },
        .onError = [this](const std::string& message) { WriteText(deleteErrorText, message, errorColor); }};
    // A guest has no password to prove, so the deletion goes out directly; an account with an
    // e-mail must sign in again first. Only one branch runs, so the callbacks are moved once.
    if (guest) {
        auth->DeleteGuestAccount(std::move(callbacks));
    } else {
        auth->ReauthAndDelete(password, std::move(callbacks));
    }
}

Routine SettingsPanelUI::FinishDeleteRoutine(std::string token) {
    // Set only here, when the sign-in service has already deleted the account, so that a refused
    // attempt can be repeated and signing out stays possible.
    _leaving = true;
    // With no token the server request is skipped, and the clean-up on the device still runs.
    if (!token.empty()) {
        // The usual token handling is switched off and the header written by hand, because the
        // saved copy is the one that still exists.
        HttpReply reply = co_await ServerManager::Send({.method = HttpMethod::Post,
                                                        .path = "/auth/delete-account",
                                                        .body = "{}",
                                                        .token = TokenUse::None,
                                                        .timeoutSeconds = ServerManager::DEFAULT_TIMEOUT,
                                                        .headers = {{"Authorization", "Bearer " + token}}});
        if (reply.Succeeded()) {
            log::Info("[Settings] Server data deleted");
        } else {
            // A failure does not stop the routine: the sign-in account is already gone, so there
            // is nothing to return to but the login.
            log::Warning("[Settings] Server delete failed: {}", ServerManager::Describe(reply, "Server delete"));
        }
    }
    // Unlike signing out, nothing is uploaded first, since the progress is being given up.
    if (auto saves = SaveSystem::Instance) saves->DeleteSave();
    GraphicsSettings::ClearAccountPrefs();
    log::Info("[Settings] Account fully deleted");
    if (auto holder = PersistentManagers::Instance) Destroy(holder->Owner());
    // The routine still has to wait and load the scene after the holder is destroyed, so this
    // component must not live under that holder.
    co_await WaitRealSeconds(DELETE_RETURN_DELAY);
    World::LoadScene(loginScene);
}

} // namespace ostras
