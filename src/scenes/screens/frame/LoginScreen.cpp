/*
 * Builds the login screen as a pop-up frame with the brand on the left and three forms sharing one
 * column on the right. Each form is a function that fills the panel's references while it makes
 * its widgets, and only the sign-in form starts visible. BuildLoginScreen puts them together, then
 * adds the backdrop, the version line and the veil, whose places among their siblings decide what
 * covers what.
 */
#include "scenes/screens/frame/LoginScreen.h"

#include "game/frame/AuthPanelUI.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/frame/Title.h"

namespace ostras::screens {

using namespace kit;

namespace {

// The two parts are used apart: x is the pop-up's width, while y is the height of the row inside
// it, so the frame itself comes out taller by whatever surrounds that row.
constexpr Vec2 FRAME{130 * theme::GRID, 60 * theme::GRID};
constexpr float BRAND_WIDTH = 55 * theme::GRID;
/// The longest address there is, and more password than anyone types.
constexpr int EMAIL_LIMIT = 254;
constexpr int PASSWORD_LIMIT = 128;

/// A field under the word for what goes in it; `name` is the field's, for scripts.
Widget Field(Ref<InputField>& field, std::string_view word, std::string name, std::string_view placeholder,
             bool secret = false) {
    // TextField fills `field`, so the limit and the content type can only be set after it.
    Widget box = TextField(field, placeholder).Named(std::move(name));
    // A field that is not secret is taken to hold an e-mail address and gets that limit; one for
    // any other text would need a limit of its own.
    field->characterLimit = secret ? PASSWORD_LIMIT : EMAIL_LIMIT;
    if (secret) field->contentType = InputField::ContentType::Password;
    return Column(Label(word, theme::SMALL), box).Gap(theme::GRID / 2);
}

/// A line for what went wrong, empty until something does.
Widget Problem(Ref<Text>& text) {
    return Paragraph(text, "", theme::BODY).Named("Problem");
}

// The two spacers share the spare height, which centres the name and its ornament in the space
// above the button and keeps the button at the bottom.
Widget Brand(AuthPanelUI& panel) {
    return Column(
               Spacer(), Emblem(), GameName(), Ornament(),
               Paragraph("Hold the road through the ashen lands.").AlignText(TextAlign::Center), Spacer(),
               PrimaryButton(panel.playNowButton, "Play now", "play-button").Named("Play now"),
               Paragraph("Starts at once as a guest; add an e-mail later.", theme::SMALL).AlignText(TextAlign::Center))
        .AlignItems(Align::Stretch)
        .Gap(theme::GAP_WIDE)
        .Width(BRAND_WIDTH)
        .Named("Brand");
}

// The one form left visible, so it is what the screen opens with. The names "Email" and "Password"
// occur in other forms too, so a search by name should start from the form's own node.
Widget LoginForm(AuthPanelUI& panel) {
    return Column(Label("Sign in with e-mail", theme::HEADING),
                  Field(panel.loginEmailField, "E-mail", "Email", "you@example.com"),
                  Field(panel.loginPasswordField, "Password", "Password", "Your password", true),
                  Row(SecondaryButton(panel.loginButton, "Sign in", "key").Grow(),
                      SecondaryButton(panel.forgotPasswordButton, "Forgot password?")),
                  Problem(panel.loginErrorText), Spacer(), Divider(),
                  Row(Column(Label("New here?", theme::STRONG),
                             Label("An e-mail account plays on any device.", theme::SMALL))
                          .Gap(theme::GRID / 2)
                          .Grow(),
                      SecondaryButton(panel.openSignupButton, "Create account")))
        .Gap(theme::GAP_WIDE)
        .Grow()
        .Named("Login")
        .Into(panel.loginPanel);
}

// The form only collects the password twice; nothing here compares the entries or checks the
// length that the hint mentions.
Widget SignupForm(AuthPanelUI& panel) {
    return Column(Label("Create an account", theme::HEADING),
                  Field(panel.signupEmailField, "E-mail", "Email", "you@example.com"),
                  Field(panel.signupPasswordField, "Password", "Password", "At least 6 characters", true),
                  Field(panel.signupConfirmPasswordField, "Confirm password", "Confirm", "The same again", true),
                  Row(SecondaryButton(panel.signupCancelButton, "Back", "return-arrow"), Spacer(),
                      SecondaryButton(panel.signupConfirmButton, "Create account", "check-mark")),
                  Problem(panel.signupErrorText), Spacer())
        .Gap(theme::GAP_WIDE)
        .Grow()
        .Named("Signup")
        .Hidden()
        .Into(panel.signupPanel);
}

// Its message line is given to forgotStatusText, filling the same place in the layout as the error
// lines of the other forms.
Widget ForgotForm(AuthPanelUI& panel) {
    return Column(Label("Reset your password", theme::HEADING),
                  Paragraph("Enter the e-mail address of your account, and we will send it a code to choose a new "
                            "password with."),
                  Field(panel.forgotEmailField, "E-mail", "Email", "you@example.com"),
                  Row(SecondaryButton(panel.forgotCancelButton, "Back", "return-arrow"), Spacer(),
                      SecondaryButton(panel.forgotSendButton, "Send reset e-mail", "envelope")),
                  Problem(panel.forgotStatusText), Spacer())
        .Gap(theme::GAP_WIDE)
        .Grow()
        .Named("Reset")
        .Hidden()
        .Into(panel.forgotPanel);
}

/// Covers the frame while a sign-in runs, with what it is doing.
Widget SigningIn(AuthPanelUI& panel) {
    // The resting text comes from the panel's class, so the layout and the panel share one
    // wording.
    Widget veil = Column(WaitIndicator(), Label(panel.loadingText, AuthPanelUI::RESTING_TEXT, theme::STRONG))
                      .Named("Signing in")
                      .AlignItems(Align::Center)
                      .Justify(Align::Center)
                      .Gap(theme::GAP_WIDE)
                      .Fill(theme::WINDOW_EDGE);
    // Inside the gold edge, which stays lit.
    Image& shade = veil.Get().Add<Image>();
    // Nearly opaque, so the form stays faintly visible behind the veil.
    shade.color = theme::WINDOW_BOTTOM.WithAlpha(0.94f);
    // The veil is inset by the edge's width, so its radius is smaller by the same amount and its
    // corners run parallel to the frame's.
    shade.radius = theme::WINDOW_RADIUS - theme::WINDOW_EDGE;
    return veil.Hidden().Into(panel.loadingOverlay);
}

} // namespace

void BuildLoginScreen(AuthPanelUI& panel) {
    Ref<Object> root;
    // Only a width is set; the row's stretched alignment gives the rule its full height.
    Widget rule = Surface(theme::LINE).Width(theme::BORDER).Named("Rule");
    Widget frame =
        PopupOf(root, theme::LAYER_SCREEN, FRAME.x,
                {Row(Brand(panel), rule, Column(LoginForm(panel), SignupForm(panel), ForgotForm(panel)).Grow())
                     .AlignItems(Align::Stretch)
                     .Gap(theme::WINDOW_PADDING)
                     .Height(FRAME.y)});
    root->name = "Login screen";
    // The screen's own backdrop, over the pop-up's scrim, and behind the frame.
    AddTo(*root, TitleBackdrop()).SetSiblingIndex(1);
    AddTo(*root, VersionLine());
    // Added to the frame after the row of brand and forms, so that it lies over both.
    AddTo(frame.Get(), SigningIn(panel));
    panel.errorColor = theme::BAD;
    panel.sentColor = theme::GOOD;
}

} // namespace ostras::screens
