/*
 * Steps the engine by fixed 1/60 s frames and checks what particle systems have sent out, where it
 * went and how it looks. A system does its work in Advance: stepping the engine only lets time
 * pass, and Particles() shows the state as of the last Advance, so the tests play some time,
 * advance, then read. Expected counts are worked out from birth times, which is why the times
 * played end between births and not on them. Systems belong to objects in the engine's world,
 * which is shut down after each test.
 */
#include "engine/effects/ParticleSystem.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "base/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/services/Quality.h"
#include "engine/services/Services.h"

namespace ostras {
namespace {

constexpr double FRAME = 1.0 / 60;

struct Particles : testing::Test {
    void TearDown() override { Engine::Shutdown(); }

    /// A system that lets particles live long enough to be counted, and keeps them where they start.
    static ParticleSettings Still() {
        ParticleSettings settings;
        settings.lifetime = 100.0f;
        settings.speed = 0.0f;
        settings.maxParticles = 10000;
        return settings;
    }

    // Takes the settings by value, so a test can go on changing its own copy after this and make a
    // second system that differs in only a few fields. The reference returned is good until the
    // engine shuts down.
    static ParticleSystem& Make(ParticleSettings settings, const char* name = "system") {
        return Object::Create(name).Add<ParticleSystem>(std::move(settings));
    }

    /// Whole frames, as many as reach `seconds`; the tests keep what they count away from the frames' edges.
    static void Play(double seconds) {
        // Taking off 1e-6 before rounding up keeps rounding errors from adding a frame. 0.55 s is
        // 33 frames even if the product comes out a hair above 33, while 0.52 s gives 31.2 and so
        // 32 frames, or 0.533 s.
        for (auto frames = static_cast<int>(std::ceil(seconds * 60 - 1e-6)); frames > 0; --frames) Engine::Step(FRAME);
    }

