/*
 * Builds the dungeon request bodies as text by joining fixed JSON pieces, with ids passing through
 * the escaping helper and the kill ratio through its formatter.
 */
#include "rules/modes/dungeon/DungeonSettlement.h"

#include "base/Format.h"

namespace ostras {
namespace {

/// A string as a JSON string: quoted, with quotes, backslashes and control characters escaped.
std::string QuotedText(std::string_view text) {
    Result<std::string> quoted = json::Write(text);
    // If writing fails, an empty JSON string stands in, so the body around it still parses.
    return quoted ? *std::move(quoted) : std::string("\"\"");
}

} // namespace

std::string KillRatioText(int32_t kills, int32_t killTarget) {
    // Both counts are cast before dividing, since whole-number division would turn 37 of 100 into
    // 0.
    const float ratio = killTarget < 1 ? 0.0f : static_cast<float>(kills) / static_cast<float>(killTarget);
    return format::Number(ratio, "0.####");
}

std::string DungeonRunBody(std::string_view dungeonId, int32_t floor, bool success, int32_t kills, int32_t killTarget) {
    return R"({"dungeonId":)" + QuotedText(dungeonId) + R"(,"mode":"run","floor":)" + std::to_string(floor) +
           R"(,"success":)" + (success ? "true" : "false") + R"(,"killRatio":)" + KillRatioText(kills, killTarget) +
           "}";
}

std::string DungeonSweepBody(std::string_view dungeonId, int32_t runs) {
    return R"({"dungeonId":)" + QuotedText(dungeonId) + R"(,"mode":"sweep","runs":)" + std::to_string(runs) + "}";
}

std::string CrucibleScoreBody(int64_t totalDamage) {
    return R"({"dungeonType":"Crucible","totalDamage":)" + std::to_string(totalDamage) + "}";
}

} // namespace ostras
