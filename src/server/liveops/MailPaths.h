#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <SQLiteCpp/Database.h>

#include "base/DateTime.h"
#include "server/http/Paths.h"

/// The game server's paths of each player's mailbox. Only the owner sees, reads, claims or deletes a mail; each
/// attachment pays once, by a row of its own that a lost claim takes with it, and a mail goes by itself once its
/// lifetime has passed (rules/liveops/Mail.h). The server sends some mail on its own: once a game day the gifts that
/// everyone and the holders of a running monthly pass receive, when the inbox is opened, and the gifts of the
/// lifetime passes in the stored record, when the game asks for them.
namespace ostras::server {

/// GET "/mail/inbox"; POST "/mail/read", "/mail/claim", "/mail/claim-all", "/mail/delete-read" and
/// "/mail/grant-daily-pass".
void AddMailPaths(PathTable& paths);

/// A mail to send.
struct NewMail {
    std::string mailType;
    std::string title;
    std::string body;
    /// Empty: no attachment.
    std::string itemId;
    int32_t quantity = 0;
    /// Keeps a gift to one: a mail whose key the player already has is not sent again. Empty for none.
    std::string giftKey;
};

/// Puts a mail in the player's inbox; false when its gift key was sent before.
bool SendMail(SQLite::Database& db, std::string_view uid, const NewMail& mail, DateTime now);

/// The game day of a moment that keeps a gift to one a day, "yyyy-MM-dd": the date nine hours earlier, as the game's
/// own clock turns at 09:00 UTC.
std::string MailGameDayOf(DateTime utc);

} // namespace ostras::server
