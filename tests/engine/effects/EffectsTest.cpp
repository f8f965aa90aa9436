/*
 * Spawns effects from templates and follows them on the engine's clock until they end. Templates
 * are made in code, loaded from the game's content or parsed from JSON that must be refused.
 * Shapes, light and particle systems are read through the Effect of the spawned object, and a Ref
 * to that object tells when the effect has removed itself. After that, plain references to the
 * object or its effect must not be used.
 */
#include "engine/effects/Effects.h"

#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/effects/Effect.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace ostras {
namespace {

constexpr double TICK = 1.0 / 60;

std::filesystem::path ContentFolder() {
    return std::filesystem::canonical("/proc/self/exe").parent_path() / "../share/content";
}

struct SpawnedEffects : testing::Test {
    void TearDown() override { Engine::Shutdown(); }

    static void Play(double seconds) {
        // Rounds part frames up; the small subtraction keeps a rounding error from adding a frame
        // to a whole number.
        for (auto frames = static_cast<int>(std::ceil(seconds * 60 - 1e-6)); frames > 0; --frames) Engine::Step(TICK);
    }

    // The three pieces end at different times: the light at 0.2 seconds, the particles at 0.3 and
    // the shape at 0.1 + 0.4 = 0.5. The shape is the last, so it decides when the effect is over.
    static std::shared_ptr<const EffectTemplate> Flash() {
        EffectTemplate look;
        ParticleSettings sparks;
        sparks.bursts = {{.count = 5}};
        sparks.lifetime = 0.3f;
        look.particles = {sparks};
        look.shapes = {{.kind = EffectShapeKind::Sphere,
                        .offset = {0.0f, 1.0f, 0.0f},
                        .radius = 2.0f,
                        .delay = 0.1f,
                        .duration = 0.4f,
                        .color = ColorGradient::Line(WHITE, CLEAR),
                        .scale = Curve::Line(0.5f, 1.5f)}};
        look.light =
            EffectLight{.duration = 0.2f, .intensity = Curve::Line(2.0f, 0.0f), .range = Curve::Constant(3.0f)};
        return std::make_shared<const EffectTemplate>(look);
    }

