#include "rules/frame/Bodies.h"
#include "rules/frame/HeroName.h"
#include "rules/frame/ServerLogin.h"
#include "server/frame/FramePaths.h"
#include "server/frame/Gates.h"
#include "server/frame/Players.h"
#include "server/frame/ServerSettings.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

constexpr size_t MAX_DEVICE_ID_BYTES = 128;
constexpr size_t MAX_VERSION_BYTES = 64;

struct Session {
    std::string deviceId;
};

std::optional<Session> FindSession(SQLite::Database& db, std::string_view uid) {
    std::optional<std::string> device = sql::OneText(db, "SELECT device_id FROM sessions WHERE uid = ?", uid);
    if (!device) return std::nullopt;
    return Session{*device};
}

/// The same device logs in as often as it likes; another one is told of the holder unless it takes over, which
/// ends the holder's session: its next upload is refused with 409.
Answer<ServerLoginResponse> Login(Call& call, const DeviceLoginRequest& request) {
    if (request.deviceId.empty() || request.deviceId.size() > MAX_DEVICE_ID_BYTES)
        return Refusal::Error(400, fmt::format("deviceId: 1 to {} bytes", MAX_DEVICE_ID_BYTES));
    if (request.appVersion.size() > MAX_VERSION_BYTES)
        return Refusal::Error(400, fmt::format("appVersion: at most {} bytes", MAX_VERSION_BYTES));

    ServerSettings settings = ServerSettings::Read(call.db);
    if (settings.maintenance) return Refusal::WithBody(503, MaintenanceGate(settings));
    if (IsRefusedVersion(settings, request.appVersion))
        return Refusal::WithBody(426, UpdateGate(settings, request.appVersion));
    std::optional<Player> player;
    if (!call.uid.empty()) player = FindPlayer(call.db, call.uid);
    if (player && player->banned) return Refusal::WithBody(403, BanGate(*player));
    if (!player) player = CreatePlayer(call.db, call.random, call.caller.userId, call.now);

    std::optional<Session> session = FindSession(call.db, player->uid);
    if (session && session->deviceId != request.deviceId && !request.force)
        return ServerLoginResponse{.deviceConflict = true};
    std::string token = NewSecretToken();
    sql::Run(call.db,
             "INSERT INTO sessions (uid, device_id, token_hash, app_version, started_at) VALUES (?, ?, ?, ?, ?)"
             " ON CONFLICT (uid) DO UPDATE SET device_id = excluded.device_id, token_hash = excluded.token_hash,"
             " app_version = excluded.app_version, started_at = excluded.started_at",
             player->uid, request.deviceId, SecretHash(token), request.appVersion, call.now.UnixSeconds());
    return ServerLoginResponse{
        .heroName = CurrentHeroName(call.db, player->uid), .uid = player->uid, .sessionToken = std::move(token)};
}

/// A settlement: the name is checked again here and paid from the stored wallet, which the settlement routine's
/// upload has just brought up to date. The new name is a row of the settlement, so a lost rename gives the old
/// name back.
Answer<EmptyBody> Rename(Call& call, const RenameRequest& request) {
    if (auto problem = HeroNameProblem(request.newName)) return Refusal::Error(400, *problem);
    if (NameHeldByAnother(call.db, call.uid, HeroNameKey(request.newName)) ||
        CurrentHeroName(call.db, call.uid) == request.newName)
        return Refusal::Error(409, "Name already taken");
    int64_t diamonds = 0;
    if (std::optional<std::string> record = StoredSaveText(call.db, call.uid)) {
        Result<json::Value> parsed = json::Parse(*record);
        if (parsed) diamonds = (*parsed)["diamond"].AsInt64().value_or(0);
    }
    if (diamonds < RENAME_COST) return Refusal::Error(400, "Not enough Diamond");
    AddHeroName(call.db, call.uid, request.newName, call.settlement, call.now);
    return EmptyBody{};
}

/// The game server's half of deleting an account, after the sign-in service's: everything of the player goes.
Answer<EmptyBody> DeleteAccount(Call& call, const EmptyBody&) {
    if (std::optional<Player> player = FindPlayerOfUser(call.db, call.caller.userId)) {
        // Sessions, saves, names and settlements go with the player row.
        sql::Run(call.db, "DELETE FROM players WHERE uid = ?", player->uid);
    }
    return EmptyBody{};
}

} // namespace

void AddAuthPaths(PathTable& paths) {
    paths.Post("/auth/login", Access::Player, Login);
    paths.Post("/auth/rename", Access::Settlement, Rename);
    paths.Post("/auth/delete-account", Access::UserOrDeleted, DeleteAccount);
}

} // namespace ostras::server
