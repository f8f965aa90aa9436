#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/GroundWarning.h"
#include "engine/render/Lights.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Particles.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/WorldCanvas.h"
#include "engine/scene/Object.h"

/// A battle on a causeway of slate tiles, built of primitives alone: torch pillars, a knight in the middle, brutes
/// and goblins about him, a warning on the ground, sparks where a blow lands and a trail behind the sword. The
/// benchmark draws it crowded; the GL test draws a few fighters of it and looks at the picture.
namespace ostras::battle {

inline Mat4 Joint(Vec3 at, Quat turn = NO_ROTATION) {
    return glm::translate(Mat4(1.0f), at) * glm::mat4_cast(turn);
}

inline Mat4 Shift(Mat4 joint, Vec3 by) {
    return glm::translate(joint, by);
}

/// A figure's colours and build.
struct Look {
    Color body;
    Color limbs;
    Color trim;
    Color head;
    Color eyes;
    Color weapon;
    float scale = 1.0f;
    /// Broad shoulders and a low head, for the brutes.
    float bulk = 1.0f;
    bool horns = false;
    bool cape = false;
    bool glowingBlade = false;
};

inline Look Knight() {
    return {.body = Color::Hex(0xc3c7d3),
            .limbs = Color::Hex(0x8e93a3),
            .trim = Color::Hex(0xd9a93a),
            .head = Color::Hex(0xd2d5de),
            .eyes = Color::Hex(0xc4202c),
            .weapon = Color::Hex(0xa8e4ff),
            .scale = 1.25f,
            .cape = true,
            .glowingBlade = true};
}

inline Look Brute() {
    return {.body = Color::Hex(0x9a4032),
            .limbs = Color::Hex(0x5e2a24),
            .trim = Color::Hex(0x3b2a26),
            .head = Color::Hex(0xa34836),
            .eyes = Color::Hex(0xffc53a),
            .weapon = Color::Hex(0x6e4b30),
            .scale = 1.4f,
            .bulk = 1.25f,
            .horns = true};
}

inline Look Goblin() {
    return {.body = Color::Hex(0x557f3c),
            .limbs = Color::Hex(0x3b3f46),
            .trim = Color::Hex(0x2b2e34),
            .head = Color::Hex(0x62923f),
            .eyes = Color::Hex(0xffd34a),
            .weapon = Color::Hex(0x7a6a55),
            .scale = 1.15f,
            .horns = true};
}

/// A jointed figure of fifteen or so parts that walks and swings: what the animation will hand the drawing.
class Figure {
public:
    Figure(Object& root, const Look& look) : _look(look), _root(&root) {
        root.localScale = Vec3(look.scale);
        ShapeRenderer& shapes = root.Add<ShapeRenderer>();
        _shapes = &shapes;
        auto add = [&](Solid shape, Vec3 size, Color color, float glow = 0.0f) {
            shapes.parts.push_back({.shape = shape, .size = size, .color = color, .glow = glow});
            return shapes.parts.size() - 1;
        };
        const float bulk = look.bulk;
        _pelvis = add({SolidKind::Prism, 4, 0.8f}, {0.42f * bulk, 0.22f, 0.26f}, look.limbs);
        _torso = add({SolidKind::Prism, 4, 1.35f}, {0.46f * bulk, 0.58f, 0.3f * bulk}, look.body);
        _head = add(look.horns ? Solid{SolidKind::Box} : Solid{SolidKind::Prism, 6, 0.85f}, {0.3f * bulk, 0.32f, 0.3f},
                    look.head);
        _eyes = add({SolidKind::Box}, {0.2f * bulk, 0.05f, 0.04f}, look.eyes, 1.6f);
        for (int side = 0; side < 2; ++side) {
            _upperArm[side] = add({SolidKind::Prism, 4, 0.8f}, {0.16f * bulk, 0.34f, 0.16f * bulk}, look.limbs);
            _forearm[side] = add({SolidKind::Prism, 4, 0.8f}, {0.14f * bulk, 0.32f, 0.14f * bulk}, look.body);
            _thigh[side] = add({SolidKind::Prism, 4, 0.75f}, {0.21f * bulk, 0.4f, 0.21f}, look.limbs);
            _shin[side] = add({SolidKind::Prism, 4, 0.8f}, {0.18f * bulk, 0.42f, 0.19f}, look.body);
        }
        _shoulderPad = add({SolidKind::Box}, {0.62f * bulk, 0.12f, 0.32f * bulk}, look.trim);
        if (look.horns) {
            _horn[0] = add({SolidKind::Cone, 5}, {0.09f, 0.3f, 0.09f}, Color::Hex(0xdcd2bd));
            _horn[1] = add({SolidKind::Cone, 5}, {0.09f, 0.3f, 0.09f}, Color::Hex(0xdcd2bd));
        } else {
            _horn[0] = add({SolidKind::Cone, 6}, {0.1f, 0.32f, 0.22f}, Color::Hex(0xb51f2b));
        }
        if (look.cape) _cape = add({SolidKind::Prism, 4, 0.6f}, {0.62f, 0.95f, 0.05f}, Color::Hex(0xa71d27));
        if (look.glowingBlade) {
            _weapon = add({SolidKind::Prism, 4, 0.5f}, {0.08f, 1.15f, 0.03f}, look.weapon, 0.9f);
            _guard = add({SolidKind::Box}, {0.26f, 0.05f, 0.07f}, look.trim);
        } else {
            _weapon = add({SolidKind::Prism, 6, 1.7f}, {0.13f, 0.8f, 0.13f}, look.weapon);
        }
        Pose(0.0f, 0.0f);
    }

