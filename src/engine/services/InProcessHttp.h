#pragma once

#include <functional>
#include <vector>

#include "engine/services/Http.h"

namespace ostras {

/// An HTTP client without a network, for tests and play scripts: a function answers each request, as the game
/// server does when it runs inside the same process. The function sees a request at the first poll after it was
/// sent, as a real reply would take a frame at least. It finishes or fails the reply, at once or later; a reply it
/// never ends times out on the services' clock, as the request asked. Without a function every request fails as if
/// the network were down.
class InProcessHttp final : public Http {
public:
    using Handler = std::function<void(const HttpRequest& request, HttpReply reply)>;

    explicit InProcessHttp(Handler handler = {}) : _handler(std::move(handler)) {}

    HttpReply Send(HttpRequest request) override;
    void Poll() override;
    /// One poll: the clock does not move while it waits.
    bool Drain(double seconds) override;
    int InFlight() const override { return static_cast<int>(_queued.size() + _waiting.size()); }

private:
    struct Exchange {
        HttpRequest request;
        HttpReply reply;
        double deadline;
    };

    Handler _handler;
    std::vector<Exchange> _queued;
    std::vector<Exchange> _waiting;
};

} // namespace ostras
