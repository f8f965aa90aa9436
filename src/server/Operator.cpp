/*
 * Carries out the operator's commands, each as one transaction that ends in a line to print. What
 * can be judged from the input alone is refused before the transaction opens; player codes and
 * reset codes are checked inside it. A return before Commit leaves the database as it was. The
 * server-wide commands overwrite settings, where an empty value means off, and the others change
 * or mail a single account.
 */
#include "server/Operator.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include <fmt/format.h>

#include "base/Utf8.h"
#include "rules/shop/DivineLadder.h"
#include "server/frame/Players.h"
#include "server/frame/ServerSettings.h"
#include "server/guild/GuildTreasuryPaths.h"
#include "server/identity/IdentityPaths.h"
#include "server/liveops/MailPaths.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

constexpr size_t MAX_TEXT_BYTES = 500;

// Stands in when the constructor gets no clock; the time is cut to whole milliseconds.
DateTime OperatorNow() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::FromUnixMilliseconds(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

/// Item ids are lower-case words joined by "_": the catalogue's, or one the game stocks as it comes.
bool IsItemId(std::string_view id) {
    // Checks the form only. The ranges are compared directly, so the answer does not depend on the
    // locale, and "Diamond" is refused for its capital.
    return !id.empty() && id.size() <= 64 &&
           std::ranges::all_of(id, [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

bool IsDottedVersion(std::string_view version) {
    // The character test below would accept dots anywhere, so their places are checked here:
    // "1.4.2" and "7" pass, while ".1", "1." and "1..2" do not.
    if (version.empty() || version.front() == '.' || version.back() == '.' ||
        version.find("..") != std::string_view::npos)
        return false;
    return std::ranges::all_of(version, [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

// Returns the problem, or nothing when the text may be stored; an empty text has none. The limit
// counts bytes, not characters: 166 characters of three bytes fit (498 bytes), and 167 (501 bytes)
// do not.
std::optional<std::string> TextProblem(std::string_view what, std::string_view text) {
    if (text.size() > MAX_TEXT_BYTES) return fmt::format("{} is longer than {} bytes", what, MAX_TEXT_BYTES);
    if (!utf8::IsValid(text)) return fmt::format("{} is no valid UTF-8", what);
    return std::nullopt;
}

} // namespace

// Calling an empty std::function throws, so the default is put in here once and the commands can
// call _clock without a test.
Operator::Operator(Store& store, std::function<DateTime()> clock, PasswordCost passwordCost,
                   GuildTreasuryRules treasury)
    : _store(store),
      _clock(clock ? std::move(clock) : OperatorNow),
      _passwordCost(passwordCost),
      _treasury(std::move(treasury)) {}

Result<std::string> Operator::Maintenance(bool on, std::string_view message, std::string_view endsAt) {
    if (auto problem = TextProblem("the message", message)) return Failure{*problem};
    if (!endsAt.empty() && !DateTime::ParseIso8601(endsAt))
        return Failure{fmt::format("'{}' is no ISO 8601 time, such as 2026-03-02T12:00:00Z", endsAt)};
    Store::Transaction transaction = _store.Begin();
    // The three settings change in one commit, so no reader meets the switch of one closure with
    // the message of another. Switching off blanks all three.
    WriteSetting(transaction.Db(), setting::MAINTENANCE, on ? "on" : "");
    WriteSetting(transaction.Db(), setting::MAINTENANCE_MESSAGE, on ? message : "");
    WriteSetting(transaction.Db(), setting::MAINTENANCE_ENDS_AT, on ? endsAt : "");
    transaction.Commit();
    return std::string(on ? "maintenance is on: logins are refused" : "maintenance is off");
}

Result<std::string> Operator::MinVersion(std::string_view version) {
    // "off" is no dotted version, so it is recognised first; it is stored as an empty setting.
    bool off = version == "off";
    if (!off && !IsDottedVersion(version))
        return Failure{fmt::format("'{}' is no version of dotted numbers, such as 1.4.2, nor off", version)};
    Store::Transaction transaction = _store.Begin();
    WriteSetting(transaction.Db(), setting::MIN_VERSION, off ? "" : version);
    transaction.Commit();
    return off ? std::string("every version may play") : fmt::format("versions below {} must update", version);
}

Result<std::string> Operator::Announce(std::string_view text) {
    // Trimmed before the check, so outer blanks do not count toward the limit, and a text of
    // blanks alone takes the announcement down.
    std::string_view trimmed = utf8::Trimmed(text);
    if (auto problem = TextProblem("the announcement", trimmed)) return Failure{*problem};
    Store::Transaction transaction = _store.Begin();
    WriteSetting(transaction.Db(), setting::ANNOUNCEMENT, trimmed);
    transaction.Commit();
    return trimmed.empty() ? std::string("the announcement is down") : fmt::format("announced: {}", trimmed);
}

Result<std::string> Operator::Ban(std::string_view uid, std::string_view reason) {
    if (auto problem = TextProblem("the reason", reason)) return Failure{*problem};
    Store::Transaction transaction = _store.Begin();
    // An UPDATE that matches no row is no error in SQL, so without this lookup a mistyped code
    // would be reported as suspended. Banning a player again replaces the reason.
    if (!FindPlayer(transaction.Db(), uid)) return Failure{fmt::format("no player has the code {}", uid)};
    sql::Run(transaction.Db(), "UPDATE players SET banned = 1, ban_reason = ? WHERE uid = ?", reason, uid);
    transaction.Commit();
    return fmt::format("player {} is suspended", uid);
}

Result<std::string> Operator::Unban(std::string_view uid) {
    Store::Transaction transaction = _store.Begin();
    if (!FindPlayer(transaction.Db(), uid)) return Failure{fmt::format("no player has the code {}", uid)};
    // The reason goes with the flag, so an ended suspension leaves none behind.
    sql::Run(transaction.Db(), "UPDATE players SET banned = 0, ban_reason = '' WHERE uid = ?", uid);
    transaction.Commit();
    return fmt::format("player {} may play again", uid);
}

Result<std::string> Operator::ResetPassword(std::string_view code, std::string_view newPassword) {
    Store::Transaction transaction = _store.Begin();
    // The operator gives no account: the code leads to it, and the e-mail that comes back names it
    // in the answer. A refused code returns before Commit.
    Result<std::string> email = AcceptResetCode(transaction.Db(), code, newPassword, _passwordCost, _clock());
    if (!email) return Failure{std::move(email.error)};
    transaction.Commit();
    return fmt::format("the password of {} is changed", *email);
}

Result<std::string> Operator::Mail(std::string_view uid, std::string_view itemId, int64_t count) {
    if (!IsItemId(itemId)) return Failure{fmt::format("'{}' is no item id, such as diamond or arena_ticket", itemId)};
    // Experience is the hero's own to earn: a mailed "exp" would only lie in the stock.
    if (itemId == "exp") return Failure{std::string("experience cannot be mailed")};
    // The count arrives as 64 bits so that one too large can still be seen. 2147483648 is refused
    // here; the cast to int32_t below would turn it into -2147483648.
    if (count < 1 || count > std::numeric_limits<int32_t>::max())
        return Failure{fmt::format("the count is 1 to {}, not {}", std::numeric_limits<int32_t>::max(), count)};
    Store::Transaction transaction = _store.Begin();
    if (!FindPlayer(transaction.Db(), uid)) return Failure{fmt::format("no player has the code {}", uid)};
    SendMail(transaction.Db(), uid,
             {.mailType = std::string(COMPENSATION_MAIL),
              .title = "A gift from the team",
              .body = "Thank you for playing. Your gift is attached.",
              .itemId = std::string(itemId),
              .quantity = static_cast<int32_t>(count)},
             _clock());
    transaction.Commit();
    return fmt::format("mailed {} x{} to player {}", itemId, count, uid);
}

Result<std::string> Operator::Pack(std::string_view uid, std::string_view pack) {
    const auto* found = std::ranges::find(CRYSTAL_PACKS, pack, &CrystalPack::id);
    if (found == CRYSTAL_PACKS.end()) {
        std::string known;
        // The separator goes before each id but the first, while known is still empty: ids a and b
        // give "a, b".
        for (const CrystalPack& each : CRYSTAL_PACKS) known += fmt::format("{}{}", known.empty() ? "" : ", ", each.id);
        return Failure{fmt::format("'{}' is no crystal pack; they are {}", pack, known)};
    }
    Store::Transaction transaction = _store.Begin();
    if (!FindPlayer(transaction.Db(), uid)) return Failure{fmt::format("no player has the code {}", uid)};
    // One reading serves the pack's row, the treasury and the mail, so a pack recorded as a week
    // turns is not dated on both sides of it.
    const DateTime now = _clock();
    // The amounts are written into the row beside the id, so a later change to CRYSTAL_PACKS does
    // not alter what this pack gave.
    sql::Run(transaction.Db(), "INSERT INTO crystal_packs (uid, pack, crystals, points, at) VALUES (?, ?, ?, ?, ?)",
             uid, found->id, found->crystals, found->points, now.UnixSeconds());
    RecordTreasuryPack(transaction.Db(), _treasury, uid, found->id, now);
    SendMail(transaction.Db(), uid,
             {.mailType = "gift",
              .title = "Your crystal pack",
              .body = fmt::format("Thank you for your support. Your {} crystals are attached, and your pack earned {} "
                                  "Divine Points.",
                                  found->crystals, found->points),
              .itemId = "crystal",
              .quantity = static_cast<int32_t>(found->crystals)},
             now);
    // The row, the treasury's share and the mail are kept together or not at all, so points are
    // never recorded without the crystals being mailed.
    transaction.Commit();
    return fmt::format("recorded {} for player {}: {} crystals mailed, {} Divine Points", found->id, uid,
                       found->crystals, found->points);
}

} // namespace ostras::server
