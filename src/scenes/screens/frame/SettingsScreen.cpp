/*
 * Builds the settings window from four sections (profile, switches, account and links) and then
 * its five pop-ups, filling the panel's references on the way. BuildSettingsScreen first puts the
 * page addresses on the panel, because Links reads them to decide which buttons to leave out.
 * SettingRow, SettingsField, SettingsProblem and Actions are the pieces that the sections and
 * pop-ups share. What the buttons do is not decided here: the code makes widgets, binds keys and
 * sounds to some, and hands over colours.
 */
#include "scenes/screens/frame/SettingsScreen.h"

#include <string>

#include "game/frame/GameSettings.h"
#include "game/frame/SettingsPanelUI.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr Vec2 SETTINGS_WINDOW{100 * theme::GRID, 66 * theme::GRID};
// One width for every switch, so the buttons line up whatever word they show.
constexpr float SWITCH_BUTTON = 15 * theme::GRID;
constexpr float STATE_MARK = 12.0f;
/// Longer than any address, and more password than anyone types.
constexpr int ADDRESS_LIMIT = 254;
constexpr int SECRET_LIMIT = 128;

/// "Name plate" gives "NamePlateSwitch", a name for scripts.
std::string SwitchName(std::string_view setting) {
    // Spaces are dropped and the letter after each is raised, as is the first, so "Frame rate"
    // gives "FrameRateSwitch". Several spaces together count as one, and an empty setting gives
    // just "Switch".
    std::string name;
    bool capital = true;
    for (char c : setting) {
        if (c == ' ') {
            capital = true;
            continue;
        }
        // Only a to z are raised; any other character is kept as it is and still uses up the
        // capital, so "2d" stays "2d".
        name += capital && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        capital = false;
    }
    return name + "Switch";
}

/// A setting: its icon and name, a mark of its state's colour when it has one, and the button that changes it.
Widget SettingRow(std::string_view icon, std::string_view name, Ref<ostras::Button>& button, Ref<Text>& shown,
                  Ref<Image>* mark = nullptr) {
    // The row carries the setting's name as shown, such as "Sound", and its button the name made
    // from it, "SoundSwitch", so the two can be told apart. Changing the label's wording changes
    // both.
    Widget row =
        Row(Icon(icon, theme::ICON, theme::GOLD), Label(name).Grow()).Gap(theme::CARD_PADDING).Named(std::string(name));
    // Sound and Frame rate pass no mark and get no dot. The dot is added before the button, so it
    // stands between the name and the button.
    if (mark) {
        // A square of 12 with a radius of 6 makes a round dot. It starts muted, before any state
        // is known.
        Widget dot = Surface(theme::MUTED, STATE_MARK / 2).Size({STATE_MARK, STATE_MARK}).Named("Mark");
        *mark = dot.Get().Get<Image>();
        (*mark)->touchable = false;
        AddTo(row.Get(), dot);
    }
    AddTo(row.Get(), SecondaryButton(button, "ON").Width(SWITCH_BUTTON).Named(SwitchName(name)));
    // `shown` is the label inside the button, so the state's word can be changed in place. It must
    // be fetched after SecondaryButton has filled `button`.
    shown = LabelOf(button);
    return row;
}

// The caller gives the limit, because the pop-ups hold three kinds of text: a hero's name, an
// address of up to 254 characters and a password of up to 128.
Widget SettingsField(Ref<InputField>& field, std::string name, std::string_view placeholder, bool secret, int limit) {
    Widget box = TextField(field, placeholder).Named(std::move(name));
    field->characterLimit = limit;
    if (secret) field->contentType = InputField::ContentType::Password;
    return box;
}

// Four of the pop-ups have a line with this same node name, so a search for it should start inside
// the right pop-up.
Widget SettingsProblem(Ref<Text>& text) {
    return Paragraph(text, "", theme::BODY).Named("SettingsProblem");
}

