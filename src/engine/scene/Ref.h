#pragma once

#include <concepts>
#include <cstdint>
#include <vector>

/// Weak handles. Everything the game keeps a reference to (scene objects, components) is `Tracked`: it owns a slot in
/// one process-wide table that holds its instance id while it lives. A `Ref` remembers the slot and the id, so once
/// the target is destroyed the slot no longer matches and the `Ref` reads as empty. Instance ids are never 0 and
/// never reused, so a slot taken over by a newer object cannot revive an old `Ref`.
namespace ostras {

class Tracked {
public:
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    uint64_t InstanceId() const { return _id; }

protected:
    Tracked();
    virtual ~Tracked();

private:
    template <class>
    friend class Ref;

    uint32_t _slot;
    uint64_t _id;
};

namespace detail {

struct TrackSlot {
    const Tracked* target = nullptr;
    uint64_t id = 0;
};

/// Slot 0 is never handed out, so an empty `Ref` needs no special case.
inline std::vector<TrackSlot> trackSlots(1);

inline bool IsLive(uint32_t slot, uint64_t id) {
    return id != 0 && trackSlots[slot].id == id;
}

} // namespace detail

/// A weak handle to a `Tracked` thing, or to an interface that a tracked thing implements. Copy it freely; test it
/// before each use, since what it names may have been destroyed since the last frame.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    /// From anything tracked that is a T. For an interface, the object must be tracked through another base.
    template <class U>
        requires std::derived_from<U, T> && std::derived_from<U, Tracked>
    Ref(U* target) {
        if (target) {
            _target = target;
            _slot = static_cast<const Tracked*>(target)->_slot;
            _id = static_cast<const Tracked*>(target)->_id;
        }
    }

    template <class U>
        requires std::derived_from<U, T> && std::derived_from<U, Tracked>
    Ref(U& target) : Ref(&target) {}

    /// Widening: a Ref to a derived class is a Ref to its base.
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) : _target(other._target), _slot(other._slot), _id(other._id) {}

    T* Get() const { return detail::IsLive(_slot, _id) ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return detail::IsLive(_slot, _id); }

    /// The id of the target it was made from, alive or not; 0 for a Ref that never had one.
    uint64_t Id() const { return _id; }
    void Reset() { *this = Ref(); }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return _id == other._id;
    }
    bool operator==(const T* other) const { return Get() == other; }

private:
    template <class>
    friend class Ref;

    T* _target = nullptr;
    uint32_t _slot = 0;
    uint64_t _id = 0;
};

/// A checked downcast through a Ref: empty when the target is gone or is no U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
    if (auto* target = dynamic_cast<U*>(ref.Get())) return Ref<U>(target);
    return {};
}

} // namespace ostras