    // CollectShapes fills a list that the caller owns; starting with a new one each time keeps an
    // earlier moment's shapes out.
    static std::vector<Effect::ShapeView> ShapesOf(Object& object) {
        std::vector<Effect::ShapeView> shapes;
        object.Get<Effect>()->CollectShapes(shapes);
        return shapes;
    }
};

TEST_F(SpawnedEffects, ShowShapesAndLightOverTheirLivesAndEndByThemselves) {
    Object& object = Effects::Spawn(Flash(), "flash", {1.0f, 0.0f, 3.0f});
    Ref<Object> spawned(&object);
    Effect& effect = *object.Get<Effect>();
    EXPECT_TRUE(ShapesOf(object).empty()) << "the shape waits for its delay";
    ASSERT_TRUE(effect.Light());
    EXPECT_FLOAT_EQ(effect.Light()->intensity, 2.0f);

    Play(0.1);
    // Half of the light's 0.2 seconds has passed, so its intensity is half-way from 2 to 0.
    EXPECT_NEAR(effect.Light()->intensity, 1.0f, 1e-3f);
    EXPECT_EQ(effect.Light()->position, Vec3(1.0f, 0.0f, 3.0f));
    Play(0.2);
    auto shapes = ShapesOf(object);
    ASSERT_EQ(shapes.size(), 1u);
    // At 0.3 seconds the shape has shown for 0.2 of its 0.4, so its scale is half-way from 0.5 to
    // 1.5 and its alpha half-way from 1 to 0.
    EXPECT_NEAR(shapes[0].radius, 2.0f, 1e-2f) << "half-way through its showing, its scale is 1";
    EXPECT_NEAR(shapes[0].color.a, 0.5f, 1e-2f);
    EXPECT_EQ(shapes[0].position, Vec3(1.0f, 1.0f, 3.0f));
    EXPECT_FALSE(effect.Light()) << "the light is out";
    ASSERT_EQ(effect.Systems().size(), 1u);
    // The tests advance a system by hand before they look at its particles.
    effect.Systems()[0]->Advance();
    EXPECT_EQ(effect.Systems()[0]->Particles().size(), 5u);

    Play(0.15);
    EXPECT_TRUE(spawned) << "until the shape's end at 0.5 s";
    Play(0.1);
    EXPECT_FALSE(spawned) << "everything in it is over, and so is it";
}

TEST_F(SpawnedEffects, AScaledEffectShowsItsShapesAndLightAtItsScale) {
    Object& object = Effects::Spawn(Flash(), "flash", {1.0f, 0.0f, 3.0f});
    // The scale is set after the spawn, so it has to be taken from the object when the light and
    // shapes are read, not when the effect is made.
    object.localScale = Vec3(4.0f);
    Effect& effect = *object.Get<Effect>();
    ASSERT_TRUE(effect.Light());
    EXPECT_FLOAT_EQ(effect.Light()->range, 12.0f);
    Play(0.3);
    auto shapes = ShapesOf(object);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_NEAR(shapes[0].radius, 8.0f, 4e-2f);
    // The offset of 1 becomes 4, while the place where the effect stands is not scaled.
    EXPECT_EQ(shapes[0].position, Vec3(1.0f, 4.0f, 3.0f)) << "its offset grows with it";
}

TEST_F(SpawnedEffects, ALoopingEffectPlaysUntilStoppedAndThenFinishesItsRound) {
    EffectTemplate look;
    ParticleSettings aura;
    aura.loop = true;
    aura.rate = 20.0f;
    aura.lifetime = 0.5f;
    look.particles = {aura};
    look.shapes = {{.kind = EffectShapeKind::Ring, .duration = 0.4f, .loop = true}};
    Object& holder = Object::Create("hero");
    Object& object = Effects::Spawn(std::make_shared<const EffectTemplate>(look), "aura", ZERO, NO_ROTATION, &holder);
    Ref<Object> spawned(&object);
    Effect& effect = *object.Get<Effect>();

    // This is 183 frames. The ring begins a round every 0.4 seconds, the current one at 2.8.
    Play(3.05);
    EXPECT_TRUE(spawned);
    EXPECT_EQ(effect.EndsAt(), std::numeric_limits<double>::infinity());
    holder.localPosition = {0.0f, 0.0f, 7.0f};
    ASSERT_EQ(ShapesOf(object).size(), 1u);
    EXPECT_EQ(ShapesOf(object)[0].position, Vec3(0.0f, 0.0f, 7.0f)) << "it follows what it was spawned under";

    effect.Stop();
    // EndsAt is a moment on the clock, not a time left: a particle born just before the stop at
    // 3.05 lives for 0.5 seconds, until 3.55.
    EXPECT_NEAR(effect.EndsAt(), 3.05 + 0.5, 0.02) << "the last particles' lives";
    Play(0.2);
    EXPECT_TRUE(ShapesOf(object).empty()) << "the ring's round, from 2.8 s, ended at 3.2 s";
    effect.Systems()[0]->Advance();
    EXPECT_FALSE(effect.Systems()[0]->Particles().empty());
    // The clock is now at 3.6, past the last particle.
    Play(0.35);
    EXPECT_FALSE(spawned);
}

TEST_F(SpawnedEffects, TheGamesEffectsLoadAndEachEndsOrLoopsAsMeant) {
    log::Recording log;
    auto loaded = Effects::Load(ContentFolder());
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_GE(*loaded, 8);
    std::vector<std::pair<std::string, Ref<Object>>> spawned;
    for (const std::string& name : Effects::Names())
        spawned.emplace_back(name, Effects::Spawn(name, ZERO, NO_ROTATION));
    for (int frame = 0; frame < 60; ++frame) {
        Engine::Step(TICK);
        // An effect may end while this runs, so each Ref is tested before it is followed.
        for (auto& [name, object] : spawned)
            if (object)
                for (const auto& system : object->Get<Effect>()->Systems()) system->Advance();
    }
    for (auto& [name, object] : spawned)
        if (object) {
            size_t particles = 0;
            for (const auto& system : object->Get<Effect>()->Systems()) particles += system->Particles().size();
            // Checks the effects still alive after one second; the short ones may be gone already.
            EXPECT_GT(particles, 0u) << name << " shows particles a second in";
        }
    Play(3.0);
    for (auto& [name, object] : spawned) {
        // After four seconds in all, just the effects with a looping particle system may be left,
        // so one that loops through its shapes alone would fail here.
        const bool loops = std::ranges::any_of(Effects::Find(name)->particles, &ParticleSettings::loop);
        EXPECT_EQ(static_cast<bool>(object), loops) << name;
    }
    // Counted before the unknown name is asked for, since that leaves a message of its own in the
    // log.
    EXPECT_EQ(log.Count(log::Level::Error), 0);
    EXPECT_EQ(Effects::Spawn("no_such_effect", ZERO), nullptr);
    EXPECT_TRUE(log.Contains("no_such_effect"));
}

TEST_F(SpawnedEffects, ABadTemplateFailsWithItsPlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each case puts one fault into an effect called x and expects the path to it. For the
    // lifetime given as a range, both ends must be above 0.
    for (auto [text, error] : {
             Case{R"({"x": {"particles": [{"gravty": 1}]}})", "x.particles[0].gravty: no such key here"},
             Case{R"({"x": {"shapes": [{"kind": "Star"}]}})", "x.shapes[0].kind"},
             Case{R"({"x": {"particles": [{"duration": 0}]}})", "x.particles[0].duration: must be above 0"},
             Case{R"({"x": {"particles": [{"lifetime": [0.5, 0]}]}})", "x.particles[0].lifetime: must be above 0"},
             Case{R"({"x": {"particles": [{"bursts": [{"time": 2}]}]}})", "x.particles[0].bursts[0].time"},
             Case{R"({"x": {"shapes": [{"color": "#12"}]}})", R"(x.shapes[0].color: "#12" is no colour)"},
             Case{R"({"x": {"light": {"intensity": [[2, 0]]}}})", "x.light.intensity[0]: a time must lie in 0..1"},
             Case{R"({"x": {"particles": [{"emitter": {"offset": [1, 2]}}]}})", "x.particles[0].emitter.offset"},
             Case{R"({"x": {}})", "x.particles: an effect needs particles, shapes or a light"},
         }) {
        auto parsed = Effects::Parse(text);
        ASSERT_FALSE(parsed) << text;
        EXPECT_NE(parsed.error.find(error), std::string::npos) << parsed.error;
    }
}

TEST_F(SpawnedEffects, ANameIsUsedOnceAcrossFiles) {
    // The process number in the name keeps test runs at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / fmt::format("ostras-effects-{}", ::getpid());
    std::filesystem::create_directories(folder / "effects");
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete before Load reads them. An empty light is enough to make a valid effect, which
    // leaves the repeated name as the one fault.
    for (const char* file : {"a.json", "b.json"})
        std::ofstream(folder / "effects" / file) << R"({"spark": {"light": {}}})";
    auto loaded = Effects::Load(folder);
    // Removed before the checks, so that a failing one does not leave the folder behind.
    std::filesystem::remove_all(folder);
    ASSERT_FALSE(loaded);
    // The second file in order of name is the one refused, and the message names both.
    EXPECT_EQ(loaded.error, R"(effects/b.json: "spark" is already an effect of effects/a.json)");
}

} // namespace
} // namespace ostras
