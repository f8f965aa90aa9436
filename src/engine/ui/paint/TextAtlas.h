#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/paint/AtlasShelves.h"

namespace ostras {

/// The glyphs' pictures, as coverage (one byte a pixel, 0 transparent), in square pages that never move what they
/// hold. Each page remembers the rectangle written since the painter last took it, so that only that part is
/// uploaded.
class TextAtlas {
public:
    static constexpr int PAGE_SIZE = 1024;

    using Spot = AtlasShelves::Spot;

    struct Page {
        std::vector<uint8_t> pixels; // PAGE_SIZE rows of PAGE_SIZE bytes
        AtlasRect dirty;
    };

    /// A place for a picture of this size, on the current page or a new one; an oversized picture gets nothing.
    Spot Reserve(int width, int height);
    /// Copies `rows` of the spot's width (`pitch` bytes apart) into a reserved spot.
    void Write(const Spot& spot, const uint8_t* rows, int pitch);

    int PageCount() const { return static_cast<int>(_pages.size()); }
    const Page& GetPage(int page) const { return _pages[page]; }
    /// The part written since the last call; empty when nothing was.
    AtlasRect TakeDirty(int page);

private:
    AtlasShelves _shelves{PAGE_SIZE};
    std::vector<Page> _pages;
};

} // namespace ostras
