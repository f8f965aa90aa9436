#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/DateTime.h"
#include "base/Result.h"
#include "rules/guild/GuildTables.h"
#include "server/identity/Secrets.h"
#include "server/store/Store.h"

namespace ostras::server {

/// What the operator of a server does to it, while it runs or not: open and close it for maintenance, set the
/// lowest version it serves, post the announcement, suspend and restore players, and set a password with the code
/// of a reset mail, mail an item to a player, and record a crystal pack. `ostras-server --data DIR COMMAND` calls these
/// on the folder's database; a play script calls them on the store of the server in its own process. Each returns the
/// line to tell the operator, or why it did nothing.
class Operator {
public:
    /// `treasury` gives the points a crystal pack adds to its buyer's guild treasury.
    explicit Operator(Store& store, std::function<DateTime()> clock = {},
                      PasswordCost passwordCost = PasswordCost::Interactive(), GuildTreasuryRules treasury = {});

    /// `endsAt`, when given, is ISO 8601.
    Result<std::string> Maintenance(bool on, std::string_view message = {}, std::string_view endsAt = {});
    /// Dotted numbers, or "off" for none.
    Result<std::string> MinVersion(std::string_view version);
    /// An empty text takes the announcement down.
    Result<std::string> Announce(std::string_view text);
    Result<std::string> Ban(std::string_view uid, std::string_view reason = {});
    Result<std::string> Unban(std::string_view uid);
    Result<std::string> ResetPassword(std::string_view code, std::string_view newPassword);
    /// Sends the player a compensation mail with `count` of the item attached; `count` is 1 to 2,147,483,647.
    Result<std::string> Mail(std::string_view uid, std::string_view itemId, int64_t count);
    /// Records a crystal pack of the ladder's (rules/shop/DivineLadder.h) for the player, which earns its Divine
    /// Points, fills their guild's treasury of the week, and mails its crystals. The game takes no payment: this is how
    /// a pack reaches a player.
    Result<std::string> Pack(std::string_view uid, std::string_view pack);

private:
    Store& _store;
    std::function<DateTime()> _clock;
    PasswordCost _passwordCost;
    GuildTreasuryRules _treasury;
};

} // namespace ostras::server
