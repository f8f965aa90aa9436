/*
 * Reads the shop's two content files, parses them into one table and puts it in force once its
 * entries name known items. Load goes from text to table to item check, then hands the table to
 * Use, and Current gives out what Use stored. They share one process-wide holder, which owns the
 * catalogue until shutdown.
 */
#include "game/shop/ShopCatalogue.h"

#include <memory>
#include <utility>

#include "base/Format.h"
#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "game/items/ItemDatabase.h"

namespace ostras {
namespace {

std::unique_ptr<ShopCatalogue>& HeldShopCatalogue() {
    static std::unique_ptr<ShopCatalogue> catalogue;
    static bool joined = false;
    // The first call registers the release. The flag is set beforehand, so the handler's own call
    // back into this function registers nothing more.
    if (!joined) {
        joined = true;
        Engine::AtShutdown([] { HeldShopCatalogue().reset(); });
    }
    return catalogue;
}

/// Why an entry names an item the catalogue lacks, as its field and the item; none when it names none.
std::optional<std::string> UnknownItem(const ShopItemSO& entry) {
    const ItemDatabase& items = *ItemDatabase::Shipped();
    auto unknown = [&items](const std::string& id) { return !id.empty() && !items.Get(id); };
    if (unknown(entry.itemId)) return fmt::format("itemId: no item \"{}\" in the catalogue", entry.itemId);
    if (unknown(entry.costItemId)) return fmt::format("costItemId: no item \"{}\" in the catalogue", entry.costItemId);
    for (size_t line = 0; line < entry.packageItems.size(); ++line)
        if (unknown(entry.packageItems[line].itemId))
            return fmt::format("packageItems[{}].itemId: no item \"{}\" in the catalogue", line,
                               entry.packageItems[line].itemId);
    return std::nullopt;
}

} // namespace

Result<const ShopCatalogue*> ShopCatalogue::Load(const std::filesystem::path& content) {
    Result<std::string> tabs = Content::ReadText(content, SHOP_TABS_FILE);
    if (!tabs) return Failure{std::move(tabs.error)};
    Result<std::string> packages = Content::ReadText(content, SHOP_PACKAGES_FILE);
    if (!packages) return Failure{std::move(packages.error)};
    Result<ShopTable> table = ParseShopTable(*tabs, *packages);
    if (!table) return Failure{std::move(table.error)};
    // A bad price item in the fourth entry of the first tab is reported as
    // "tabs[0].items[3].costItemId: ..." after the file name.
    for (size_t tab = 0; tab < table->tabs.size(); ++tab)
        for (size_t item = 0; item < table->tabs[tab].items.size(); ++item)
            if (auto unknown = UnknownItem(table->tabs[tab].items[item]))
                return Failure{fmt::format("{}: tabs[{}].items[{}].{}", SHOP_TABS_FILE, tab, item, *unknown)};
    for (size_t item = 0; item < table->packages.size(); ++item)
        if (auto unknown = UnknownItem(table->packages[item]))
            return Failure{fmt::format("{}: packages[{}].{}", SHOP_PACKAGES_FILE, item, *unknown)};
    // Reached only after the last check, so a failed load leaves the catalogue held before as it
    // was.
    Use(*std::move(table));
    return Current();
}

const ShopCatalogue* ShopCatalogue::Current() {
    return HeldShopCatalogue().get();
}

void ShopCatalogue::Use(ShopTable table) {
    // The previous catalogue is destroyed here, so a pointer taken from Current earlier must not
    // be used afterwards.
    HeldShopCatalogue() = std::make_unique<ShopCatalogue>(ShopCatalogue{.table = std::move(table)});
}

} // namespace ostras
