#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Figure.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/GroundWarning.h"
#include "engine/render/Lights.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Particles.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldCanvas.h"
#include "engine/scene/Object.h"

/// A battle on a causeway of slate tiles, built of primitives alone: torch pillars, the game's knight in the middle,
/// its goblins, skeleton archers and wolves about him, each animated by its own controller, a warning on the ground,
/// sparks where a blow lands and a trail behind the sword. The benchmark draws it crowded; the GL test draws a few
/// fighters of it and looks at the picture.
namespace ostras::battle {

/// Sparks and embers from a source of the scene's own: a fixed cloud that turns with time.
class Sparks : public Component, public ParticleSource {
public:
    int count = 40;
    float radius = 0.7f;
    float time = 0.0f;

    void CollectParticles(const CameraView&, ParticleBatch& batch) override {
        const Vec3 middle = Owner().Position();
        for (int index = 0; index < count; ++index) {
            // A fixed scatter, from the index alone.
            const float a = static_cast<float>(index) * 2.399963f;
            const float h = std::fmod(static_cast<float>(index) * 0.618034f + time * 0.7f, 1.0f);
            const float r = radius * std::sqrt(std::fmod(static_cast<float>(index) * 0.377f, 1.0f));
            const Vec3 at = middle + Vec3{r * std::cos(a + time), h * 1.6f - 0.4f, r * std::sin(a + time)};
            const bool ember = index % 5 == 0;
            batch.Add({at, ember ? 0.2f : 0.09f,
                       ember ? Color{1.0f, 0.45f, 0.12f, 0.8f} : Color{1.4f, 1.0f, 0.45f, 1.0f - h * 0.6f}},
                      ember ? ParticleBlend::Alpha : ParticleBlend::Additive);
        }
    }

private:
    void OnEnable() override { Renderer::AddParticleSource(this); }
    void OnDisable() override { Renderer::RemoveParticleSource(*this); }
};

/// A glow that sits on a torch: a few large soft additive dots.
class Glow : public Component, public ParticleSource {
public:
    Color color{1.0f, 0.55f, 0.18f, 0.55f};
    float size = 1.4f;

