/*
 * Applies the time-out limits and settles replies. Finish, Fail and Cancel write the state that a
 * reply's copies share, and each leaves a settled one alone.
 */
#include "engine/services/Http.h"

#include <algorithm>

namespace ostras {

double HttpRequest::EffectiveTimeout() const {
    // "Not a number" fails the comparison too.
    if (!(timeoutSeconds > 0.0)) return DEFAULT_TIMEOUT;
    return std::min(timeoutSeconds, LONGEST_TIMEOUT);
}

std::string_view Name(HttpResult result) {
    switch (result) {
        case HttpResult::InProgress: return "InProgress";
        case HttpResult::Success: return "Success";
        case HttpResult::HttpError: return "HttpError";
        case HttpResult::NoStatus: return "NoStatus";
    }
    return "?";
}

HttpReply HttpReply::Pending() {
    return HttpReply(std::make_shared<State>());
}

void HttpReply::Cancel() {
    Fail("Cancelled");
}

// A status outside 100 to 999 counts as no answer: the reply ends as NoStatus and the text is
// dropped. 204 gives Success; 404 gives HttpError with "HTTP 404" as the error, and the body is
// kept.
void HttpReply::Finish(int status, std::string text) {
    if (Done()) return;
    if (status < 100 || status > 999) {
        Fail(fmt::format("Reply without a valid status ({})", status));
        return;
    }
    _state->status = status;
    _state->text = std::move(text);
    if (status >= 200 && status < 300) {
        _state->result = HttpResult::Success;
    } else {
        _state->result = HttpResult::HttpError;
        _state->error = fmt::format("HTTP {}", status);
    }
}

void HttpReply::Fail(std::string error) {
    if (Done()) return;
    _state->result = HttpResult::NoStatus;
    _state->error = std::move(error);
}

} // namespace ostras
