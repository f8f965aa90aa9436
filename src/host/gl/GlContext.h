#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace ostras {

struct GlContextOptions {
    int width = 1280;
    int height = 720;
    /// A shown, resizable window for play; otherwise a hidden one, only there to hold the context for pictures.
    bool visible = false;
    std::string title = "Vharic Ostras";
};

/// A window with an OpenGL ES 3 context current on it. Without a display a hidden one still opens through SDL's
/// offscreen driver (EGL, no X). When there is no display or no GL at all it is one clear error line and nothing,
/// and the program exits with a failure.
class GlContext {
public:
    static std::unique_ptr<GlContext> Open(const GlContextOptions& options = {});
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    SDL_Window* Window() const { return _window; }
    /// The window's size in pixels, which a high-density screen makes larger than its size in points.
    void DrawableSize(int& width, int& height) const;
    void Present();

private:
    GlContext() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
};

/// The most samples a pixel the GL makes of a buffer of `format` (GL_RGBA8, say) that are no more than `asked`; 0 for
/// one sample. A GL offers only some counts, and rounds any other up to the next it has; rounding down instead keeps
/// a preset from costing what the one above it does (software GL makes 4 of 2, the cost of High Fidelity, so Balanced
/// there draws one). Needs a current context.
int SamplesAtMost(int asked, uint32_t format);

/// A picture drawn off screen, at a fixed size, that can be read back: the screenshots of play scripts and tests.
class GlFrame {
public:
    /// Needs a current context; an error line and nothing when the GL refuses.
    static std::unique_ptr<GlFrame> Create(int width, int height);
    ~GlFrame();
    GlFrame(const GlFrame&) = delete;
    GlFrame& operator=(const GlFrame&) = delete;

    /// Draws into this frame from now on, over its whole size.
    void Bind();
    int Width() const { return _width; }
    int Height() const { return _height; }
    /// RGBA bytes, top row first.
    std::vector<uint8_t> ReadPixels() const;
    /// Writes an opaque PNG; an error line and false when it cannot.
    bool SavePng(const std::filesystem::path& file) const;

private:
    GlFrame() = default;

    int _width = 0;
    int _height = 0;
    uint32_t _framebuffer = 0;
    uint32_t _colour = 0;
};

} // namespace ostras
