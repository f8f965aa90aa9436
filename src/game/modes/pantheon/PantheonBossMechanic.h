#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

/// What gives a pantheon god its character: a component beside the god's boss brain (`DungeonBossAI`) that the
/// brain asks, every frame it could act, whether the mechanic takes the whole frame, and then whether it moves the
/// god this frame. A mechanic counts only while it is enabled. One that changes stats at a health threshold needs
/// neither question and runs its own frame step instead.
namespace ostras {

class Object;

class PantheonBossMechanic : public Component {
public:
    /// True: the mechanic has handled this frame, and the god does nothing else in it (no special, no blow, no
    /// step, no turn). `distance` is the straight-line distance from the god to the hero.
    virtual bool TryOverrideBehaviour(Object& player, float distance);
    /// True: the mechanic moves the god this frame; the god still turns, casts and strikes, but neither steers nor
    /// stops its agent.
    virtual bool TryOverrideMovement(Object& player, float distance);

protected:
    /// Waits while `condition` holds, but no longer than `seconds` of summed frame time: a mechanic's waits on the
    /// god's casts are bounded, so that a cast flag held open costs a moment rather than the fight.
    static Routine WaitWhileAtMost(std::function<bool()> condition, float seconds);
};

} // namespace ostras
