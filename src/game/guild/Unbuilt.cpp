// What the guild's classes will be; each block goes when its class is built.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "game/guild/GuildBossGameManager.h"
#include "game/guild/GuildConfirmPopupUI.h"
#include "game/guild/GuildJson.h"
#include "game/guild/GuildManager.h"
#include "game/guild/GuildMemberRowUI.h"
#include "game/guild/GuildPanelUI.h"

namespace ostras {

// guild-window
void GuildPanelUI::Open() {}
void GuildPanelUI::Close() {}
bool GuildPanelUI::IsOpen() const {
    return false;
}
void GuildPanelUI::SelectTab(Tab /*tab*/) {}
void GuildPanelUI::Redraw() {}
void GuildPanelUI::ShowConfirm(const std::string& /*message*/, std::function<void()> /*onConfirm*/) {}
GuildConfirmPopupUI* GuildPanelUI::ConfirmPopup() const {
    return confirmPopup.Get();
}
void GuildConfirmPopupUI::Show(const std::string& /*message*/, std::function<void()> /*onConfirm*/,
                               const std::string& /*confirmText*/) {}
void GuildConfirmPopupUI::Hide() {}
void GuildMemberRowUI::Bind(const GuildMemberInfo* /*member*/, bool /*manageable*/, IGuildMemberRowHost* /*host*/) {}
void GuildMemberRowUI::BindContribution(const GuildMemberInfo* /*member*/, bool /*manageable*/,
                                        IGuildMemberRowHost* /*host*/) {}
void GuildMemberRowUI::BindDamage(const GuildMemberInfo* /*member*/) {}
void GuildMemberRowUI::OpenActions() {}
void GuildMemberRowUI::CloseActions() {}
void GuildMemberRowUI::ToggleActions() {}
bool GuildMemberRowUI::ActionsOpen() const {
    return false;
}

// guild-boss-scene
void GuildBossGameManager::ExitToPlay() {}

} // namespace ostras
