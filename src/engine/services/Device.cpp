/*
 * Checks web addresses by cutting them into scheme, authority and host, as plain text with nothing
 * decoded or looked up. FixedDevice::OpenUrl records the addresses that pass, in order, instead of
 * opening them.
 */
#include "engine/services/Device.h"

#include "base/Log.h"
#include "engine/services/BuildVersion.h"

namespace ostras {

std::string_view BuildVersion() {
    return BUILD_VERSION;
}

bool IsWebAddress(std::string_view url) {
    for (char c : url) {
        // Plain char may be signed; without the cast, UTF-8 bytes above 0x7F would be negative and
        // be refused as control characters.
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    for (char& c : scheme) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (scheme != "http" && scheme != "https") return false;
    std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) return false;
    std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    // The host is what follows any "user@" and precedes any ":port".
    std::string_view host = authority.substr(authority.rfind('@') + 1);
    // A bracketed IPv6 host has colons of its own, so it is not cut at the first one.
    if (!host.starts_with('[')) host = host.substr(0, host.find(':'));
    return !host.empty() && host != "[]";
}

bool FixedDevice::OpenUrl(std::string_view url) {
    if (!IsWebAddress(url)) {
        log::Warning("[Device] Refused to open {:?}: not an http or https address", url);
        return false;
    }
    _opened.emplace_back(url);
    return true;
}

} // namespace ostras
