#pragma once

#include <filesystem>

#include "base/Result.h"
#include "rules/shop/ShopTable.h"

/// The shop's table as the game shows it, read once at start-up from content/shop/. Besides what the table itself
/// refuses, the load refuses an entry that grants, costs or packs an item the catalogue does not have, so that no
/// purchase can end in a stack of something nobody can see.
namespace ostras {

class ShopCatalogue {
public:
    /// Reads `content`/shop; the item catalogue must be loaded already.
    static Result<const ShopCatalogue*> Load(const std::filesystem::path& content);
    /// The catalogue last loaded, until the engine shuts down; null before.
    static const ShopCatalogue* Current();
    /// Puts a table made in code in force (a test's shop).
    static void Use(ShopTable table);

    ShopTable table;
};

} // namespace ostras
