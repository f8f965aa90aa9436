#pragma once

#include <cstdint>
#include <string>

/// One item a dungeon run, a sweep or a pantheon claim paid, as its result screen shows it.
namespace ostras {

struct GrantedReward {
    std::string itemId;
    /// A name of content/icons.txt; empty for none.
    std::string icon;
    int64_t amount = 0;

    bool operator==(const GrantedReward&) const = default;
};

} // namespace ostras
