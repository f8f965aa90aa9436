#include "server/items/RerollPaths.h"

#include <algorithm>
#include <optional>
#include <string>

#include "rules/frame/PlayerSaveData.h"
#include "rules/items/OptionReroll.h"
#include "server/frame/FramePaths.h"

namespace ostras::server {
namespace {

/// The reroll stones of the stored record; 0 for a player without one. Its lists are read as far as both go.
int64_t StoredRerollStones(Call& call) {
    std::optional<std::string> text = StoredSaveText(call.db, call.uid);
    if (!text) return 0;
    Result<PlayerSaveData> record = json::Read<PlayerSaveData>(*text);
    if (!record || !record->itemInventoryData) return 0;
    const ItemInventorySaveData& stock = *record->itemInventoryData;
    const size_t entries = std::min(stock.itemIds.size(), stock.quantities.size());
    for (size_t i = 0; i < entries; ++i)
        if (stock.itemIds[i] == OPTION_REROLL_STONE_ID) return std::max<int64_t>(stock.quantities[i], 0);
    return 0;
}

/// A settlement: rolls what can be paid. Without stones it still answers, with no roll and the count that remains.
Answer<RerollBatchResponse> RerollPath(Call& call, const RerollBatchRequest& request) {
    if (std::optional<std::string> problem = RerollRequestProblem(request)) return Refusal::Error(400, *problem);
    return RollOptionBatch(request, StoredRerollStones(call), call.random);
}

} // namespace

void AddRerollPaths(PathTable& paths) {
    paths.Post("/equipment/reroll", Access::Settlement, RerollPath);
}

} // namespace ostras::server
