#pragma once

#include <cstdint>
#include <vector>

namespace ostras {

/// A rectangle of whole pixels in an atlas page.
struct AtlasRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const AtlasRect&) const = default;
};

/// The glyphs' pictures, as coverage (one byte a pixel, 0 transparent), in square pages that never move what they
/// hold: a full page starts another, so a place once handed out stays valid for the process. Each page remembers
/// the rectangle written since the painter last took it, so that only that part is uploaded.
class TextAtlas {
public:
    static constexpr int PAGE_SIZE = 1024;
    /// Blank pixels kept between neighbours, so that filtering never bleeds one glyph into another.
    static constexpr int GAP = 1;

    struct Page {
        std::vector<uint8_t> pixels; // PAGE_SIZE rows of PAGE_SIZE bytes
        AtlasRect dirty;
    };

    struct Spot {
        int page = 0;
        AtlasRect rect;
    };

    /// A place for a picture of this size, on the current page or a new one; an oversized picture gets nothing.
    Spot Reserve(int width, int height);
    /// Copies `rows` of `width` bytes each (`pitch` apart) into a reserved spot.
    void Write(const Spot& spot, const uint8_t* rows, int pitch);

    int PageCount() const { return static_cast<int>(_pages.size()); }
    const Page& GetPage(int page) const { return _pages[page]; }
    /// The part written since the last call; empty when nothing was.
    AtlasRect TakeDirty(int page);

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };

    void StartPage();

    std::vector<Page> _pages;
    std::vector<Shelf> _shelves; // of the last page
};

} // namespace ostras
