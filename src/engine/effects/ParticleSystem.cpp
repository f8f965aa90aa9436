/*
 * Works out which particles are born, and where each one is, from the clock alone, without a step
 * per frame. Settle makes the births that came due since `_settledTo` and moves that mark up to
 * now; Advance settles, drops the dead and computes the view of the rest from their birth data.
 * Play, SetEmitting, Emit and a Stop that keeps its particles settle before they change anything,
 * so that births already due follow the old state. A particle draws from a generator seeded by its
 * own identity, so its look does not depend on how often the system is asked.
 */
#include "engine/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Numbers.h"
#include "base/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/services/Quality.h"

namespace ostras {
namespace {

// Minus infinity loses every max, and adding a lifetime leaves it unchanged, so a system without
// births counts as over at any time.
constexpr double NEVER = -std::numeric_limits<double>::infinity();
constexpr double FOREVER = std::numeric_limits<double>::infinity();
constexpr float EARTH_GRAVITY = 9.81f;
/// Below this drag the formula without drag is the more precise.
constexpr float LEAST_DRAG = 1e-3f;
/// The shortest cycle, so that a zero duration cannot make a loop emit without end.
constexpr double SHORTEST_CYCLE = 1e-3;

struct ParticleGlobals {
    uint64_t seeds = 0;
    std::vector<Ref<ParticleSystem>> enabled;
    bool resetRegistered = false;
};

// The reset at shutdown also returns `seeds` to 0, so systems enabled in the same order in the
// next run get the same seeds again.
ParticleGlobals& Globals() {
    static ParticleGlobals globals;
    if (!globals.resetRegistered) {
        globals.resetRegistered = true;
        Engine::AtShutdown([] { Globals() = {}; });
    }
    return globals;
}

/// The quality preset's share of what every system emits, and of the most it holds.
double QualityShare() {
    return std::max(0.0, static_cast<double>(Quality::Current().particleScale));
}

/// A burst's count under the preset; a burst of any size sends at least one.
int ScaledCount(int count) {
    // At a share of 0.5 a count of 14 becomes 7; at 0.2 a count of 1 would round to 0 and is kept
    // at 1.
    return count <= 0 ? 0 : std::max(1, RoundToInt(count * QualityShare()));
}

double ScaledRate(const ParticleSettings& settings) {
    return std::max(0.0, settings.rate * QualityShare());
}

// Hashes two numbers into one, depending on their order. Neighbouring inputs such as index 4 and 5
// give unrelated results, which lets plain counters serve as seeds.
uint64_t MixBits(uint64_t a, uint64_t b) {
    uint64_t z = a ^ (b + 0x9E3779B97F4A7C15u + (a << 6) + (a >> 2));
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

Vec3 RandomDirection(Random& random) {
    // An even draw of z with an even angle around it covers the sphere evenly; drawing two angles
    // would crowd the poles. The max below keeps a rounding error from reaching the square root as
    // a negative.
    const float z = random.Float(-1.0f, 1.0f);
    const float around = random.Float(0.0f, 2.0f * PI);
    const float across = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {across * std::cos(around), across * std::sin(around), z};
}

// `direction` has length 1, so that multiplying it by the drawn speed gives the velocity.
struct Start {
    Vec3 position;
    Vec3 direction;
};

/// A start on the emitter's shape, in the emitter's own frame.
Start StartOnShape(const ParticleEmitter& emitter, Random& random) {
    // The inner edge as a share of the radius: a thickness of 0.2 gives 0.8, so starts lie between
    // 80% and 100% of the radius.
    const float inner = 1.0f - Clamp01(emitter.thickness);
    switch (emitter.shape) {
        case EmitterShape::Sphere: {
            const Vec3 direction = RandomDirection(random);
            // Even through the volume: the cube root of an even draw over the shell's share of it.
            const float reach = std::cbrt(random.Float(inner * inner * inner, 1.0f)) * emitter.radius;
            return {direction * reach, direction};
        }
        case EmitterShape::Cone: {
            const float around = random.Float(0.0f, 2.0f * PI);
            // The square root spreads starts evenly over the disc's area; an even draw of the
            // radius would crowd the centre.
            const float reach = std::sqrt(random.Float(inner * inner, 1.0f)) * emitter.radius;
            // Drawing the cosine evenly spreads directions evenly over the cap around +Z, where an
            // even draw of the angle would favour the axis. At 180 degrees the cap is the whole
            // sphere.
            const float cosine = random.Float(std::cos(Clamp(emitter.angle, 0.0f, 180.0f) * DEG_TO_RAD), 1.0f);
            const float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
            const float turn = random.Float(0.0f, 2.0f * PI);
            return {{reach * std::cos(around), reach * std::sin(around), 0.0f},
                    {sine * std::cos(turn), sine * std::sin(turn), cosine}};
        }
        case EmitterShape::Ring: {
            const float around = random.Float(0.0f, 2.0f * PI);
            // Even along the radius rather than over the area, so a thick ring is somewhat denser
            // toward its inner edge.
            const float reach = random.Float(inner, 1.0f) * emitter.radius;
            const float tilt = emitter.angle * DEG_TO_RAD;
            const Vec3 outward{std::cos(around), 0.0f, std::sin(around)};
            return {outward * reach, outward * std::cos(tilt) + UP * std::sin(tilt)};
        }
    }
    return {ZERO, FORWARD};
}

} // namespace

const std::vector<Ref<ParticleSystem>>& ParticleSystem::Enabled() {
    return Globals().enabled;
}

// The mark and pose are set to the present before Play, so nothing is made for the time the object
// was inactive. The seed is taken once and kept when the system is enabled again.
void ParticleSystem::OnEnable() {
    auto& globals = Globals();
    globals.enabled.emplace_back(this);
    // The seed is taken in the game's order of events, never in the drawing's.
    if (_seed == 0) _seed = MixBits(0x0E57A5, ++globals.seeds);
    _settledTo = Time::PreciseNow();
    _includeSettled = false;
    _settledPose = EmitterPose();
    if (settings.playOnStart) Play();
}

// Disabling discards the living particles too. The sweep of the list also drops references whose
// system has died.
void ParticleSystem::OnDisable() {
    Stop(true);
    std::erase_if(Globals().enabled,
                  [this](const Ref<ParticleSystem>& system) { return !system || system.Get() == this; });
}

// Does nothing during emission, its start delay included. A system whose cycle has run out can be
// played again, and Settle first makes what the earlier play still owes, since `_playedAt` is
// about to move.
void ParticleSystem::Play() {
    if (IsPlaying()) return;
    Settle();
    _playing = true;
    _playedAt = Time::PreciseNow();
    // Births count only after the mark, which now equals the start of this play. Without this flag
    // a burst at time 0 with no start delay would be lost.
    _includeSettled = true;
    // The play's number goes into each identity, so that a second play does not repeat the first
    // particle for particle.
    ++_plays;
}

void ParticleSystem::Stop(bool clear) {
    if (clear) {
        _playing = false;
        Clear();
        return;
    }
    if (!_playing) return;
    // Settle makes nothing once `_playing` is false, so it has to come before that.
    Settle();
    // From here on EndsAt relies on `_lastBirth` alone. Taking the earlier of now and the last
    // emission avoids waiting for nothing: with a single burst at 0 and a stop at 0.5, the last
    // birth is 0.
    _lastBirth = std::max(_lastBirth, std::min(Time::PreciseNow(), LastEmission()));
    _playing = false;
}

void ParticleSystem::SetEmitting(bool emitting) {
    if (emitting == _emitting) return;
    // Settles under the old state: switching off still makes the births due until now, and
    // switching on moves the mark past the silent stretch so that it is not made up for.
    Settle();
    _emitting = emitting;
}

// Does not end the play. Moving the mark to now means that births due earlier are not made
// afterwards, while later ones still come.
void ParticleSystem::Clear() {
    _born.clear();
    _view.clear();
    _lastBirth = NEVER;
    _settledTo = Time::PreciseNow();
    _includeSettled = false;
    _settledPose = EmitterPose();
}

// Works whether or not the system is playing. Due births are settled first so that they take their
// places before these. `_emitted` keeps counting across calls and gives each particle its own
// identity; a count of 0 or less makes none.
void ParticleSystem::Emit(int count) {
    Settle();
    const double now = Time::PreciseNow();
    for (int index = 0; index < count; ++index)
        EmitOne(now, MixBits(static_cast<uint64_t>(Stream::Code), ++_emitted), now);
    if (count > 0) _lastBirth = std::max(_lastBirth, now);
}

// `_playing` stays true when a cycle simply runs out, so the clock has to be asked as well.
bool ParticleSystem::IsPlaying() const {
    return _playing && Time::PreciseNow() < EmissionEnd();
}

bool ParticleSystem::IsAlive() const {
    return IsPlaying() || Time::PreciseNow() < EndsAt();
}

// An upper bound: it adds the longest possible lifetime to the last birth, as the drawn ones may
// be shorter. It is infinite while a looping system plays, and minus infinity when nothing was or
// will be born.
double ParticleSystem::EndsAt() const {
    const double lastBirth = std::max(_lastBirth, _playing ? LastEmission() : NEVER);
    return lastBirth + settings.lifetime.Highest();
}

double ParticleSystem::LastEmission() const {
    return _playedAt + LastDue(settings);
}

// Seconds from Play to the last emission, the start delay included. NEVER passes through the final
// sum when neither the rate nor a burst emits anything.
double ParticleSystem::LastDue(const ParticleSettings& settings) {
    if (settings.loop) return FOREVER;
    const double cycle = std::max(static_cast<double>(settings.duration), SHORTEST_CYCLE);
    double last = NEVER;
    if (const double rate = ScaledRate(settings); rate > 0) {
        // The last index whose time lies before the cycle's end. At a rate of 10 over 1 second it
        // starts at 10, which falls on 1.0 and is out, and steps back to 9, at 0.9.
        auto index = static_cast<int64_t>(std::ceil(cycle * rate));
        while (index > 0 && static_cast<double>(index) / rate >= cycle) --index;
        last = static_cast<double>(index) / rate;
    }
    for (const ParticleBurst& burst : settings.bursts) {
        if (ScaledCount(burst.count) == 0) continue;
        for (int repeat = 0; repeat < burst.cycles; ++repeat) {
            const double within = burst.time + static_cast<double>(repeat) * std::max(0.0f, burst.interval);
            if (within >= cycle) break;
            last = std::max(last, within);
        }
    }
    return settings.startDelay + last;
}

double ParticleSystem::EmissionEnd() const {
    return settings.loop ? FOREVER : CycleStart() + std::max(static_cast<double>(settings.duration), SHORTEST_CYCLE);
}

// Unlike a burst's count, this may come down to 0, and then no particle is made.
int ParticleSystem::Capacity() const {
    return std::max(0, RoundToInt(settings.maxParticles * QualityShare()));
}

ParticleSystem::Pose ParticleSystem::EmitterPose() const {
    const Object& owner = Owner();
    return {owner.Position(), owner.Rotation()};
}

// Estimates where the system was at a moment between the last settle and now, so that sparks of a
// moving system are strung along its path instead of bunched at its end. Settled at 2.0 and asked
// at 2.1, a birth at 2.05 gets the pose halfway. With no time between, the present pose avoids a
// division by zero.
ParticleSystem::Pose ParticleSystem::PoseAt(double time) const {
    const Pose now = EmitterPose();
    const double span = Time::PreciseNow() - _settledTo;
    if (span <= 0) return now;
    const auto t = static_cast<float>((time - _settledTo) / span);
    return {Lerp(_settledPose.position, now.position, t), Slerp(_settledPose.rotation, now.rotation, t)};
}

void ParticleSystem::Settle() {
    const double now = Time::PreciseNow();
    if (_playing && _emitting && now >= _settledTo) {
        _due.clear();
        EmitRate(_settledTo, now, now);
        EmitBursts(_settledTo, now, now);
        // In the order they were due, so that a full system turns the same ones away however it is watched.
        std::ranges::sort(_due, [](const Due& a, const Due& b) {
            return a.birth != b.birth ? a.birth < b.birth : a.identity < b.identity;
        });
        for (const Due& due : _due) EmitOne(due.birth, due.identity, now);
    }
    // Moved only after the births are made, since IsDue and PoseAt measure from the old mark and
    // pose. It moves even when nothing is emitted, so pauses are skipped.
    _settledTo = now;
    _includeSettled = false;
    _settledPose = EmitterPose();
}

// The window leaves out its start and includes its end, so successive settles make each birth
// exactly once. The last condition skips births that even the longest lifetime would not bring to
// now.
bool ParticleSystem::IsDue(double birth, double now) const {
    const bool afterSettled = birth > _settledTo || (_includeSettled && birth == _settledTo);
    return afterSettled && birth <= now && birth >= CycleStart() && birth < EmissionEnd() &&
           birth + settings.lifetime.Highest() > now;
}

void ParticleSystem::EmitRate(double from, double to, double now) {
    const double rate = ScaledRate(settings);
    if (!(rate > 0)) return;
    const double start = CycleStart();
    // Only those that can still be alive: the rest are counted past, not made.
    const double earliest = std::max(from, now - settings.lifetime.Highest());
    const double last = std::min(to, EmissionEnd());
    if (last < start) return;
    // Starts one index early in case rounding put the floor too high; IsDue turns away the
    // surplus. From an earliest time 2 seconds after the start at a rate of 10, it begins at 19.
    auto first = static_cast<int64_t>(std::max(0.0, std::floor((earliest - start) * rate) - 1.0));
    for (int64_t index = first;; ++index) {
        // Computed from the index rather than added up, so a birth falls on the same instant
        // however the time is divided into settles.
        const double birth = start + static_cast<double>(index) / rate;
        if (birth > last) break;
        if (IsDue(birth, now))
            _due.push_back(
                {birth, MixBits(MixBits(static_cast<uint64_t>(Stream::Rate), _plays), static_cast<uint64_t>(index))});
    }
}

void ParticleSystem::EmitBursts(double from, double to, double now) {
    if (settings.bursts.empty()) return;
    const double start = CycleStart();
    const double cycle = std::max(static_cast<double>(settings.duration), SHORTEST_CYCLE);
    const double earliest = std::max(from, now - settings.lifetime.Highest());
    if (to < start) return;
    // Looks one cycle back for the same rounding reason, and skips cycles too old to have living
    // particles. A system unwatched for a long time therefore does not walk through all it missed.
    auto firstCycle = static_cast<int64_t>(std::max(0.0, std::floor((earliest - start) / cycle) - 1.0));
    auto lastCycle = static_cast<int64_t>(std::floor((to - start) / cycle));
    // Without a loop only cycle 0 exists, however much time has passed.
    if (!settings.loop) lastCycle = std::min<int64_t>(lastCycle, 0);
    for (int64_t round = firstCycle; round <= lastCycle; ++round) {
        for (size_t which = 0; which < settings.bursts.size(); ++which) {
            const ParticleBurst& burst = settings.bursts[which];
            for (int repeat = 0; repeat < burst.cycles; ++repeat) {
                const double within = burst.time + static_cast<double>(repeat) * std::max(0.0f, burst.interval);
                // Repeats come in rising time, so the first one past the cycle ends the search.
                if (within >= cycle) break;
                const double birth = start + static_cast<double>(round) * cycle + within;
                if (!IsDue(birth, now)) continue;
                uint64_t identity =
                    MixBits(MixBits(static_cast<uint64_t>(Stream::Burst), _plays), static_cast<uint64_t>(round));
                // Play, cycle, burst, repeat and particle number together make the identity. The
                // burst's index takes the upper 32 bits and the repeat the lower, so no two pairs
                // coincide.
                identity = MixBits(identity, (static_cast<uint64_t>(which) << 32) | static_cast<uint32_t>(repeat));
                for (int particle = 0, count = ScaledCount(burst.count); particle < count; ++particle)
                    _due.push_back({birth, MixBits(identity, static_cast<uint64_t>(particle))});
            }
        }
    }
}

void ParticleSystem::EmitOne(double birth, uint64_t identity, double now) {
    // A generator per particle means that one turned away or skipped does not shift the draws of
    // the others. The order of the draws below is part of the result: a new draw in between
    // changes what existing seeds look like.
    Random random(MixBits(settings.seed != 0 ? settings.seed : _seed, identity));
    const float lifetime = settings.lifetime.At(random.Value());
    if (!(lifetime > 0.0f) || birth + lifetime <= now) return;
    if (static_cast<int>(_born.size()) >= Capacity()) {
        // Frees the places of those dead by this birth, not by now, so a late settle finds the
        // system as full as a timely one would have. If it is still full, the new particle is
        // turned away and the older ones stay.
        std::erase_if(_born, [birth](const Born& born) { return born.birth + born.lifetime <= birth; });
        if (static_cast<int>(_born.size()) >= Capacity()) return;
    }
    const float speed = settings.speed.At(random.Value());
    const float size = settings.size.At(random.Value());
    const Color color = settings.color.Evaluate(random.Value());
    const ParticleEmitter& emitter = settings.emitter;
    const Start start = StartOnShape(emitter, random);
    const Quat turn = Euler(emitter.rotation);
    Vec3 origin = emitter.offset + turn * start.position;
    Vec3 velocity = turn * start.direction * speed;
    // World particles are fixed in the world at birth; local ones stay in the system's frame, and
    // Advance applies the current pose to them.
    if (settings.space == ParticleSpace::World) {
        const Pose pose = PoseAt(birth);
        origin = pose.position + pose.rotation * origin;
        velocity = pose.rotation * velocity;
    }
    _born.push_back({birth, lifetime, origin, velocity, size, color});
}

// Positions follow from birth data and age in closed form, so they do not depend on how often this
// is called. `_view` is rebuilt in the order of `_born`.
void ParticleSystem::Advance() {
    Settle();
    const double now = Time::PreciseNow();
    std::erase_if(_born, [now](const Born& born) { return born.birth + born.lifetime <= now; });

    const Pose pose = EmitterPose();
    const bool local = settings.space == ParticleSpace::Local;
    Vec3 gravity = UP * (-EARTH_GRAVITY * settings.gravity);
    // Local motion is computed in the system's frame and turned into the world afterwards, so
    // gravity is turned the opposite way first to end up pointing down in the world.
    if (local) gravity = Inverse(pose.rotation) * gravity;
    const float drag = std::max(0.0f, settings.drag);

    _view.resize(_born.size());
    for (size_t index = 0; index < _born.size(); ++index) {
        const Born& born = _born[index];
        const auto age = static_cast<float>(now - born.birth);
        Vec3 position;
        Vec3 velocity;
        if (drag < LEAST_DRAG) {
            position = born.origin + born.velocity * age + gravity * (0.5f * age * age);
            velocity = born.velocity + gravity * age;
        } else {
            // Speed decays as e^(-drag·t) toward the speed gravity alone would hold it at.
            const float kept = std::exp(-drag * age);
            // The seconds of undragged flight that would cover the same distance. With drag 2 at
            // age 1, `kept` is about 0.135 and `lost` about 0.43, so a particle that left at 1 m/s
            // has gone 0.43 m instead of 1 m.
            const float lost = (1.0f - kept) / drag;
            position = born.origin + born.velocity * lost + gravity * ((age - lost) / drag);
            velocity = born.velocity * kept + gravity * ((1.0f - kept) / drag);
        }
        if (local) {
            position = pose.position + pose.rotation * position;
            velocity = pose.rotation * velocity;
        }
        // EmitOne lets in only lifetimes above 0, so this division is always defined.
        const float life = Clamp01(age / born.lifetime);
        _view[index] = {position, velocity, born.size * settings.sizeOverLife.Evaluate(life),
                        born.color * settings.colorOverLife.Evaluate(life), life};
    }
}

} // namespace ostras
