#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The arena scene's one battle: the hero rebuilt from the record against the ghost of the opponent the arena
/// window chose, a countdown, a timed fight, its outcome sent to the server and the result screen, then back to
/// the play scene. Saving stays locked from the rebuild until the play scene has restored itself.
namespace ostras {

class ArenaBattleManager : public Component {
public:
    static inline Ref<ArenaBattleManager> Instance;

    /// True from the start of the fight until the battle ends; the hero then shows no hit on itself, plays no
    /// "GetHit" and does not respawn.
    bool IsBattleActive() const { return _battleActive; }
    /// Adds what the ghost dealt the hero, truncated toward zero.
    void RecordOpponentDamage(float damage);

private:
    bool _battleActive = false;
};

} // namespace ostras
