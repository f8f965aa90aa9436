#pragma once

#include "engine/scene/Event.h"

/// Whether the SSS tier is open yet. The flag only limits merging, so SSS pieces that came some other way (a summon,
/// a gift) stay valid while it is locked. The equipment inventory sets it from its own setting when it is made; it
/// is open from the start and comes back open at every launch.
namespace ostras {

class EquipmentUnlocks {
public:
    static bool SSSUnlocked();
    /// The highest grade index a merge may reach: SSS4 (27) while SSS is open, else SS4 (23).
    static int MaxGradeIndex();
    /// Logs and raises OnUnlocksChanged only when the value changes.
    static void SetSSSUnlocked(bool value);
    static Event<>& OnUnlocksChanged();
};

} // namespace ostras
