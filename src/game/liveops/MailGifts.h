#pragma once

#include <filesystem>

#include "base/Result.h"
#include "rules/liveops/Mail.h"

/// The gifts the server mails by itself each game day, as content/liveops/mail.json lists them. The game's server
/// is opened with them; the file is checked as it is read, so that a gift that could never be paid stops start-up.
namespace ostras {

inline constexpr const char* MAIL_GIFTS_FILE = "liveops/mail.json";

/// Reads and checks the gifts under `content`: every gift has a name, a title, an item and a quantity above 0;
/// a pass's gift names its pass; no gift is of experience, which only the hero earns; no two share a name.
Result<MailGifts> LoadMailGifts(const std::filesystem::path& content);

} // namespace ostras
