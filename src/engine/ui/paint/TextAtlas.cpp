/*
 * Keeps the pixel pages behind the shelves' bookkeeping: Reserve finds a place, Write fills it and
 * widens the page's dirty rectangle, and TakeDirty hands that rectangle over and resets it.
 */
#include "engine/ui/paint/TextAtlas.h"

#include <algorithm>
#include <cstring>

namespace ostras {
namespace {

AtlasRect Union(const AtlasRect& a, const AtlasRect& b) {
    // An empty rectangle must not count, or its zero corner would stretch the result to the page's
    // top-left.
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    int left = std::min(a.x, b.x);
    int top = std::min(a.y, b.y);
    int right = std::max(a.x + a.width, b.x + b.width);
    int bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

} // namespace

TextAtlas::Spot TextAtlas::Reserve(int width, int height) {
    Spot spot = _shelves.Reserve(width, height);
    // The shelves open pages on their own, so the pixel pages catch up here, before Write indexes
    // them by the spot's page.
    while (PageCount() < _shelves.PageCount()) {
        // A fresh page is uploaded whole, blank as it is, so that the painter's texture never holds garbage.
        _pages.push_back({.pixels = std::vector<uint8_t>(static_cast<size_t>(PAGE_SIZE) * PAGE_SIZE),
                          .dirty = {0, 0, PAGE_SIZE, PAGE_SIZE}});
    }
    return spot;
}

void TextAtlas::Write(const Spot& spot, const uint8_t* rows, int pitch) {
    if (spot.rect.IsEmpty()) return;
    Page& page = _pages[spot.page];
    // Row by row, because the source's pitch differs from the page's width.
    for (int row = 0; row < spot.rect.height; ++row)
        std::memcpy(&page.pixels[static_cast<size_t>(spot.rect.y + row) * PAGE_SIZE + spot.rect.x],
                    rows + static_cast<ptrdiff_t>(row) * pitch, static_cast<size_t>(spot.rect.width));
    page.dirty = Union(page.dirty, spot.rect);
}

AtlasRect TextAtlas::TakeDirty(int page) {
    AtlasRect dirty = _pages[page].dirty;
    _pages[page].dirty = {};
    return dirty;
}

} // namespace ostras
