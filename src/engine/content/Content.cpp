/*
 * Finds the content folder from the running program's own path, lists the JSON files in it and
 * reads their text. Paths stay relative to the root, so that messages can name a file the same way
 * everywhere.
 */
#include "engine/content/Content.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace ostras {

const std::filesystem::path& Content::Root() {
    // Worked out on the first call and kept from then on.
    static const std::filesystem::path root = [] {
        std::error_code error;
        std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        // Without the link (no /proc), the source tree's own folder, for a program started from it.
        if (error) return std::filesystem::path("content");
        // Drops the program's name and its folder: build/dev/bin/game gives
        // build/dev/share/content.
        return program.parent_path().parent_path() / "share" / "content";
    }();
    return root;
}

std::vector<std::filesystem::path> Content::JsonFiles(const std::filesystem::path& root,
                                                      const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    const auto options = std::filesystem::directory_options::follow_directory_symlink;
    // A missing folder sets `error` here instead of throwing, and the loop is not entered.
    for (std::filesystem::recursive_directory_iterator entry(root / folder, options, error), end;
         !error && entry != end; entry.increment(error)) {
        if (entry->is_regular_file(error) && entry->path().extension() == ".json")
            files.push_back(std::filesystem::relative(entry->path(), root, error));
    }
    // The order of a directory walk is unspecified.
    std::ranges::sort(files);
    return files;
}

Result<std::string> Content::ReadText(const std::filesystem::path& root, const std::filesystem::path& relative) {
    std::ifstream file(root / relative, std::ios::binary);
    if (!file) return Failure{Name(relative) + ": cannot be opened"};
    std::ostringstream text;
    text << file.rdbuf();
    // An empty file sets a failure on `text` only, and so reads as an empty string.
    if (file.bad()) return Failure{Name(relative) + ": cannot be read"};
    return text.str();
}

} // namespace ostras
