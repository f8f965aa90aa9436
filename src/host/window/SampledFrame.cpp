/*
 * Keeps a multisampled framebuffer to draw into and copies it to the window's own. For each frame
 * Prepare comes first, then Bind, the drawing and Resolve. Where multisampling is off or cannot be
 * had, the framebuffer stays 0, so Bind selects the window itself and Resolve does nothing.
 */
#include "host/window/SampledFrame.h"

#include <GLES3/gl3.h>

#include "base/Log.h"
#include "host/gl/GlContext.h"

namespace ostras {

// The GL context must still exist here; GameWindow declares its context before its frame, so the
// frame is destroyed first.
SampledFrame::~SampledFrame() {
    Release();
}

void SampledFrame::Release() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_colour) glDeleteRenderbuffers(1, &_colour);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    _framebuffer = _colour = _depth = 0;
    _samples = 0;
}

void SampledFrame::Prepare(int samples, int width, int height) {
    // Compared with the count asked for, not the one granted: if 8 gave only 4, or failed, the
    // same request does not rebuild the buffers every frame.
    if (samples == _asked && width == _width && height == _height) return;
    Release();
    _asked = samples;
    _width = width;
    _height = height;
    if (samples <= 1 || width <= 0 || height <= 0) return;

    // A resolve copies between framebuffers of one format, so the buffers take the window's.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint alpha = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    const GLenum format = alpha > 0 ? GL_RGBA8 : GL_RGB8;
    samples = SamplesAtMost(samples, format);
    if (samples == 0) return;
    glGenFramebuffers(1, &_framebuffer);
    glGenRenderbuffers(1, &_colour);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _colour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    // The driver may grant more samples than asked, so the real count is read while the colour
    // buffer is still bound.
    GLint made = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &made);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        log::Warning("[Window] No frame of {} samples at {}x{}: drawing with one", samples, width, height);
        // Drops the handles, so that Bind falls back to the window.
        Release();
        return;
    }
    _samples = made;
}

void SampledFrame::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _width, _height);
}

void SampledFrame::Resolve() const {
    if (!_framebuffer) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Both rectangles match because OpenGL ES 3 allows no scaling or shifting when it resolves
    // samples. Depth is not copied, as only the colour is shown.
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace ostras
