#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

/// The main map's endless road: the map is a short strip, and each time the hero reaches this trigger ahead of it,
/// the strip (`mapParent`, with its ground, navigation mesh, arena and boundary) moves one loop length further
/// along −Z, and the trigger with it, so that the next loop comes one loop length later. The enemies stay where
/// they stand; those left behind drop out of the spawner's reach. The trigger is not under `mapParent`.
namespace ostras {

class MapLoopTrigger : public Component, public TriggerListener {
public:
    Ref<Object> mapParent;
    /// Metres; the road's look repeats with this period, so the move cannot be seen.
    float loopDistance = 40.0f;

    void OnTriggerEnter(Collider& other) override;

private:
    void OnStart() override;
};

} // namespace ostras
