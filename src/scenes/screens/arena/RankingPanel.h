#pragma once

/// The leaderboard window's layout: five tabs of boards, each with the player's own place over a scrolled list, the
/// row templates of players and guilds, and the weekly reward popups of the arena and the Crucible.
namespace ostras {
class RankingPanelUI;
} // namespace ostras

namespace ostras::screens {

/// Lays out the window on `panel`, whose references it fills.
void BuildRankingPanel(RankingPanelUI& panel);

} // namespace ostras::screens
