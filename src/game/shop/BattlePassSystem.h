#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

/// The two battle passes side by side, daily attendance and growth, each of twenty nodes with a free and a premium
/// reward. The game server keeps the points, the premium tracks, the days left and the claims; this mirrors them,
/// checks in once the player is signed in, claims nodes and buys the premium track.
namespace ostras {

class BattlePassSystem : public Component {
public:
    static inline Ref<BattlePassSystem> Instance;

    /// Raised after every change of the passes' state.
    Event<> OnStateChanged;

    /// Some node of either pass can be claimed on the free or the premium track.
    bool HasAnyClaimable() const;
};

} // namespace ostras