// The name, level and code start empty; only their references are handed over here.
Widget Profile(SettingsPanelUI& panel) {
    Widget portrait = Blank("Portrait").Size({9 * theme::GRID, 9 * theme::GRID});
    Image& ring = portrait.Get().Add<Image>();
    ring.color = theme::WELL;
    // Half of the portrait's side of 9 grid units, which makes the square a circle.
    ring.radius = 4.5f * theme::GRID;
    ring.borderWidth = 2.0f;
    ring.borderColor = theme::GOLD.WithAlpha(0.8f);
    // The icon takes 6 of the 9 units and is centred, leaving 1.5 units to the ring on each side.
    AddTo(portrait.Get(), Icon(panel.avatarImage, "visored-helm", 6 * theme::GRID, theme::GOLD)
                              .Place({0.5f, 0.5f}, {6 * theme::GRID, 6 * theme::GRID}));
    // The spacer at the end of each line takes the spare width, which keeps the level next to the
    // name and the copy button next to the code.
    Widget words = Column(Row(Label(panel.nameText, "", theme::HEADING).Named("HeroName"),
                              Label(panel.levelText, "", theme::LABEL).Tint(theme::GOLD), Spacer())
                              .Gap(theme::CARD_PADDING),
                          Row(Label(panel.uidText, "", theme::MUTED_TEXT).Named("Code"),
                              IconButton(panel.copyUIDButton, "id-card").Named("CopyCode"), Spacer()))
                       .Gap(theme::GRID / 2)
                       .Grow();
    return Card(Row(portrait, words, SecondaryButton(panel.renameButton, "Rename", "cut-diamond").Named("Rename"))
                    .Gap(theme::GAP_WIDE))
        .Named("Profile");
}

// Two columns of two settings, each growing to an equal claim on the width. The references called
// "Frame" receive the state dots made by SettingRow, not a border.
Widget Switches(SettingsPanelUI& panel) {
    return Card(Row(Column(SettingRow("speaker", "Sound", panel.soundToggleButton, panel.soundToggleText),
                           SettingRow("id-card", "Name plate", panel.namePlateToggleButton, panel.namePlateToggleText,
                                      &panel.namePlateToggleFrame))
                        .Grow(),
                    Column(SettingRow("photo-camera", "Graphics", panel.graphicsToggleButton, panel.graphicsToggleText,
                                      &panel.graphicsToggleFrame),
                           SettingRow("stopwatch", "Frame rate", panel.fpsToggleButton, panel.fpsToggleText))
                        .Grow())
                    .Gap(3 * theme::GRID)
                    .AlignItems(Align::Start))
        .Named("Switches");
}

// Both account buttons are made and left visible, whether the account has an e-mail or not. The
// hint has its own reference, so it can be switched apart from the status and e-mail lines above
// it.
Widget Account(SettingsPanelUI& panel) {
    Widget hint = Label("Add an e-mail to keep your hero on any device", theme::SMALL).Named("Hint");
    Ref<Object> hintObject;
    hint.Into(hintObject);
    panel.secureAccountHint = hintObject;
    return Card(Row(Icon("checked-shield", theme::TITLE_ICON, theme::GOLD),
                    Column(Label(panel.accountStatusText, "", theme::STRONG).Named("Account"),
                           Label(panel.linkedEmailText, "", theme::SMALL).Named("Email"), hint)
                        .Gap(2.0f)
                        .Grow(),
                    SecondaryButton(panel.secureAccountButton, "Secure account", "envelope").Named("Secure account"),
                    SecondaryButton(panel.changePasswordButton, "Change password", "key").Named("Change password"))
                    .Gap(theme::CARD_PADDING))
        .Named("Account card");
}

