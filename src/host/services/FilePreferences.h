#pragma once

#include <filesystem>

#include "engine/services/Preferences.h"

namespace ostras {

/// The preferences kept in a JSON file in the game's data folder. A save writes a temporary file beside it and
/// renames it over the old one, so that a crash mid-save leaves the old file whole. A file that cannot be read
/// gives one warning and the defaults, and stays as it is until the next save replaces it.
class FilePreferences final : public Preferences {
public:
    explicit FilePreferences(std::filesystem::path file);

    bool Save() override;
    const std::filesystem::path& File() const { return _file; }

private:
    std::filesystem::path _file;
};

} // namespace ostras
