#pragma once

/// The settings and account window, and its pop-ups: renaming the hero, securing the account with an e-mail,
/// changing the password, a guest's last word before signing out, and deleting the account.
namespace ostras {
class SettingsPanelUI;
} // namespace ostras

namespace ostras::screens {

void BuildSettingsScreen(SettingsPanelUI& panel);

} // namespace ostras::screens
