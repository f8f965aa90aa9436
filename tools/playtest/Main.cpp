// ostras-playtest: plays the game from a script, without a window or a display.
//
//   ostras-playtest [--seed N] [--record FILE] [--shots DIR] [--screen WxH] SCRIPT   (SCRIPT `-` reads standard input)
//
// Exits 0 when every command did what it says, 1 at the first that did not (naming its line and what was on screen),
// and 2 when the script cannot be read or has bad lines (each named).
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "tools/playtest/Runner.h"
#include "tools/playtest/Script.h"
#include "tools/playtest/TestScenes.h"

namespace {

/// share/ beside the program's bin/, wherever it was started from.
std::filesystem::path ShareFolder(const char* argument) {
    std::error_code error;
    std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
    if (error) program = std::filesystem::absolute(argument, error);
    return program.parent_path().parent_path() / "share";
}

/// "2520x1080": a screen's width and height in pixels, each at least a phone's shorter side would be, at most 8K.
std::optional<ostras::Vec2> ScreenOf(const std::string& text) {
    constexpr int SMALLEST = 320;
    constexpr int LARGEST = 7680;
    int width = 0;
    int height = 0;
    const char* end = text.data() + text.size();
    const auto [afterWidth, widthError] = std::from_chars(text.data(), end, width);
    if (widthError != std::errc() || afterWidth == end || *afterWidth != 'x') return std::nullopt;
    const auto [afterHeight, heightError] = std::from_chars(afterWidth + 1, end, height);
    if (heightError != std::errc() || afterHeight != end) return std::nullopt;
    if (width < SMALLEST || height < SMALLEST || width > LARGEST || height > LARGEST) return std::nullopt;
    return ostras::Vec2{static_cast<float>(width), static_cast<float>(height)};
}

bool ReadScript(const std::string& path, std::string& text) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return !std::cin.bad();
    }
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream read;
    read << file.rdbuf();
    text = std::move(read).str();
    return !file.bad();
}

} // namespace

int main(int argc, char** argv) {
    using namespace ostras::playtest;

    CLI::App app{"Plays Vharic Ostras from a script, at 60 frames a game second, without a window."};
    std::string scriptPath;
    uint64_t seed = ostras::ServiceSet::DEFAULT_SEED;
    std::string shots;
    std::string record;
    std::string screen = "1280x720";
    app.add_option("--seed", seed, "Seeds the game's random numbers, and the server's")->capture_default_str();
    app.add_option("--record", record,
                   "Starts as a signed-in guest with this save record (missing keys take their defaults), which the "
                   "server holds");
    app.add_option("--shots", shots, "Where `look NAME` writes NAME.png, a picture of the screen");
    app.add_option("--screen", screen, "The screen's size in pixels, WIDTHxHEIGHT (2520x1080 is 21:9)")
        ->capture_default_str();
    app.add_option("SCRIPT", scriptPath, "The play script; - reads it from standard input")->required();
    CLI11_PARSE(app, argc, argv);

    const std::optional<ostras::Vec2> screenSize = ScreenOf(screen);
    if (!screenSize) {
        std::cerr << fmt::format("ostras-playtest: --screen takes WIDTHxHEIGHT, each 320 to 7680 pixels, not {}\n",
                                 screen);
        return 2;
    }
    const std::string name = scriptPath == "-" ? "stdin" : scriptPath;
    std::string source;
    if (!ReadScript(scriptPath, source)) {
        std::cerr << fmt::format("ostras-playtest: cannot read {}\n", name);
        return 2;
    }
    const Script script = ParseScript(source);
    if (!script.errors.empty()) {
        for (const ScriptError& error : script.errors)
            std::cerr << fmt::format("{}:{}: {}\n", name, error.line, error.message);
        return 2;
    }

    std::error_code error;
    const std::filesystem::path scriptFolder = scriptPath == "-"
                                                   ? std::filesystem::current_path(error)
                                                   : std::filesystem::absolute(scriptPath, error).parent_path();
    Runner runner({.share = ShareFolder(argv[0]),
                   .seed = seed,
                   .shots = shots,
                   .screen = *screenSize,
                   .scriptFolder = scriptFolder,
                   .record = record,
                   .registerTestScenes = RegisterTestScenes,
                   .out = &std::cout,
                   .log = &std::cerr});
    const RunResult result = runner.Run(script);
    if (result.passed) return 0;
    std::cerr << result.Describe(name);
    return 1;
}
