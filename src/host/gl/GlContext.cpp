/*
 * Starts SDL's video, opens a window with an OpenGL ES 3 context, and draws pictures off screen
 * that can be read back or saved. GlContext::Open has to succeed first, because SamplesAtMost and
 * every GlFrame method that calls GL act on whichever context is current. A GlFrame is then
 * created, bound, drawn into and read, with SavePng going through ReadPixels. Each object frees
 * its own GL or SDL handles when it is destroyed, so frames have to go before the context.
 */
#include "host/gl/GlContext.h"

#include <algorithm>
#include <cstring>

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "base/Log.h"

namespace ostras {
namespace {

bool StartVideo(bool visible) {
    // A picture needs no screen: unless told otherwise, draw it off screen first, and on the display only if that
    // fails. A window for play needs the display.
    if (!visible && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        // The hint is held for this one attempt only. Left in place, it would also steer the
        // fallback below and any later start of a visible window.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (started) return true;
    }
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

} // namespace

std::unique_ptr<GlContext> GlContext::Open(const GlContextOptions& options) {
    if (!StartVideo(options.visible)) {
        log::Error("[Gl] No display to draw on: {}", SDL_GetError());
        return nullptr;
    }
    // Owned from here on, so each early return below also destroys whatever window and context
    // were made by then.
    std::unique_ptr<GlContext> context(new GlContext());
    // Video and the GL driver stay up for the rest of the process once started: unloading the driver with the last
    // window loses what it still holds, and the game opens them again when it is launched again in one process.
    static bool loaded = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)loaded;
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    uint32_t flags =
        SDL_WINDOW_OPENGL | (options.visible ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : SDL_WINDOW_HIDDEN);
    context->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
    if (context->_window) context->_context = SDL_GL_CreateContext(context->_window);
    // Creating the context also made it current, which glGetString needs. The first 11 characters
    // are compared: "OpenGL ES 3.2" passes, while "OpenGL ES 2.0" differs at the last of them and
    // is refused.
    const char* version = context->_context ? reinterpret_cast<const char*>(glGetString(GL_VERSION)) : nullptr;
    if (!version || std::strncmp(version, "OpenGL ES 3", 11) != 0) {
        log::Error("[Gl] No OpenGL ES 3 on the {} display: {}",
                   SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "unknown",
                   version ? version : SDL_GetError());
        return nullptr;
    }
    log::Info("[Gl] {} on {} ({})", version, reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              SDL_GetCurrentVideoDriver());
    return context;
}

GlContext::~GlContext() {
    // The context goes before the window it was made for. Video is not shut down here.
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
}

void GlContext::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
}

void GlContext::Present() {
    SDL_GL_SwapWindow(_window);
}

// With 4 and 8 on offer, asking for 6 gives 4, and asking for 2 gives 0 because nothing offered is
// small enough. The count starts at 0, so a query that GL rejects also ends in 0.
int SamplesAtMost(int asked, uint32_t format) {
    if (asked <= 1) return 0;
    int count = 0;
    glGetInternalformativ(GL_RENDERBUFFER, format, GL_NUM_SAMPLE_COUNTS, 1, &count);
    std::vector<int> offered(static_cast<size_t>(std::max(count, 0)));
    if (!offered.empty())
        glGetInternalformativ(GL_RENDERBUFFER, format, GL_SAMPLES, static_cast<int>(offered.size()), offered.data());
    int best = 0;
    for (int samples : offered)
        if (samples <= asked && samples > best) best = samples;
    return best > 1 ? best : 0;
}

std::unique_ptr<GlFrame> GlFrame::Create(int width, int height) {
    std::unique_ptr<GlFrame> frame(new GlFrame());
    frame->_width = width;
    frame->_height = height;
    glGenFramebuffers(1, &frame->_framebuffer);
    glGenRenderbuffers(1, &frame->_colour);
    glBindRenderbuffer(GL_RENDERBUFFER, frame->_colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, frame->_framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frame->_colour);
    // The size is tested as well as the completeness of the framebuffer. On refusal the destructor
    // deletes both GL objects; on success the new frame is left bound.
    if (width <= 0 || height <= 0 || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log::Error("[Gl] No off-screen picture of {}x{} pixels", width, height);
        return nullptr;
    }
    return frame;
}

GlFrame::~GlFrame() {
    glDeleteRenderbuffers(1, &_colour);
    glDeleteFramebuffers(1, &_framebuffer);
}

void GlFrame::Bind() {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    // GL keeps the viewport of the previous target, so it has to be set again along with the
    // framebuffer.
    glViewport(0, 0, _width, _height);
}

std::vector<uint8_t> GlFrame::ReadPixels() const {
    size_t pitch = static_cast<size_t>(_width) * 4;
    std::vector<uint8_t> upsideDown(pitch * static_cast<size_t>(_height));
    // This binding stays after the call, so later drawing lands in this frame until something else
    // is bound.
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.data());
    // GL's rows start at the bottom.
    std::vector<uint8_t> pixels(upsideDown.size());
    // In a frame 3 rows high, row 0 is copied from row 2, row 1 from itself and row 2 from row 0.
    for (int row = 0; row < _height; ++row)
        std::memcpy(&pixels[pitch * static_cast<size_t>(row)],
                    &upsideDown[pitch * static_cast<size_t>(_height - 1 - row)], pitch);
    return pixels;
}

bool GlFrame::SavePng(const std::filesystem::path& file) const {
    std::vector<uint8_t> pixels = ReadPixels();
    // Blending can leave alpha below 255 in the frame, which would make the PNG see-through in
    // places.
    for (size_t alpha = 3; alpha < pixels.size(); alpha += 4) pixels[alpha] = 255;
    // The surface borrows the bytes without copying them, so the pixels must outlive it. ABGR8888
    // names the bits of a 32-bit word, which on a little-endian machine are the bytes R, G, B, A.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), _width, _height, 32, _width * 4, SDL_PIXELFORMAT_ABGR8888);
    bool saved = surface && IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!saved) log::Error("[Gl] Cannot write {}: {}", file.string(), SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return saved;
}

} // namespace ostras
