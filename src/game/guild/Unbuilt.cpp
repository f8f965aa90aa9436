// What the guild's classes will be; each block goes when its class is built.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "game/guild/GuildBossGameManager.h"
#include "game/guild/GuildJson.h"
#include "game/guild/GuildManager.h"

namespace ostras {

// guild-svc
void GuildManager::OnCreate() {}
void GuildManager::OnDestroy() {}
void GuildManager::RefreshState(std::function<void(bool)> /*onDone*/) {}
void GuildManager::FetchList(std::string_view /*search*/, int /*page*/, Done<GuildListResponse> /*onDone*/) {}
void GuildManager::Create(std::string /*name*/, int /*iconId*/, Done<GuildCreateResponse> /*onDone*/) {}
void GuildManager::RequestJoin(std::string /*guildId*/, Done<GuildSimpleResponse> /*onDone*/) {}
void GuildManager::CancelJoin(std::string /*guildId*/, Done<GuildSimpleResponse> /*onDone*/) {}
void GuildManager::SetAutoApprove(bool /*enabled*/, Done<GuildSimpleResponse> /*onDone*/) {}
void GuildManager::Leave(Done<GuildSimpleResponse> /*onDone*/) {}
void GuildManager::CheckIn(Done<GuildCheckinResponse> /*onDone*/) {}
void GuildManager::SetNotice(std::string /*title*/, std::string /*body*/, Done<GuildNoticeResponse> /*onDone*/) {}
void GuildManager::FetchBoss(Done<GuildBossStateResponse> /*onDone*/) {}
void GuildManager::SubmitBossDamage(int64_t /*damage*/, Done<GuildBossStateResponse> /*onDone*/) {}
void GuildManager::SweepBoss(Done<GuildBossStateResponse> /*onDone*/) {}
void GuildManager::ClaimBossMilestone(int /*index*/, Done<GuildBossStateResponse> /*onDone*/) {}
void GuildManager::FetchTreasury(Done<GuildTreasuryResponse> /*onDone*/) {}
void GuildManager::ClaimTreasuryNode(int /*index*/, Done<GuildTreasuryClaimResponse> /*onDone*/) {}
void GuildManager::FetchRequests(Done<GuildRequestListResponse> /*onDone*/) {}
void GuildManager::AcceptRequest(std::string /*playerId*/, Done<GuildMembersResponse> /*onDone*/) {}
void GuildManager::RejectRequest(std::string /*playerId*/, Done<GuildSimpleResponse> /*onDone*/) {}
void GuildManager::PromoteToElder(std::string /*playerId*/, Done<GuildMembersResponse> /*onDone*/) {}
void GuildManager::DemoteToMember(std::string /*playerId*/, Done<GuildMembersResponse> /*onDone*/) {}
void GuildManager::TransferMaster(std::string /*playerId*/, Done<GuildMembersResponse> /*onDone*/) {}
void GuildManager::KickMember(std::string /*playerId*/, Done<GuildMembersResponse> /*onDone*/) {}
void GuildManager::ApplyMembers(const std::optional<std::vector<GuildMemberInfo>>& /*members*/) {}
void GuildManager::ApplyContribution(int32_t /*value*/) {}

int64_t GuildJson::ToLong(std::string_view /*text*/) {
    return 0;
}
std::optional<DateTime> GuildJson::ToUtc(std::string_view /*text*/) {
    return std::nullopt;
}
std::string GuildJson::FormatCountdown(std::chrono::seconds /*span*/) {
    return {};
}
std::string GuildJson::RankName(int32_t /*rank*/) {
    return {};
}
std::string GuildJson::ErrorText(const GuildErrorResponse* /*error*/) {
    return {};
}

// guild-boss-scene
void GuildBossGameManager::ExitToPlay() {}

} // namespace ostras
