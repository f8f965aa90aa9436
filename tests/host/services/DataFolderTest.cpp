/*
 * Checks the order in which `ResolveDataFolder` picks its folder: a given path, then
 * `XDG_DATA_HOME`, then a folder under `HOME`. An empty given path counts as none, and an XDG
 * value that is empty or relative is passed over.
 */
#include "host/services/DataFolder.h"

#include <gtest/gtest.h>

#include "tests/host/services/TemporaryFolder.h"

namespace ostras {
namespace {

TEST(DataFolder, TheGivenFolderThenXdgThenHome) {
    ScopedEnvironment home("HOME", "/home/player");
    struct Case {
        std::optional<std::filesystem::path> given;
        const char* xdgDataHome;
        std::filesystem::path folder;
    };
    // A relative path is taken from the working directory and tidied, so `saves/../run1` becomes
    // `run1` directly beneath it.
    std::filesystem::path here = std::filesystem::current_path();
    for (const auto& [given, xdgDataHome, folder] :
         {Case{"/srv/ostras", "/xdg", "/srv/ostras"},
          {"saves/../run1", "/xdg", here / "run1"},
          {std::nullopt, "/xdg/data", "/xdg/data/vharic-ostras"},
          {"", "/xdg/data", "/xdg/data/vharic-ostras"},
          {std::nullopt, "relative/data", "/home/player/.local/share/vharic-ostras"},
          {std::nullopt, "", "/home/player/.local/share/vharic-ostras"},
          {std::nullopt, nullptr, "/home/player/.local/share/vharic-ostras"}}) {
        ScopedEnvironment xdg("XDG_DATA_HOME", xdgDataHome);
        EXPECT_EQ(ResolveDataFolder(given), folder) << (xdgDataHome ? xdgDataHome : "no XDG_DATA_HOME");
    }
}

} // namespace
} // namespace ostras
