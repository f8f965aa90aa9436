#include "rules/frame/PlayerSaveData.h"

#include "base/Format.h"

namespace ostras {
namespace {

/// The round-trip form, always with seven fraction digits and a Z: "2026-01-02T03:04:05.1234567Z".
std::string SaveTimeText(DateTime utcNow) {
    return format::Date(utcNow, "o");
}

} // namespace

PlayerSaveData PlayerSaveData::CreateNew(DateTime utcNow, const Guid& playerId) {
    PlayerSaveData record;
    record.playerId = playerId.ToString();
    record.createdAt = utcNow.UnixSeconds();
    record.updatedAt = record.createdAt;
    record.lastSaveTime = SaveTimeText(utcNow);
    return record;
}

void PlayerSaveData::MarkUpdated(DateTime utcNow) {
    updatedAt = utcNow.UnixSeconds();
    lastSaveTime = SaveTimeText(utcNow);
}

} // namespace ostras
