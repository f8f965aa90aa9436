/*
 * Turns a ServerRequest into HTTP attempts, and a failed exchange into a line for the log. Send
 * drives it: it freshens the token if asked, has Build assemble the attempt from the settings,
 * account and settlement state of that moment, waits for the reply, then returns it or pauses and
 * goes round again. Ids of lost settlements travel with requests that use a token, and leave
 * Settlement's list once an upload that named them succeeds.
 */
#include "game/frame/net/ServerManager.h"

#include <algorithm>

#include "base/Utf8.h"
#include "engine/services/Services.h"
#include "game/frame/GameSettings.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/Settlement.h"
#include "rules/frame/Bodies.h"
#include "rules/frame/Settlement.h"

namespace ostras {
namespace {

std::string Joined(const std::vector<std::string>& ids) {
    std::string joined;
    for (const std::string& id : ids) {
        if (!joined.empty()) joined += ',';
        joined += id;
    }
    return joined;
}

bool IsUpload(const ServerRequest& request) {
    return request.method == HttpMethod::Post && request.path == Settlement::UPLOAD_PATH;
}

} // namespace

std::string ServerManager::BaseUrl() {
    return GameSettings::Current().baseAddress;
}

HttpRequest ServerManager::Build(const ServerRequest& request) {
    HttpRequest http{
        .method = request.method, .url = BaseUrl() + request.path, .timeoutSeconds = request.timeoutSeconds};
    if (request.method == HttpMethod::Post) {
        http.headers.emplace_back("Content-Type", "application/json");
        // An empty text is not valid JSON, which the Content-Type above promises.
        http.body = request.body.empty() ? "{}" : request.body;
    }
    if (request.token != TokenUse::None) {
        // The token is read now, so that a retry after a refresh carries the new one.
        if (auto auth = CirrelAuthManager::Instance; auth && !auth->IdToken().empty())
            http.headers.emplace_back("Authorization", "Bearer " + auth->IdToken());
        // Separate from the token check above: the ids are named even when no token is held.
        if (!Settlement::LostIds().empty())
            http.headers.emplace_back(LOST_SETTLEMENTS_HEADER, Joined(Settlement::LostIds()));
    }
    // Appended, not merged: a name already set above would stand in the list twice.
    for (const auto& header : request.headers) http.headers.push_back(header);
    return http;
}

Task<HttpReply> ServerManager::Send(ServerRequest request) {
    // At least one attempt goes out, even for a count of 0 or less.
    const int attempts = std::max(1, request.attempts);
    const bool logged = !request.tag.empty();
    for (int attempt = 1;; ++attempt) {
        if (request.token == TokenUse::Fresh) co_await CirrelAuthManager::EnsureValidToken();
        // Copied before the wait, because more ids may be marked lost while the request is in
        // flight; this attempt did not name those, so they must stay listed. Nothing is awaited
        // between here and Build, so both see the same ids.
        const std::vector<std::string> named =
            request.token == TokenUse::None ? std::vector<std::string>{} : Settlement::LostIds();
        HttpReply reply = Services::Http().Send(Build(request));
        co_await Replied(reply);

        if (reply.Succeeded()) {
            // The server dropped what the lost settlements wrote before it stored this upload.
            if (IsUpload(request) && !named.empty()) Settlement::ForgetLost(named);
            if (logged && attempt > 1)
                log::Info("{} {} succeeded on attempt {}/{}", request.tag, request.label, attempt, attempts);
            co_return reply;
        }
        // With 3 attempts, a third time-out ends here, with no further pause or onRetry call.
        if (reply.Result() == HttpResult::HttpError || attempt >= attempts) {
            if (logged)
                log::Warning("{} {} failed: {} (result: {}, http: {})", request.tag, request.label, reply.Error(),
                             reply.Result(), reply.Status());
            co_return reply;
        }
        if (logged)
            log::Warning("{} {} attempt {}/{} failed: {} (result: {})", request.tag, request.label, attempt, attempts,
                         reply.Error(), reply.Result());
        if (request.onRetry) request.onRetry(attempt + 1, attempts);
        // The pause grows with each attempt: 3 attempts at 1.5 s wait 1.5 s, then 3 s.
        co_await WaitRealSeconds(attempt * request.retryDelaySeconds);
    }
}

std::optional<std::string> ServerManager::RefusalError(std::string_view body) {
    Result<ErrorReply> read = json::Read<ErrorReply>(body);
    // A body that does not read as an ErrorReply, such as an HTML error page, and one whose
    // `error` is empty both give nothing.
    if (!read || read->error.empty()) return std::nullopt;
    return std::move(read->error);
}

std::string ServerManager::Describe(const HttpReply& reply, std::string_view label) {
    std::string line = fmt::format("{} failed — result: {}, http: {}, error: {}", label, reply.Result(), reply.Status(),
                                   reply.Error());
    if (!reply.Text().empty()) {
        std::string_view cut = utf8::Truncated(reply.Text(), DESCRIBED_BODY);
        line += fmt::format(" | body: {}{}", cut, cut.size() < reply.Text().size() ? "..." : "");
    }
    return line;
}

std::string ServerManager::DefaultLabel(const ServerRequest& request) {
    std::string_view method = "GET";
    switch (request.method) {
        case HttpMethod::Get: break;
        case HttpMethod::Post: method = "POST"; break;
        case HttpMethod::Put: method = "PUT"; break;
        case HttpMethod::Delete: method = "DELETE"; break;
    }
    return fmt::format("{} {}", method, request.path);
}

} // namespace ostras
