// The game server for several players, and the operator's commands on it:
//
//   ostras-server --data DIR serve [--listen HOST:PORT] [--cert FILE --key FILE]
//   ostras-server --data DIR maintenance on|off [--message TEXT] [--ends-at TIME]
//   ostras-server --data DIR min-version VERSION|off
//   ostras-server --data DIR announce TEXT            ("" takes it down)
//   ostras-server --data DIR ban UID [--reason TEXT]
//   ostras-server --data DIR unban UID
//   ostras-server --data DIR reset-password CODE      (the new password on standard input)
//   ostras-server --data DIR mail UID ITEM COUNT      (a compensation mail with COUNT of ITEM attached)
//   ostras-server --data DIR pack UID PACK            (records a crystal pack, crystal1000 to crystal20000)
//
// `serve` listens on loopback unless told otherwise, prints "listening on URL" once it does, and stops on SIGINT
// or SIGTERM. The operator's commands open the same database, so they work while the server runs.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>
#include <termios.h>
#include <unistd.h>

#include "base/Log.h"
#include "engine/content/Content.h"
#include "game/liveops/MailGifts.h"
#include "game/liveops/NewcomerCheckinSystem.h"
#include "scenes/Game.h"
#include "server/Operator.h"
#include "server/Server.h"

namespace ostras {
namespace {

constexpr int DEFAULT_PORT = 8470;

int Fail(std::string_view message) {
    std::cerr << "ostras-server: " << message << "\n";
    return 1;
}

int Tell(const Result<std::string>& result) {
    if (!result) return Fail(result.error);
    std::cout << *result << "\n";
    return 0;
}

bool IsLoopback(std::string_view host) {
    return host == "localhost" || host == "::1" || host.starts_with("127.");
}

int Serve(const std::filesystem::path& data, const std::string& listen, const std::filesystem::path& certificate,
          const std::filesystem::path& key) {
    Result<server::ListenOptions> options = server::ParseListenAddress(listen);
    if (!options) return Fail(options.error);
    options->certificate = certificate;
    options->key = key;

    // The signals wait for this thread alone: every thread made from here on inherits the mask.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);

    // The server pays and sells by the content the game plays with, read from beside the program.
    Result<ServerTables> tables = ServerTablesOfContent(Content::Root());
    if (!tables) return Fail(tables.error);
    Result<std::unique_ptr<server::Server>> opened =
        server::Server::Open({.dataFolder = data, .tables = *std::move(tables)});
    if (!opened) return Fail(opened.error);
    Result<std::string> url = (*opened)->Listen(*options);
    if (!url) return Fail(url.error);
    std::cout << "listening on " << *url << std::endl;
    if (certificate.empty() && !IsLoopback(options->host))
        log::Warning(
            "[Server] Serving plain http beyond this machine: tokens and passwords cross the network "
            "unencrypted, and the game refuses such an address. Give --cert and --key.");

    int signal = 0;
    sigwait(&stopping, &signal);
    log::Info("[Server] Stopping");
    (*opened)->Stop();
    return 0;
}

/// A line of standard input, not echoed when it is a terminal.
std::string ReadSecretLine() {
    bool terminal = isatty(STDIN_FILENO) != 0;
    termios before{};
    if (terminal) {
        std::cerr << "new password: " << std::flush;
        tcgetattr(STDIN_FILENO, &before);
        termios quiet = before;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &before);
        std::cerr << "\n";
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

int Run(int argc, char** argv) {
    CLI::App app{"The Vharic Ostras game server, and the operator's commands on it"};
    app.require_subcommand(1);
    std::filesystem::path data;
    app.add_option("--data", data, "The server's data folder")->required();

    CLI::App* serve = app.add_subcommand("serve", "Serve players until SIGINT or SIGTERM");
    std::string listen = fmt::format("127.0.0.1:{}", DEFAULT_PORT);
    std::filesystem::path certificate;
    std::filesystem::path key;
    serve->add_option("--listen", listen, "HOST:PORT; port 0 takes a free one")->capture_default_str();
    CLI::Option* certificateOption = serve->add_option("--cert", certificate, "A PEM certificate, for HTTPS");
    CLI::Option* keyOption = serve->add_option("--key", key, "Its PEM private key");
    certificateOption->needs(keyOption);
    keyOption->needs(certificateOption);

    CLI::App* maintenance = app.add_subcommand("maintenance", "Close or open the server to logins");
    std::string state;
    std::string message;
    std::string endsAt;
    maintenance->add_option("state", state, "on or off")->required()->check(CLI::IsMember({"on", "off"}));
    maintenance->add_option("--message", message, "What the players read");
    maintenance->add_option("--ends-at", endsAt, "When it is expected to end, ISO 8601");

    CLI::App* minVersion = app.add_subcommand("min-version", "Set the lowest version that may play");
    std::string version;
    minVersion->add_option("version", version, "Dotted numbers, or off")->required();

    CLI::App* announce = app.add_subcommand("announce", "Post the one-line announcement; an empty text takes it down");
    std::string text;
    announce->add_option("text", text, "The announcement")->required();

    CLI::App* ban = app.add_subcommand("ban", "Suspend a player");
    CLI::App* unban = app.add_subcommand("unban", "Let a suspended player play again");
    std::string uid;
    std::string reason;
    ban->add_option("uid", uid, "The player code")->required();
    ban->add_option("--reason", reason, "What the player reads");
    unban->add_option("uid", uid, "The player code")->required();

    CLI::App* resetPassword = app.add_subcommand(
        "reset-password", "Set a new password with the code of a reset mail (read from standard input)");
    std::string code;
    resetPassword->add_option("code", code, "The code of the mail in the outbox")->required();

    CLI::App* mail = app.add_subcommand("mail", "Mail a player an item, as compensation");
    std::string itemId;
    int64_t count = 0;
    mail->add_option("uid", uid, "The player code")->required();
    mail->add_option("item", itemId, "The item id, such as diamond or arena_ticket")->required();
    mail->add_option("count", count, "How many")->required();

    CLI::App* pack = app.add_subcommand("pack", "Record a crystal pack for a player, and mail its crystals");
    std::string packId;
    pack->add_option("uid", uid, "The player code")->required();
    pack->add_option("pack", packId, "crystal1000, crystal2000, crystal5000, crystal10000 or crystal20000")->required();

    CLI11_PARSE(app, argc, argv);

    log::Listener printed([](const log::Line& line) { std::cerr << log::Describe(line) << "\n"; });
    if (serve->parsed()) return Serve(data, listen, certificate, key);

    std::filesystem::path file = server::Server::DatabaseFile(data);
    if (!std::filesystem::exists(file)) return Fail(fmt::format("no server has used {} yet", data.string()));
    Result<std::unique_ptr<server::Store>> store = server::Store::Open(file);
    if (!store) return Fail(store.error);
    // A crystal pack fills its buyer's guild treasury by the points of the game's content.
    GuildTreasuryRules treasury;
    if (pack->parsed()) {
        Result<ServerTables> tables = ServerTablesOfContent(Content::Root());
        if (!tables) return Fail(tables.error);
        treasury = std::move(tables->guild.treasury);
    }
    server::Operator op(**store, {}, server::PasswordCost::Interactive(), std::move(treasury));
    if (maintenance->parsed()) return Tell(op.Maintenance(state == "on", message, endsAt));
    if (minVersion->parsed()) return Tell(op.MinVersion(version));
    if (announce->parsed()) return Tell(op.Announce(text));
    if (ban->parsed()) return Tell(op.Ban(uid, reason));
    if (unban->parsed()) return Tell(op.Unban(uid));
    if (resetPassword->parsed()) return Tell(op.ResetPassword(code, ReadSecretLine()));
    if (mail->parsed()) return Tell(op.Mail(uid, itemId, count));
    if (pack->parsed()) return Tell(op.Pack(uid, packId));
    return Fail("no command");
}

} // namespace
} // namespace ostras

int main(int argc, char** argv) {
    return ostras::Run(argc, argv);
}
