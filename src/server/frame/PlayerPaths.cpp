/*
 * Serves the two save paths: an upload replaces the player's one row in saves, and a load hands
 * that row back as text. Save reads the player, the session and the settings from the database and
 * writes only once every check has passed. The helpers after the paths give other server code the
 * same record as text, as a parsed value or as a wallet. Uploads and loads also settle what
 * becomes of the player's open settlements.
 */
#include <algorithm>

#include "rules/frame/Bodies.h"
#include "rules/frame/PlayerSaveData.h"
#include "rules/frame/SaveTransfer.h"
#include "server/frame/FramePaths.h"
#include "server/frame/Gates.h"
#include "server/frame/Players.h"
#include "server/frame/ServerSettings.h"
#include "server/store/Settlements.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

constexpr size_t MAX_ID_BYTES = 128;

/// Why the upload is no save record, or nothing. A record that the game could not read back would fail every
/// later login, so it must read as one; what it holds is stored as it came, with no number through a double.
std::optional<std::string> RecordProblem(const json::Value& record) {
    // The kind is checked before decoding so that the message can say what came instead. The
    // decoded PlayerSaveData is thrown away, since only success matters here.
    if (!record.IsObject()) return fmt::format("saveData: expected an object, got {}", record.Summary());
    std::string error;
    PlayerSaveData read;
    if (!json::Decode(json::Reader(record, error), read)) return "saveData." + error;
    return std::nullopt;
}

/// The verdicts come in this order: suspended, too old, another device's session, no save record.
Answer<EmptyBody> Save(Call& call, const SaveUploadRequest<json::Value>& request) {
    // The three ids are measured before any query, in bytes and not characters. An id of exactly
    // 128 bytes passes and one of 129 is refused.
    for (const std::string* id : {&request.requestId, &request.deviceId, &request.sessionToken})
        if (id->size() > MAX_ID_BYTES)
            return Refusal::Error(400, fmt::format("ids are at most {} bytes", MAX_ID_BYTES));
    std::optional<Player> player;
    // An empty uid and a uid without a players row both leave the optional empty, so both get the
    // 409 that follows.
    if (!call.uid.empty()) player = FindPlayer(call.db, call.uid);
    if (!player) return Refusal::Error(409, "this device holds no session: log in first");
    if (player->banned) return Refusal::WithBody(403, BanGate(*player));

    SQLite::Statement session =
        sql::Query(call.db, "SELECT device_id, token_hash, app_version FROM sessions WHERE uid = ?", player->uid);
    if (!session.executeStep()) return Refusal::Error(409, "this device holds no session: log in first");
    std::string holder = session.getColumn(0).getString();
    std::string tokenHash = session.getColumn(1).getString();
    std::string version = session.getColumn(2).getString();
    ServerSettings settings = ServerSettings::Read(call.db);
    if (IsRefusedVersion(settings, version)) return Refusal::WithBody(426, UpdateGate(settings, version));
    // The sessions row holds a hash, so the token sent is hashed before it is compared. Both the
    // device and the token must match.
    if (holder != request.deviceId || tokenHash != SecretHash(request.sessionToken))
        return Refusal::Error(409, "another device holds this account");

    if (std::optional<std::string> problem = RecordProblem(request.saveData)) {
        return Refusal::WithBody(422, ServerGateInfo{.status = ServerGateInfo::INTEGRITY,
                                                     .message = "Data mismatch",
                                                     .reason = "The upload is no save record: " + *problem});
    }
    Result<std::string> text = json::Write(request.saveData);
    if (!text) return Refusal::Error(400, text.error);
    sql::Run(call.db,
             "INSERT INTO saves (uid, record, saved_at) VALUES (?, ?, ?)"
             " ON CONFLICT (uid) DO UPDATE SET record = excluded.record, saved_at = excluded.saved_at",
             player->uid, *text, call.now.UnixSeconds());
    // The counterpart of DropOpen in Load: once an upload is stored, the settlements before it are
    // kept and a later load no longer drops them.
    settlements::KeepOpen(call.db, player->uid);
    return EmptyBody{};
}

/// A new player gets "{}". Settlements that no upload followed were never applied, so their rows go first.
Answer<ServerSaveResponse> Load(Call& call) {
    if (call.uid.empty()) return ServerSaveResponse{"{}"};
    settlements::DropOpen(call.db, call.server.settledTables, call.uid);
    return ServerSaveResponse{StoredSaveText(call.db, call.uid).value_or("{}")};
}

} // namespace

std::optional<std::string> StoredSaveText(SQLite::Database& db, std::string_view uid) {
    return sql::OneText(db, "SELECT record FROM saves WHERE uid = ?", uid);
}

// Gives an empty value both for a player without a save and for a text that does not parse.
// Readers therefore need a fallback for every field, as StoredWalletOf has with 0.
json::Value StoredSaveValue(SQLite::Database& db, std::string_view uid) {
    std::optional<std::string> text = StoredSaveText(db, uid);
    if (!text) return {};
    Result<json::Value> record = json::Parse(*text);
    return record ? *std::move(record) : json::Value{};
}

// The pointer leads into this wallet, so a change through it changes the wallet, and it must not
// outlive it. An unknown id gives null.
int64_t* StoredWallet::Find(std::string_view walletId) {
    if (walletId == "gold") return &gold;
    if (walletId == "diamond") return &diamond;
    if (walletId == "crystal") return &crystal;
    return nullptr;
}

// A balance that is absent or no 64-bit integer counts as 0, and so does a negative one: gold -5
// reads as 0.
StoredWallet StoredWalletOf(const json::Value& record) {
    auto balance = [&record](std::string_view name) {
        return std::max<int64_t>(record[name].AsInt64().value_or(0), 0);
    };
    return {.gold = balance("gold"), .diamond = balance("diamond"), .crystal = balance("crystal")};
}

void AddPlayerPaths(PathTable& paths) {
    paths.Post("/player/save", Access::Player, Save);
    paths.Get("/player/load", Access::Player, Load);
}

} // namespace ostras::server
