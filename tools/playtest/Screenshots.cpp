/*
 * Turns the interface drawn last, with the world under it, into a PNG in the run's folder. The
 * first Take calls Start, which opens the GL context and builds the painter, frame and scene on
 * it; later calls reuse them. Each picture is drawn into the frame in a fixed order, world first
 * and interface over it, and then written out. Failures travel back as a message, and an empty
 * result means success.
 */
#include "tools/playtest/Screenshots.h"

#include <system_error>

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include "engine/render/RenderList.h"
#include "engine/ui/Input.h"
#include "engine/ui/Ui.h"
#include "engine/ui/paint/TextFonts.h"
#include "host/gl/GlContext.h"
#include "host/gl/GlPainter.h"
#include "host/gl/GlScene.h"

namespace ostras::playtest {

Screenshots::Screenshots(std::filesystem::path folder, std::filesystem::path share)
    : _folder(std::move(folder)), _share(std::move(share)) {}

Screenshots::~Screenshots() {
    // The GL's things go before the context they live in.
    _frame.reset();
    _scene.reset();
    _painter.reset();
    _context.reset();
}

// Opens the context first, since the painter, frame and scene are made on it. A failure halfway
// leaves earlier members set, so Take must look at _failed and not just at _frame.
std::optional<std::string> Screenshots::Start() {
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    if (error) return fmt::format("cannot make the folder {}: {}", _folder.string(), error.message());
    const Vec2 size = Input::ScreenSize();
    const int width = static_cast<int>(size.x);
    const int height = static_cast<int>(size.y);
    _context = GlContext::Open({.width = width, .height = height});
    if (!_context) return std::string("GL did not start, so there is no picture (the log says why)");
    _painter = GlPainter::Create(_share);
    _frame = _painter ? GlFrame::Create(width, height) : nullptr;
    if (!_frame) return std::string("the GL painter did not start (the log says why)");
    _scene = GlScene::Create();
    if (!_scene) return std::string("the GL drawing of the world did not start (the log says why)");
    return std::nullopt;
}

std::optional<std::string> Screenshots::Take(std::string_view name) {
    // A failed start is remembered, so later calls repeat its message without trying GL again.
    // Missing fonts are not remembered, and a later call can succeed.
    if (!_frame && !_failed) _failed = Start();
    if (_failed) return _failed;
    TextFonts* fonts = Ui::Fonts();
    if (!fonts) return std::string("there are no fonts to draw the texts with");
    _frame->Bind();
    // The world as its camera sees it, under the interface; a scene of the interface alone is on black.
    RenderList world;
    world.Build({static_cast<float>(_frame->Width()), static_cast<float>(_frame->Height())});
    if (world.hasCamera) {
        _scene->Draw(world, _frame->Width(), _frame->Height());
    } else {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    _painter->Draw(Ui::Drawn(), fonts->Atlas(), _frame->Width(), _frame->Height());
    const std::filesystem::path file = _folder / fmt::format("{}.png", name);
    if (!_frame->SavePng(file)) return fmt::format("cannot write {} (the log says why)", file.string());
    return std::nullopt;
}

} // namespace ostras::playtest
