/*
 * Keeps the server's paths in a list that Add fills and Find scans from the front.
 */
#include <stdexcept>

#include "rules/frame/Bodies.h"
#include "server/http/Paths.h"

namespace ostras::server {

Refusal Refusal::Error(int status, std::string_view message) {
    return WithBody(status, ErrorReply{std::string(message)});
}

// Looks only at the first character after the whitespace: "[1]", "null" and an empty body fail
// here, while broken JSON after a "{" is left to json::Read.
bool PathTable::IsObjectText(std::string_view text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '{';
}

void PathTable::Add(Path path) {
    bool pathKnown = false;
    if (Find(path.method, path.path, pathKnown))
        throw std::logic_error(path.method + " " + path.path + " is added twice");
    _paths.push_back(std::move(path));
}

const PathTable::Path* PathTable::Find(std::string_view method, std::string_view path, bool& pathKnown) const {
    pathKnown = false;
    for (const Path& candidate : _paths) {
        if (candidate.path != path) continue;
        // Set before the method is compared, so GET on a POST-only path returns null with
        // pathKnown true.
        pathKnown = true;
        if (candidate.method == method) return &candidate;
    }
    return nullptr;
}

} // namespace ostras::server