    void CollectParticles(const CameraView&, ParticleBatch& batch) override {
        const Vec3 at = Owner().Position();
        batch.Add({at, size, color});
        batch.Add({at, size * 0.45f, Color{1.4f, 1.0f, 0.6f, 0.9f}});
    }

private:
    void OnEnable() override { Renderer::AddParticleSource(this); }
    void OnDisable() override { Renderer::RemoveParticleSource(*this); }
};

struct Fighter {
    Object* root;
    Animator* animator;
};

struct Scene {
    Camera* camera = nullptr;
    Light* sun = nullptr;
    Object* hero = nullptr;
    std::vector<Fighter> fighters;
    std::vector<Sparks*> sparks;
    GroundWarning* warning = nullptr;
    WorldCanvas* canvas = nullptr;
    std::vector<WorldBar*> bars;
    std::vector<Object*> flames;
};

/// Metres from a tile's middle to the next one's.
inline constexpr float TILE = 2.0f;

/// Deterministic variation from a tile's place.
inline float Jitter(int x, int z) {
    uint32_t h = static_cast<uint32_t>(x * 73856093) ^ static_cast<uint32_t>(z * 19349663);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

/// The ground of tiles from -`half` to `half` tiles each way about `centre`, pillars at the corners of every
/// fourth tile, the light and the air.
inline void Causeway(Scene& scene, Vec3 centre, int half) {
    Object& environment = Object::Create("Environment");
    auto& air = environment.Add<Environment>();
    air.background = Color::Hex(0x07080c);
    air.fogColor = Color::Hex(0x090b11);
    air.fogStart = 14.0f;
    air.fogEnd = 30.0f;
    air.skyAmbient = Color::Hex(0x5a6282);
    air.groundAmbient = Color::Hex(0x22202a);
    air.groundHeight = centre.y;

    Object& sun = Object::Create("Sun");
    sun.localRotation = Euler(50.0f, 35.0f, 0.0f);
    scene.sun = &sun.Add<Light>();
    scene.sun->color = Color::Hex(0xf3e4d0);
    scene.sun->intensity = 0.78f;

    Object& under = Object::Create("Under the tiles");
    under.localPosition = centre + Vec3{0.0f, -0.12f, 0.0f};
    const float across = static_cast<float>(half * 2 + 2) * TILE;
    under.Add<MeshRenderer>(Mesh::Quad(across, across), Material::Create("Unlit"))
        .SetColor("color", Color::Hex(0x0c0d12));

    auto stone = Material::Create("Lit");
    // Bevelled, so that their edges catch the light.
    const MeshRef tile = Mesh::Prism(4, (TILE - 0.1f) * 0.7071f, (TILE - 0.1f) * 0.7071f * 0.93f, 0.24f);
    const float pitch = TILE;
    for (int x = -half; x <= half; ++x)
        for (int z = -half; z <= half; ++z) {
            Object& slab = Object::Create("Tile", &under);
            slab.localPosition = {static_cast<float>(x) * pitch, 0.0f, static_cast<float>(z) * pitch};
            auto& renderer = slab.Add<MeshRenderer>(tile, stone);
            const float shade = 0.85f + 0.25f * Jitter(x, z);
            renderer.SetColor("color", Color::Hex(0x444a5e).Scaled(shade));
        }

    const MeshRef pillar = Mesh::Prism(4, 0.5f, 0.4f, 3.2f);
    const MeshRef plinth = Mesh::Box({0.95f, 0.4f, 0.95f});
    const MeshRef flame = Mesh::Prism(4, 0.3f, 0.1f, 0.5f);
    for (int x = -half; x <= half; x += 4)
        for (int z = -half; z <= half; z += 4) {
            if (x == 0 && z == 0) continue;
            Object& base = Object::Create("Pillar");
            base.localPosition =
                centre + Vec3{(static_cast<float>(x) + 0.5f) * pitch, 0.0f, (static_cast<float>(z) + 0.5f) * pitch};
            base.localRotation = AngleAxis(15.0f * Jitter(z, x), UP);
            Object& column = Object::Create("Column", &base);
            column.localPosition = {0.0f, 1.7f, 0.0f};
            column.Add<MeshRenderer>(pillar, stone).SetColor("color", Color::Hex(0x5d6274));
            Object& foot = Object::Create("Plinth", &base);
            foot.localPosition = {0.0f, 0.2f, 0.0f};
            foot.Add<MeshRenderer>(plinth, stone).SetColor("color", Color::Hex(0x4b4f5e));
            Object& fire = Object::Create("Flame", &base);
            fire.localPosition = {0.0f, 3.55f, 0.0f};
            auto& ember = fire.Add<MeshRenderer>(flame, Material::Create("Unlit"));
            ember.SetColor("color", Color::Hex(0xffa53d));
            fire.Add<Glow>();
            scene.flames.push_back(&fire);
            auto& light = fire.Add<PointLight>();
            light.color = Color::Hex(0xff9a45);
            light.intensity = 1.6f;
            light.range = 7.0f;
        }
}

/// The camera as the game's follow rig holds it: behind the hero and above, looking down at 52 degrees.
inline Camera& FollowCamera(Vec3 target) {
    Object& rig = Object::Create("Camera");
    rig.localRotation = Euler(52.0f, 0.0f, 0.0f);
    rig.localPosition = target + Vec3{0.0f, 9.6f, -6.6f};
    auto& camera = rig.Add<Camera>();
    camera.fieldOfView = 38.0f;
    camera.farClip = 120.0f;
    return camera;
}

/// One of the game's figures, animated by its own controller, with a shadow under it.
inline Fighter& AddFighter(Scene& scene, const AnimationLibrary& cast, const char* figure, Vec3 at, float yaw) {
    const FigureModel* model = cast.FindFigure(figure);
    Object& root = Object::Create(figure);
    root.localPosition = at;
    root.localRotation = AngleAxis(yaw, UP);
    root.Add<Figure>(model);
    root.Add<FigureRenderer>();
    root.Add<BlobShadow>().radius = 0.75f * (model ? model->scale : 1.0f);
    Animator& animator = root.Add<Animator>(model ? cast.FindController(model->controller) : nullptr);
    return scene.fighters.emplace_back(Fighter{&root, &animator});
}

inline void AddSparks(Scene& scene, Vec3 at, int count) {
    Object& burst = Object::Create("Sparks");
    burst.localPosition = at;
    auto& sparks = burst.Add<Sparks>();
    sparks.count = count;
    scene.sparks.push_back(&sparks);
}

/// A swing trail: a curved ribbon behind the blade, drawn for this frame only.
inline void DrawTrail(Vec3 around, float from, float to) {
    std::vector<Vec3> positions;
    const int steps = 14;
    for (int step = 0; step < steps; ++step) {
        const float a0 = from + (to - from) * static_cast<float>(step) / steps;
        const float a1 = from + (to - from) * static_cast<float>(step + 1) / steps;
        auto at = [&](float angle, float radius, float height) {
            return around + Vec3{radius * std::sin(angle * DEG_TO_RAD), height, radius * std::cos(angle * DEG_TO_RAD)};
        };
        const float inner = 0.7f, outer = 1.75f, height = 1.25f;
        positions.insert(positions.end(), {at(a0, inner, height), at(a1, inner, height), at(a1, outer, height),
                                           at(a0, inner, height), at(a1, outer, height), at(a0, outer, height)});
    }
    static const MaterialRef trail = [] {
        MaterialRef material = Material::Create("Additive");
        material->SetColor("color", Color{0.45f, 0.75f, 1.2f, 0.7f});
        return material;
    }();
    Renderer::DrawOnce(Mesh(std::move(positions)), Mat4(1.0f), *trail);
}

/// Where the enemies stand: in rings about the knight, or in a crowd that fills the camera's view.
enum class Formation { Rings, Crowd };

/// The knight in the middle of a swing with `enemies` about him, each with its bar: goblins and skeleton archers,
/// and a wolf now and then; some run, some swing, some stand.
inline Scene Battle(const AnimationLibrary& cast, int enemies, Formation formation = Formation::Rings,
                    Vec3 centre = ZERO, int half = 6) {
    Scene scene;
    Causeway(scene, centre, half);
    scene.camera = &FollowCamera(centre);
    scene.canvas = &WorldCanvas::Create();
    Fighter& knight = AddFighter(scene, cast, "knight", centre, 40.0f);
    knight.animator->Play("Attack1");
    scene.hero = knight.root;
    // The warm light that keeps about the hero.
    Object& aura = Object::Create("Aura", scene.hero);
    aura.localPosition = {0.0f, 1.2f, 0.0f};
    auto& light = aura.Add<PointLight>();
    light.color = Color{0.9f, 0.75f, 0.5f, 1.0f};
    light.intensity = 0.9f;
    light.range = 9.0f;

    Object& mark = Object::Create("Warning");
    mark.localPosition = centre + Vec3{-3.4f, 0.0f, 1.6f};
    scene.warning = &mark.Add<GroundWarning>();
    scene.warning->shape = WarningShape::Disc;
    scene.warning->radius = 2.1f;
    scene.warning->color = Color::Hex(0xe5484d, 0.28f);
    scene.warning->fill = 0.6f;

    for (int index = 0; index < enemies; ++index) {
        Vec3 at;
        float yaw = 0.0f;
        if (formation == Formation::Crowd) {
            // Ten abreast, rows two metres apart, with room left for the knight.
            const int column = index % 10, row = index / 10;
            at = {-7.9f + 1.75f * static_cast<float>(column), 0.0f, -3.0f + 2.0f * static_cast<float>(row)};
            if (row == 1 && (column == 4 || column == 5)) at.x += column == 4 ? -0.9f : 0.9f;
            yaw = 180.0f + 25.0f * Jitter(index, 3);
        } else {
            // Five close about him, then rings of fourteen.
            const int ring = index < 5 ? 0 : 1 + (index - 5) / 14;
            const int onRing = index < 5 ? 5 : 14;
            const int place = index < 5 ? index : (index - 5) % 14;
            const float angle =
                (static_cast<float>(place) + 0.5f * static_cast<float>(ring)) * 360.0f / static_cast<float>(onRing) +
                20.0f;
            const float distance = 3.2f + 2.4f * static_cast<float>(ring);
            at = {distance * std::sin(angle * DEG_TO_RAD), 0.0f, distance * std::cos(angle * DEG_TO_RAD)};
            yaw = angle + 180.0f;
        }
        const char* kind = index % 7 == 6 ? "wolf" : index % 2 == 0 ? "goblin" : "skeleton_archer";
        Fighter& enemy = AddFighter(scene, cast, kind, centre + at, yaw);
        if (index % 3 == 0) enemy.animator->SetFloat("Speed", 1.0f);
        if (index % 3 == 1) enemy.animator->SetTrigger("Attack");
        WorldBar& bar =
            WorldBar::Create(*scene.canvas, "Bar", enemy.root, {0.0f, 2.2f, 0.0f}, {56.0f, 7.0f}, Color::Hex(0xe5484d));
        bar.SetFill(0.35f + 0.6f * Jitter(index, 7));
        scene.bars.push_back(&bar);
    }
    return scene;
}

} // namespace ostras::battle
