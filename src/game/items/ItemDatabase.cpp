/*
 * Turns the JSON item files into ItemSO records and answers look-ups over them. Load gathers the
 * entries of each file through Parse into a new database and publishes it only once the last file
 * has been read, so a failure leaves the earlier catalogue in place. The published catalogue sits
 * in one function-local static that the engine's shutdown empties. Get searches an index made on
 * first use, so items has to be filled before then.
 */
#include "game/items/ItemDatabase.h"

#include "base/ContentJson.h"
#include "base/Log.h"
#include "engine/content/Content.h"
#include "engine/scene/Engine.h"

namespace ostras {
namespace {

/// An entry as a designer writes it, its enums by name.
struct ItemFileEntry {
    std::string itemId;
    std::string itemName = "New Item";
    std::string description;
    std::string icon;
    // Enum defaults are kept as names, so a field left out passes through the same conversion as a
    // written one.
    std::string category{EnumName(ItemCategory::Material)};
    std::string rarity{EnumName(ItemRarity::Common)};
    int32_t maxStack = 9999;
    std::string equipSlot{EnumName(EquipSlot::Weapon)};
    std::string equipTier{EnumName(EquipTier::D)};
    int32_t equipSubLevel = 1;
    std::string weaponAffinity{EnumName(WeaponAffinity::Divine)};
    std::string weaponType{EnumName(WeaponType::Sword)};
    int32_t sellPrice = 0;
    std::string sellCurrency{EnumName(CurrencyType::Gold)};

    JSON_FIELDS(itemId, itemName, description, icon, category, rarity, maxStack, equipSlot, equipTier, equipSubLevel,
                weaponAffinity, weaponType, sellPrice, sellCurrency)
};

struct ItemFile {
    std::vector<ItemFileEntry> items;

    JSON_FIELDS(items)
};

/// "Material, Consumable, ...".
template <class Enum>
std::string NamesOf() {
    std::string list;
    for (std::string_view name : EnumTexts<Enum>::NAMES) {
        if (name.empty()) continue;
        if (!list.empty()) list += ", ";
        list += name;
    }
    return list;
}

/// Reads the named value into `out`, or records why not.
template <class Enum>
bool Named(const std::string& text, std::string_view field, size_t index, Enum& out, std::string& error) {
    // Leaves `out` as it was when no name matches. With index 2, field category and the text
    // Stone, the error starts with items[2].category and ends with the list of allowed names.
    if (std::optional<Enum> value = EnumFromName<Enum>(text)) {
        out = *value;
        return true;
    }
    error = fmt::format("items[{}].{}: \"{}\" is none of {}", index, field, text, NamesOf<Enum>());
    return false;
}

struct Catalogue {
    std::shared_ptr<const ItemDatabase> shipped;
    bool resetAtShutdown = false;
};

// The flag keeps the shutdown callback to one registration. The callback clears it along with the
// catalogue, so the next use after a shutdown registers again.
Catalogue& TheCatalogue() {
    static Catalogue catalogue;
    if (!catalogue.resetAtShutdown) {
        catalogue.resetAtShutdown = true;
        Engine::AtShutdown([] {
            catalogue.shipped.reset();
            catalogue.resetAtShutdown = false;
        });
    }
    return catalogue;
}

} // namespace

const ItemSO* ItemDatabase::Get(std::string_view itemId) const {
    if (!_lookup) {
        _lookup.emplace();
        // Plain assignment lets a later duplicate win: the ids a, b, a leave a at index 2 and b at
        // 1.
        for (size_t index = 0; index < items.size(); ++index)
            if (!items[index].itemId.empty()) (*_lookup)[items[index].itemId] = index;
    }
    auto found = _lookup->find(itemId);
    // The bounds test covers a list that has shrunk since the index was made. The pointer leads
    // into items, so it holds good only while the database lives and its list stays unchanged.
    return found == _lookup->end() || found->second >= items.size() ? nullptr : &items[found->second];
}

std::vector<const ItemSO*> ItemDatabase::GetByCategory(ItemCategory category) const {
    std::vector<const ItemSO*> found;
    for (const ItemSO& item : items)
        if (item.category == category) found.push_back(&item);
    return found;
}

Result<std::vector<ItemSO>> ItemDatabase::Parse(std::string_view text) {
    Result<ItemFile> file = json::ReadContent<ItemFile>(text);
    if (!file) return Failure{std::move(file.error)};
    std::vector<ItemSO> read;
    std::string error;
    for (size_t index = 0; index < file->items.size(); ++index) {
        ItemFileEntry& entry = file->items[index];
        ItemSO item{.itemId = std::move(entry.itemId),
                    .itemName = std::move(entry.itemName),
                    .description = std::move(entry.description),
                    .icon = std::move(entry.icon),
                    .maxStack = entry.maxStack,
                    .equipSubLevel = entry.equipSubLevel,
                    .sellPrice = entry.sellPrice};
        // The chain stops at the first name that fails, and that one bad field refuses the whole
        // text.
        if (!Named(entry.category, "category", index, item.category, error) ||
            !Named(entry.rarity, "rarity", index, item.rarity, error) ||
            !Named(entry.equipSlot, "equipSlot", index, item.equipSlot, error) ||
            !Named(entry.equipTier, "equipTier", index, item.equipTier, error) ||
            !Named(entry.weaponAffinity, "weaponAffinity", index, item.weaponAffinity, error) ||
            !Named(entry.weaponType, "weaponType", index, item.weaponType, error) ||
            !Named(entry.sellCurrency, "sellCurrency", index, item.sellCurrency, error))
            return Failure{std::move(error)};
        read.push_back(std::move(item));
    }
    return read;
}

Result<int> ItemDatabase::Load(const std::filesystem::path& content) {
    auto database = std::make_shared<ItemDatabase>();
    for (const std::filesystem::path& relative : Content::JsonFiles(content, "items")) {
        Result<std::string> text = Content::ReadText(content, relative);
        if (!text) return Failure{std::move(text.error)};
        Result<std::vector<ItemSO>> read = Parse(*text);
        if (!read) return Failure{Content::Name(relative) + ": " + read.error};
        // Entries keep the order of the files, so for an id in two files Get finds the one from
        // the later file.
        for (ItemSO& item : *read) database->items.push_back(std::move(item));
    }
    // Counted before the move, which leaves `database` null.
    const auto count = static_cast<int>(database->items.size());
    TheCatalogue().shipped = std::move(database);
    return count;
}

std::shared_ptr<const ItemDatabase> ItemDatabase::Shipped() {
    Catalogue& catalogue = TheCatalogue();
    // Before Load the caller gets an empty catalogue, not null. Whoever keeps the pointer goes on
    // holding the old catalogue after a later Load.
    if (!catalogue.shipped) catalogue.shipped = std::make_shared<const ItemDatabase>();
    return catalogue.shipped;
}

} // namespace ostras
