/*
 * Reads the dungeon definitions from the content folder, checks them and keeps the result as the
 * one catalogue in force. Load fills a local catalogue and hands it to Use only after each file
 * has passed Problem and no kind is missing, so a failed load leaves the catalogue already in
 * force untouched. Load, Use, Current and the shutdown hook share one static holder. The item
 * catalogue and the dungeon bodies come first, because Problem looks up tickets, rewards and enemy
 * templates in them.
 */
#include "game/modes/dungeon/DungeonCatalogue.h"

#include <algorithm>
#include <utility>

#include "base/Log.h"
#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "game/items/ItemDatabase.h"
#include "game/stage/DungeonEnemyLibrary.h"

namespace ostras {
namespace {

constexpr const char* DUNGEONS = "dungeons";

// The single owner of the catalogue. The first call also registers a shutdown hook that empties
// it, so the dungeons go with the engine and not later, during static destruction.
std::unique_ptr<DungeonCatalogue>& HeldDungeonCatalogue() {
    static std::unique_ptr<DungeonCatalogue> catalogue;
    static bool joined = false;
    if (!joined) {
        joined = true;
        Engine::AtShutdown([] { HeldDungeonCatalogue().reset(); });
    }
    return catalogue;
}

// Only for messages: a value without a JSON name still yields readable text, so reporting a bad
// kind cannot itself fail.
std::string KindName(DungeonType type) {
    std::optional<std::string_view> name = JsonEnumNames(type).NameOf(static_cast<int64_t>(type));
    return std::string(name.value_or("an unknown kind"));
}

/// Why the item is not one the game has, or none.
std::optional<std::string> MissingItem(std::string_view field, const std::string& itemId) {
    if (ItemDatabase::Shipped()->Get(itemId)) return std::nullopt;
    return fmt::format("{}: no item \"{}\" in the catalogue", field, itemId);
}

} // namespace

// Checks run in a fixed order and the first fault is returned, so a file with two faults shows the
// second only after the first is mended.
std::optional<std::string> DungeonCatalogue::Problem(const DungeonSO& dungeon) {
    const DungeonEnemyLibrary* bodies = DungeonEnemyLibrary::Current();
    if (!bodies) return std::string("the dungeon bodies are not loaded");
    const std::string_view ownId = DungeonIdOf(dungeon.dungeonType);
    if (dungeon.dungeonId != ownId)
        return fmt::format("dungeonType: {} is the kind of \"{}\", not of \"{}\"", KindName(dungeon.dungeonType), ownId,
                           dungeon.dungeonId);

    // Every kind but the Crucible costs its own ticket.
    if (dungeon.dungeonType != DungeonType::Crucible && dungeon.ticketItemId.empty())
        return fmt::format("ticketItemId: a {} dungeon costs a ticket", KindName(dungeon.dungeonType));
    // A Crucible may leave the ticket empty, but once one is named it is checked like the others:
    // the item must exist and the cost must be at least 1.
    if (!dungeon.ticketItemId.empty()) {
        if (auto missing = MissingItem("ticketItemId", dungeon.ticketItemId)) return missing;
        if (dungeon.ticketCost <= 0) return std::string("ticketCost: must be above 0");
    }
    // The index goes into the field name, so a bad third reward is reported as
    // "rewards[2].itemId".
    for (size_t index = 0; index < dungeon.rewards.size(); ++index)
        if (auto missing = MissingItem(fmt::format("rewards[{}].itemId", index), dungeon.rewards[index].itemId))
            return missing;

    if (dungeon.timeLimit <= 0.0f) return std::string("timeLimit: must be above 0");
    if (dungeon.dungeonType == DungeonType::GoldVault && dungeon.killTarget <= 0)
        return std::string("killTarget: must be above 0");
    if (dungeon.baseEnemyHP <= 0.0f) return std::string("baseEnemyHP: must be above 0");
    // The pairs tie each factor to its field name for the message; the first one at or below 0, in
    // this order, is the one reported.
    for (auto [field, factor] : {std::pair<std::string_view, float>{"floorHPScale", dungeon.floorHPScale},
                                 {"floorATKScale", dungeon.floorATKScale},
                                 {"floorDEFScale", dungeon.floorDEFScale},
                                 {"floorMRESScale", dungeon.floorMRESScale},
                                 {"lateFloorHPScale", dungeon.lateFloorHPScale},
                                 {"lateFloorATKScale", dungeon.lateFloorATKScale},
                                 {"lateFloorDEFScale", dungeon.lateFloorDEFScale}})
        if (factor <= 0.0f) return fmt::format("{}: must be above 0", field);

    DungeonEnemyLibrary::BodyRef target = bodies->Find(dungeon.enemyTemplate);
    if (!target) return fmt::format("enemyTemplate: no body \"{}\" in dungeon_enemies", dungeon.enemyTemplate);
    // A boss brain neither regains HP nor stands still, so the Forge's and the Crucible's targets are plain bodies.
    const bool plainTarget =
        dungeon.dungeonType == DungeonType::AbyssalForge || dungeon.dungeonType == DungeonType::Crucible;
    if (plainTarget && target->IsBossBrain())
        return fmt::format("enemyTemplate: \"{}\" is a boss brain, and a {} target must be a plain body",
                           dungeon.enemyTemplate, KindName(dungeon.dungeonType));
    // An empty list passes, since enemyTemplate above is the one body a dungeon must have.
    for (size_t index = 0; index < dungeon.enemyTemplates.size(); ++index)
        if (!bodies->Find(dungeon.enemyTemplates[index]))
            return fmt::format("enemyTemplates[{}]: no body \"{}\" in dungeon_enemies", index,
                               dungeon.enemyTemplates[index]);
    return std::nullopt;
}

Result<const DungeonCatalogue*> DungeonCatalogue::Load(const std::filesystem::path& content) {
    if (!DungeonEnemyLibrary::Current()) return Failure{std::string("dungeons: the dungeon bodies are not loaded")};
    DungeonCatalogue catalogue;
    for (const std::filesystem::path& file : Content::JsonFiles(content, DUNGEONS)) {
        Result<DungeonSO> read = Content::ReadJson<DungeonSO>(content, file);
        if (!read) return Failure{std::move(read.error)};
        // The file's stem replaces whatever id the JSON held, and must be set before Problem,
        // which compares it with the id of the dungeon's kind.
        read->dungeonId = file.stem().string();
        if (auto fault = Problem(*read)) return Failure{Content::Name(file) + ": " + *fault};
        catalogue.dungeons.push_back(std::make_shared<const DungeonSO>(*std::move(read)));
    }
    // Each kind's dungeon is there once, since its file is named by the kind's id.
    for (std::string_view id : DUNGEON_IDS)
        if (!catalogue.Find(id)) return Failure{fmt::format("{}: no {}.json", DUNGEONS, id)};
    // Sorted by enum value, as the header promises, whatever order the files were listed in.
    std::ranges::sort(catalogue.dungeons, {}, [](const DungeonRef& dungeon) { return dungeon->dungeonType; });
    Use(std::move(catalogue));
    return Current();
}

const DungeonCatalogue* DungeonCatalogue::Current() {
    return HeldDungeonCatalogue().get();
}

// The catalogue held before is destroyed here, so a pointer taken earlier from Current must not be
// kept across a call. A DungeonRef stays valid, because it shares ownership of its dungeon.
void DungeonCatalogue::Use(DungeonCatalogue catalogue) {
    HeldDungeonCatalogue() = std::make_unique<DungeonCatalogue>(std::move(catalogue));
}

DungeonCatalogue::DungeonRef DungeonCatalogue::Find(std::string_view dungeonId) const {
    auto found = std::ranges::find(dungeons, dungeonId,
                                   [](const DungeonRef& dungeon) -> const std::string& { return dungeon->dungeonId; });
    return found == dungeons.end() ? nullptr : *found;
}

} // namespace ostras
