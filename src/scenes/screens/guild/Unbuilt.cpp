// What the guild's layouts will be; each block goes when its layout is built.

#include "scenes/GuildBossScene.h"
#include "scenes/screens/guild/GuildScreens.h"

namespace ostras::screens {

// guild-browse
kit::Widget GuildBrowseView(GuildPanelUI& /*window*/) {
    return kit::Spacer();
}

// guild-boss-tab
kit::Widget GuildBossTab(GuildPanelUI& /*window*/) {
    return kit::Spacer();
}

// guild-shop-treasury
kit::Widget GuildShopTab(GuildPanelUI& /*window*/) {
    return kit::Spacer();
}
kit::Widget GuildTreasuryTab(GuildPanelUI& /*window*/) {
    return kit::Spacer();
}

// guild-boss-scene
void BuildGuildBossScreens(GuildBossGameManager& /*run*/) {}

} // namespace ostras::screens

namespace ostras {

// guild-boss-scene
void BuildGuildBossScene() {}

} // namespace ostras
