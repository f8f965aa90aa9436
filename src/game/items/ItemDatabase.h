#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "rules/items/ItemSO.h"

/// The item catalogue: every item the game knows by id, with what the player reads and sees of it. Every reward,
/// shop and mail panel asks it for a name and an icon; the stock asks it nothing, so an id it lacks is still a
/// good stock id, and whoever shows one falls back as it sees fit.
///
/// The game's catalogue is the files of content/items/, read at start-up in name order and each in its own order:
///
///     {"items": [{"itemId": "reforge_stone", "itemName": "Reforge Stone", "icon": "anvil-impact",
///                 "category": "Material", "rarity": "Uncommon"}]}
///
/// Enums are written by name. A field left out keeps the default of a new entry. An entry with an empty id is
/// passed over, and of two with the same id the later one is found.
namespace ostras {

class ItemDatabase {
public:
    std::vector<ItemSO> items;

    /// Null for an id the catalogue lacks.
    const ItemSO* Get(std::string_view itemId) const;
    std::span<const ItemSO> GetAll() const { return items; }
    /// In catalogue order.
    std::vector<const ItemSO*> GetByCategory(ItemCategory category) const;

    /// Reads one file's text; a failure names the place in it.
    static Result<std::vector<ItemSO>> Parse(std::string_view text);
    /// Reads every .json file of `content`/items as the game's catalogue, Shipped from then on; a failure names the
    /// file and the place in it. The number of entries read.
    static Result<int> Load(const std::filesystem::path& content);
    /// The catalogue that Load read, or an empty one; the engine forgets it at shutdown.
    static std::shared_ptr<const ItemDatabase> Shipped();

private:
    /// From id to entry, made at the first look-up and kept.
    mutable std::optional<std::map<std::string, size_t, std::less<>>> _lookup;
};

} // namespace ostras