Widget Links(SettingsPanelUI& panel) {
    // The row comes first because it creates the buttons that are switched off below. A button
    // left out is only made inactive: its reference is still filled, so code that uses it need not
    // expect null.
    Widget row = Row(SecondaryButton(panel.communityButton, "Community", "three-friends").Named("Community"),
                     SecondaryButton(panel.contactSupportButton, "Support", "help").Named("Support"), Spacer(),
                     DangerButton(panel.deleteAccountButton, "Delete account", "trash-can").Named("Delete account"),
                     SecondaryButton(panel.logoutButton, "Log out", "exit-door").Named("Log out"));
    // A page the deployment did not give leaves its button out.
    if (panel.communityURL.empty()) panel.communityButton->Owner().SetActive(false);
    if (panel.contactSupportURL.empty()) panel.contactSupportButton->Owner().SetActive(false);
    return row;
}

/// A pop-up of the window's: a title, what it holds, and Cancel (or Escape) beside the one button that acts.
Widget Actions(Ref<ostras::Button>& cancel, Widget act) {
    // Escape is bound to Cancel and Enter to the acting button, so a pop-up built with this row
    // can be answered from the keyboard. `act` comes ready made, which lets the caller choose its
    // style and name.
    return Row(Spacer(),
               SecondaryButton(cancel, "Cancel").Named("Cancel").BindKey(Key::Escape).Sound(UISoundType::Cancel),
               act.BindKey(Key::Enter));
}

void RenamePopup(SettingsPanelUI& panel) {
    // The text spells out 16 while the field is limited by MAX_NAME_LENGTH, so the two have to be
    // changed together. The field does not keep spaces out by itself.
    Popup(panel.renamePopup, theme::DIALOG_WIDTH, Label("Rename your hero", theme::POPUP_TITLE),
          Paragraph("Up to 16 characters, without spaces. Another hero's name cannot be taken.", theme::MUTED_TEXT),
          SettingsField(panel.renameInput, "NewName", "A new name", false, SettingsPanelUI::MAX_NAME_LENGTH),
          Row(Icon("cut-diamond", theme::ICON, theme::INFO), Label(panel.renameCostText, "", theme::NUMBER)),
          SettingsProblem(panel.renameErrorText),
          Actions(panel.renameCancelButton, PrimaryButton(panel.renameConfirmButton, "Rename").Named("ConfirmRename")))
        .Named("Rename");
    panel.renamePopup->name = "Rename popup";
}

// The password is asked for twice, but nothing here compares the entries. The 6 characters are
// only a hint in the field; the limit set on it is an upper one.
void SecurePopup(SettingsPanelUI& panel) {
    Popup(panel.securePopup, theme::DIALOG_WIDTH, Label("Secure your account", theme::POPUP_TITLE),
          Paragraph("Sign in with this e-mail and password on any device to play the same hero.", theme::MUTED_TEXT),
          SettingsField(panel.secureEmailField, "SecureEmail", "you@example.com", false, ADDRESS_LIMIT),
          SettingsField(panel.securePasswordField, "SecurePassword", "At least 6 characters", true, SECRET_LIMIT),
          SettingsField(panel.secureConfirmField, "SecureConfirm", "The same again", true, SECRET_LIMIT),
          SettingsProblem(panel.secureErrorText),
          Actions(panel.secureCancelButton, PrimaryButton(panel.secureConfirmButton, "Link e-mail").Named("Link")))
        .Named("Secure");
    panel.securePopup->name = "Secure popup";
}

// All three fields are secret and share one limit, so a password that fits when it is chosen also
// fits when it is asked for as the current one.
void ChangePasswordPopup(SettingsPanelUI& panel) {
    Popup(panel.changePasswordPopup, theme::DIALOG_WIDTH, Label("Change your password", theme::POPUP_TITLE),
          SettingsField(panel.changeCurrentField, "CurrentPassword", "Your password now", true, SECRET_LIMIT),
          SettingsField(panel.changeNewField, "NewPassword", "At least 6 characters", true, SECRET_LIMIT),
          SettingsField(panel.changeConfirmField, "ConfirmPassword", "The same again", true, SECRET_LIMIT),
          SettingsProblem(panel.changeErrorText),
          Actions(panel.changeCancelButton,
                  PrimaryButton(panel.changeConfirmButton, "Change password").Named("ConfirmChange")))
        .Named("Change password");
    panel.changePasswordPopup->name = "Change password popup";
}

