#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostras::server {

/// A request as the server sees it, from a socket or from a caller in the same process.
struct Request {
    /// "GET", "POST", ...
    std::string method;
    /// From the first "/"; a query, if any, is ignored.
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    /// The value of the first header of that name, whatever its case; empty when there is none.
    std::string_view Header(std::string_view name) const;
};

struct Response {
    int status = 200;
    /// JSON, always: a reply record, a gate or {"error": ...}.
    std::string body;
};

} // namespace ostras::server
