#pragma once

#include "server/http/Paths.h"

/// The guild boss on the game server: GET "/guild/boss", POST "/guild/boss/submit", "/guild/boss/sweep" and
/// "/guild/boss/claim", and GET "/guild/boss/leaderboard". Each guild's week has one pool, fixed from the guild's
/// level when the week's boss is first asked for. Attempts count per player and game day, whatever the guild, and
/// are spent when a run's damage arrives; a sweep repeats the player's last real run. Milestones unlock by the
/// share of the pool dealt and are each member's to claim once a week. Every boss reply is the whole record, with
/// the player's contribution as it stands.
namespace ostras::server {

void AddGuildBossPaths(PathTable& paths);

} // namespace ostras::server
