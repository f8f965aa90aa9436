#include "rules/guild/GuildRecords.h"

#include "base/Numbers.h"
#include "base/Utf8.h"

namespace ostras {

int64_t GuildAmountOf(std::string_view text) {
    text = utf8::Trimmed(text);
    // The parser takes a minus but no plus; a plus followed by another sign is junk.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return 0;
    }
    return ParseInteger<int64_t>(text).value_or(0);
}

} // namespace ostras
