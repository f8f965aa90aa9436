/*
 * Keeps one process-wide switch for the SSS tier, which decides the highest grade index and raises
 * an event when it flips.
 */
#include "game/items/EquipmentUnlocks.h"

#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "rules/items/EquipGrade.h"

namespace ostras {
namespace {

// The tier counts as unlocked until something locks it.
struct Unlocks {
    bool sss = true;
    Event<> changed;
    bool resetAtShutdown = false;
};

Unlocks& TheUnlocks() {
    static Unlocks unlocks;
    if (!unlocks.resetAtShutdown) {
        unlocks.resetAtShutdown = true;
        // Puts the static state back to its starting values, so a later engine run inherits
        // neither a lock nor old listeners.
        Engine::AtShutdown([] {
            unlocks.sss = true;
            unlocks.changed.Clear();
            unlocks.resetAtShutdown = false;
        });
    }
    return unlocks;
}

} // namespace

bool EquipmentUnlocks::SSSUnlocked() {
    return TheUnlocks().sss;
}

int EquipmentUnlocks::MaxGradeIndex() {
    return SSSUnlocked() ? EquipGrade::MAX_INDEX : EquipGrade::MAX_INDEX_WITHOUT_SSS;
}

void EquipmentUnlocks::SetSSSUnlocked(bool value) {
    Unlocks& unlocks = TheUnlocks();
    // Setting the same value again neither logs nor raises the event.
    if (unlocks.sss == value) return;
    // Stored before the event, so a listener that asks for MaxGradeIndex gets the new limit.
    unlocks.sss = value;
    log::Info("[Equipment] SSS tier {}", value ? "UNLOCKED" : "locked");
    unlocks.changed.Raise();
}

Event<>& EquipmentUnlocks::OnUnlocksChanged() {
    return TheUnlocks().changed;
}

} // namespace ostras
