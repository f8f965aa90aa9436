/*
 * Gives the game a stable device id, the clipboard and a way to open web pages on a Linux desktop.
 * The id is worked out on first use and then remembered: a hash of the machine's id if that is
 * usable, otherwise a random one kept in the data folder. The clipboard goes through SDL while its
 * video is running and through a plain string when it is not. Pages are handed to xdg-open as a
 * separate process.
 */
#include "host/services/DesktopDevice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <span>
#include <thread>

#include <SDL.h>
#include <fcntl.h>
#include <sodium.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/Log.h"

extern char** environ;

namespace ostras {
namespace {

// Mixed into the machine's id, so that ours matches no other program's.
constexpr std::string_view DEVICE_ID_KEY = "vharic-ostras device id 1";

// Dashes go in before bytes 4, 6, 8 and 10, which gives groups of 8, 4, 4, 4 and 12 digits: 36
// characters, with dashes at 8, 13, 18 and 23, where IsGuidText expects them.
std::string GuidText(std::span<const unsigned char, 16> bytes) {
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += fmt::format("{:02x}", bytes[i]);
    }
    return text;
}

bool IsHex(std::string_view text) {
    return !text.empty() &&
           std::ranges::all_of(text, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

bool IsGuidText(std::string_view text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !IsHex(text.substr(i, 1))) return false;
    }
    return true;
}

// A file that is missing or cannot be read gives an empty line, which both callers turn down as an
// id.
std::string FirstLine(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::string line;
    std::getline(stream, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

// A keyed hash, so the same machine gives the same id at each start. Changing the key or the
// length of the hash would give every such machine a new id.
std::string HashedMachineId(std::string_view machineId) {
    std::array<unsigned char, 16> hash{};
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(machineId.data()),
                       machineId.size(), reinterpret_cast<const unsigned char*>(DEVICE_ID_KEY.data()),
                       DEVICE_ID_KEY.size());
    return GuidText(hash);
}

/// The id kept in the data folder, made now if there is none.
std::string KeptId(const std::filesystem::path& file) {
    std::string kept = FirstLine(file);
    if (IsGuidText(kept)) return kept;
    std::array<unsigned char, 16> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    std::string made = GuidText(bytes);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    if (!error) {
        std::ofstream stream(temporary, std::ios::trunc);
        stream << made << '\n';
        stream.close();
        // Checked after close, so that a write which fails only when flushed, as on a full disk,
        // is caught too.
        if (!stream) error = std::make_error_code(std::errc::io_error);
    }
    // The rename replaces the file in one step, so a run cut short while writing does not leave
    // half an id under the real name.
    if (!error) std::filesystem::rename(temporary, file, error);
    // The id still serves for this run, but the next start will make another.
    if (error) log::Warning("[Device] Could not keep the device id in {}: {}", file.string(), error.message());
    return made;
}

} // namespace

DesktopDevice::DesktopDevice(std::filesystem::path dataFolder, std::filesystem::path machineIdFile)
    : _dataFolder(std::move(dataFolder)), _machineIdFile(std::move(machineIdFile)) {
    if (sodium_init() < 0) log::Error("[Device] The hashing library did not start");
}

std::string DesktopDevice::Id() const {
    if (!_id) {
        // systemd's form: 32 hexadecimal digits.
        std::string machineId = FirstLine(_machineIdFile);
        // Anything else falls back to the kept id, such as the 13 letters of "uninitialized".
        bool usable = machineId.size() == 32 && IsHex(machineId) && machineId != std::string(32, '0');
        _id = usable ? HashedMachineId(machineId) : KeptId(_dataFolder / "device-id");
    }
    return *_id;
}

std::string DesktopDevice::Clipboard() const {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return _clipboard;
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

void DesktopDevice::SetClipboard(std::string_view text) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        _clipboard = text;
        return;
    }
    // SDL wants a terminated string, which a view need not be, hence the copy.
    if (SDL_SetClipboardText(std::string(text).c_str()) != 0)
        log::Warning("[Device] Could not set the clipboard: {}", SDL_GetError());
}

bool DesktopDevice::OpenUrl(std::string_view url) {
    if (!IsWebAddress(url)) {
        log::Warning("[Device] Refused to open {:?}: not an http or https address", url);
        return false;
    }
    std::string program = "xdg-open";
    std::string address(url);
    // No shell is involved: the address is a single argument, whatever characters it holds. The
    // list must end in null.
    std::array<char*, 3> arguments{program.data(), address.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets an empty input, so it cannot read from the game's terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    // posix_spawnp returns the error number itself, so that is what strerror is given, not errno.
    int failed = posix_spawnp(&child, program.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        log::Warning("[Device] Could not start xdg-open: {}", std::strerror(failed));
        return false;
    }
    // The browser outlives the call; someone has to collect xdg-open when it ends.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    // True means that xdg-open started, not that a page was shown.
    return true;
}

} // namespace ostras
