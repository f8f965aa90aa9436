/*
 * Runs one visual effect on an object: works out from its age which shapes and light show and how
 * they look, and has the object destroyed once the last part is over. Enabling starts the clock
 * and schedules the end; a looping part has no end until Stop is called, which schedules again.
 * CollectShapes and Light change nothing and work out their views afresh from the clock and the
 * object's place. Enabled effects are kept in one shared list, emptied at engine shutdown.
 */
#include "engine/effects/Effect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"

namespace ostras {
namespace {

constexpr double ENDLESS = std::numeric_limits<double>::infinity();

struct EffectGlobals {
    std::vector<Ref<Effect>> enabled;
    bool resetRegistered = false;
};

// The shutdown step puts back a fresh value whose flag is false, so the next use after it
// registers the reset again.
EffectGlobals& TheEffects() {
    static EffectGlobals globals;
    if (!globals.resetRegistered) {
        globals.resetRegistered = true;
        Engine::AtShutdown([] { TheEffects() = {}; });
    }
    return globals;
}

/// When a system that plays from the start will have let its last particle die, in seconds after the start.
double SystemEnd(const ParticleSettings& settings) {
    if (!settings.playOnStart) return 0;
    return std::max(0.0, ParticleSystem::LastDue(settings) + settings.lifetime.Highest());
}

/// How many times its made size an effect shows at, by its object's scale in the world (taken as even).
float SizeOf(const Object& owner) {
    return Length(Vec3(owner.LocalToWorld()[0]));
}

} // namespace

Effect::Effect(std::shared_ptr<const EffectTemplate> look, std::vector<Ref<ParticleSystem>> systems)
    : _look(std::move(look)), _systems(std::move(systems)) {}

const std::vector<Ref<Effect>>& Effect::Enabled() {
    return TheEffects().enabled;
}

// Each enabling starts the age at 0 and forgets an earlier stop. Both must be set before
// ScheduleEnd, which reckons from them.
void Effect::OnEnable() {
    TheEffects().enabled.emplace_back(this);
    _startedAt = Time::PreciseNow();
    _stoppedAt.reset();
    ScheduleEnd();
}

void Effect::OnDisable() {
    // References whose effect is already gone are cleared out along with this one.
    std::erase_if(TheEffects().enabled, [this](const Ref<Effect>& effect) { return !effect || effect.Get() == this; });
}

double Effect::Age() const {
    return Time::PreciseNow() - _startedAt;
}

// The age at which a part ends. A stopped loop finishes the round it is in: with a delay of 1 and
// a duration of 2, stopped at age 4, it ends at 1 + 2 * 2 = 5.
double Effect::EndOf(float delay, float duration, bool loop) const {
    if (!(duration > 0.0f)) return delay;
    if (!loop) return static_cast<double>(delay) + duration;
    if (!_stoppedAt) return ENDLESS;
    const double stoppedAge = *_stoppedAt - _startedAt;
    // Stopped before its delay was over, the part ends before it begins and does not show.
    if (stoppedAge < delay) return stoppedAge;
    return delay + (std::floor((stoppedAge - delay) / duration) + 1.0) * duration;
}

// How far through its round a part is, from 0 up to 1, or none while it does not show. A loop with
// a delay of 1 and a duration of 2 is at 0.75 at age 4.5.
std::optional<float> Effect::PhaseOf(float delay, float duration, bool loop, double age) const {
    const double into = age - delay;
    if (into < 0 || !(duration > 0.0f) || age >= EndOf(delay, duration, loop)) return std::nullopt;
    if (!loop) return static_cast<float>(into / duration);
    return static_cast<float>(std::fmod(into, static_cast<double>(duration)) / duration);
}

// A time on the clock and not an age. Until the stop the particles' end is foretold from their
// settings; after it the systems are asked.
double Effect::EndsAt() const {
    double end = 0;
    for (const EffectShape& shape : _look->shapes) end = std::max(end, EndOf(shape.delay, shape.duration, shape.loop));
    if (_look->light) end = std::max(end, EndOf(_look->light->delay, _look->light->duration, _look->light->loop));
    end += _startedAt;
    if (_stoppedAt) {
        for (const auto& system : _systems)
            if (system) end = std::max(end, system->EndsAt());
    } else {
        for (const ParticleSettings& settings : _look->particles) end = std::max(end, _startedAt + SystemEnd(settings));
    }
    return end;
}

void Effect::ScheduleEnd() {
    const double end = EndsAt();
    // An endless effect schedules nothing, and an end already past counts as now.
    if (end < ENDLESS) Destroy(Owner(), std::max(0.0, end - Time::PreciseNow()));
}

void Effect::Stop() {
    if (_stoppedAt) return;
    for (const auto& system : _systems)
        if (system) system->Stop();
    // Set before ScheduleEnd, since without it a loop still counts as endless.
    _stoppedAt = Time::PreciseNow();
    ScheduleEnd();
}

void Effect::CollectShapes(std::vector<ShapeView>& into) const {
    const double age = Age();
    const Object& owner = Owner();
    const Vec3 position = owner.Position();
    const Quat rotation = owner.Rotation();
    const float size = SizeOf(owner);
    for (const EffectShape& shape : _look->shapes) {
        auto phase = PhaseOf(shape.delay, shape.duration, shape.loop, age);
        if (!phase) continue;
        // The object's size is in here already, so radius and height grow with it, while the width
        // is passed on as it is.
        const float scale = shape.scale.Evaluate(*phase) * size;
        into.push_back({shape.kind, shape.blend, position + rotation * shape.offset * size,
                        rotation * Euler(shape.rotation), shape.radius * scale, shape.height * scale, shape.width,
                        shape.color.Evaluate(*phase)});
    }
}

std::optional<Effect::LightView> Effect::Light() const {
    if (!_look->light) return std::nullopt;
    const EffectLight& light = *_look->light;
    auto phase = PhaseOf(light.delay, light.duration, light.loop, Age());
    if (!phase) return std::nullopt;
    const Object& owner = Owner();
    // Scales the offset and the range, but not the intensity.
    const float size = SizeOf(owner);
    return LightView{owner.Position() + owner.Rotation() * light.offset * size, light.color.Evaluate(*phase),
                     light.intensity.Evaluate(*phase), light.range.Evaluate(*phase) * size};
}

} // namespace ostras
