#pragma once

#include <optional>
#include <string>

#include "rules/arena/ArenaRecords.h"

/// The battle the arena window hands to the arena scene: set from the start-battle reply just before the scene
/// loads, and cleared by the scene when it ends.
namespace ostras {

struct ArenaBattleContext {
    std::string battleId;
    GhostSnapshot opponent;
    bool ticketSpent = false;

    /// None when no battle is handed over.
    static std::optional<ArenaBattleContext> Current;
};

// Defined after the record, which must be complete to be held.
inline std::optional<ArenaBattleContext> ArenaBattleContext::Current;

} // namespace ostras
