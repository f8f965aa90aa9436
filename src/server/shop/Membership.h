#pragma once

#include <cstdint>
#include <string_view>

#include <SQLiteCpp/Database.h>

#include "rules/shop/DivineLadder.h"

/// A player's standing on the membership ladder, as the shop and the ladder's paths both read it: the tiers claimed
/// are rows of `divine_claims`, claimed in order, so the highest is the standing.
namespace ostras::server {

/// 0 for none.
int32_t ClaimedTier(SQLite::Database& db, std::string_view uid);
/// The Divine Points the player's recorded crystal packs earned.
int64_t DivinePoints(SQLite::Database& db, std::string_view uid);

} // namespace ostras::server
