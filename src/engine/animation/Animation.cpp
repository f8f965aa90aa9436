/*
 * Joins the animators to the engine's frame and owns the one library they draw on. Launch
 * registers the step and the shutdown; animators enlist when enabled and are discharged when
 * disabled, and Step advances those enlisted. Shutdown drops the library and both lists, and
 * clears the flag so that a later Launch registers again.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <memory>

#include "base/Log.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Figure.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"

namespace ostras {
namespace {

std::unique_ptr<AnimationLibrary>& Held() {
    static std::unique_ptr<AnimationLibrary> library;
    return library;
}

} // namespace

const AnimationLibrary* Animation::Library() {
    return Held().get();
}

void Animation::Launch() {
    if (_launched) return;
    _launched = true;
    Engine::AddHook(FramePhase::Animate, [] { Step(); });
    Engine::AtShutdown([] { Shutdown(); });
}

Result<const AnimationLibrary*> Animation::Load(const std::filesystem::path& content) {
    Result<AnimationLibrary> library = AnimationLibrary::Load(content);
    // The held library is replaced only after the new one has loaded completely.
    if (!library) return Failure{std::move(library.error)};
    Held() = std::make_unique<AnimationLibrary>(std::move(*library));
    return Library();
}

Figure* Animation::AddFigure(Object& object, std::string_view figure) {
    const AnimationLibrary* library = Library();
    const FigureModel* model = library ? library->FindFigure(figure) : nullptr;
    if (!model) {
        log::Error("[Animation] No figure \"{}\" for {}", figure, object.name);
        return nullptr;
    }
    // The figure goes on before the animator, which looks for a Figure on its owner when it is
    // enabled.
    Figure& added = object.Add<Figure>(model);
    if (!model->controller.empty()) object.Add<Animator>(library->FindController(model->controller));
    return &added;
}

void Animation::Enlist(Animator& animator) {
    _running.emplace_back(&animator);
}

void Animation::Discharge(Animator& animator) {
    // Entries whose animator is already gone are swept out along with the one asked for.
    std::erase_if(_running, [&](const Ref<Animator>& running) { return !running || running.Get() == &animator; });
}

void Animation::Step() {
    // A copy, since an event may enable or disable animators; each is asked again at its turn.
    _turn.assign(_running.begin(), _running.end());
    const float delta = Time::Delta();
    for (const Ref<Animator>& ref : _turn) {
        Animator* animator = ref.Get();
        if (!animator || !animator->IsActiveAndEnabled()) continue;
        // A negative speed counts as 0, so playback never runs backwards; `true` lets clip events
        // be sent.
        animator->Advance(delta * std::max(animator->speed, 0.0f), true);
    }
}

void Animation::Shutdown() {
    _launched = false;
    Held().reset();
    _running.clear();
    _turn.clear();
}

} // namespace ostras