    Object& Root() const { return *_root; }

    /// `stride` walks the legs (radians of the gait), `swing` 0..1 raises the weapon arm through a blow.
    void Pose(float stride, float swing) {
        auto& parts = _shapes->parts;
        const float bulk = _look.bulk;
        const float hip = 0.86f;
        const Mat4 body = Joint({0.0f, hip + 0.03f * std::abs(std::sin(stride)), 0.0f}, AngleAxis(8.0f * swing, UP));
        parts[_pelvis].matrix = body;
        parts[_torso].matrix = Shift(body, {0.0f, 0.38f, 0.0f});
        const Mat4 neck = Shift(body, {0.0f, 0.86f - 0.05f * (bulk - 1.0f), 0.02f});
        parts[_head].matrix = neck;
        parts[_eyes].matrix = Shift(neck, {0.0f, 0.02f, 0.15f});
        parts[_shoulderPad].matrix = Shift(body, {0.0f, 0.66f, 0.0f});
        if (_look.horns) {
            parts[_horn[0]].matrix =
                Shift(neck, {-0.12f * bulk, 0.22f, 0.0f}) * glm::mat4_cast(AngleAxis(-25.0f, FORWARD));
            parts[_horn[1]].matrix =
                Shift(neck, {0.12f * bulk, 0.22f, 0.0f}) * glm::mat4_cast(AngleAxis(25.0f, FORWARD));
        } else {
            parts[_horn[0]].matrix = Shift(neck, {0.0f, 0.26f, -0.02f}) * glm::mat4_cast(AngleAxis(-12.0f, RIGHT));
        }
        if (_cape) parts[_cape].matrix = Shift(body, {0.0f, 0.2f, -0.2f}) * glm::mat4_cast(AngleAxis(-14.0f, RIGHT));

        for (int side = 0; side < 2; ++side) {
            const float sign = side == 0 ? -1.0f : 1.0f;
            const float gait = std::sin(stride + (side == 0 ? 0.0f : PI));
            // The right arm (side 1) carries the weapon.
            const float lift = side == 1 ? -40.0f - 100.0f * swing : 25.0f * gait;
            const Mat4 shoulder = Shift(body, {sign * 0.3f * bulk, 0.62f, 0.0f}) *
                                  glm::mat4_cast(AngleAxis(lift, RIGHT) * AngleAxis(sign * 12.0f, FORWARD));
            parts[_upperArm[side]].matrix = Shift(shoulder, {0.0f, -0.17f, 0.0f});
            const Mat4 elbow = Shift(shoulder, {0.0f, -0.34f, 0.0f}) * glm::mat4_cast(AngleAxis(-30.0f, RIGHT));
            parts[_forearm[side]].matrix = Shift(elbow, {0.0f, -0.16f, 0.0f});
            if (side == 1) {
                const Mat4 hand = Shift(elbow, {0.0f, -0.32f, 0.0f}) * glm::mat4_cast(AngleAxis(90.0f, RIGHT));
                if (_look.glowingBlade) {
                    parts[_weapon].matrix = Shift(hand, {0.0f, 0.62f, 0.0f});
                    parts[_guard].matrix = Shift(hand, {0.0f, 0.04f, 0.0f});
                } else {
                    parts[_weapon].matrix = Shift(hand, {0.0f, 0.42f, 0.0f});
                }
            }
            const Mat4 hipJoint =
                Joint({sign * 0.12f * bulk, hip - 0.06f, 0.0f}) * glm::mat4_cast(AngleAxis(-28.0f * gait, RIGHT));
            parts[_thigh[side]].matrix = Shift(hipJoint, {0.0f, -0.2f, 0.0f});
            const Mat4 knee =
                Shift(hipJoint, {0.0f, -0.4f, 0.0f}) * glm::mat4_cast(AngleAxis(18.0f * std::max(0.0f, gait), RIGHT));
            parts[_shin[side]].matrix = Shift(knee, {0.0f, -0.2f, 0.0f});
        }
    }

private:
    Look _look;
    Object* _root;
    ShapeRenderer* _shapes = nullptr;
    size_t _pelvis = 0, _torso = 0, _head = 0, _eyes = 0, _shoulderPad = 0, _weapon = 0, _guard = 0, _cape = 0;
    size_t _upperArm[2] = {}, _forearm[2] = {}, _thigh[2] = {}, _shin[2] = {}, _horn[2] = {};
};

/// Sparks and embers: what the effects will hand the drawing, here a fixed cloud that flickers with time.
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

struct Scene {
    Camera* camera = nullptr;
    Light* sun = nullptr;
    Object* hero = nullptr;
    std::vector<Figure> figures;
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
    rig.localPosition = target + Vec3{0.0f, 12.0f, -8.2f};
    auto& camera = rig.Add<Camera>();
    camera.fieldOfView = 38.0f;
    camera.farClip = 120.0f;
    return camera;
}

inline Figure& AddFigure(Scene& scene, Vec3 at, float yaw, const Look& look, const char* name) {
    Object& root = Object::Create(name);
    root.localPosition = at;
    root.localRotation = AngleAxis(yaw, UP);
    auto& shadow = root.Add<BlobShadow>();
    shadow.radius = 0.62f * look.scale * look.bulk;
    return scene.figures.emplace_back(root, look);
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

/// The knight with `enemies` about him, each with its bar.
inline Scene Battle(int enemies, Formation formation = Formation::Rings, Vec3 centre = ZERO, int half = 6) {
    Scene scene;
    Causeway(scene, centre, half);
    scene.camera = &FollowCamera(centre);
    scene.canvas = &WorldCanvas::Create();
    Figure& knight = AddFigure(scene, centre, 40.0f, Knight(), "Knight");
    scene.hero = &knight.Root();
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
        const Look look = index % 2 == 0 ? Brute() : Goblin();
        Figure& enemy = AddFigure(scene, centre + at, yaw, look, index % 2 == 0 ? "Brute" : "Goblin");
        WorldBar& bar = WorldBar::Create(*scene.canvas, "Bar", &enemy.Root(), {0.0f, 2.35f * look.scale, 0.0f},
                                         {56.0f, 7.0f}, Color::Hex(0xe5484d));
        bar.SetFill(0.35f + 0.6f * Jitter(index, 7));
        scene.bars.push_back(&bar);
    }
    return scene;
}

} // namespace ostras::battle
