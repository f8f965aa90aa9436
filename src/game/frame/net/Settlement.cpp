#include "game/frame/net/Settlement.h"

#include <algorithm>
#include <chrono>
#include <deque>

#include "base/Guid.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "base/ScopeExit.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/services/Services.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/SettlementSaves.h"
#include "game/hero/PlayerController.h"
#include "rules/frame/Settlement.h"

namespace ostras {
namespace {

struct Ledger {
    std::vector<std::string> lost;
    /// Tickets of the settlements begun, in their order; the front one is being served.
    std::deque<uint64_t> queue;
    uint64_t lastTicket = 0;
    /// The wallet of the upload of the settlement whose reply is being applied.
    std::optional<Settlement::Wallet> uploaded;
    bool resetAtShutdown = false;
};

Ledger& TheLedger() {
    static Ledger ledger;
    if (!ledger.resetAtShutdown) {
        ledger.resetAtShutdown = true;
        Engine::AtShutdown([] { TheLedger() = {}; });
    }
    return ledger;
}

HttpReply Refused(std::string error) {
    HttpReply reply = HttpReply::Pending();
    reply.Fail(std::move(error));
    return reply;
}

/// The wallet in an upload's body, the record's own three balances; none when it holds none.
std::optional<Settlement::Wallet> WalletOf(const std::string& body) {
    Result<json::Value> parsed = json::Parse(body);
    if (!parsed) return std::nullopt;
    const json::Value& record = (*parsed)["saveData"];
    std::optional<int64_t> gold = record["gold"].AsInt64();
    std::optional<int64_t> diamond = record["diamond"].AsInt64();
    std::optional<int64_t> crystal = record["crystal"].AsInt64();
    if (!gold || !diamond || !crystal) return std::nullopt;
    return Settlement::Wallet{.gold = *gold, .diamond = *diamond, .crystal = *crystal};
}

/// A balance of the reply with the change since the upload carried onto it, saturating and never below 0.
int64_t Carried(int64_t reply, int64_t now, int64_t uploaded) {
    const int64_t change = SaturatingSub(now, uploaded);
    return std::max<int64_t>(SaturatingAdd(reply, change), 0);
}

} // namespace

std::optional<Settlement::Wallet> Settlement::UploadedWallet() {
    return TheLedger().uploaded;
}

bool Settlement::ApplyBalances(int64_t gold, int64_t diamond, int64_t crystal, std::string_view source) {
    Ref<PlayerController> hero = PlayerController::Instance;
    if (!hero) return false;
    std::optional<Wallet> uploaded = UploadedWallet();
    if (!uploaded || gold < 0 || diamond < 0 || crystal < 0)
        return hero->ApplyServerCurrency(gold, diamond, crystal, source);
    const PlayerStats& now = hero->stats;
    return hero->ApplyServerCurrency(Carried(gold, now.gold, uploaded->gold),
                                     Carried(diamond, now.diamond, uploaded->diamond),
                                     Carried(crystal, now.crystal, uploaded->crystal), source);
}

const std::vector<std::string>& Settlement::LostIds() {
    return TheLedger().lost;
}

void Settlement::ForgetLost(const std::vector<std::string>& named) {
    std::erase_if(TheLedger().lost,
                  [&named](const std::string& id) { return std::ranges::find(named, id) != named.end(); });
}

void Settlement::ForgetAll() {
    TheLedger().lost.clear();
}

void Settlement::MarkLost(const std::string& id) {
    std::vector<std::string>& lost = TheLedger().lost;
    if (std::ranges::find(lost, id) != lost.end()) return;
    if (static_cast<int>(lost.size()) >= MAX_LOST_SETTLEMENTS) {
        log::Warning("[Server] {} settlements lost since the last upload; the oldest is no longer named",
                     MAX_LOST_SETTLEMENTS);
        lost.erase(lost.begin());
    }
    lost.push_back(id);
    log::Warning("[Server] Settlement {} lost: its reply was not applied", id);
}

Task<HttpReply> Settlement::Run(ServerRequest request, std::function<bool(const std::string& text)> apply,
                                std::function<std::future<void>(std::string text)> readAside, BodyAtTurn bodyAtTurn) {
    const std::string id = Guid::NewV4(Services::Random()).ToString();
    const uint64_t ticket = ++TheLedger().lastTicket;
    TheLedger().queue.push_back(ticket);
    ScopeExit leave([ticket] { std::erase(TheLedger().queue, ticket); });
    co_await WaitUntil([ticket] { return TheLedger().queue.front() == ticket; });

    Ref<SettlementSaves> saves = SettlementSaves::Instance;
    if (!saves) co_return Refused("No save system to settle with");
    co_await WaitWhile([saves] { return saves && saves->RestoreRunning(); });
    // The token is made good before the lock is taken: a refresh may take far longer than the lock lasts.
    co_await CirrelAuthManager::EnsureValidToken();
    for (double waited = 0; saves && saves->UploadInFlight() && waited < LOCK_SECONDS; waited += Time::RealDelta())
        co_await WaitFrame();
    if (!saves) co_return Refused("The save system went away");
    if (saves->UploadInFlight())
        log::Warning("[Server] Settlement {} takes the settle lock while an upload is still in flight", id);

    saves->SetSettleLock(true);
    bool locked = true;
    ScopeExit unlock([saves, &locked] {
        if (locked && saves) saves->SetSettleLock(false);
    });
    // The save system opens a forgotten lock once it has been held LOCK_SECONDS; a settlement gives up a frame
    // sooner, so that it is marked lost before any upload can follow it.
    const double deadline = Time::PreciseRealNow() + LOCK_SECONDS - Time::LONGEST_FRAME;
    auto remaining = [deadline] { return std::max(deadline - Time::PreciseRealNow(), 0.0); };

    std::optional<std::string> body = saves->PrepareUpload();
    if (!body) co_return Refused("There is no record to settle against");
    if (bodyAtTurn) {
        std::optional<std::string> written = bodyAtTurn();
        if (!written) co_return Refused("Nothing to settle");
        request.body = *std::move(written);
    }
    const std::optional<Wallet> uploaded = WalletOf(*body);
    HttpReply upload = co_await ServerManager::Send({.method = HttpMethod::Post,
                                                     .path = std::string(UPLOAD_PATH),
                                                     .body = *std::move(body),
                                                     .timeoutSeconds = std::min(UPLOAD_TIMEOUT, remaining()),
                                                     .label = "Settlement upload"});
    if (saves) saves->UploadEnded(upload);
    if (!upload.Succeeded()) {
        // The upload's own verdict (a takeover's 409, say) is the save system's business, and must never read as
        // the request's: the request was not sent.
        std::string failure = ServerManager::Describe(upload, "Settlement upload");
        log::Warning("[Server] {}", failure);
        co_return Refused(std::move(failure));
    }
    if (!saves || remaining() <= 0) co_return Refused("The settle lock ran out before the request was sent");

    request.headers.emplace_back(SETTLEMENT_HEADER, id);
    request.token = TokenUse::Current;
    request.timeoutSeconds = remaining();
    // From here the server may have stored the settlement, so it is lost unless its reply is applied, whatever ends
    // this routine. It is sent once, and waited for no longer than the lock lasts, whatever the clocks say.
    bool settled = false;
    ScopeExit loseUnlessSettled([&settled, id] {
        if (!settled) MarkLost(id);
    });
    HttpReply reply = Services::Http().Send(ServerManager::Build(request));
    co_await WaitUntil([reply, remaining] { return reply.Done() || remaining() <= 0; });
    if (!reply.Done()) {
        reply.Cancel();
        co_return reply;
    }
    if (reply.Result() == HttpResult::HttpError) {
        // A refusal rolled back whatever the request did.
        settled = true;
        co_return reply;
    }
    if (!reply.Succeeded() || !saves) co_return reply;
    if (readAside) {
        std::future<void> reading = readAside(reply.Text());
        auto ended = [&reading] {
            return !reading.valid() || reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        };
        co_await WaitUntil([&ended, remaining] { return ended() || remaining() <= 0; });
        // A clock that runs faster than the reading (a test, a playtest) waits for it here, within the lock's last
        // frame, so that the outcome never depends on the machine's speed.
        if (reading.valid()) reading.wait();
        if (!saves) co_return reply;
    }
    TheLedger().uploaded = uploaded;
    const bool applied = apply(reply.Text());
    TheLedger().uploaded.reset();
    if (!applied) co_return reply;
    settled = true;

    locked = false;
    saves->SetSettleLock(false);
    saves->SaveAndSync();
    co_return reply;
}

} // namespace ostras
