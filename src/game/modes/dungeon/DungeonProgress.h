#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/modes/dungeon/DungeonProgressSaveData.h"

/// The highest floor the server has confirmed cleared in each dungeon, and the Crucible's best damage. The server
/// alone decides progress; the table mirrors what it reports and never lowers an entry. It belongs to the process
/// rather than to a panel or a scene: every restore fills it from the record (the map's and the battle scenes'
/// alike), the record's writer reads it back before every save, a scene change leaves it as it is, and signing out
/// or shutting the engine down empties it, so that the next account starts from its own record.
///
/// The best damage has no table: it lives in the save system's record, which the tutorial reads it from.
namespace ostras {

class DungeonProgress {
public:
    /// Raises the dungeon's entry to the floor: stored when the id has no entry yet, even 0, or a lower one. An
    /// empty id is passed over.
    static void SetProgress(std::string_view dungeonId, int32_t clearedFloor);
    /// 0 for a dungeon without an entry.
    static int32_t GetHighestFloor(std::string_view dungeonId);

    /// Every entry, ids and floors at matching positions, in the order the entries came.
    static DungeonProgressSaveData ToSaveData();
    /// Empties the table, then takes each pair present in both lists; a later duplicate id overwrites the earlier
    /// floor in its place. No record leaves the table empty.
    static void FromSaveData(const std::optional<DungeonProgressSaveData>& data);

    /// Raises the record's best Crucible damage to what the server confirmed, and makes a memory save when it
    /// did; a lower or equal value, or no record, changes nothing. True when it raised it.
    static bool RaiseCrucibleBest(int64_t bestDamage);

private:
    /// Empties the table at sign-out and at shutdown, hooked once a process or engine run.
    static void Hook();
    static void Clear() { _progress.clear(); }

    static inline std::vector<std::pair<std::string, int32_t>> _progress;
    static inline bool _hooked = false;
};

} // namespace ostras
