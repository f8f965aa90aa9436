#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "base/Result.h"
#include "rules/guild/GuildIcons.h"

/// The guild icons every guild view and the guild raid board draw from, read once at start-up from
/// content/guild/icons.json. The load refuses an empty list or a nameless icon.
namespace ostras {

class Image;

class GuildIconSet {
public:
    static Result<const GuildIconSet*> Load(const std::filesystem::path& content);
    /// The set last loaded, until the engine shuts down; null before.
    static const GuildIconSet* Current();

    GuildIconList list;

    int32_t Count() const { return static_cast<int32_t>(list.icons.size()); }
    /// The icon at `iconId`, the first for an id out of range, empty for an empty set.
    std::string_view GetIcon(int32_t iconId) const;
    /// Draws the icon on `image`, which shows only while it has one; nothing without an image.
    void Apply(Image* image, int32_t iconId) const;
};

} // namespace ostras
