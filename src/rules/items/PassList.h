#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"

/// The reply of GET "/shop/passes": the player's monthly passes that have not run out, each with the moment it does.
namespace ostras {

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
