/*
 * Keeps one signed-in user between launches, as JSON in a file once a data folder is named, and in
 * process memory until then. Read, Write and Clear share one Remembered record and ask File() at
 * each call which place applies, so UseFolder has to run before the first Read for a session on
 * disk to be found. A failed Read gives nothing, and a failed Write gives false.
 */
#include "game/frame/account/CirrelSessionStore.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "base/Log.h"
#include "engine/scene/Engine.h"

namespace ostras {
namespace fs = std::filesystem;
namespace {

constexpr fs::perms OWNER_ONLY_FOLDER = fs::perms::owner_all;
constexpr fs::perms OWNER_ONLY_FILE = fs::perms::owner_read | fs::perms::owner_write;

struct Remembered {
    std::optional<fs::path> folder;
    std::optional<CirrelUser> inMemory;
    bool resetAtShutdown = false;
};

// Every access goes through here, so the first use registers the reset. Assigning {} at shutdown
// also clears resetAtShutdown, so a use after that registers again.
Remembered& TheSession() {
    static Remembered remembered;
    if (!remembered.resetAtShutdown) {
        remembered.resetAtShutdown = true;
        Engine::AtShutdown([] { TheSession() = {}; });
    }
    return remembered;
}

// Any bit for group or others counts, execute included: 0644 leaves 0044 and gives true, 0600
// leaves nothing and gives false.
bool OthersMayTouch(fs::perms permissions) {
    return (permissions & (fs::perms::group_all | fs::perms::others_all)) != fs::perms::none;
}

} // namespace

void CirrelSessionStore::UseFolder(fs::path dataFolder) {
    TheSession().folder = std::move(dataFolder);
}

std::optional<fs::path> CirrelSessionStore::File() {
    const Remembered& remembered = TheSession();
    if (!remembered.folder) return std::nullopt;
    return *remembered.folder / "account" / "session.json";
}

std::optional<CirrelUser> CirrelSessionStore::Read() {
    std::optional<fs::path> file = File();
    if (!file) return TheSession().inMemory;
    std::error_code error;
    fs::file_status status = fs::status(*file, error);
    // A missing file, as on a first launch, ends here without a warning.
    if (error || !fs::is_regular_file(status)) return std::nullopt;
    if (OthersMayTouch(status.permissions())) {
        log::Warning("[Auth] The remembered session was readable by others; it is private again");
        fs::permissions(*file, OWNER_ONLY_FILE, fs::perm_options::replace, error);
    }
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    Result<CirrelUser> user = json::Read<CirrelUser>(text.str());
    if (!user || user->userId.empty() || user->refreshToken.empty()) {
        log::Warning("[Auth] The remembered session could not be read ({}); signing in afresh",
                     user ? "it names no user" : user.error);
        return std::nullopt;
    }
    return *std::move(user);
}

bool CirrelSessionStore::Write(const CirrelUser& user) {
    std::optional<fs::path> file = File();
    if (!file) {
        TheSession().inMemory = user;
        return true;
    }
    Result<std::string> text = json::Write(user);
    if (!text) {
        log::Warning("[Auth] The session could not be written: {}", text.error);
        return false;
    }
    std::error_code error;
    const fs::path folder = file->parent_path();
    fs::create_directories(folder, error);
    // Private before anything goes in: whatever is created inside can then be opened by its owner only.
    if (!error) fs::permissions(folder, OWNER_ONLY_FOLDER, fs::perm_options::replace, error);
    const fs::path staged = folder / "session.json.new";
    if (!error) {
        // The file is created empty and narrowed to 0600 before the token goes in; opening it
        // again with trunc keeps its mode.
        std::ofstream out(staged, std::ios::binary | std::ios::trunc);
        out.close();
        fs::permissions(staged, OWNER_ONLY_FILE, fs::perm_options::replace, error);
    }
    if (!error) {
        std::ofstream out(staged, std::ios::binary | std::ios::trunc);
        out << *text;
        out.close();
        // Checked after close, because buffered bytes may fail to reach the disk only then; on
        // failure the old session.json stays in place.
        if (!out) error = std::make_error_code(std::errc::io_error);
    }
    if (!error) fs::rename(staged, *file, error);
    if (error) {
        log::Warning("[Auth] The session could not be kept in {}: {}", file->string(), error.message());
        fs::remove(staged, error);
        return false;
    }
    return true;
}

void CirrelSessionStore::Clear() {
    Remembered& remembered = TheSession();
    // Cleared even when a folder is set, since a user written before UseFolder is still held here.
    remembered.inMemory.reset();
    if (std::optional<fs::path> file = File()) {
        std::error_code error;
        // Removing a file that is not there is no error, so clearing twice stays quiet.
        fs::remove(*file, error);
        if (error) log::Warning("[Auth] The remembered session could not be removed: {}", error.message());
    }
}

} // namespace ostras
