/*
 * Answers the two open reads a client can make without logging in: the server's notices, read from
 * the settings on each call, and its clock in milliseconds.
 */
#include "rules/frame/ServerConfig.h"
#include "server/frame/FramePaths.h"
#include "server/frame/ServerSettings.h"

namespace ostras::server {
namespace {

Answer<ServerConfigResponse> GetConfig(Call& call) {
    ServerSettings settings = ServerSettings::Read(call.db);
    ServerConfigResponse reply;
    reply.maintenance = {
        .enabled = settings.maintenance, .message = settings.maintenanceMessage, .endsAt = settings.maintenanceEndsAt};
    // A minimum version or an announcement is switched on by not being empty; only maintenance has
    // a flag of its own.
    reply.forceUpdate = {.enabled = !settings.minVersion.empty(), .minVersion = settings.minVersion};
    reply.announcement = {.enabled = !settings.announcement.empty(), .text = settings.announcement};
    return reply;
}

Answer<ServerTimeResponse> GetTime(Call& call) {
    return ServerTimeResponse{.serverTime = call.now.UnixMilliseconds()};
}

} // namespace

void AddConfigPaths(PathTable& paths) {
    paths.Get("/config", Access::Anyone, GetConfig);
    paths.Get("/time", Access::Anyone, GetTime);
}

} // namespace ostras::server
