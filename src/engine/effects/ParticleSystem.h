#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "base/Color.h"
#include "base/Math.h"
#include "engine/effects/ParticleSettings.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// Sparks, embers, dust and motes: many small particles from one emitter.
///
/// A system does no work in the frame. It is worked out when someone looks at it: the drawing asks each system it
/// shows to `Advance` to the present, which emits what should have come out since it last looked and moves every
/// particle to where it is now. A particle's path is a formula of its age (speed, gravity and drag), and its
/// starting values come from a generator of the system's own, seeded per particle from the system's seed and the
/// particle's place in the emission. So a system that nobody draws costs nothing, draws no number from the game's
/// generator, and looks the same whether it was drawn every frame or only now. The only thing a system cannot
/// know after the fact is how its object moved while unwatched: particles born then are placed along a straight
/// blend between the last pose it saw and the present one.
///
/// The controls (Play, Stop, emission on and off, Clear, Emit) take effect at the game time they are called, and
/// cost only the bookkeeping of what was emitted until then. Game time drives it all, so a pause freezes sparks in
/// the air. The object's scale does not change its particles. The quality preset's particle share multiplies what
/// every system sends out (its rate, each burst's count, never below one) and the most it holds at once.
namespace ostras {

class ParticleSystem : public Component {
public:
    /// One live particle as the drawing wants it, in the world.
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float size;
        Color color;
        /// 0 at birth, 1 at death.
        float life;
    };

    ParticleSettings settings;

    ParticleSystem() = default;
    explicit ParticleSystem(ParticleSettings settings) : settings(std::move(settings)) {}

    /// Starts a cycle from its beginning; nothing when already playing.
    void Play();
    /// Ends emission; the particles out play their lives out unless `clear`.
    void Stop(bool clear = false);
    /// Turns emission off and on without stopping the system's clock: bursts and rate particles due meanwhile are
    /// skipped.
    void SetEmitting(bool emitting);
    bool IsEmitting() const { return _emitting; }
    /// Removes every particle now out.
    void Clear();
    /// Sends `count` particles out now, whether or not the system plays.
    void Emit(int count);

    bool IsPlaying() const;
    /// Playing, or with particles that may still be alive.
    bool IsAlive() const;
    /// When the last particle out, or due, will have died; for an effect's own end. Infinite while it loops.
    double EndsAt() const;

    /// Brings the system to the present game time; the drawing calls it before reading the particles.
    void Advance();
    /// The live particles as of the last Advance.
    const std::vector<Particle>& Particles() const { return _view; }

    /// Seconds from Play to the last particle of a cycle: infinite for a loop, -infinity when it sends none.
    static double LastDue(const ParticleSettings& settings);

    /// The enabled systems, for the drawing; some entries may have died since they were listed.
    static const std::vector<Ref<ParticleSystem>>& Enabled();

private:
    struct Pose {
        Vec3 position;
        Quat rotation;
    };
    /// What a particle is at birth; where it is later follows from its age.
    struct Born {
        double birth;
        float lifetime;
        Vec3 origin;
        Vec3 velocity;
        float size;
        Color color;
    };
    /// A particle due in the span being settled, and what names it.
    struct Due {
        double birth;
        uint64_t identity;
    };
    /// Where emission numbers its particles, so that each keeps its own random values.
    enum class Stream : uint64_t { Rate = 1, Burst = 2, Code = 3 };

    void OnEnable() override;
    void OnDisable() override;

    /// Emits what came out between the last settlement and now, under the state that held meanwhile.
    void Settle();
    bool IsDue(double birth, double now) const;
    void EmitRate(double from, double to, double now);
    void EmitBursts(double from, double to, double now);
    void EmitOne(double birth, uint64_t identity, double now);
    Pose PoseAt(double time) const;
    Pose EmitterPose() const;
    int Capacity() const;
    double CycleStart() const { return _playedAt + settings.startDelay; }
    double EmissionEnd() const;
    /// When the last particle of the cycle is due; infinite for a loop.
    double LastEmission() const;

    std::vector<Born> _born;
    std::vector<Particle> _view;
    std::vector<Due> _due;
    uint64_t _seed = 0;
    uint64_t _plays = 0;
    uint64_t _emitted = 0;
    double _playedAt = 0;
    /// The latest birth among the particles out, or before the last Stop; -infinity when there are none.
    double _lastBirth = -std::numeric_limits<double>::infinity();
    double _settledTo = 0;
    /// Whether a particle due exactly at `_settledTo` is still to come (a burst at the cycle's start).
    bool _includeSettled = false;
    Pose _settledPose{};
    bool _playing = false;
    bool _emitting = true;
};

} // namespace ostras
