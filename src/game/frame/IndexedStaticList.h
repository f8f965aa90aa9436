#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "game/frame/SimpleStaticList.h"

/// A list of fixed capacity that holds each item at most once, finds an item's slot at once, and can book removals
/// to apply later: an item running from the list may ask to leave it without disturbing the run. Like the simple
/// list it packs its items at the front and fills a hole with the last item, so from A, B, C, D removing B leaves
/// A, D, C. Its slots, its look-up table and its booked removals are all made with it; adding, removing and
/// booking allocate nothing and take constant time.
///
/// Items are told apart by `==` and hashed by `Hash`. The list owns its slots, never the items in them.
namespace ostras {

template <class T, class Hash = std::hash<T>>
class IndexedStaticList {
public:
    /// Room for `capacity` items and for `bookable` booked removals; with none bookable, bookings are dropped.
    IndexedStaticList(int capacity, int bookable)
        : _items(capacity),
          _table(std::bit_ceil(static_cast<size_t>(std::max(capacity, 0)) * 2 + 1), EMPTY),
          _booked(bookable) {}

    int Length() const { return _items.Length(); }
    int Capacity() const { return _items.Capacity(); }
    const T& operator[](int slot) const { return _items[slot]; }
    /// The slot of an item, or -1 when it is not in the list.
    int SlotOf(const T& item) const { return _table[Find(item)]; }
    bool Contains(const T& item) const { return SlotOf(item) >= 0; }

    /// Puts the item at the end, unless it is already in the list or the list is full; neither is reported. An item
    /// whose removal is booked is still in the list, so adding it again changes nothing.
    void Add(const T& item) {
        const size_t cell = Find(item);
        if (_table[cell] >= 0) return;
        const int slot = _items.Add(item);
        if (slot >= 0) _table[cell] = slot;
    }

    /// Takes the item out at once; the last item moves into its slot.
    void Remove(const T& item) {
        const size_t cell = Find(item);
        const int slot = _table[cell];
        if (slot < 0) return;
        const int last = Length() - 1;
        Erase(cell);
        if (slot != last) _table[Find(_items[last])] = slot;
        _items.Remove(slot);
    }

    /// Remembers to remove the item when the bookings are applied; until then it stays in the list. The booking is
    /// dropped when the booked list is full. Nothing checks that the item is present or already booked.
    void BookRemove(const T& item) { _booked.Add(item); }
    int BookedCount() const { return _booked.Length(); }

    /// Removes every booked item, in the order they were booked, and forgets the bookings. An item booked twice, or
    /// no longer present, is passed over.
    void RemoveBooked() {
        for (int i = 0; i < _booked.Length(); ++i) Remove(_booked[i]);
        _booked.Clear();
    }

private:
    static constexpr int EMPTY = -1;

    /// Where a hashed value starts looking: the upper bits of a multiplicative mix, so that items with neighbouring
    /// hashes (instance ids count up) spread over the table.
    size_t Home(const T& item) const {
        const uint64_t mixed = static_cast<uint64_t>(Hash{}(item)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(mixed >> 32) & (_table.size() - 1);
    }

    /// The table cell that holds the item's slot, or the empty cell where it would go. The table is more than twice
    /// the capacity, so an empty cell always ends the search.
    size_t Find(const T& item) const {
        const size_t mask = _table.size() - 1;
        size_t cell = Home(item);
        while (_table[cell] != EMPTY && !(_items[_table[cell]] == item)) cell = (cell + 1) & mask;
        return cell;
    }

    /// Empties a cell and moves later cells of the same run back over it, so that no search stops short of an item.
    void Erase(size_t cell) {
        const size_t mask = _table.size() - 1;
        _table[cell] = EMPTY;
        for (size_t next = (cell + 1) & mask; _table[next] != EMPTY; next = (next + 1) & mask) {
            const size_t home = Home(_items[_table[next]]);
            // The entry may move back only if its home does not lie after the hole, cyclically.
            const bool reachable = cell <= next ? (home <= cell || home > next) : (home <= cell && home > next);
            if (!reachable) continue;
            _table[cell] = _table[next];
            _table[next] = EMPTY;
            cell = next;
        }
    }

    SimpleStaticList<T> _items;
    /// Slots of the items, each at the cell its hash leads to by linear probing.
    std::vector<int> _table;
    SimpleStaticList<T> _booked;
};

} // namespace ostras
