#pragma once

#include <cstdint>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "engine/ui/paint/AtlasShelves.h"
#include "engine/ui/paint/DrawList.h"

namespace ostras {

/// The icons as textures: each SVG is drawn by SDL2_image at the size it is shown at (rounded up to four pixels, so
/// that a button's press does not redraw it every frame) and kept in RGBA atlas pages, with premultiplied alpha.
/// Icon names become file names, so only names of lowercase letters, digits and single dashes are read.
class GlIcons {
public:
    struct Image {
        int page = 0;
        /// In 0..1 of the page.
        Rect uv;
    };

    static constexpr int PAGE_SIZE = 1024;
    static constexpr int LARGEST = 512;

    explicit GlIcons(std::filesystem::path folder) : _folder(std::move(folder)) {}
    ~GlIcons();
    GlIcons(const GlIcons&) = delete;
    GlIcons& operator=(const GlIcons&) = delete;

    /// The icon at (about) this many pixels across, drawn now if it has not been; nothing for an icon that cannot be
    /// read, which is said once in the log.
    const Image* Find(IconId icon, float pixels);
    /// The GL texture of a page.
    uint32_t Texture(int page) const { return _textures[page]; }
    int Drawn() const { return static_cast<int>(_images.size()); }

private:
    bool Draw(IconId icon, int size, Image& image);

    std::filesystem::path _folder;
    std::unordered_map<uint64_t, Image> _images;
    std::unordered_map<IconId, bool> _unreadable;
    AtlasShelves _shelves{PAGE_SIZE};
    std::vector<uint32_t> _textures;
};

} // namespace ostras
