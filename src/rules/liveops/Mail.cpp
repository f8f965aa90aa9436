/*
 * Decides how long a mail lives, and turns the ids of a claim-all into header text and back. The
 * writer puts down what it is given; ids, duplicates and the length limit are checked only when
 * the text is read.
 */
#include "rules/liveops/Mail.h"

#include <algorithm>
#include <charconv>

namespace ostras {

int MailLifetimeDays(std::string_view mailType, bool hasReward, bool read, bool claimed) {
    if (claimed) return 7;
    if (!hasReward) return read ? 7 : 30;
    return mailType == COMPENSATION_MAIL ? 90 : 60;
}

std::string MailIdsText(const std::vector<int32_t>& ids) {
    std::string text;
    for (int32_t id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

std::optional<std::vector<int32_t>> ParseMailIds(std::string_view text) {
    std::vector<int32_t> ids;
    if (text.empty()) return ids;
    while (true) {
        const size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        int32_t id = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), id);
        // from_chars skips no spaces and stops at the first character that is no digit, so "3, 5",
        // "3x" and the empty part after a trailing comma are all refused.
        if (part.empty() || error != std::errc() || end != part.data() + part.size() || id <= 0) return std::nullopt;
        if (std::ranges::find(ids, id) == ids.end()) ids.push_back(id);
        // Counted after duplicates are dropped, so a repeated id uses up one place only.
        if (static_cast<int>(ids.size()) > MAX_CLAIM_ALL_MAILS) return std::nullopt;
        if (comma == std::string_view::npos) return ids;
        text.remove_prefix(comma + 1);
    }
}

} // namespace ostras
