#pragma once

namespace ostras {

class AuthPanelUI;

namespace screens {

/// The login screen, handing `panel` its references: in a gold-edged frame over the title's backdrop, the game's
/// name and the gold "Play now" on the left, and on the right one of the three forms (signing in by e-mail, making
/// an account, asking for a new password), with a veil over the whole frame while a sign-in runs.
void BuildLoginScreen(AuthPanelUI& panel);

} // namespace screens
} // namespace ostras
