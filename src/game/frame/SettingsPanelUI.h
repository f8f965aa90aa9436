#pragma once

#include <string>
#include <string_view>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "rules/frame/HeroName.h"

/// The play screen's settings and account window. It shows the hero's level, name and player code; switches the
/// sound, the hero's name plate, the graphics level and the frame cap; opens the community and support pages;
/// renames the hero for diamonds on the game server; lets a guest tie an e-mail and password to the account and an
/// e-mail account change its password; signs out; and deletes the account at the sign-in service and then on the
/// game server. Every reference may be missing, and what is missing is skipped.
///
/// Signing out first sends what the hero did since the last upload, waiting a few seconds at most, so that no
/// progress is left behind on the device that is being given up.
namespace ostras {

class Button;
class Image;
class InputField;
class Object;
class PlayerNamePlate;
class Text;

class SettingsPanelUI : public Component {
public:
    /// The rules of a name, which the server checks again.
    static constexpr int RENAME_COST = ostras::RENAME_COST;
    static constexpr int MAX_NAME_LENGTH = ostras::MAX_NAME_LENGTH;
    /// Real seconds that signing out waits for its last upload.
    static constexpr double LOGOUT_UPLOAD_WAIT = 5.0;
    /// Real seconds between deleting the account and the login scene.
    static constexpr double DELETE_RETURN_DELAY = 0.5;
    static constexpr double COPIED_SECONDS = 1.5;
    static constexpr std::string_view NAME_PLATE_KEY = "NamePlateVisible";

    // The main window.
    Ref<Object> panel;
    Ref<Button> openButton;
    Ref<Button> closeButton;
    Ref<Image> avatarImage;
    Ref<Text> levelText;
    Ref<Text> nameText;
    Ref<Text> uidText;
    Ref<Button> copyUIDButton;
    // Renaming.
    Ref<Button> renameButton;
    Ref<Object> renamePopup;
    Ref<InputField> renameInput;
    Ref<Button> renameConfirmButton;
    Ref<Button> renameCancelButton;
    Ref<Text> renameCostText;
    Ref<Text> renameErrorText;
    // The switches.
    Ref<Text> soundLabel;
    Ref<Button> soundToggleButton;
    Ref<Text> soundToggleText;
    Ref<Button> graphicsToggleButton;
    Ref<Text> graphicsToggleText;
    Ref<Image> graphicsToggleFrame;
    Ref<Button> fpsToggleButton;
    Ref<Text> fpsToggleText;
    Ref<Button> namePlateToggleButton;
    Ref<Text> namePlateToggleText;
    Ref<Image> namePlateToggleFrame;
    // The links.
    Ref<Button> communityButton;
    std::string communityURL;
    Ref<Button> contactSupportButton;
    std::string contactSupportURL;
    // The account.
    Ref<Button> logoutButton;
    Ref<Button> deleteAccountButton;
    Ref<Text> accountStatusText;
    Ref<Text> linkedEmailText;
    Ref<Button> secureAccountButton;
    Ref<Object> secureAccountHint;
    Ref<Button> changePasswordButton;
    // Tying an e-mail to the account.
    Ref<Object> securePopup;
    Ref<InputField> secureEmailField;
    Ref<InputField> securePasswordField;
    Ref<InputField> secureConfirmField;
    Ref<Text> secureErrorText;
    Ref<Button> secureConfirmButton;
    Ref<Button> secureCancelButton;
    // Changing the password.
    Ref<Object> changePasswordPopup;
    Ref<InputField> changeCurrentField;
    Ref<InputField> changeNewField;
    Ref<InputField> changeConfirmField;
    Ref<Text> changeErrorText;
    Ref<Button> changeConfirmButton;
    Ref<Button> changeCancelButton;
    // A guest about to sign out, who would lose the account.
    Ref<Object> guestLogoutPopup;
    Ref<Button> guestLogoutSecureButton;
    Ref<Button> guestLogoutAnywayButton;
    Ref<Button> guestLogoutCancelButton;
    // Deleting the account.
    Ref<Object> deleteConfirmPopup;
    Ref<Text> deleteConfirmText;
    Ref<InputField> deletePasswordField;
    Ref<Text> deleteErrorText;
    Ref<Button> deleteConfirmYes;
    Ref<Button> deleteConfirmNo;
    /// Covers the window while signing out waits on its last upload.
    Ref<Object> busyVeil;

    Color errorColor{1.0f, 0.0f, 0.0f, 1.0f};
    Color progressColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color namePlateOnColor{0.2f, 0.8f, 0.2f, 1.0f};
    Color namePlateOffColor{0.9f, 0.2f, 0.2f, 1.0f};
    Color graphicsLowColor{0.6f, 0.6f, 0.6f, 1.0f};
    Color graphicsBalanceColor{0.2f, 0.6f, 0.9f, 1.0f};
    Color graphicsHighColor{1.0f, 0.75f, 0.2f, 1.0f};
    std::string loginScene = "LoginScene";

    void OpenPanel();
    void ClosePanel();
    bool IsOpen() const;

    /// The address with all but its first three characters before the "@" hidden: "ada***@example.com". An
    /// address with fewer than two characters before its "@", or with none, is shown as it is.
    static std::string MaskEmail(std::string_view email);
    /// Why a typed name cannot be the hero's, in the player's words, or "" when it can; the name as typed, with
    /// the blanks around it trimmed first.
    static std::string NameProblem(std::string_view typed);

private:
    void OnCreate() override;
    void OnEnable() override;
    void Initialize();
    void Wire(const Ref<Button>& button, void (SettingsPanelUI::*handler)());

    void RefreshProfile();
    void RefreshAccount();
    void RefreshSound();
    void RefreshNamePlate();
    void RefreshGraphics();

    void CopyUid();
    void OpenRename();
    void ConfirmRename();
    void CancelRename();
    Routine RenameRoutine(std::string name);
    void ToggleSound();
    void ToggleNamePlate();
    void ToggleGraphics();
    void ToggleFrameRate();
    void OpenCommunity();
    void OpenSupport();

    void OpenSecure();
    void ConfirmSecure();
    void CancelSecure();
    void OpenChangePassword();
    void ConfirmChangePassword();
    void CancelChangePassword();

    void PressLogout();
    void GuestLogoutSecure();
    void GuestLogoutAnyway();
    void GuestLogoutCancel();
    void StartLogout();
    Routine LogoutRoutine();

    void PressDelete();
    void ConfirmDelete();
    void CancelDelete();
    Routine FinishDeleteRoutine(std::string token);

    /// The hero's name, level, code and diamonds, or the record's while no hero is in the scene.
    bool HasHero() const;
    std::string HeroName() const;
    int HeroLevel() const;
    std::string HeroUid() const;
    int64_t HeroDiamonds() const;
    void ApplyRename(const std::string& name);

    bool _initialized = false;
    bool _leaving = false;
    RoutineHandle _uidRestore;
};

} // namespace ostras
