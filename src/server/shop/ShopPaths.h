#pragma once

#include <cstdint>
#include <string_view>

#include "server/http/Paths.h"

/// The game server's shop: POST "/shop/buy" and GET "/shop/purchase-counts". The server sells by its own table (the
/// game's shop content), so a body names only the entry and the units; price, limit and contents come from the
/// table. A purchase is a settlement whose row holds the entry's purchase key and units, from which every count is
/// derived; its reply holds the stored record's balances after the price and before the goods, which the client
/// grants itself, currencies too. A monthly pass is the server's own and starts running before the reply, since the
/// client asks after it as soon as it holds one. An entry of the guild shop is paid from the member's contribution
/// instead, and answered with the guild shop's own record.
namespace ostras::server {

void AddShopPaths(PathTable& paths);

/// The units bought under a purchase key.
int64_t UnitsBought(SQLite::Database& db, std::string_view uid, std::string_view purchaseKey);

} // namespace ostras::server
