#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

/// The far end of the map behind the hero: a hero who runs back into it is put again at the start point, and the
/// enemies start over round him. Entries closer together than `loopCooldown` (game time) count once.
namespace ostras {

class MapBoundary : public Component, public TriggerListener {
public:
    /// The world origin when missing.
    Ref<Object> spawnPoint;
    float loopCooldown = 0.5f;

    void OnTriggerEnter(Collider& other) override;

private:
    float _lastLoopTime = -10.0f;
};

} // namespace ostras
