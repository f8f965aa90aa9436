#include "engine/ui/paint/TextAtlas.h"

#include <algorithm>
#include <cstring>

namespace ostras {
namespace {

AtlasRect Union(const AtlasRect& a, const AtlasRect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    int left = std::min(a.x, b.x);
    int top = std::min(a.y, b.y);
    int right = std::max(a.x + a.width, b.x + b.width);
    int bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

} // namespace

void TextAtlas::StartPage() {
    _pages.push_back({.pixels = std::vector<uint8_t>(static_cast<size_t>(PAGE_SIZE) * PAGE_SIZE)});
    _shelves.clear();
    // A fresh page is uploaded whole, blank as it is, so that the painter's texture never holds garbage.
    _pages.back().dirty = {0, 0, PAGE_SIZE, PAGE_SIZE};
}

TextAtlas::Spot TextAtlas::Reserve(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    int paddedWidth = width + GAP;
    int paddedHeight = height + GAP;
    if (paddedWidth + GAP > PAGE_SIZE || paddedHeight + GAP > PAGE_SIZE) return {};
    if (_pages.empty()) StartPage();
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The lowest shelf that the picture fits without wasting more than a third of the shelf's height.
        Shelf* best = nullptr;
        for (Shelf& shelf : _shelves) {
            bool fits = shelf.height >= paddedHeight && shelf.x + paddedWidth + GAP <= PAGE_SIZE;
            if (fits && paddedHeight * 3 >= shelf.height * 2 && (!best || shelf.height < best->height)) best = &shelf;
        }
        int top = _shelves.empty() ? GAP : _shelves.back().y + _shelves.back().height;
        if (!best && top + paddedHeight + GAP <= PAGE_SIZE) {
            _shelves.push_back({.y = top, .height = paddedHeight, .x = GAP});
            best = &_shelves.back();
        }
        if (best) {
            Spot spot{.page = PageCount() - 1, .rect = {best->x, best->y, width, height}};
            best->x += paddedWidth;
            return spot;
        }
        StartPage();
    }
    return {};
}

void TextAtlas::Write(const Spot& spot, const uint8_t* rows, int pitch) {
    if (spot.rect.IsEmpty()) return;
    Page& page = _pages[spot.page];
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
