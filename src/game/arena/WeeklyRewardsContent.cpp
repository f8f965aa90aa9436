/*
 * Loads the weekly reward table and checks its arena rows, then its crucible rows, against the
 * shipped item catalogue. The first bad row turns the whole load into a failure naming file, board
 * and row index.
 */
#include "game/arena/WeeklyRewardsContent.h"

#include <optional>
#include <string>

#include "base/Format.h"
#include "engine/content/Content.h"
#include "game/items/ItemDatabase.h"

namespace ostras {
namespace {

std::optional<std::string> WeeklyRowProblem(const WeeklyRewardTier& tier, const ItemDatabase& catalogue) {
    if (tier.rankLabel.empty()) return std::string("has no label");
    // An empty id passes before the catalogue lookup, which would otherwise reject it.
    if (tier.rewardId.empty()) return std::nullopt;
    if (!catalogue.Get(tier.rewardId)) return fmt::format("pays \"{}\", which no item is", tier.rewardId);
    if (tier.rewardId == "exp") return std::string("pays experience, which mail cannot deliver");
    return std::nullopt;
}

} // namespace

Result<WeeklyRewardTable> LoadWeeklyRewards(const std::filesystem::path& content) {
    Result<WeeklyRewardTable> table = Content::ReadJson<WeeklyRewardTable>(content, WEEKLY_REWARDS_FILE);
    if (!table) return table;
    const std::shared_ptr<const ItemDatabase> catalogue = ItemDatabase::Shipped();
    // Holds references into `table`, so a Board must not outlive it.
    struct Board {
        const char* key;
        const std::vector<WeeklyRewardTier>& tiers;
    };
    for (const Board& board : {Board{"arena", table->arena}, Board{"crucible", table->crucible}}) {
        for (size_t i = 0; i < board.tiers.size(); ++i) {
            // Rows count from 0: an unlabelled third arena row reads "arena[2] has no label".
            if (std::optional<std::string> problem = WeeklyRowProblem(board.tiers[i], *catalogue))
                return Failure{fmt::format("{}: {}[{}] {}", WEEKLY_REWARDS_FILE, board.key, i, *problem)};
        }
    }
    return table;
}

} // namespace ostras
