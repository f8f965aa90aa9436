#pragma once

#include <string_view>

namespace ostras {

/// True when `version` is older than `minimum`, comparing dotted numbers one segment at a time: 1.2.9 is older
/// than 1.10, 1.2 equals 1.2.0, and a segment that is no whole number ("2b") counts as 0. An empty text on either
/// side is never older. The server's gate and the client's check both ask this.
bool IsOlderVersion(std::string_view version, std::string_view minimum);

/// The number of the segment at `index` of a dotted version, 0 when it is missing or no whole number.
int VersionSegmentAt(std::string_view version, int index);

} // namespace ostras
