#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"

/// The reply of GET "/title/list": the titles the server defines, those of them the player holds, and the season
/// they belong to. Colours are hex text without the leading "#", "FFD700".
namespace ostras {

struct ServerTitle {
    std::string titleId;
    std::string displayName;
    std::string color;
    std::string description;
    int32_t rank = 0;

    JSON_FIELDS(titleId, displayName, color, description, rank)
    bool operator==(const ServerTitle&) const = default;
};

struct TitleListResponse {
    /// Absent is read as none.
    std::optional<std::vector<ServerTitle>> catalog;
    std::optional<std::vector<ServerTitle>> titles;
    std::optional<std::string> seasonKey;
    /// Unix seconds.
    int64_t seasonEndsAtUnix = 0;

    JSON_FIELDS(catalog, titles, seasonKey, seasonEndsAtUnix)
};

} // namespace ostras
