/*
 * Compares versions segment by segment, finding each segment by scanning the text again from its
 * start.
 */
#include "rules/frame/AppVersion.h"

#include <algorithm>

#include "base/Numbers.h"

namespace ostras {
namespace {

int SegmentCount(std::string_view version) {
    return static_cast<int>(std::ranges::count(version, '.')) + 1;
}

} // namespace

int VersionSegmentAt(std::string_view version, int index) {
    size_t start = 0;
    for (int skipped = 0; skipped < index; ++skipped) {
        size_t dot = version.find('.', start);
        if (dot == std::string_view::npos) return 0;
        start = dot + 1;
    }
    size_t end = version.find('.', start);
    // A count of npos takes the rest of the text, which is how the last segment is read.
    std::string_view segment = version.substr(start, end == std::string_view::npos ? end : end - start);
    return ParseInteger<int>(segment).value_or(0);
}

bool IsOlderVersion(std::string_view version, std::string_view minimum) {
    if (version.empty() || minimum.empty()) return false;
    // The longer text sets the count, so 1.2 against 1.2.1 compares 0 with 1 at the third segment
    // and is older.
    int count = std::max(SegmentCount(version), SegmentCount(minimum));
    for (int index = 0; index < count; ++index) {
        int have = VersionSegmentAt(version, index);
        int need = VersionSegmentAt(minimum, index);
        // The first difference decides: for 1.2.9 against 1.10 it is 2 < 10, and the 9 is never
        // read.
        if (have != need) return have < need;
    }
    return false;
}

} // namespace ostras
