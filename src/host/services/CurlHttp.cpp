/*
 * Runs HTTP requests side by side on one curl multi handle, which moves only when Poll or Drain is
 * called. Send checks the address and the headers, wraps the request in a Transfer, gives its easy
 * handle to the multi handle and returns a reply that is still pending. Poll does what work is
 * ready without blocking, settles the replies whose transfers have ended, and lets go of those
 * settled from outside. The Transfer and the caller hold copies of one HttpReply, which is how a
 * result reaches the caller. An easy handle has to leave the multi handle before its Transfer is
 * destroyed.
 */
#include "host/services/CurlHttp.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <variant>

#include <arpa/inet.h>
#include <curl/curl.h>
#include <strings.h>

#include "engine/services/Device.h"

namespace ostras {
namespace {

// A save is one body; with curl's own buffer of 64 KiB it leaves over several frames.
constexpr long UPLOAD_BUFFER_BYTES = 2L * 1024 * 1024;

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using ParsedUrl = std::unique_ptr<CURLU, UrlDeleter>;

// A part the address lacks comes back as an empty string, the same as a failure. curl allocates
// the text, so it is copied and then given back with curl_free.
std::string UrlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string copy(text);
    curl_free(text);
    return copy;
}

// Takes the host as curl's URL parser gives it, an IPv6 address still in its brackets. Names other
// than localhost are not looked up, so one that merely resolves to this machine does not count.
bool IsLoopback(std::string host) {
    for (char& c : host) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (host == "localhost") return true;
    in_addr ipv4{};
    if (inet_pton(AF_INET, host.c_str(), &ipv4) == 1) return (ntohl(ipv4.s_addr) >> 24) == 127;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        in6_addr ipv6{};
        std::string bare = host.substr(1, host.size() - 2);
        return inet_pton(AF_INET6, bare.c_str(), &ipv6) == 1 && IN6_IS_ADDR_LOOPBACK(&ipv6);
    }
    return false;
}

/// The address as curl will use it, or why it may not be used.
std::variant<ParsedUrl, std::string> CheckUrl(const std::string& text) {
    ParsedUrl url(curl_url());
    if (!url) return std::string("Out of memory");
    // With no flags set curl does not guess a missing scheme, so "example.com/save" fails here.
    if (CURLUcode code = curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0); code != CURLUE_OK)
        return fmt::format("Refused the address {:?}: {}", text, curl_url_strerror(code));
    std::string scheme = UrlPart(url.get(), CURLUPART_SCHEME);
    std::string host = UrlPart(url.get(), CURLUPART_HOST);
    // The parsed handle itself is returned and later given to curl, so the host checked here and
    // the host connected to come from one parse.
    if (scheme == "https") return url;
    if (scheme == "http") {
        if (IsLoopback(host)) return url;
        return fmt::format("Refused plain http to {}: only this machine may be reached without encryption", host);
    }
    return fmt::format("Refused the address {:?}: only http and https are spoken", text);
}

// Gives the reason for a refusal, or nothing when all headers may go. BREAKS needs its explicit
// length of 3, or the view would end at its zero byte; that byte counts because Prepare passes
// each line on as a C string, which would be cut short there.
std::optional<std::string> CheckHeaders(const HttpRequest& request) {
    constexpr std::string_view BREAKS("\r\n\0", 3);
    for (const auto& [name, value] : request.headers) {
        // A line break would let a value write headers of its own.
        bool badName =
            name.empty() || name.find(':') != std::string::npos || name.find_first_of(BREAKS) != std::string::npos;
        if (badName || value.find_first_of(BREAKS) != std::string::npos)
            return fmt::format("Refused the header {:?}: a name or value that would break the request", name);
    }
    return std::nullopt;
}

// curl's write callback, called once for each piece of the body. Returning any other number than
// the bytes given would make curl abort the transfer.
size_t Receive(char* data, size_t size, size_t count, void* into) {
    static_cast<std::string*>(into)->append(data, size * count);
    return size * count;
}

} // namespace

// One request in flight and everything curl points into while it runs. Prepare gives curl the
// addresses of this object, `received` and `error`, so a Transfer must stay where it is; the list
// holds it by pointer, and growing the list does not move it.
struct CurlHttp::Transfer {
    HttpRequest request;
    HttpReply reply;
    ParsedUrl url;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string received;
    char error[CURL_ERROR_SIZE] = {};

    Transfer(HttpRequest request, HttpReply reply, ParsedUrl url)
        : request(std::move(request)), reply(std::move(reply)), url(std::move(url)) {}
    // Also runs after a Prepare that stopped halfway, when either pointer may still be null. The
    // easy handle goes first because it uses the header list, and the url, being a member, is
    // freed after both.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    bool Prepare();
};

