#include <chrono>
#include <thread>

#include <curl/curl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/Json.h"
#include "host/services/CurlHttp.h"
#include "rules/frame/SaveTransfer.h"
#include "rules/frame/ServerConfig.h"
#include "rules/frame/ServerLogin.h"
#include "rules/frame/SignIn.h"
#include "rules/liveops/Mail.h"
#include "tests/host/services/TemporaryFolder.h"

extern char** environ;

namespace ostras {
namespace {

using Steady = std::chrono::steady_clock;

std::vector<char*> Arguments(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

/// Runs a program to its end, with `input` on its standard input; its exit code and what it wrote.
std::pair<int, std::string> RunToEnd(std::vector<std::string> words, const TemporaryFolder& folder,
                                     std::string_view input = {}) {
    WriteFile(folder / "input.txt", input);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, (folder / "input.txt").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (folder / "output.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    std::vector<char*> argv = Arguments(words);
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {-1, fmt::format("cannot start {}", words[0])};
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(folder / "output.txt")};
}

/// The real ostras-server, serving until it is killed.
class ServerProcess {
public:
    ServerProcess(const std::filesystem::path& data, const TemporaryFolder& folder,
                  std::vector<std::string> extra = {}) {
        std::vector<std::string> words{OSTRAS_SERVER_PROGRAM, "--data", data.string(), "serve", "--listen",
                                       "127.0.0.1:0"};
        words.insert(words.end(), extra.begin(), extra.end());
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (folder / "server-log.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        std::vector<char*> argv = Arguments(words);
        if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) _pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        _output = out[0];
    }
    ~ServerProcess() {
        Kill(SIGKILL);
        if (_output >= 0) close(_output);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    /// The address from "listening on URL", or empty if it said nothing within 20 s.
    std::string Url() {
        std::string line;
        auto start = Steady::now();
        while (Steady::now() - start < std::chrono::seconds(20)) {
            pollfd ready{.fd = _output, .events = POLLIN, .revents = 0};
            if (poll(&ready, 1, 100) <= 0) continue;
            char c = 0;
            if (read(_output, &c, 1) != 1) break;
            if (c != '\n') {
                line += c;
            } else if (line.starts_with("listening on ")) {
                return line.substr(13);
            } else {
                line.clear();
            }
        }
        return {};
    }

    /// How it ended, once it has.
    int Kill(int signal) {
        if (_pid <= 0) return -1;
        kill(_pid, signal);
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = 0;
        return status;
    }

private:
    pid_t _pid = 0;
    int _output = -1;
};

/// One request through the game's own client, polled as a frame would.
HttpReply Exchange(Http& http, HttpMethod method, const std::string& url, std::string body = {},
                   std::string_view token = {}) {
    HttpRequest request{.method = method, .url = url, .body = std::move(body), .timeoutSeconds = 10};
    if (method == HttpMethod::Post) request.headers.emplace_back("Content-Type", "application/json");
    if (!token.empty()) request.headers.emplace_back("Authorization", fmt::format("Bearer {}", token));
    HttpReply reply = http.Send(std::move(request));
    while (!reply.Done()) {
        http.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return reply;
}

std::string Upload(int64_t gold, const std::string& deviceId, const std::string& sessionToken) {
    return fmt::format(R"({{"saveData":{{"gold":{},"level":3}},"requestId":"{}","deviceId":"{}","sessionToken":"{}"}})",
                       gold, gold, deviceId, sessionToken);
}

TEST(ServerProcess, AKilledServerHasKeptEverySaveItAnswered) {
    TemporaryFolder folder;
    std::filesystem::path data = folder / "data";
    std::string deviceId = "desk";
    std::string idToken;
    std::string last;
    {
        ServerProcess running(data, folder);
        std::string url = running.Url();
        ASSERT_FALSE(url.empty()) << ReadFile(folder / "server-log.txt");
        EXPECT_TRUE(url.starts_with("http://127.0.0.1:")) << url;

        auto [code, said] =
            RunToEnd({OSTRAS_SERVER_PROGRAM, "--data", data.string(), "serve", "--listen", "127.0.0.1:0"}, folder);
        EXPECT_EQ(code, 1);
        EXPECT_NE(said.find("another server is already using"), std::string::npos) << said;

        CurlHttp http;
        HttpReply guest = Exchange(http, HttpMethod::Post, url + "/identity/guest", "{}");
        ASSERT_TRUE(guest.Succeeded()) << guest.Error() << guest.Text();
        idToken = json::Read<SignInReply>(guest.Text())->idToken;
        HttpReply login = Exchange(http, HttpMethod::Post, url + "/auth/login",
                                   R"({"deviceId":"desk","force":false,"appVersion":"1.0.0"})", idToken);
        ASSERT_TRUE(login.Succeeded()) << login.Text();
        std::string session = json::Read<ServerLoginResponse>(login.Text())->sessionToken;
        const std::string uid = json::Read<ServerLoginResponse>(login.Text())->uid;

        // The operator works on the running server's database.
        auto [opened, told] = RunToEnd({OSTRAS_SERVER_PROGRAM, "--data", data.string(), "announce", "Hello"}, folder);
        EXPECT_EQ(opened, 0) << told;
        HttpReply config = Exchange(http, HttpMethod::Get, url + "/config");
        EXPECT_EQ(json::Read<ServerConfigResponse>(config.Text())->announcement.text, "Hello");
        // The operator's mail arrives beside the day's gift of the shipped content.
        auto [mailed, wrote] =
            RunToEnd({OSTRAS_SERVER_PROGRAM, "--data", data.string(), "mail", uid, "diamond", "5"}, folder);
        EXPECT_EQ(mailed, 0) << wrote;
        HttpReply inbox = Exchange(http, HttpMethod::Get, url + "/mail/inbox", {}, idToken);
        ASSERT_TRUE(inbox.Succeeded()) << inbox.Text();
        std::vector<MailEntry> mails = json::Read<MailInboxResponse>(inbox.Text())->mails;
        ASSERT_EQ(mails.size(), 2u) << inbox.Text();
        EXPECT_EQ(mails[1].reward_item_id, "diamond");
        EXPECT_EQ(mails[0].reward_item_id, "universal_dungeon_ticket");

        for (int64_t gold = 1; gold <= 40; ++gold) {
            HttpReply saved = Exchange(http, HttpMethod::Post, url + "/player/save",
                                       Upload(gold * 1'000'000'007LL, deviceId, session), idToken);
            ASSERT_TRUE(saved.Succeeded()) << gold << ": " << saved.Text();
            last = fmt::format(R"({{"gold":{},"level":3}})", gold * 1'000'000'007LL);
        }
        // Killed the moment the last answer is in, before anything could tidy up.
        int status = running.Kill(SIGKILL);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    ServerProcess again(data, folder);
    std::string url = again.Url();
    ASSERT_FALSE(url.empty()) << ReadFile(folder / "server-log.txt");
    {
        CurlHttp http;
        HttpReply loaded = Exchange(http, HttpMethod::Get, url + "/player/load", {}, idToken);
        ASSERT_TRUE(loaded.Succeeded()) << loaded.Text();
        EXPECT_EQ(json::Read<ServerSaveResponse>(loaded.Text())->saveData, last);
    }
    // With the client's connection closed, a stop it is asked for is quick and clean.
    auto asked = Steady::now();
    EXPECT_EQ(again.Kill(SIGTERM), 0);
    EXPECT_LT(Steady::now() - asked, std::chrono::seconds(2));
}

/// A blocking request that trusts one certificate: the game's client trusts only the system's.
struct Fetched {
    long status = 0;
    std::string body;
    std::string error;
};

size_t Collect(char* data, size_t size, size_t count, void* into) {
    static_cast<std::string*>(into)->append(data, size * count);
    return size * count;
}

Fetched Fetch(const std::string& url, const std::filesystem::path& trusted, const char* body = nullptr,
              std::string_view token = {}) {
    Fetched fetched;
    CURL* easy = curl_easy_init();
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    std::string authorization = fmt::format("Authorization: Bearer {}", token);
    if (!token.empty()) headers = curl_slist_append(headers, authorization.c_str());
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_CAINFO, trusted.c_str());
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &fetched.body);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
    if (body) curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body);
    if (curl_easy_perform(easy) == CURLE_OK) {
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &fetched.status);
    } else {
        fetched.error = error;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
    return fetched;
}

TEST(ServerProcess, ServesHttpsWithTheCertificateItIsGiven) {
    TemporaryFolder folder;
    std::filesystem::path certificate = folder / "certificate.pem";
    std::filesystem::path key = folder / "key.pem";
    auto [made, said] =
        RunToEnd({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                  "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                  key.string(), "-out", certificate.string()},
                 folder);
    if (made != 0)
        GTEST_SKIP() << "The openssl command could not make a test certificate, so HTTPS goes untested here: " << said;

    std::filesystem::path data = folder / "data";
    std::vector<std::string> tls{"--cert", certificate.string(), "--key", key.string()};
    std::string idToken;
    std::string last;
    {
        ServerProcess running(data, folder, tls);
        std::string url = running.Url();
        ASSERT_TRUE(url.starts_with("https://127.0.0.1:")) << url << ReadFile(folder / "server-log.txt");
        Fetched guest = Fetch(url + "/identity/guest", certificate, "{}");
        ASSERT_EQ(guest.status, 200) << guest.error << guest.body;
        idToken = json::Read<SignInReply>(guest.body)->idToken;
        Fetched login = Fetch(url + "/auth/login", certificate, R"({"deviceId":"desk","appVersion":"1.0.0"})", idToken);
        ASSERT_EQ(login.status, 200) << login.error << login.body;
        std::string session = json::Read<ServerLoginResponse>(login.body)->sessionToken;
        for (int64_t gold = 1; gold <= 10; ++gold) {
            std::string upload = Upload(gold, "desk", session);
            Fetched saved = Fetch(url + "/player/save", certificate, upload.c_str(), idToken);
            ASSERT_EQ(saved.status, 200) << saved.error << saved.body;
            last = fmt::format(R"({{"gold":{},"level":3}})", gold);
        }
        running.Kill(SIGKILL);
    }
    ServerProcess again(data, folder, tls);
    std::string url = again.Url();
    ASSERT_FALSE(url.empty()) << ReadFile(folder / "server-log.txt");
    Fetched loaded = Fetch(url + "/player/load", certificate, nullptr, idToken);
    ASSERT_EQ(loaded.status, 200) << loaded.error << loaded.body;
    EXPECT_EQ(json::Read<ServerSaveResponse>(loaded.body)->saveData, last);
}

} // namespace
} // namespace ostras
