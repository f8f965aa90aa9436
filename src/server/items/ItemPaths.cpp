#include "server/items/ItemPaths.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/Numbers.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

Answer<PassListResponse> ListPasses(Call& call) {
    if (call.uid.empty()) return PassListResponse{.passes = std::vector<PassEntry>{}};
    return PassListResponse{.passes = RunningPasses(call.db, call.uid, call.now)};
}

} // namespace

void AddPassTime(SQLite::Database& db, std::string_view uid, std::string_view passId, int64_t seconds,
                 std::string_view settlement, DateTime now) {
    sql::Run(db, "INSERT INTO monthly_passes (uid, pass_id, seconds, settlement, at) VALUES (?, ?, ?, ?, ?)", uid,
             passId, seconds, settlement.empty() ? std::nullopt : std::optional<std::string_view>(settlement),
             now.UnixSeconds());
}

std::vector<PassEntry> RunningPasses(SQLite::Database& db, std::string_view uid, DateTime now) {
    SQLite::Statement rows =
        sql::Query(db, "SELECT pass_id, seconds, at FROM monthly_passes WHERE uid = ? ORDER BY pass_id, id", uid);
    std::vector<PassEntry> running;
    std::optional<PassEntry> pass;
    auto close = [&] {
        if (pass && pass->expiresAtUnix > now.UnixSeconds()) running.push_back(*pass);
    };
    while (rows.executeStep()) {
        std::string id = rows.getColumn(0).getString();
        const int64_t seconds = rows.getColumn(1).getInt64();
        const int64_t at = rows.getColumn(2).getInt64();
        if (!pass || pass->passId != id) {
            close();
            pass = PassEntry{.passId = std::move(id), .expiresAtUnix = 0};
        }
        pass->expiresAtUnix = SaturatingAdd(std::max(pass->expiresAtUnix, at), seconds);
    }
    close();
    return running;
}

int64_t StoredItemCount(const json::Value& record, std::string_view itemId) {
    const json::Value& stock = record["itemInventoryData"];
    const json::Value& ids = stock["itemIds"];
    const json::Value& quantities = stock["quantities"];
    int64_t held = 0;
    for (size_t i = 0; i < ids.Size() && i < quantities.Size(); ++i)
        if (ids[i].AsString().value_or("") == itemId) held = quantities[i].AsInt64().value_or(0);
    return held;
}

void AddItemPaths(PathTable& paths) {
    paths.Get("/shop/passes", Access::Player, ListPasses);
}

} // namespace ostras::server
