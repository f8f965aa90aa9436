#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Json.h"
#include "engine/scene/Routine.h"
#include "engine/services/Http.h"
#include "game/frame/net/ServerManager.h"

namespace ostras {

/// The one door for every request whose outcome changes the save record: a claim, a purchase, a clear, a rename.
/// The server computes its reply from the record it has stored, and the client overwrites its balances with the
/// reply, so both sides must start from the same record and end with the same one. A settlement therefore waits its
/// turn behind the one before it and for any restore of the hero, takes the save system's settle lock, lets an upload
/// in flight end, uploads the record (one attempt: when it fails, so does the request), sends the request with a
/// fresh id in a header, applies the reply, lets the lock go and saves and uploads:
///
///     auto reply = co_await Settlement::Settle<ClaimReply>(
///         {.method = HttpMethod::Post, .path = "/quest/claim", .body = body},
///         [this](const ClaimReply& claimed) { Apply(claimed); });
///     if (!reply) log::Warning("[Quest] Claim failed: {}", reply.error);
///
/// A reply record with `HasBalances()` (absolute gold, diamonds and crystals, each optional) counts as unreadable
/// unless it carries all three.
///
/// A settlement whose reply is not applied is lost: no reply within the lock's 10 s, an unreadable one, or a caller
/// gone before it came (its scene ended). A late reply is ignored. Until an upload has succeeded, every request then
/// names the lost ids, and the server drops what they stored and refuses them should they still arrive; nothing was
/// paid or taken, and the player simply asks again. A refusal with a status stored nothing and is not lost.
class Settlement {
public:
    /// The save upload, which ends the naming of lost settlements.
    static constexpr std::string_view UPLOAD_PATH = "/player/save";
    /// The settle lock's limit, from taking it: the upload and the reply both fit in it.
    static constexpr double LOCK_SECONDS = 10.0;
    /// An upload's own limit.
    static constexpr double UPLOAD_TIMEOUT = 10.0;

    /// Writes a request's body when its turn comes, from the record just prepared for the settlement's upload, so
    /// that the body says what that record holds; none sends nothing, and the settlement fails without a status.
    using BodyAtTurn = std::function<std::optional<std::string>()>;

    /// Settles `request` and hands its reply to `apply` before the record is saved and uploaded. The request's token
    /// is brought up to date before the lock is taken; its time-out and retries are the settlement's.
    template <class Reply>
    static Task<ServerReply<Reply>> Settle(ServerRequest request, std::function<void(const Reply&)> apply,
                                           BodyAtTurn bodyAtTurn = {}) {
        const std::string label = request.label.empty() ? request.path : request.label;
        std::optional<Reply> applied;
        std::string unreadable;
        HttpReply http = co_await Run(
            std::move(request),
            [&applied, &unreadable, &apply](const std::string& text) {
                Result<Reply> reply = json::Read<Reply>(text);
                if (!reply) {
                    unreadable = reply.error;
                    return false;
                }
                // A reply of absolute balances that leaves one out would read it as 0 and empty the wallet.
                if constexpr (requires { reply->HasBalances(); }) {
                    if (!reply->HasBalances()) {
                        unreadable = "the reply lacks one of its balances";
                        return false;
                    }
                }
                if (apply) apply(*reply);
                applied = *std::move(reply);
                return true;
            },
            {}, std::move(bodyAtTurn));
        std::string error;
        if (!applied) error = unreadable.empty() ? ServerManager::Describe(http, label) : unreadable;
        co_return ServerReply<Reply>{.http = http, .value = std::move(applied), .error = std::move(error)};
    }

    /// Settles a request and hands the text of a 2xx reply to `apply`, which answers whether it could use it. The
    /// reply that comes back is the request's; when the upload failed it carries no status, since the request was
    /// never sent, so a status always is the request's own verdict.
    ///
    /// A reply too large to read within a frame (a feed of thousands of souls) is read aside: `readAside` is handed
    /// the text and starts the reading off the game thread, the frames going on meanwhile, and `apply` is called
    /// once it has ended, still under the lock: should the lock's time run out first, the last frame waits for it.
    static Task<HttpReply> Run(ServerRequest request, std::function<bool(const std::string& text)> apply,
                               std::function<std::future<void>(std::string text)> readAside = {},
                               BodyAtTurn bodyAtTurn = {});

    /// The wallet that the settlement's own upload carried, while its reply is being applied; none outside that, or
    /// when the upload held no wallet.
    struct Wallet {
        int64_t gold = 0;
        int64_t diamond = 0;
        int64_t crystal = 0;
    };
    static std::optional<Wallet> UploadedWallet();

    /// Hands a reply's absolute balances to the hero, carrying onto each what the hero earned or spent since the
    /// settlement's upload (a kill while the reply was on its way), never below 0. A reply with a negative balance
    /// is refused as PlayerController::ApplyServerCurrency refuses it. False without a hero, or when refused.
    static bool ApplyBalances(int64_t gold, int64_t diamond, int64_t crystal, std::string_view source);

    /// The settlements lost since the last successful upload, oldest first; at most MAX_LOST_SETTLEMENTS, the
    /// oldest giving way.
    static const std::vector<std::string>& LostIds();
    /// An upload that named these has succeeded.
    static void ForgetLost(const std::vector<std::string>& named);
    /// The account was signed out: what it lost is no business of the next one, whose load drops it anyway.
    static void ForgetAll();

private:
    static void MarkLost(const std::string& id);
};

} // namespace ostras
