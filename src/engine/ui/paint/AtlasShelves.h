#pragma once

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

/// Packs pictures into square pages, row by row. A full page starts another, so a place once handed out stays
/// valid; the glyph atlas and the painter's icons both keep their pictures this way.
class AtlasShelves {
public:
    struct Spot {
        int page = 0;
        AtlasRect rect;
    };

    /// Blank pixels kept between neighbours and along the edges, so that filtering never bleeds one into another.
    static constexpr int GAP = 1;

    explicit AtlasShelves(int pageSize) : _pageSize(pageSize) {}

    /// A place for a picture of this size; nothing (an empty rectangle) when it is larger than a page.
    Spot Reserve(int width, int height);
    int PageSize() const { return _pageSize; }
    int PageCount() const { return _pageCount; }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };

    int _pageSize;
    int _pageCount = 0;
    std::vector<Shelf> _shelves; // of the last page
};

} // namespace ostras
