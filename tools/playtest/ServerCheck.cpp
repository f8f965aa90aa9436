/*
 * Puts four requests to the game's server by hand and shows how each ended. `BuildServerCheck`
 * lays out a button and a text for each request; a button calls `ServerProbe::Send`, which builds
 * the request and keeps its reply in `_pending`, and `Update` looks there until the reply is done
 * and hands it to `Ended`. The requests build on each other through the probe's tokens: Guest
 * gives the identity token that the later ones carry, and Login gives the session token that Save
 * sends.
 */
#include "tools/playtest/ServerCheck.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/DateTime.h"
#include "base/Json.h"
#include "engine/scene/Object.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/GameSettings.h"
#include "rules/frame/ServerConfig.h"
#include "rules/frame/ServerLogin.h"
#include "rules/frame/SignIn.h"
#include "tools/playtest/CheckWidgets.h"

namespace ostras::playtest {
namespace {

/// Each request's limit, short so that a lost reply is soon told.
constexpr double TIMEOUT_SECONDS = 5.0;

enum class Ask { Guest, Login, Time, Save };
// In the order of `Ask`, whose values index both this and `ServerProbe::shows`: a new request
// needs its name at the same place here, and its own turn in the loop of `BuildServerCheck`.
constexpr std::array<std::string_view, 4> ASK_NAMES{"Guest", "Login", "Time", "Save"};

std::string_view NameOf(Ask ask) {
    return ASK_NAMES[static_cast<size_t>(ask)];
}

/// Sends the check's requests and shows how each ended.
class ServerProbe : public Component {
public:
    std::array<Ref<Text>, ASK_NAMES.size()> shows;

    void Send(Ask ask);

private:
    // Keeps the request's kind beside its reply, since replies may end in another order than they
    // were sent, and the same button may be pressed again while one is still out.
    struct Pending {
        Ask ask;
        HttpReply reply;
    };

    void Update() override;
    void Show(Ask ask, std::string_view says);
    void Ended(Ask ask, const HttpReply& reply);

    std::string _idToken;
    std::string _sessionToken;
    int _saves = 0;
    std::vector<Pending> _pending;
};

void ServerProbe::Send(Ask ask) {
    HttpRequest request{.url = GameSettings::Current().baseAddress, .timeoutSeconds = TIMEOUT_SECONDS};
    const std::string deviceId = Services::Device().Id();
    switch (ask) {
        case Ask::Guest:
            request.method = HttpMethod::Post;
            request.url += "/identity/guest";
            request.body = "{}";
            break;
        case Ask::Login:
            request.method = HttpMethod::Post;
            request.url += "/auth/login";
            request.body =
                json::Write(DeviceLoginRequest{.deviceId = deviceId, .appVersion = Services::Device().Version()})
                    .ValueOr("{}");
            break;
        case Ask::Time: request.url += "/time"; break;
        case Ask::Save:
            request.method = HttpMethod::Post;
            request.url += "/player/save";
            ++_saves;
            // The first save sends 100 gold as "check-1", the second 200 as "check-2"; the count
            // goes up on sending, so a save whose reply is lost still uses up its number. The
            // device and session go in through `json::Write`, which brings the quotes with it, and
            // so the format has none around them.
            request.body = fmt::format(R"({{"saveData":{{"gold":{}}},"requestId":"check-{}","deviceId":{},)"
                                       R"("sessionToken":{}}})",
                                       100 * _saves, _saves, json::Write(deviceId).ValueOr("\"\""),
                                       json::Write(_sessionToken).ValueOr("\"\""));
            break;
    }
    if (request.method == HttpMethod::Post) request.headers.emplace_back("Content-Type", "application/json");
    // Guest goes without the token even when there is one, as it asks for a new identity; the
    // others go without it until a guest has been made.
    if (!_idToken.empty() && ask != Ask::Guest) request.headers.emplace_back("Authorization", "Bearer " + _idToken);
    _pending.push_back({ask, Services::Http().Send(std::move(request))});
    Show(ask, "waiting");
}

void ServerProbe::Update() {
    for (const Pending& pending : _pending)
        if (pending.reply.Done()) Ended(pending.ask, pending.reply);
    // Only after the loop, which walks the same vector; a reply left in would be told again at the
    // next update.
    std::erase_if(_pending, [](const Pending& pending) { return pending.reply.Done(); });
}

void ServerProbe::Show(Ask ask, std::string_view says) {
    if (const Ref<Text>& text = shows[static_cast<size_t>(ask)])
        text->SetText(fmt::format("{}: {}", NameOf(ask), says));
}

void ServerProbe::Ended(Ask ask, const HttpReply& reply) {
    // Comes first because there is no status to show here. A refusal then shows its bare number,
    // as in "Login: 403", and leaves both tokens as they were.
    if (reply.Result() == HttpResult::NoStatus) return Show(ask, fmt::format("no reply ({})", reply.Error()));
    if (!reply.Succeeded()) return Show(ask, fmt::format("{}", reply.Status()));
    std::string more;
    if (ask == Ask::Guest) {
        if (Result<SignInReply> user = json::Read<SignInReply>(reply.Text())) _idToken = user->idToken;
    } else if (ask == Ask::Login) {
        if (Result<ServerLoginResponse> login = json::Read<ServerLoginResponse>(reply.Text()))
            _sessionToken = login->sessionToken;
    } else if (ask == Ask::Time) {
        Result<ServerTimeResponse> time = json::Read<ServerTimeResponse>(reply.Text());
        if (time && time->serverTime) {
            const DateTime at = DateTime::FromUnixMilliseconds(*time->serverTime);
            more = fmt::format(" at {:04}-{:02}-{:02} {:02}:{:02}", at.Year(), at.Month(), at.Day(), at.Hour(),
                               at.Minute());
        }
    }
    Show(ask, fmt::format("{}{}", reply.Status(), more));
}

} // namespace

void BuildServerCheck() {
    Object& panel = AddCheckPanel();
    auto& probe = panel.Add<ServerProbe>();

    AddCheckText(panel, "Title", "Server check", 28.0f);
    for (const Ask ask : {Ask::Guest, Ask::Login, Ask::Time, Ask::Save}) {
        const std::string name(NameOf(ask));
        Object& row = AddCheckRow(panel, name + "Row");
        // `ask` is captured by value, since the loop's variable is gone by the time the button is
        // pressed.
        AddCheckButton(row, name, name).OnClick.Subscribe(&probe, [&probe, ask] { probe.Send(ask); });
        probe.shows[static_cast<size_t>(ask)] = &AddCheckText(row, name + "Said", fmt::format("{}: not asked", name));
    }
}

} // namespace ostras::playtest
