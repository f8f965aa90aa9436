#pragma once

/// The guild window's browse view alone, in a window of its own, with a list of guilds of every kind a row shows:
/// full, with a request pending, with a name of markup, with an icon id out of range. Its create button opens the
/// founding form. Scripts load it as "GuildBrowseCheck"; the game never does.
namespace ostras::playtest {

void BuildGuildBrowseCheck();

} // namespace ostras::playtest