    static size_t CountNow(ParticleSystem& system) {
        system.Advance();
        return system.Particles().size();
    }
};

TEST_F(Particles, BurstsComeAtTheirTimesInEveryCycle) {
    ParticleSettings settings = Still();
    settings.duration = 1.0f;
    // The second burst goes out in rounds at 0.5, 0.6 and 0.7, so one cycle sends out 12 + 3 * 5 =
    // 27.
    settings.bursts = {{.time = 0.0f, .count = 12}, {.time = 0.5f, .count = 5, .cycles = 3, .interval = 0.1f}};
    ParticleSystem& once = Make(settings, "once");
    settings.loop = true;
    ParticleSystem& looping = Make(settings, "looping");

    EXPECT_EQ(CountNow(once), 12u) << "a burst at 0 is out the moment the system plays";
    Play(0.55);
    EXPECT_EQ(CountNow(once), 17u);
    Play(0.3);
    EXPECT_EQ(CountNow(once), 27u) << "three rounds of five, a tenth of a second apart";
    // The clock is now at 1.85 s. The looping system has been through the bursts at 1.0, 1.5, 1.6
    // and 1.7 as well, while the other one ended at 1 s.
    Play(1.0);
    EXPECT_EQ(CountNow(once), 27u) << "one cycle only";
    EXPECT_EQ(CountNow(looping), 27u + 12u + 15u) << "the loop's second cycle";
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_TRUE(once.IsAlive()) << "its particles live on";
}

TEST_F(Particles, RateSpreadsParticlesEvenlyAndLifetimeEndsThem) {
    ParticleSettings settings = Still();
    settings.rate = 20.0f;
    settings.duration = 1.0f;
    ParticleSystem& once = Make(settings, "once");
    settings.loop = true;
    settings.lifetime = 0.5f;
    ParticleSystem& steady = Make(settings, "steady");

    // Rounded up to 32 frames, this ends at 0.533 s, between the births at 0.5 and 0.55, so a
    // small rounding error can't change the count.
    Play(0.52);
    EXPECT_EQ(CountNow(once), 11u) << "at 0, 0.05, ... 0.5";
    Play(1.5);
    EXPECT_EQ(CountNow(once), 20u) << "twenty in its one second";
    // At 2.033 s only those born after 1.533 are still alive: 1.55, 1.6 and so on to 2.0, which
    // makes ten.
    EXPECT_EQ(CountNow(steady), 10u) << "a steady half second's worth";
}

TEST_F(Particles, LookTheSameWhetherWatchedEveryFrameOrOnlyAtTheEnd) {
    ParticleSettings settings;
    settings.rate = 40.0f;
    settings.loop = true;
    settings.bursts = {{.time = 0.25f, .count = 7}};
    // Ranges make the system draw random values for its particles, so a draw made in a different
    // order while catching up would show as a mismatch below.
    settings.lifetime = FloatRange(0.3f, 0.9f);
    settings.speed = FloatRange(1.0f, 4.0f);
    settings.size = FloatRange(0.1f, 0.3f);
    settings.color = ColorGradient::Line(Color::Hex(0xff0000), Color::Hex(0x0000ff));
    settings.gravity = 1.0f;
    settings.drag = 1.5f;
    // Both systems get the same seed; with different ones they would not match however they were
    // advanced.
    settings.seed = 99;
    ParticleSystem& watched = Make(settings, "watched");
    ParticleSystem& unwatched = Make(settings, "unwatched");

    for (int frame = 0; frame < 150; ++frame) {
        Engine::Step(FRAME);
        watched.Advance();
    }
    EXPECT_TRUE(unwatched.Particles().empty()) << "nothing is worked out before it is drawn";
    unwatched.Advance();

    ASSERT_EQ(watched.Particles().size(), unwatched.Particles().size());
    // Guards against two nearly empty lists agreeing. At 40 a second and lives of around 0.6 s,
    // the rate alone keeps about 24 alive.
    ASSERT_GT(watched.Particles().size(), 20u);
    for (size_t index = 0; index < watched.Particles().size(); ++index) {
        const auto& a = watched.Particles()[index];
        const auto& b = unwatched.Particles()[index];
        // Compared exactly, with no tolerance: one jump of 150 frames has to give the same floats
        // as 150 small ones, so a particle's state can't be built up from rounded per-frame steps.
        EXPECT_EQ(a.position, b.position) << index;
        EXPECT_EQ(a.size, b.size) << index;
        EXPECT_EQ(a.color, b.color) << index;
    }
}

TEST_F(Particles, TheGamesRandomNumbersAreTheSameWhetherParticlesAreDrawnOrNot) {
    // The game decides where bursts go from its own generator, while the bursts are drawn every frame, never
    // drawn, or not there at all: its numbers must come out the same each time.
    enum class Bursts { Drawn, Undrawn, Absent };
    auto run = [](Bursts bursts) {
        // A fresh install with the same seed starts the game's generator at the same point in each
        // of the three runs.
        Services::Install({.seed = 2024});
        Random& game = Services::Random();
        std::vector<float> decisions;
        std::vector<Ref<ParticleSystem>> systems;
        for (int frame = 0; frame < 120; ++frame) {
            if (game.Chance(0.1)) {
                ParticleSettings settings;
                // The count and the position below are drawn from the game's generator in all
                // three modes, and only adding the system depends on the mode. Moving either draw
                // under that condition would make the runs differ by themselves.
                settings.bursts = {{.count = game.Int(3, 9)}};
                settings.speed = FloatRange(1.0f, 5.0f);
                Object& holder = Object::Create("burst");
                holder.localPosition = {game.Float(-5.0f, 5.0f), 0.0f, 0.0f};
                if (bursts != Bursts::Absent) systems.emplace_back(&holder.Add<ParticleSystem>(settings));
            }
            // One number recorded per frame shows the first frame at which the generators drift
            // apart, if they do.
            decisions.push_back(game.Value());
            Engine::Step(FRAME);
            if (bursts == Bursts::Drawn)
                for (auto& system : systems)
                    if (system) system->Advance();
        }
        std::vector<Vec3> seen;
        for (auto& system : systems) {
            // In the undrawn run this is the first Advance, which catches up on everything since
            // the burst was made. In the drawn run no time has passed since the last one.
            system->Advance();
            for (const auto& particle : system->Particles()) seen.push_back(particle.position);
        }
        // Drawn after the final Advance calls, so a number taken by the catching up itself would
        // show here too.
        decisions.push_back(static_cast<float>(game.NextUInt32()));
        // Clears the world before the next run, which would otherwise start with this run's
        // objects in it.
        Engine::Shutdown();
        return std::pair{decisions, seen};
    };
    auto [drawnDecisions, drawnSeen] = run(Bursts::Drawn);
    auto [undrawnDecisions, undrawnSeen] = run(Bursts::Undrawn);
    auto [absentDecisions, absentSeen] = run(Bursts::Absent);
    EXPECT_EQ(drawnDecisions, undrawnDecisions);
    EXPECT_EQ(drawnDecisions, absentDecisions) << "particles take nothing from the game's generator";
    EXPECT_EQ(drawnSeen, undrawnSeen) << "and they come out the same too";
    EXPECT_FALSE(drawnSeen.empty());
}

TEST_F(Particles, EmittersKeepTheirParticlesWithinTheirShapes) {
    struct Case {
        const char* name;
        ParticleEmitter emitter;
        std::function<bool(Vec3 start)> inside;
    };
    // The checks also fix how the shapes lie: a cone starts its particles on a disc in the xy
    // plane, a ring in the xz plane. Thickness is a share of the radius counted inward from the
    // rim, and 0 leaves only the surface.
    const Case cases[] = {
        {"sphere",
         {.shape = EmitterShape::Sphere, .radius = 2.0f},
         [](Vec3 start) { return Length(start) <= 2.0f + 1e-4f; }},
        {"sphere surface",
         {.shape = EmitterShape::Sphere, .radius = 2.0f, .thickness = 0.0f},
         [](Vec3 start) { return std::abs(Length(start) - 2.0f) < 1e-3f; }},
        {"cone's disc",
         {.shape = EmitterShape::Cone, .radius = 0.5f, .angle = 30.0f},
         [](Vec3 start) { return start.z == 0.0f && Length(Vec2(start.x, start.y)) <= 0.5f + 1e-4f; }},
        {"ring band",
         {.shape = EmitterShape::Ring, .radius = 3.0f, .thickness = 0.2f},
         [](Vec3 start) {
             // With radius 3 and thickness 0.2 the band runs from 3 * (1 - 0.2) = 2.4 out to 3.
             const float reach = Length(Vec2(start.x, start.z));
             return start.y == 0.0f && reach >= 2.4f - 1e-4f && reach <= 3.0f + 1e-4f;
         }},
    };
    for (const Case& test : cases) {
        // Speed 0 keeps the particles where they were born, so their positions are the emitter's
        // starting points.
        ParticleSettings settings = Still();
        settings.emitter = test.emitter;
        settings.bursts = {{.count = 300}};
        ParticleSystem& system = Make(settings, test.name);
        system.Advance();
        ASSERT_EQ(system.Particles().size(), 300u) << test.name;
        for (const auto& particle : system.Particles())
            ASSERT_TRUE(test.inside(particle.position)) << test.name << " at " << particle.position.x << ", "
                                                        << particle.position.y << ", " << particle.position.z;
        // One number per particle is enough to tell starts apart. Sorting brings equal ones
        // together, as unique only drops neighbours, and what it returns begins where the distinct
        // values end. A few chance matches among the 300 are let through.
        std::vector<float> across;
        for (const auto& particle : system.Particles()) across.push_back(particle.position.x + particle.position.z);
        std::ranges::sort(across);
        EXPECT_GT(std::ranges::unique(across).begin() - across.begin(), 295) << test.name << ": each its own start";
    }
}

TEST_F(Particles, EmittersSendParticlesTheirWay) {
    ParticleSettings settings = Still();
    settings.speed = FloatRange(1.0f, 3.0f);
    settings.bursts = {{.count = 300}};
    settings.emitter = {.shape = EmitterShape::Cone, .radius = 0.5f, .angle = 30.0f};
    ParticleSystem& cone = Make(settings, "cone");
    settings.emitter = {.shape = EmitterShape::Ring, .radius = 1.0f, .thickness = 0.0f, .angle = 20.0f};
    ParticleSystem& ring = Make(settings, "ring");
    settings.emitter = {.shape = EmitterShape::Sphere, .radius = 1.0f, .rotation = ZERO};
    ParticleSystem& sphere = Make(settings, "sphere");
    Play(0.5);

    cone.Advance();
    for (const auto& particle : cone.Particles()) {
        const Vec3 p = particle.position;
        ASSERT_GT(p.z, 0.0f);
        // The allowed radius grows with the distance travelled: 1 m along z it is 0.5 + tan 30° =
        // 1.08 m.
        ASSERT_LE(Length(Vec2(p.x, p.y)), 0.5f + p.z * std::tan(30.0f * DEG_TO_RAD) + 1e-4f) << "outside the cone";
    }
    ring.Advance();
    for (const auto& particle : ring.Particles()) {
        const Vec3 p = particle.position;
        // A particle's sideways motion runs along the line from the centre through its start, so
        // its flattened position keeps pointing the same way however far it has gone.
        ASSERT_NEAR(Angle(particle.velocity, Flat(p)), 20.0f, 0.1f) << "outward, tilted up by the angle";
        ASSERT_GT(p.y, 0.0f);
    }
    sphere.Advance();
    // Starting on a line from the centre and moving along it, position and velocity share a
    // direction at any age.
    for (const auto& particle : sphere.Particles())
        ASSERT_NEAR(Angle(particle.velocity, particle.position), 0.0f, 0.1f) << "straight out from the centre";
}

TEST_F(Particles, SizeAndColourFollowTheirCurvesOverLife) {
    ParticleSettings settings = Still();
    settings.lifetime = 1.0f;
    settings.size = 2.0f;
    settings.sizeOverLife = Curve::Line(1.0f, 0.0f);
    settings.color = ColorGradient::Constant(Color{1.0f, 1.0f, 0.5f, 1.0f});
    settings.colorOverLife = ColorGradient::Line(WHITE, Color{1.0f, 0.0f, 0.0f, 0.0f});
    settings.bursts = {{.count = 1}};
    ParticleSystem& system = Make(settings);

    Play(0.25);
    system.Advance();
    ASSERT_EQ(system.Particles().size(), 1u);
    // A quarter through its life the curve from 1 to 0 stands at 0.75, and 2 * 0.75 = 1.5.
    EXPECT_NEAR(system.Particles()[0].size, 1.5f, 1e-4f);
    EXPECT_NEAR(system.Particles()[0].life, 0.25f, 1e-4f);
    Play(0.25);
    system.Advance();
    // Halfway, the colour over life is (1, 0.5, 0.5, 0.5). Multiplied channel by channel with the
    // start colour (1, 1, 0.5, 1) it gives (1, 0.5, 0.25, 0.5).
    const Color color = system.Particles()[0].color;
    EXPECT_NEAR(color.r, 1.0f, 1e-4f);
    EXPECT_NEAR(color.g, 0.5f, 1e-4f) << "start colour times the colour over life";
    EXPECT_NEAR(color.b, 0.25f, 1e-4f);
    EXPECT_NEAR(color.a, 0.5f, 1e-4f);
    // Brings the clock to 1.05 s, just past the 1 s life.
    Play(0.55);
    EXPECT_EQ(CountNow(system), 0u) << "gone at the end of its life";
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(Particles, FallUnderGravityAndSlowUnderDrag) {
    ParticleSettings settings = Still();
    settings.gravity = 1.0f;
    settings.bursts = {{.count = 1}};
    ParticleSystem& falling = Make(settings, "falling");
    settings.gravity = 0.0f;
    settings.drag = 2.0f;
    settings.speed = 4.0f;
    settings.emitter = {.shape = EmitterShape::Cone, .angle = 0.0f};
    ParticleSystem& slowing = Make(settings, "slowing");
    Play(1.0);

    falling.Advance();
    // The tolerance asks for the exact fall of 4.905 m. Adding up 60 frames, speed first and then
    // position, would give about 4.987 and fail.
    EXPECT_NEAR(falling.Particles()[0].position.y, -0.5f * 9.81f, 1e-3f);
    EXPECT_NEAR(falling.Particles()[0].velocity.y, -9.81f, 1e-3f);
    slowing.Advance();
    // Drag makes the speed decay as 4 * exp(-2t). Its integral over one second is 1.729 m, and the
    // speed left is 0.541.
    EXPECT_NEAR(slowing.Particles()[0].position.z, 4.0f * (1.0f - std::exp(-2.0f)) / 2.0f, 1e-3f);
    EXPECT_NEAR(slowing.Particles()[0].velocity.z, 4.0f * std::exp(-2.0f), 1e-3f);
}

TEST_F(Particles, WorldParticlesStayBehindAndLocalOnesMoveWithTheSystem) {
    ParticleSettings settings = Still();
    settings.bursts = {{.count = 5}};
    // A radius of 0 puts each start exactly at the offset, so the expected positions need no
    // allowance for chance.
    settings.emitter = {.shape = EmitterShape::Sphere, .radius = 0.0f, .offset = {0.0f, 0.0f, 1.0f}};
    settings.space = ParticleSpace::World;
    ParticleSystem& world = Make(settings, "world");
    settings.space = ParticleSpace::Local;
    ParticleSystem& local = Make(settings, "local");
    // Both are advanced before the move so that their particles are already out while the owners
    // stand at the origin.
    world.Advance();
    local.Advance();

    for (ParticleSystem* system : {&world, &local}) {
        system->Owner().localPosition = {5.0f, 0.0f, 0.0f};
        system->Owner().localRotation = Euler(0.0f, 90.0f, 0.0f);
    }
    Play(0.1);
    world.Advance();
    local.Advance();
    EXPECT_LT(Distance(world.Particles()[0].position, {0.0f, 0.0f, 1.0f}), 1e-5f);
    // A quarter turn about y takes the offset (0, 0, 1) to (1, 0, 0), and the owner's move adds 5.
    EXPECT_LT(Distance(local.Particles()[0].position, {6.0f, 0.0f, 0.0f}), 1e-5f) << "moved and turned with it";
}

TEST_F(Particles, ParticlesBornWhileUnwatchedLieAlongTheWayTheSystemWent) {
    ParticleSettings settings = Still();
    settings.rate = 10.0f;
    settings.duration = 1.0f;
    ParticleSystem& system = Make(settings);
    // Puts out the particle due at 0 and marks x = 0 as the place the system was last seen.
    system.Advance();
    system.Owner().localPosition = {10.0f, 0.0f, 0.0f};
    Play(1.0);
    // Covers the whole second at once, taking the owner as having gone evenly from x 0 to 10. The
    // particle born at 0.3 s lands at x = 3, and the list being in birth order lets the index
    // stand for x.
    system.Advance();
    ASSERT_EQ(system.Particles().size(), 10u);
    for (size_t index = 0; index < 10; ++index)
        EXPECT_NEAR(system.Particles()[index].position.x, static_cast<float>(index), 1e-3f)
            << "spread from where it was last seen to where it is";
}

TEST_F(Particles, ControlsTakeEffectWhenCalledEvenUndrawn) {
    ParticleSettings settings = Still();
    settings.rate = 10.0f;
    settings.loop = true;
    settings.bursts = {{.time = 0.5f, .count = 100}};
    ParticleSystem& system = Make(settings);

    Play(0.32);
    // Nothing is counted between these calls. Each switch has to count from the moment it was
    // made, not from the next Advance, or the births at 0.4 to 0.6 would be wrongly kept or others
    // lost.
    system.SetEmitting(false);
    Play(0.3);
    system.SetEmitting(true);
    Play(0.3);
    EXPECT_EQ(CountNow(system), 4u + 3u) << "0, 0.1, 0.2, 0.3, then 0.7, 0.8, 0.9: the burst at 0.5 was skipped";

    system.Clear();
    EXPECT_EQ(CountNow(system), 0u);
    // The clock reaches about 1.53 s: six from the rate, at 1.0 to 1.5, and the burst's hundred.
    Play(0.6);
    EXPECT_EQ(CountNow(system), 106u) << "emission goes on after a clear, the next cycle's burst too";

    system.Stop();
    Play(1.0);
    EXPECT_EQ(CountNow(system), 106u) << "stopped: no more, and those out live on";
    EXPECT_TRUE(system.IsAlive());
    // With true, the particles already out are removed as well.
    system.Stop(true);
    EXPECT_EQ(CountNow(system), 0u);
    EXPECT_FALSE(system.IsAlive());

    system.Emit(3);
    EXPECT_EQ(CountNow(system), 3u) << "emitted from code while stopped";
    // A cycle begun again sends out its first particle from the rate at 0; the burst at 0.5 is not
    // yet due.
    system.Play();
    EXPECT_EQ(CountNow(system), 4u) << "playing again starts the cycle over";
}

TEST_F(Particles, TheQualityPresetScalesWhatSystemsSendOutAndHold) {
    Quality::Select(0);
    ASSERT_EQ(Quality::Current().particleScale, 0.5f);
    ParticleSettings settings = Still();
    settings.maxParticles = 100;
    settings.bursts = {{.count = 60}, {.count = 1}};
    settings.rate = 10.0f;
    ParticleSystem& lighter = Make(settings);
    // 60 becomes 30. A burst of 1 would become a half and is held at 1, and the rate adds the
    // particle due at 0. The scaled limit of 50 is not reached.
    EXPECT_EQ(CountNow(lighter), 30u + 1u + 1u) << "half of each burst, but never none";
    Play(1.1);
    // Five a second means births at 0, 0.2, 0.4, 0.6 and 0.8.
    EXPECT_EQ(CountNow(lighter), 30u + 1u + 5u) << "half the rate";

    settings.rate = 0.0f;
    settings.lifetime = 0.5f;
    // Halved to 200, either burst alone would overfill the limit of 50.
    settings.bursts = {{.time = 0.0f, .count = 400}, {.time = 0.6f, .count = 400}};
    ParticleSystem& full = Make(settings);
    EXPECT_EQ(CountNow(full), 50u) << "half the most it holds";
    // One Advance covers both the deaths at 0.5 and the burst at 0.6. They have to be handled in
    // order of time, or the second burst would find the system still full.
    Play(0.7);
    EXPECT_EQ(CountNow(full), 50u) << "room again once the first ones died";
}

} // namespace
} // namespace ostras
