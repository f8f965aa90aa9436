#pragma once

#include <memory>
#include <vector>

#include "engine/services/Http.h"

namespace ostras {

/// The game's HTTP client on a desktop, over libcurl, polled once a frame and never waited on. Certificates are
/// always checked; plain http goes only to this machine (127.0.0.0/8, ::1, localhost), where the local server
/// listens, and any other plain address is refused before a connection is tried. Redirects are not followed.
class CurlHttp final : public Http {
public:
    CurlHttp();
    /// What is still in flight ends without a status.
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    HttpReply Send(HttpRequest request) override;
    void Poll() override;
    bool Drain(double seconds) override;
    int InFlight() const override { return static_cast<int>(_transfers.size()); }

private:
    struct Transfer;

    void Drop(Transfer& transfer);

    /// curl's multi handle, kept out of this header.
    void* _multi;
    std::vector<std::unique_ptr<Transfer>> _transfers;
};

} // namespace ostras