// It has two ways forward besides staying, so it lays out its own row instead of using Actions.
// Escape stays, and no key is bound to either of the other buttons.
void GuestLogoutPopup(SettingsPanelUI& panel) {
    Popup(panel.guestLogoutPopup, theme::DIALOG_WIDTH, Label("Log out of a guest account?", theme::POPUP_TITLE),
          Paragraph("A guest account lives on this device alone. Secure it with an e-mail first, or its hero is lost "
                    "when you log out.",
                    theme::BODY),
          Row(SecondaryButton(panel.guestLogoutCancelButton, "Cancel")
                  .Named("Stay")
                  .BindKey(Key::Escape)
                  .Sound(UISoundType::Cancel),
              Spacer(), DangerButton(panel.guestLogoutAnywayButton, "Log out anyway").Named("Log out anyway"),
              PrimaryButton(panel.guestLogoutSecureButton, "Secure first").Named("Secure first")))
        .Named("Guest logout");
    panel.guestLogoutPopup->name = "Guest logout popup";
}

// The question's text starts empty and is reached through deleteConfirmText. The row is laid out
// by hand instead of through Actions: Escape answers "No", and Enter is not bound to the deletion.
void DeletePopup(SettingsPanelUI& panel) {
    Popup(panel.deleteConfirmPopup, theme::DIALOG_WIDTH, Label("Delete account", theme::POPUP_TITLE),
          Paragraph(panel.deleteConfirmText, "", theme::BODY),
          SettingsField(panel.deletePasswordField, "DeletePassword", "Your password", true, SECRET_LIMIT),
          SettingsProblem(panel.deleteErrorText),
          Row(Spacer(),
              SecondaryButton(panel.deleteConfirmNo, "No")
                  .Named("KeepAccount")
                  .BindKey(Key::Escape)
                  .Sound(UISoundType::Cancel),
              DangerButton(panel.deleteConfirmYes, "Delete for ever").Named("ConfirmDelete")))
        .Named("Delete");
    panel.deleteConfirmPopup->name = "Delete popup";
}

} // namespace

void BuildSettingsScreen(SettingsPanelUI& panel) {
    // The addresses must be on the panel before Links runs; set any later, they would still be
    // whatever the panel held before, and a button could be wrongly left out or kept. They need a
    // statement of their own because C++ does not fix the order in which the arguments of Window
    // are evaluated.
    const GameSettings& settings = GameSettings::Current();
    panel.communityURL = settings.communityUrl;
    panel.contactSupportURL = settings.contactSupportUrl;
    // For the same reason the sections must not depend on each other's references. The spacer
    // takes the spare height and pushes the links to the bottom of the window.
    Window(panel.panel, "Settings", "cog", panel.closeButton, Profile(panel), Switches(panel), Account(panel), Spacer(),
           Links(panel), Busy(panel.busyVeil, "Saving your progress…"))
        .Place({0.5f, 0.5f}, SETTINGS_WINDOW);
    panel.panel->name = "Settings window";
    // Each pop-up has a root reference of its own on the panel, apart from the window's, so it can
    // be shown or hidden by itself.
    RenamePopup(panel);
    SecurePopup(panel);
    ChangePasswordPopup(panel);
    GuestLogoutPopup(panel);
    DeletePopup(panel);
    // The panel gets its colours from the theme here, so a change of theme needs no change in the
    // panel. MUTED, given for low graphics, is also the colour a mark starts with.
    panel.errorColor = theme::BAD;
    panel.progressColor = theme::TEXT;
    panel.namePlateOnColor = theme::GOOD;
    panel.namePlateOffColor = theme::BAD;
    panel.graphicsLowColor = theme::MUTED;
    panel.graphicsBalanceColor = theme::INFO;
    panel.graphicsHighColor = theme::GOLD;
}

} // namespace ostras::screens
