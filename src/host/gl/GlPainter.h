#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/ui/paint/DrawList.h"
#include "engine/ui/paint/TextAtlas.h"
#include "host/gl/GlIcons.h"

namespace ostras {

/// Draws a frame's DrawList with OpenGL ES 3. Every box is one instance of one shader, which works out its rounded
/// corners, border, gradient and fill from a signed distance, so edges are smooth at any size. Boxes go in the
/// list's order, batched while they share their clip and pages: a screen full of cells is a handful of draw calls.
class GlPainter {
public:
    struct Stats {
        int boxes = 0;
        int drawCalls = 0;
    };

    /// Needs a current context. Icons come from `contentRoot`/icons/NAME.svg. A shader the GL refuses is an error
    /// line and nothing.
    static std::unique_ptr<GlPainter> Create(const std::filesystem::path& contentRoot);
    ~GlPainter();
    GlPainter(const GlPainter&) = delete;
    GlPainter& operator=(const GlPainter&) = delete;

    /// Draws over what the bound framebuffer holds, which is `width` by `height` pixels. Uploads first what the
    /// glyph atlas gained since the last frame.
    void Draw(const DrawList& list, TextAtlas& atlas, int width, int height);
    const Stats& LastFrame() const { return _stats; }

private:
    struct Instance {
        float rect[4];
        float uv[4];
        float color[4];
        float color2[4];
        float border[4];
        float shape[4];
        float modes[4];
    };

    struct Batch {
        uint32_t first = 0;
        uint32_t count = 0;
        int glyphPage = -1;
        int iconPage = -1;
        uint32_t clip = 0;
    };

    explicit GlPainter(const std::filesystem::path& contentRoot) : _icons(contentRoot / "icons") {}
    void Upload(TextAtlas& atlas);
    void Collect(const DrawList& list, const TextAtlas& atlas);

    GlIcons _icons;
    uint32_t _program = 0;
    uint32_t _vertexArray = 0;
    uint32_t _buffer = 0;
    uint32_t _blank = 0;
    int _viewportUniform = -1;
    std::vector<uint32_t> _glyphPages;
    std::vector<Instance> _instances;
    std::vector<Batch> _batches;
    Stats _stats;
};

} // namespace ostras
