/*
 * Opens the GL context and times whole frames with a clock of its own, handing each time to the
 * benchmark by hand. One closure draws both the warm-up and the measured frames, so they take the
 * same path. The caller owns the context and must keep it alive throughout the measuring.
 */
#include "bench/render/FrameDrawer.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <GLES3/gl3.h>

#include "base/Log.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Engine.h"
#include "engine/services/Quality.h"
#include "engine/ui/Ui.h"
#include "engine/ui/paint/TextFonts.h"
#include "host/gl/GlContext.h"
#include "host/gl/GlPainter.h"
#include "host/gl/GlScene.h"
#include "host/window/SampledFrame.h"

namespace ostras::frames {

std::unique_ptr<GlContext> OpenWindow(benchmark::State& state) {
    std::unique_ptr<GlContext> context;
    {
        log::Recording quiet;
        context = GlContext::Open({.width = WIDTH, .height = HEIGHT});
    }
    if (!context) state.SkipWithError("no GL context here");
    return context;
}

void MeasureFrames(benchmark::State& state, const FrameHooks& hooks) {
    auto scene = GlScene::Create();
    auto painter = GlPainter::Create(Ui::ContentRoot());
    TextFonts* fonts = Ui::Fonts();
    if (!scene || !painter || !fonts) {
        state.SkipWithError("the GL or the fonts refused");
        Engine::Shutdown();
        return;
    }
    while (!scene->WarmedUp()) scene->WarmUp();

    // Declared outside the closure, so that after the loop it still holds the last frame, which
    // the counters read.
    RenderList list;
    SampledFrame sampled;
    auto drawFrame = [&] {
        if (hooks.beforeStep) hooks.beforeStep();
        Engine::Step(STEP);
        // Runs before the list is built, so that what the hook submits for one frame is in that
        // frame's list.
        if (hooks.afterStep) hooks.afterStep();
        list.Build({WIDTH, HEIGHT});
        // Into the window's frame, multisampled as the preset says, as the game draws.
        sampled.Prepare(Quality::Current().msaaSamples, WIDTH, HEIGHT);
        sampled.Bind();
        scene->Draw(list, WIDTH, HEIGHT);
        painter->Draw(Ui::Drawn(), fonts->Atlas(), WIDTH, HEIGHT);
        sampled.Resolve();
        // GL may return before its work is done. Without this wait the clock would time little
        // more than the issuing of commands.
        glFinish();
    };
    // The first frames lay the glyphs out and send the meshes up.
    for (int warm = 0; warm < 5; ++warm) drawFrame();

    std::vector<double> milliseconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        drawFrame();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        milliseconds.push_back(took.count());
        // The benchmark wants seconds, so 20 ms is passed as 0.02. It counts only for benchmarks
        // registered with UseManualTime.
        state.SetIterationTime(took.count() / 1000.0);
    }
    std::ranges::sort(milliseconds);
    // With an even count this is the upper of the two middle values: of 150 frames, index 75.
    state.counters["median ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["parts"] = static_cast<double>(list.stats.instances);
    state.counters["particles"] = list.stats.particles;
    state.counters["draw calls"] = scene->LastFrame().drawCalls + painter->LastFrame().drawCalls;
    state.counters["msaa"] = scene->LastFrame().samples;
    state.SetLabel(std::string(Quality::Current().name));
    // Released by hand, since as locals they would otherwise outlast the engine's shutdown.
    scene.reset();
    painter.reset();
    Engine::Shutdown();
}

} // namespace ostras::frames
