// What the guild's layouts will be; each block goes when its layout is built.

#include "scenes/screens/guild/GuildScreens.h"

namespace ostras::screens {

// guild-window
void BuildGuildPanel(GuildPanelUI& /*panel*/) {}
Object& GuildMemberRow(Object& container) {
    return container;
}


} // namespace ostras::screens
