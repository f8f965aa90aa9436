/*
 * Plays the network inside the process: a sent request is queued with a deadline, and the next
 * poll hands it to the handler. One that the handler leaves open waits across polls until its
 * reply is ended or its time runs out.
 */
#include "engine/services/InProcessHttp.h"

#include <algorithm>

#include "engine/services/Services.h"

namespace ostras {

HttpReply InProcessHttp::Send(HttpRequest request) {
    HttpReply reply = HttpReply::Pending();
    double deadline = Services::Clock().RealSeconds() + request.EffectiveTimeout();
    // The time allowed counts from the send, not from the poll that runs the handler: sent at 100
    // s with 10 s allowed, it fails at the first poll at or after 110 s.
    _queued.push_back({std::move(request), reply, deadline});
    return reply;
}

void InProcessHttp::Poll() {
    // The handler may send again; what it sends waits for the next poll.
    std::vector<Exchange> arrived = std::exchange(_queued, {});
    for (Exchange& exchange : arrived) {
        if (exchange.reply.Done()) continue;
        if (_handler) {
            _handler(exchange.request, exchange.reply);
        } else {
            exchange.reply.Fail("No network");
        }
        if (!exchange.reply.Done()) _waiting.push_back(std::move(exchange));
    }
    double now = Services::Clock().RealSeconds();
    for (Exchange& exchange : _waiting) {
        if (!exchange.reply.Done() && now >= exchange.deadline)
            exchange.reply.Fail(fmt::format("Timed out after {} s", exchange.request.EffectiveTimeout()));
    }
    std::erase_if(_waiting, [](const Exchange& exchange) { return exchange.reply.Done(); });
}

bool InProcessHttp::Drain(double /*seconds*/) {
    Poll();
    return InFlight() == 0;
}

} // namespace ostras
