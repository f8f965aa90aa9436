/*
 * Reads the gods and the tower from disk, checks them against each other and against the item
 * catalogue, and holds one accepted library for the process. Read builds a library by value and
 * stops at the first problem it meets. Load puts a new one in force only after a read that
 * succeeded, so a failed reload leaves the former in place. The lookups hand out pointers into the
 * library's own data, which last only as long as that library does.
 */
#include "game/modes/pantheon/PantheonLibrary.h"

#include <memory>
#include <string>

#include "base/Format.h"
#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "game/items/ItemDatabase.h"
#include "game/stage/DungeonEnemyLibrary.h"

namespace ostras {
namespace {

// The first call registers the shutdown reset. `joined` is set before that, and the reset itself
// comes back through this function, where the flag keeps it from registering a second time.
std::unique_ptr<PantheonLibrary>& HeldPantheonLibrary() {
    static std::unique_ptr<PantheonLibrary> library;
    static bool joined = false;
    if (!joined) {
        joined = true;
        Engine::AtShutdown([] { HeldPantheonLibrary().reset(); });
    }
    return library;
}

/// Why the claim could not deliver a floor's reward: an id the catalogue lacks, a piece of equipment or experience,
/// which the stock would keep as junk. None when the stock or the wallet holds it.
std::optional<std::string> RewardProblem(const PantheonDataSO& tower, const ItemDatabase& catalogue) {
    // Indices in the message count from 0, as in the JSON array: the second reward of the first
    // floor is reported as floors[0].rewards[1].itemId.
    for (size_t i = 0; i < tower.floors.size(); ++i) {
        const PantheonFloorData& floor = tower.floors[i];
        for (size_t r = 0; r < floor.rewards.size(); ++r) {
            const std::string& id = floor.rewards[r].itemId;
            const std::string at = fmt::format("floors[{}].rewards[{}].itemId", i, r);
            const ItemSO* item = catalogue.Get(id);
            if (!item) return fmt::format("{}: \"{}\" is not an item of the catalogue", at, id);
            if (item->category == ItemCategory::Equipment || id == "exp")
                return fmt::format("{}: \"{}\" is neither a stock item nor a currency", at, id);
        }
    }
    return std::nullopt;
}

} // namespace

const PantheonBossDataSO* PantheonLibrary::FindGod(std::string_view id) const {
    for (const PantheonBossDataSO& god : gods)
        if (god.id == id) return &god;
    return nullptr;
}

const PantheonBossDataSO* PantheonLibrary::GodOf(int32_t floor) const {
    const PantheonFloorData* entry = tower.GetFloor(floor);
    return entry ? FindGod(entry->boss) : nullptr;
}

Result<PantheonLibrary> PantheonLibrary::Read(const std::filesystem::path& content) {
    const DungeonEnemyLibrary* bodies = DungeonEnemyLibrary::Current();
    auto read = Content::ReadEach<PantheonBossDataSO>(
        content, PANTHEON_GODS_FOLDER, [bodies](const PantheonBossDataSO& god) -> std::optional<std::string> {
            if (auto problem = PantheonBossProblem(god)) return problem;
            // An empty template name passes, as the god then names no body. A name given while no
            // body library is loaded is refused like an unknown one.
            if (!god.bossTemplate.empty() && (!bodies || !bodies->Find(god.bossTemplate)))
                return fmt::format("bossTemplate: no body \"{}\" in dungeon_enemies", god.bossTemplate);
            return std::nullopt;
        });
    if (!read) return Failure{std::move(read.error)};
    PantheonLibrary library;
    std::vector<std::string> ids;
    for (auto& [file, god] : *read) {
        // The id is copied before the god is moved from, because the move may leave its id empty.
        ids.push_back(god.id);
        library.gods.push_back(std::move(god));
    }

    Result<PantheonDataSO> tower = Content::ReadJson<PantheonDataSO>(content, PANTHEON_TOWER_FILE);
    if (!tower) return Failure{std::move(tower.error)};
    std::optional<std::string> problem = PantheonTowerProblem(*tower, ids);
    // Runs only when the tower's own check found nothing, so the first problem is the one
    // reported.
    if (!problem) problem = RewardProblem(*tower, *ItemDatabase::Shipped());
    if (problem) return Failure{std::string(PANTHEON_TOWER_FILE) + ": " + *problem};
    library.tower = *std::move(tower);
    return library;
}

Result<const PantheonLibrary*> PantheonLibrary::Load(const std::filesystem::path& content) {
    Result<PantheonLibrary> library = Read(content);
    if (!library) return Failure{std::move(library.error)};
    // Frees the library held before, so floor and god pointers taken from it must not be used
    // after a reload.
    HeldPantheonLibrary() = std::make_unique<PantheonLibrary>(*std::move(library));
    return Current();
}

const PantheonLibrary* PantheonLibrary::Current() {
    return HeldPantheonLibrary().get();
}

} // namespace ostras
