/*
 * Exercises the desktop's device services: a stable id, the clipboard and opening web addresses.
 * The id is derived from the machine's id file, or made once and kept in the data folder when that
 * file has none to give. The clipboard changes over to SDL's once its video subsystem is up.
 * Addresses go to a script that takes the place of `xdg-open`, found through a `PATH` that the
 * fixture sets.
 */
#include "host/services/DesktopDevice.h"

#include <chrono>
#include <regex>
#include <thread>

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/Log.h"
#include "tests/host/services/TemporaryFolder.h"

namespace ostras {
namespace {

constexpr const char* MACHINE_ID = "4f1c2a9e0b7d46e8a3c5f60718293a4b";

// The whole text must match, in lower case, with groups of 8, 4, 4, 4 and 12 digits.
bool IsGuidForm(const std::string& text) {
    return std::regex_match(text, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
}

TEST(DesktopDevice, TheIdComesFromTheMachinesIdWithoutShowingIt) {
    TemporaryFolder folder;
    WriteFile(folder / "machine-id", std::string(MACHINE_ID) + "\n");
    WriteFile(folder / "other-machine-id", "0123456789abcdef0123456789abcdef\n");

    std::string id = DesktopDevice(folder / "data", folder / "machine-id").Id();
    EXPECT_TRUE(IsGuidForm(id)) << id;
    // Another data folder with the same machine file gives the same id, so the id cannot come from
    // anything stored beside the data.
    EXPECT_EQ(DesktopDevice(folder / "elsewhere", folder / "machine-id").Id(), id) << "the same on every launch";
    EXPECT_NE(DesktopDevice(folder / "data", folder / "other-machine-id").Id(), id);
    // Without its hyphens the id has 32 digits like the machine's own. An id that merely regrouped
    // them, as in `4f1c2a9e-0b7d-...`, would turn back into `MACHINE_ID` here and fail.
    std::string digits = std::regex_replace(id, std::regex("-"), "");
    EXPECT_NE(digits, MACHINE_ID);
    EXPECT_EQ(std::string(MACHINE_ID).find(digits.substr(0, 8)), std::string::npos) << "no piece of it either";
    EXPECT_FALSE(std::filesystem::exists(folder / "data" / "device-id")) << "nothing to keep";
}

TEST(DesktopDevice, WithoutAMachineIdOneIsMadeOnceAndKept) {
    TemporaryFolder folder;
    WriteFile(folder / "empty-machine-id", "uninitialized\n");
    for (const auto& machineId : {folder / "no-such-file", folder / "empty-machine-id"}) {
        // Each case has its own data folder, such as `data-no-such-file`, so neither finds the id
        // the other has kept.
        std::filesystem::path data = folder / ("data-" + machineId.filename().string());
        std::string made = DesktopDevice(data, machineId).Id();
        EXPECT_TRUE(IsGuidForm(made)) << made;
        EXPECT_EQ(ReadFile(data / "device-id"), made + "\n");
        EXPECT_EQ(DesktopDevice(data, machineId).Id(), made) << "kept for the next launch";

        // A kept file that does not hold an id is replaced by a newly made one.
        WriteFile(data / "device-id", "not an id");
        std::string remade = DesktopDevice(data, machineId).Id();
        EXPECT_TRUE(IsGuidForm(remade)) << remade;
        EXPECT_NE(remade, made);
    }
    // Two folders on one machine end up with different ids, so a made id is no fixed fallback.
    EXPECT_NE(ReadFile(folder / "data-no-such-file" / "device-id"),
              ReadFile(folder / "data-empty-machine-id" / "device-id"));
}

TEST(DesktopDevice, UsesTheSystemClipboardOnceVideoIsUpAndItsOwnBefore) {
    TemporaryFolder folder;
    DesktopDevice device(folder.Path());
    EXPECT_EQ(device.Clipboard(), "");
    device.SetClipboard("UID: 1234-5678");
    EXPECT_EQ(device.Clipboard(), "UID: 1234-5678");

    // SDL reads this variable when video starts, so it has to be set first. The offscreen driver
    // needs no display.
    ScopedEnvironment driver("SDL_VIDEODRIVER", "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    device.SetClipboard("UID: 8765-4321");
    // SDL hands over a copy that the caller must release with `SDL_free`.
    char* system = SDL_GetClipboardText();
    EXPECT_STREQ(system, "UID: 8765-4321");
    SDL_free(system);
    // Goes past the device, so the next check fails if `Clipboard` returns the text it last set
    // itself.
    SDL_SetClipboardText("pasted from elsewhere");
    EXPECT_EQ(device.Clipboard(), "pasted from elsewhere");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

/// Puts a stand-in xdg-open first on the path, which writes down the arguments it was given.
class OpenUrlTest : public testing::Test {
protected:
    OpenUrlTest() {
        std::filesystem::create_directories(_folder / "bin");
        // The script writes the number of arguments and then one argument a line. It writes to a
        // temporary name and renames it, so `Arguments` never reads a half-written file. `mv` has
        // its full path because `PATH` holds only the `bin` folder.
        WriteFile(_folder / "bin" / "xdg-open",
                  fmt::format("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '{0}/arguments.tmp'\n"
                              "/bin/mv '{0}/arguments.tmp' '{0}/arguments'\n",
                              _folder.Path().string()));
        chmod((_folder / "bin" / "xdg-open").c_str(), 0755);
    }

    /// What the stand-in was given, once it has run.
    std::string Arguments() {
        // The script runs as a process of its own, so its file may appear after `OpenUrl` has
        // returned; the wait ends after ten seconds.
        auto start = std::chrono::steady_clock::now();
        while (!std::filesystem::exists(_folder / "arguments") &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return ReadFile(_folder / "arguments");
    }

    // Order matters: `_path` needs the folder's name, and it is undone before the folder is
    // destroyed.
    TemporaryFolder _folder;
    ScopedEnvironment _path{"PATH", (_folder / "bin").c_str()};
    DesktopDevice _device{_folder / "data"};
};

TEST_F(OpenUrlTest, HandsTheAddressOverAsOneArgumentWithoutAShell) {
    // In a shell, this would run a command and start a second argument.
    std::string url = "https://example.com/store?id=1;touch${IFS}owned&x=$(touch${IFS}owned)'\"|`touch${IFS}owned`";
    EXPECT_TRUE(_device.OpenUrl(url));
    // The leading 1 is the argument count. `${IFS}` in the address would give a shell its blanks
    // without a real space, which `OpenUrl` refuses.
    EXPECT_EQ(Arguments(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists("owned"));
}

TEST_F(OpenUrlTest, RefusesWhatIsNotAWebAddressAndSaysWhenItCannotOpen) {
    log::Recording log;
    for (const char* url : {"file:///etc/passwd", "https://example.com/a b", "-https://example.com", "mailto:a@b.c"})
        EXPECT_FALSE(_device.OpenUrl(url)) << url;
    EXPECT_EQ(log.Count("Refused to open"), 4);
    // Gives a script started by mistake time to leave its file.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(std::filesystem::exists(_folder / "arguments")) << "nothing was started";

    // The data folder holds no `xdg-open`, so a valid address now fails at the start of the
    // program.
    ScopedEnvironment nowhere("PATH", (_folder / "data").c_str());
    EXPECT_FALSE(_device.OpenUrl("https://example.com/"));
    EXPECT_TRUE(log.Contains("Could not start xdg-open"));
}

} // namespace
} // namespace ostras