bool CurlHttp::Transfer::Prepare() {
    easy = curl_easy_init();
    if (!easy) return false;
    bool hasExpect = false;
    auto append = [this](const std::string& line) {
        // On failure curl_slist_append returns null and leaves the old list whole, so `headers` is
        // replaced only on success and the destructor can still free it.
        curl_slist* longer = curl_slist_append(headers, line.c_str());
        if (longer) headers = longer;
        return longer != nullptr;
    };
    for (const auto& [name, value] : request.headers) {
        hasExpect |= strcasecmp(name.c_str(), "Expect") == 0;
        // "Name;" is curl's way of sending a header with no value.
        if (!append(value.empty() ? name + ";" : name + ": " + value)) return false;
    }
    // curl would otherwise wait on a "100 Continue" before sending a large body.
    if (!hasExpect && !append("Expect:")) return false;

    // curl reads a timeout of 0 as no limit at all, so a value such as 0.0004 seconds, which
    // truncates to 0, is raised to 1 millisecond below.
    auto milliseconds = static_cast<long>(request.EffectiveTimeout() * 1000.0);
    std::string agent = fmt::format("vharic-ostras/{}", BuildVersion());
    // The chain stops at the first option refused. Redirects stay off because CheckUrl has seen
    // only the first address, and CURLOPT_PRIVATE is how Poll gets from an easy handle back to its
    // Transfer.
    bool ok = curl_easy_setopt(easy, CURLOPT_CURLU, url.get()) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, milliseconds)) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_UPLOAD_BUFFERSIZE, UPLOAD_BUFFER_BYTES) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str()) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Receive) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_PRIVATE, this) == CURLE_OK;
    if (!ok || request.method == HttpMethod::Get) return ok;

    // The body stays in `request` for the whole transfer.
    auto size = static_cast<curl_off_t>(request.body.size());
    // POSTFIELDS makes the request a POST, and the methods below change only the verb. The
    // explicit size lets a body hold zero bytes, and curl keeps the pointer without copying.
    ok = curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, size) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data()) == CURLE_OK;
    if (request.method == HttpMethod::Put) ok = ok && curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT") == CURLE_OK;
    if (request.method == HttpMethod::Delete)
        ok = ok && curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE") == CURLE_OK;
    return ok;
}

CurlHttp::CurlHttp() {
    static std::once_flag started;
    // curl's global setup is shared by the whole process, so it runs once however many clients are
    // made.
    std::call_once(started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    _multi = curl_multi_init();
}

CurlHttp::~CurlHttp() {
    for (auto& transfer : _transfers) {
        transfer->reply.Fail("The game closed before the reply came");
        Drop(*transfer);
    }
    _transfers.clear();
    curl_multi_cleanup(_multi);
}

HttpReply CurlHttp::Send(HttpRequest request) {
    HttpReply reply = HttpReply::Pending();
    auto checked = CheckUrl(request.url);
    if (auto* refusal = std::get_if<std::string>(&checked)) {
        reply.Fail(std::move(*refusal));
        return reply;
    }
    if (auto refusal = CheckHeaders(request)) {
        reply.Fail(std::move(*refusal));
        return reply;
    }
    auto transfer = std::make_unique<Transfer>(std::move(request), reply, std::move(std::get<ParsedUrl>(checked)));
    // If any step fails the Transfer is destroyed on return, never having joined the multi handle
    // or the list, so there is nothing to drop.
    if (!_multi || !transfer->Prepare() || curl_multi_add_handle(_multi, transfer->easy) != CURLM_OK) {
        reply.Fail("Could not set up the request");
        return reply;
    }
    _transfers.push_back(std::move(transfer));
    return reply;
}

// Only takes the handle off the multi handle; the memory goes when the caller erases the Transfer.
void CurlHttp::Drop(Transfer& transfer) {
    curl_multi_remove_handle(_multi, transfer.easy);
}

void CurlHttp::Poll() {
    // Cancelled requests leave first, so that they cost no more traffic.
    for (auto& transfer : _transfers) {
        if (transfer->reply.Done()) Drop(*transfer);
    }
    std::erase_if(_transfers, [](const auto& transfer) { return transfer->reply.Done(); });
    if (_transfers.empty()) return;

    int running = 0;
    curl_multi_perform(_multi, &running);
    int left = 0;
    // Each read takes one message off curl's queue, until none is left.
    while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (!transfer) continue;
        // CURLE_OK means that an answer came, not that the server agreed: a 404 also ends in
        // Finish, with its status and body.
        if (message->data.result == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
            transfer->reply.Finish(static_cast<int>(status), std::move(transfer->received));
        } else {
            transfer->reply.Fail(transfer->error[0] ? std::string(transfer->error)
                                                    : std::string(curl_easy_strerror(message->data.result)));
        }
        // Has to come last, since removing the handle invalidates `message`.
        Drop(*transfer);
    }
    // Erased only after the loop, so that the list does not change while messages are being read.
    std::erase_if(_transfers, [](const auto& transfer) { return transfer->reply.Done(); });
}

// Polls until nothing is in flight, which gives true, or until the time is up, which gives false
// and leaves the rest running. The cap of an hour keeps an infinite or huge value from overflowing
// the clock's duration.
bool CurlHttp::Drain(double seconds) {
    using Steady = std::chrono::steady_clock;
    // Written so that NaN waits not at all.
    double bounded = seconds > 0.0 ? std::min(seconds, 3600.0) : 0.0;
    auto deadline =
        Steady::now() + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(bounded));
    // One round is made even when the time allowed is zero.
    Poll();
    while (!_transfers.empty()) {
        auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
        if (remaining <= 0) return false;
        // Sleeps until a socket is ready, for 100 ms at most: with 250 ms left it waits up to 100,
        // with 40 left up to 40.
        curl_multi_poll(_multi, nullptr, 0, static_cast<int>(std::min<int64_t>(remaining, 100)), nullptr);
        Poll();
    }
    return true;
}

} // namespace ostras
