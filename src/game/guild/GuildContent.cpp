/*
 * Reads the guild tables and holds them for the rest of the game. Parsing and the catalogue checks
 * finish before the held tables are replaced, so a failed load leaves the earlier ones in place.
 * The pointers given out belong to the holder: they end with the next successful load or at
 * shutdown.
 */
#include "game/guild/GuildContent.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/Format.h"
#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "game/guild/GuildIconSet.h"
#include "game/items/ItemDatabase.h"

namespace ostras {
namespace {

// The shutdown hook is registered on the first call alone. The flag is set before that, so the
// hook's own call back into this function does not register another.
std::unique_ptr<GuildContent>& HeldGuildContent() {
    static std::unique_ptr<GuildContent> held;
    static bool joined = false;
    if (!joined) {
        joined = true;
        Engine::AtShutdown([] { HeldGuildContent().reset(); });
    }
    return held;
}

/// A grant the catalogue cannot hand out; experience counts, as mail and the stock cannot deliver it.
std::optional<std::string> GrantProblem(std::string_view itemId, const ItemDatabase& catalogue) {
    if (itemId == "exp" || !catalogue.Get(itemId)) return fmt::format("\"{}\" is no item of the stock", itemId);
    return std::nullopt;
}

} // namespace

Result<const GuildContent*> GuildContent::Load(const std::filesystem::path& content) {
    Result<std::string> text = Content::ReadText(content, GUILD_TABLES_FILE);
    if (!text) return Failure{std::move(text.error)};
    // Without an icon set the parser is told of zero icons, so the icons must be loaded first for
    // it to get the real count.
    const GuildIconSet* icons = GuildIconSet::Current();
    Result<GuildTables> tables = ParseGuildTables(*text, icons ? icons->Count() : 0);
    if (!tables) return Failure{std::move(tables.error)};
    const std::shared_ptr<const ItemDatabase> catalogue = ItemDatabase::Shipped();
    // The indices go into the message and count from zero: a bad second gift of the first node is
    // reported at treasury.nodes[0].gifts[1].
    for (size_t i = 0; i < tables->treasury.nodes.size(); ++i)
        for (size_t g = 0; g < tables->treasury.nodes[i].gifts.size(); ++g)
            if (auto problem = GrantProblem(tables->treasury.nodes[i].gifts[g].itemId, *catalogue))
                return Failure{fmt::format("{}: treasury.nodes[{}].gifts[{}]: {}", GUILD_TABLES_FILE, i, g, *problem)};
    for (size_t i = 0; i < tables->shop.size(); ++i)
        if (auto problem = GrantProblem(tables->shop[i].itemId, *catalogue))
            return Failure{fmt::format("{}: shop[{}].itemId: {}", GUILD_TABLES_FILE, i, *problem)};
    auto loaded = std::make_unique<GuildContent>();
    loaded->tables = *std::move(tables);
    HeldGuildContent() = std::move(loaded);
    return HeldGuildContent().get();
}

const GuildContent* GuildContent::Current() {
    return HeldGuildContent().get();
}

} // namespace ostras
