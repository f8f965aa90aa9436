/*
 * Keeps the highest cleared floor of each dungeon in a list shared by the whole process, one entry
 * an id. SetProgress only raises an entry, while FromSaveData replaces the whole list and
 * ToSaveData splits it into two parallel lists. The Crucible's best damage lives apart from it, in
 * the save record itself.
 */
#include "game/modes/dungeon/DungeonProgress.h"

#include <algorithm>

#include "base/Log.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/account/CirrelAuthManager.h"

namespace ostras {

void DungeonProgress::Hook() {
    CirrelAuthManager::ForgetAtSignOut(_hooked, [] { Clear(); });
}

void DungeonProgress::SetProgress(std::string_view dungeonId, int32_t clearedFloor) {
    if (dungeonId.empty()) return;
    Hook();
    // With 5 stored, a report of 3 changes nothing and one of 7 stores 7.
    auto entry = std::ranges::find(_progress, dungeonId, &std::pair<std::string, int32_t>::first);
    if (entry == _progress.end())
        _progress.emplace_back(std::string(dungeonId), clearedFloor);
    else if (entry->second < clearedFloor)
        entry->second = clearedFloor;
}

int32_t DungeonProgress::GetHighestFloor(std::string_view dungeonId) {
    auto entry = std::ranges::find(_progress, dungeonId, &std::pair<std::string, int32_t>::first);
    return entry == _progress.end() ? 0 : entry->second;
}

DungeonProgressSaveData DungeonProgress::ToSaveData() {
    DungeonProgressSaveData data;
    for (const auto& [id, floor] : _progress) {
        data.dungeonIds.push_back(id);
        data.highestFloors.push_back(floor);
    }
    return data;
}

void DungeonProgress::FromSaveData(const std::optional<DungeonProgressSaveData>& data) {
    Hook();
    // Cleared before the test for data, so a save without progress leaves none of the earlier
    // entries.
    Clear();
    if (!data) return;
    // The shorter list decides: three ids with two floors give two entries.
    const size_t pairs = std::min(data->dungeonIds.size(), data->highestFloors.size());
    for (size_t index = 0; index < pairs; ++index) {
        const std::string& id = data->dungeonIds[index];
        // For a repeated id the last floor wins, even a lower one: 5 then 3 leaves 3.
        auto entry = std::ranges::find(_progress, id, &std::pair<std::string, int32_t>::first);
        if (entry == _progress.end())
            _progress.emplace_back(id, data->highestFloors[index]);
        else
            entry->second = data->highestFloors[index];
    }
}

bool DungeonProgress::RaiseCrucibleBest(int64_t bestDamage) {
    SaveSystem* saves = SaveSystem::Instance.Get();
    PlayerSaveData* record = saves ? saves->CurrentData() : nullptr;
    // An equal score is no new best and causes no save.
    if (!record || bestDamage <= record->crucibleBestDamage) return false;
    log::Info("[Crucible] Best damage raised: {} -> {}", record->crucibleBestDamage, bestDamage);
    record->crucibleBestDamage = bestDamage;
    saves->Save();
    return true;
}

} // namespace ostras
