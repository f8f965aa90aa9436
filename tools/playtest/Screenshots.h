#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

/// Writes the last frame as a picture of the screen, the world as the main camera sees it under the interface:
/// FOLDER/NAME.png, 1280×720. GL starts with the first picture, off screen through SDL's offscreen driver, so a run
/// that takes none needs no GL and no display. The painter outlives launches of the game, since the glyphs and icons it
/// holds belong to the process.
namespace ostras {
class GlContext;
class GlFrame;
class GlPainter;
class GlScene;
} // namespace ostras

namespace ostras::playtest {

class Screenshots {
public:
    Screenshots(std::filesystem::path folder, std::filesystem::path share);
    ~Screenshots();
    Screenshots(const Screenshots&) = delete;
    Screenshots& operator=(const Screenshots&) = delete;

    /// Why no picture was written, or nothing when it was.
    std::optional<std::string> Take(std::string_view name);

private:
    std::optional<std::string> Start();

    std::filesystem::path _folder;
    std::filesystem::path _share;
    std::unique_ptr<GlContext> _context;
    std::unique_ptr<GlPainter> _painter;
    std::unique_ptr<GlScene> _scene;
    std::unique_ptr<GlFrame> _frame;
    std::optional<std::string> _failed;
};

} // namespace ostras::playtest
