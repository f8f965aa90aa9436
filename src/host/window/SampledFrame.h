#pragma once

#include <cstdint>

namespace ostras {

/// The window's frame drawn with several samples a pixel, for smooth edges on what the 3D renderer draws. A frame
/// is drawn into multisampled colour and depth buffers, which are resolved into the window's own framebuffer
/// before it is shown. With no samples asked for it holds nothing, and drawing goes straight to the window. Needs
/// the window's context current.
class SampledFrame {
public:
    SampledFrame() = default;
    ~SampledFrame();
    SampledFrame(const SampledFrame&) = delete;
    SampledFrame& operator=(const SampledFrame&) = delete;

    /// Makes it `samples` a pixel (the most the GL makes that are no more: `SamplesAtMost`) and `width` by `height`
    /// pixels, if it is not already. Buffers the GL refuses are one warning, and then the frame draws with one sample.
    void Prepare(int samples, int width, int height);
    /// Draws into the frame from now on, over its whole size.
    void Bind() const;
    /// Copies what was drawn into the window's framebuffer, which is then ready to be shown.
    void Resolve() const;
    /// Samples a pixel as the GL made them; 0 when drawing goes straight to the window.
    int Samples() const { return _samples; }

private:
    void Release();

    int _asked = -1;
    int _samples = 0;
    int _width = 0;
    int _height = 0;
    uint32_t _framebuffer = 0;
    uint32_t _colour = 0;
    uint32_t _depth = 0;
};

} // namespace ostras
