#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"

/// The reply of GET "/shop/passes": the player's monthly passes that have not run out, each with the moment it does.
namespace ostras {

/// The passes that run for a time, which the server keeps; the others are plain stock.
inline constexpr std::string_view GACHA_MONTHLY_PASS_ID = "gacha_monthly_pass";
inline constexpr std::array<std::string_view, 2> MONTHLY_PASS_IDS{"blessing_monthly_pass", GACHA_MONTHLY_PASS_ID};
/// How long one monthly pass bought runs.
inline constexpr int64_t MONTHLY_PASS_SECONDS = int64_t{30} * 24 * 3600;

struct PassEntry {
    std::string passId;
    /// Unix seconds.
    int64_t expiresAtUnix = 0;

    JSON_FIELDS(passId, expiresAtUnix)
    bool operator==(const PassEntry&) const = default;
};

struct PassListResponse {
    /// Absent is read as no passes.
    std::optional<std::vector<PassEntry>> passes;

    JSON_FIELDS(passes)
};

} // namespace ostras
