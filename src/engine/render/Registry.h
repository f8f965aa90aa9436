#pragma once

#include <algorithm>
#include <vector>

#include "engine/scene/Ref.h"

/// The enabled components of one kind, which the drawing walks each frame instead of searching the scene: each
/// joins when it is enabled and leaves when it is disabled, and every component is disabled before it dies.
namespace ostras {

template <class T>
class Registry {
public:
    static void Add(T& item) { List().emplace_back(&item); }
    static void Remove(T& item) {
        std::erase_if(List(), [&item](const Ref<T>& listed) { return !listed || listed.Get() == &item; });
    }
    /// In the order they were enabled.
    static const std::vector<Ref<T>>& All() { return List(); }
    /// The one enabled last, or null.
    static T* Latest() { return List().empty() ? nullptr : List().back().Get(); }

private:
    static std::vector<Ref<T>>& List() {
        static std::vector<Ref<T>> list;
        return list;
    }
};

} // namespace ostras
