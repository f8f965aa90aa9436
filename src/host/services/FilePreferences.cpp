/*
 * Loads the preferences once, on construction, and writes them all back on Save. Reading is all or
 * nothing: ReadValues yields either the full set or a reason, and with a reason the store keeps
 * what it started with. Saving builds the text, writes and flushes a temporary file, renames it
 * over the old one and then flushes the folder, in that order.
 */
#include "host/services/FilePreferences.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <variant>

#include <fcntl.h>
#include <unistd.h>

#include "base/Json.h"
#include "base/Log.h"

namespace ostras {
namespace {

std::string SystemError() {
    return std::strerror(errno);
}

/// The values of a file's text, or why there are none.
std::variant<Preferences::Values, std::string> ReadValues(std::string_view text) {
    Result<json::Value> document = json::Parse(text);
    if (!document) return document.error;
    if (!document->IsObject()) return std::string("not a JSON object");
    Preferences::Values values;
    for (size_t i = 0; i < document->Size(); ++i) {
        const std::string& key = document->Keys()[i];
        const json::Value& value = document->Items()[i];
        if (auto text = value.AsString()) {
            values.emplace(key, std::string(*text));
        } else if (value.IsFractional()) {
            // Asked before the plain number case, so that 2.5 is kept as a float and 2 as an int.
            std::optional<float> number = value.AsFloat();
            if (!number) return fmt::format("'{}' is out of range", key);
            values.emplace(key, *number);
        } else if (value.GetKind() == json::Value::Kind::Number) {
            // The wider type catches what an int cannot hold: 3000000000 fits in 64 bits but is
            // refused here, and with it the whole file.
            std::optional<int64_t> number = value.AsInt64();
            if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
                return fmt::format("'{}' is out of range", key);
            values.emplace(key, static_cast<int>(*number));
        } else {
            return fmt::format("'{}' is {}, neither a number nor a text", key, value.Summary());
        }
    }
    return values;
}

struct ValueWriter {
    json::Writer& writer;
    void operator()(int value) const { writer.Signed(value); }
    void operator()(float value) const { writer.Float(value); }
    // Text that is not valid UTF-8 is written with replacement characters rather than failing the save.
    void operator()(const std::string& value) const { writer.String(value); }
};

/// Writes all of `text` to a new file at `path` and flushes it to the disk.
bool WriteWhole(const std::filesystem::path& path, const std::string& text, std::string& error) {
    // O_TRUNC empties a temporary file left by an earlier save; mode 0600 lets only the owner read
    // a newly made one.
    int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0) {
        error = SystemError();
        return false;
    }
    size_t written = 0;
    // A write may take only part: if 60 of 100 bytes go, the next one starts at 60 and asks for
    // 40.
    while (written < text.size()) {
        ssize_t step = write(file, text.data() + written, text.size() - written);
        if (step < 0 && errno == EINTR) continue;
        if (step <= 0) {
            error = SystemError();
            close(file);
            return false;
        }
        written += static_cast<size_t>(step);
    }
    // Flushed before Save renames it, or a crash could leave the new name on a file without its
    // contents. The reason is taken before close can change errno.
    bool flushed = fsync(file) == 0;
    if (!flushed) error = SystemError();
    return close(file) == 0 && flushed;
}

} // namespace

FilePreferences::FilePreferences(std::filesystem::path file) : _file(std::move(file)) {
    std::ifstream stream(_file, std::ios::binary);
    if (!stream) {
        std::error_code missing;
        // A missing file, as on a first run, gives no warning.
        if (std::filesystem::exists(_file, missing))
            log::Warning("[Prefs] Could not read {}; using the defaults", _file.string());
        return;
    }
    std::ostringstream text;
    text << stream.rdbuf();
    auto read = ReadValues(text.str());
    if (auto* why = std::get_if<std::string>(&read)) {
        log::Warning("[Prefs] {} is damaged ({}); using the defaults until the next save", _file.string(), *why);
        return;
    }
    _values = std::move(std::get<Values>(read));
}

bool FilePreferences::Save() {
    json::Writer writer;
    writer.BeginObject();
    for (const auto& [key, value] : _values) {
        writer.Key(key);
        std::visit(ValueWriter{writer}, value);
    }
    writer.EndObject();
    // Nothing unwritable gets into the store, so the text is always whole.
    std::string text = *std::move(writer).Finish() + "\n";

    // A failure to make the folder is not checked here: opening the temporary file then fails and
    // gives the reason.
    std::error_code made;
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), made);
    // Beside the target, so that the rename stays within one file system and replaces the old file
    // in one step.
    std::filesystem::path temporary = _file;
    temporary += ".tmp";
    std::string error;
    if (!WriteWhole(temporary, text, error) || std::rename(temporary.c_str(), _file.c_str()) != 0) {
        // Still empty when the rename or the closing failed, so errno holds the reason.
        if (error.empty()) error = SystemError();
        log::Warning("[Prefs] Could not save {}: {}", _file.string(), error);
        std::filesystem::remove(temporary, made);
        return false;
    }
    // The rename itself lasts only once the folder is on the disk.
    int folder = open(_file.has_parent_path() ? _file.parent_path().c_str() : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened does not fail the save, since the new file is already in
    // place.
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

} // namespace ostras
