/*
 * Fills square pages with shelves, rows whose height is set by the first picture put on them, and
 * starts a new page when neither an open shelf nor the space below them takes the next picture.
 */
#include "engine/ui/paint/AtlasShelves.h"

namespace ostras {

AtlasShelves::Spot AtlasShelves::Reserve(int width, int height) {
    int paddedWidth = width + GAP;
    int paddedHeight = height + GAP;
    if (width <= 0 || height <= 0 || paddedWidth + GAP > _pageSize || paddedHeight + GAP > _pageSize) return {};
    if (_pageCount == 0) _pageCount = 1;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The lowest shelf that takes the picture without wasting more than a third of the shelf's height.
        Shelf* best = nullptr;
        for (Shelf& shelf : _shelves) {
            bool fits = shelf.height >= paddedHeight && shelf.x + paddedWidth + GAP <= _pageSize;
            // A shelf 30 high takes padded heights from 20 to 30, since 20 * 3 just reaches 30 *
            // 2.
            if (fits && paddedHeight * 3 >= shelf.height * 2 && (!best || shelf.height < best->height)) best = &shelf;
        }
        int top = _shelves.empty() ? GAP : _shelves.back().y + _shelves.back().height;
        if (!best && top + paddedHeight + GAP <= _pageSize) {
            _shelves.push_back({.y = top, .height = paddedHeight, .x = GAP});
            best = &_shelves.back();
        }
        if (best) {
            Spot spot{.page = _pageCount - 1, .rect = {best->x, best->y, width, height}};
            best->x += paddedWidth;
            return spot;
        }
        ++_pageCount;
        // Whatever space the finished page had left is given up; a spot's page number is always
        // the last page's.
        _shelves.clear();
    }
    return {};
}

} // namespace ostras
