#pragma once

#include <string_view>

#include "scenes/kit/Widget.h"

/// The guild window's layouts: the window itself with its browse and joined views, the four tabs, the member row
/// that the guild tab and the boss tab's board share, the question box; and the guild boss scene's overlay and
/// result panel. Each tab's function adds the tab's component to the object it makes.
namespace ostras {
class GuildBossGameManager;
class GuildPanelUI;
} // namespace ostras

namespace ostras::screens {

/// The guild contribution's picture wherever a guild layout shows contribution, as the shop's tiles show it.
inline constexpr std::string_view GUILD_CONTRIBUTION_ICON = "laurels";

/// Lays out the window on `panel`, whose references it fills; it places the views and tabs below.
void BuildGuildPanel(GuildPanelUI& panel);
/// The browse view with its search and list, and the create panel over it.
kit::Widget GuildBrowseView(GuildPanelUI& window);
kit::Widget GuildBossTab(GuildPanelUI& window);
kit::Widget GuildShopTab(GuildPanelUI& window);
kit::Widget GuildTreasuryTab(GuildPanelUI& window);
/// One roster row with its action panel, under `container`.
Object& GuildMemberRow(Object& container);

/// The run's overlay (boss name, timer, damage) and its result panel, for `run`.
void BuildGuildBossScreens(GuildBossGameManager& run);

} // namespace ostras::screens
