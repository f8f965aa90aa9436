#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"

/// The pantheon's two requests. GET "/pantheon/progress" tells the highest floor the server paid for and what each
/// floor pays; POST "/pantheon/clear-floor" claims a floor the hero has just won. The server pays a floor once, and
/// only the one right after the highest it paid: any other claim is answered with 200, another status and the
/// server's highest floor, so that the client can follow it. Amounts are to add, never balances: gold, diamonds and
/// crystals come as reward items like any other.
namespace ostras {

/// One item and how many, as the server names it.
struct ServerReward {
    std::string itemId;
    int64_t amount = 0;

    JSON_FIELDS(itemId, amount)
    bool operator==(const ServerReward&) const = default;
};

struct ServerFloor {
    int32_t floor = 0;
    std::vector<ServerReward> rewards;

    JSON_FIELDS(floor, rewards)
    bool operator==(const ServerFloor&) const = default;
};

/// The reply of GET "/pantheon/progress"; a field left out reads as 0, false or none.
struct ProgressResponse {
    /// 0 before the first floor.
    int32_t highestCleared = 0;
    /// A floor below the highest was never paid.
    bool hasGaps = false;
    std::vector<ServerFloor> floors;

    JSON_FIELDS(highestCleared, hasGaps, floors)
};

/// The body of POST "/pantheon/clear-floor".
struct ClearFloorRequest {
    int32_t floor = 0;

    JSON_FIELDS(floor)
};

/// A claim's `status` when the server paid it.
inline constexpr std::string_view FLOOR_GRANTED = "granted";
/// When the floor was paid before.
inline constexpr std::string_view FLOOR_ALREADY_CLEARED = "already_cleared";
/// When the floor below it has not been paid yet.
inline constexpr std::string_view FLOOR_LOCKED = "locked";
/// When the tower has no such floor.
inline constexpr std::string_view FLOOR_UNKNOWN = "no_such_floor";

using ClearFloorReward = ServerReward;

/// The reply of POST "/pantheon/clear-floor".
struct ClearFloorResponse {
    /// FLOOR_GRANTED when this claim paid; anything else paid nothing.
    std::string status;
    /// The server's highest paid floor after the claim.
    int32_t highestCleared = 0;
    /// What this claim paid; empty unless granted.
    std::vector<ClearFloorReward> rewards;

    JSON_FIELDS(status, highestCleared, rewards)
};

} // namespace ostras
