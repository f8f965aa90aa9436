#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace ostras {

class Object;

/// The holder of the services that outlive every scene: the save system, the account manager, the loading overlay
/// and whatever else its template arranges. It is one root object, kept across scene loads from the moment it is
/// made, so the boot scene makes it once and every later scene finds the same services under it. A second holder
/// destroys its own object, children and all, so that a scene that makes one "just in case" never doubles a service.
class PersistentManagers : public Component {
public:
    /// Builds the holder's tree inactive, with its references set, and hands back its root. Creating from it wakes
    /// the tree.
    using Template = std::function<Object&()>;

    static inline Ref<PersistentManagers> Instance;

    /// A holder made from `holder` and woken. Unless it carries a PersistentManagers at its root, it is kept no
    /// longer than its scene.
    static Object& CreateFrom(const Template& holder);

private:
    void OnCreate() override;
};

} // namespace ostras
