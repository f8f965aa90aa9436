#pragma once

#include <algorithm>
#include <vector>

/// A list of fixed capacity for what runs every frame: its slots are made once, with the list, and nothing is
/// allocated after that. The live items are packed at the front; a removal moves the last item into the hole, so the
/// order of the items is not kept across removals.
namespace ostras {

template <class T>
class SimpleStaticList {
public:
    explicit SimpleStaticList(int capacity) : _slots(static_cast<size_t>(std::max(capacity, 0))) {}

    int Length() const { return _length; }
    int Capacity() const { return static_cast<int>(_slots.size()); }
    /// A live slot, 0 to Length() - 1.
    const T& operator[](int slot) const { return _slots[static_cast<size_t>(slot)]; }

    /// The slot the item went to, or -1 when the list is full and nothing was stored.
    int Add(const T& item) {
        if (_length >= Capacity()) return -1;
        _slots[static_cast<size_t>(_length)] = item;
        return _length++;
    }

    /// Removes the item in a slot; a slot outside the live ones counts as the nearest of them. The last item takes
    /// the freed slot.
    void Remove(int slot) {
        if (_length <= 0) return;
        if (_length == 1) {
            _length = 0;
            return;
        }
        const int last = _length - 1;
        slot = std::clamp(slot, 0, last);
        if (slot != last) _slots[static_cast<size_t>(slot)] = _slots[static_cast<size_t>(last)];
        _length = last;
    }

    /// The list must not be empty.
    void RemoveLast() { --_length; }
    void Clear() { _length = 0; }

private:
    std::vector<T> _slots;
    int _length = 0;
};

} // namespace ostras
