/*
 * Turns the scene into one frame's lists of instances, batches, point lights and particles, placed
 * relative to the camera. Build clears the last frame and takes the camera's view; the gatherers
 * then record an item and an instance for each mesh that passes culling, and Sort orders the items
 * and packs the instances into batches. The key from BatchKey links the two halves: gatherers
 * encode program and mesh in it, and Sort decodes them. Particles skip the items and are sorted on
 * their own. A build also empties the queue of meshes to be drawn once.
 */
#include "engine/render/RenderList.h"

#include <algorithm>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/Figure.h"
#include "engine/effects/Effect.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Environment.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/GroundWarning.h"
#include "engine/render/Lights.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrecisePose.h"
#include "engine/render/Registry.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"

namespace ostras {
namespace {

// Marks a key whose index is a first vertex in oncePositions rather than a place in `meshes`. It
// sits just under the two-sided bit, so indices have the 54 bits below it.
constexpr uint64_t ONCE_BIT = 1ull << 54;
// Heights above the ground plane. They keep shadows and warnings from sharing a depth with ground
// drawn at exactly that height, and put warnings over shadows.
constexpr float SHADOW_LIFT = 0.01f;
constexpr float WARNING_LIFT = 0.02f;

// Packs the program from bit 56 up, the two-sided flag in bit 55 and the index below. Program 2,
// two-sided, with index 300 reads back in Sort as key >> 56 = 2, bit 55 set and low bits 300.
// Items with equal keys may share a batch.
uint64_t BatchKey(Program program, bool twoSided, uint64_t index) {
    return (static_cast<uint64_t>(program) << 56) | (static_cast<uint64_t>(twoSided) << 55) | index;
}

Program ProgramOf(ShaderKind shader) {
    switch (shader) {
        case ShaderKind::Lit: return Program::Lit;
        case ShaderKind::Unlit: return Program::Unlit;
        case ShaderKind::Transparent: return Program::Transparent;
        case ShaderKind::Additive: return Program::Additive;
    }
    return Program::Lit;
}

std::optional<SolidKind> SolidOf(Primitive primitive) {
    switch (primitive) {
        case Primitive::None: return std::nullopt;
        case Primitive::Box: return SolidKind::Box;
        case Primitive::Prism: return SolidKind::Prism;
        case Primitive::Cone: return SolidKind::Cone;
        case Primitive::Sphere: return SolidKind::Sphere;
        case Primitive::Cylinder: return SolidKind::Cylinder;
        case Primitive::Capsule: return SolidKind::Capsule;
    }
    return std::nullopt;
}

// Lit and Unlit alone have a faceted counterpart; other programs come back unchanged.
Program Faceted(Program program) {
    switch (program) {
        case Program::Lit: return Program::FacetedLit;
        case Program::Unlit: return Program::FacetedUnlit;
        default: return program;
    }
}

// The onTop flag wins over the shader, so even a Lit material with it lands in the OnTop pass and
// is sorted farthest first.
DrawPass PassOf(const Material& material) {
    if (material.onTop) return DrawPass::OnTop;
    const ShaderKind shader = material.Shader();
    return shader == ShaderKind::Lit || shader == ShaderKind::Unlit ? DrawPass::Opaque : DrawPass::Transparent;
}

/// Scales a matrix's axes by a size, as if the size were applied first.
Mat4 Sized(Mat4 matrix, Vec3 size) {
    // The fourth column is left alone, so the size stretches the mesh about its own origin and
    // does not move it.
    for (int axis = 0; axis < 3; ++axis) matrix[axis] *= size[axis];
    return matrix;
}

// Serves to scale a bounds radius. Squared lengths are compared, so one root is enough: axes of
// length 1, 2 and 3 give 3, and a radius of 0.5 is then tested as 1.5.
float LongestAxis(const Mat4& matrix) {
    return std::sqrt(
        std::max({SquaredLength(Vec3(matrix[0])), SquaredLength(Vec3(matrix[1])), SquaredLength(Vec3(matrix[2]))}));
}

/// A point on the ground under a pose, turned only about the vertical, as an offset from `origin`.
Mat4 OnGround(const PrecisePose& pose, const DVec3& origin, float height) {
    const Vec3 forward = Flat(pose.basis[2]);
    // An axis that flattens to nothing has no heading to take, so the result stays unturned. The
    // pose's scale is not carried over either; callers apply their own size.
    const Quat turn = AngleAxis(SquaredLength(forward) > 0.0f ? YawOf(forward) : 0.0f, UP);
    Mat4 matrix = glm::mat4_cast(turn);
    const DVec3 at{pose.position.x, static_cast<double>(height), pose.position.z};
    matrix[3] = Vec4(Vec3(at - origin), 1.0f);
    return matrix;
}

} // namespace

// Indexed by the enum's value, so the names must stand in the order of Program, and a new program
// needs its name added here.
const char* ProgramName(Program program) {
    constexpr const char* NAMES[] = {"Lit",        "Unlit",     "Transparent", "Additive",
                                     "BlobShadow", "Particles", "FacetedLit",  "FacetedUnlit"};
    return NAMES[static_cast<size_t>(program)];
}

// The view, the light's colour and the environment's fields are not reset. Build overwrites them,
// the first two only after it finds a camera, so while hasCamera is false they may still be an
// earlier frame's.
void RenderList::Clear() {
    hasCamera = false;
    lightDirection = {0.0f, -1.0f, 0.0f};
    pointLights.clear();
    batches.clear();
    instances.clear();
    meshes.clear();
    oncePositions.clear();
    onceNormals.clear();
    particles.clear();
    alphaParticles = 0;
    stats = {};
    _items.clear();
    _gathered.clear();
    _meshIndex.clear();
    _onceRanges.clear();
}

int RenderList::ParticleBudget(const QualityPreset& quality) {
    return static_cast<int>(std::lround(static_cast<float>(PARTICLE_BUDGET) * std::max(0.0f, quality.particleScale)));
}

void RenderList::Build(Vec2 viewport, const QualityPreset& quality) {
    Clear();
    static const Environment fallback;
    const Environment& environment = Environment::Current() ? *Environment::Current() : fallback;
    background = environment.background;
    skyAmbient = environment.skyAmbient;
    groundAmbient = environment.groundAmbient;
    fogColor = environment.fogColor;
    fogStart = environment.fogStart;
    // An end at or before the start is moved just past it, so that the fog has a span: 20 and 20
    // become 20 and 20.01.
    fogEnd = std::max(environment.fogEnd, environment.fogStart + 0.01f);
    _groundHeight = environment.groundHeight;
    msaaSamples = quality.msaaSamples;

    Camera* camera = Camera::Main();
    if (!camera) {
        // Without a camera GatherOnce does not run, so the queue is emptied here; otherwise it
        // would keep growing.
        Renderer::_once.clear();
        return;
    }
    hasCamera = true;
    view = camera->View(viewport);
    if (const Light* sun = Light::Main()) {
        lightDirection = sun->Owner().Forward();
        lightColor = sun->color.Scaled(sun->intensity);
    } else {
        lightColor = BLACK;
    }
    // The order counts from here on. The view and ground height must be set before the first
    // gatherer, since culling and depths rest on them, and Sort must follow the last call that
    // adds items. The instance and batch counts are known only after Sort.
    ChoosePointLights(quality, _groundHeight);
    Gather();
    GatherEffects();
    GatherOnce();
    Sort();
    GatherParticles(quality);
    stats.instances = static_cast<int>(instances.size());
    stats.batches = static_cast<int>(batches.size());
}

void RenderList::ChoosePointLights(const QualityPreset& quality, float groundHeight) {
    // Where the camera looks: the ground ahead of it, or a little way along its view when it looks up.
    const float height = static_cast<float>(view.origin.y) - groundHeight;
    float reach = 10.0f;
    // The distance along the view at which it meets the ground. An eye 6 above it with forward.y
    // at -0.5 gives 12. The threshold keeps nearly level views from dividing by almost zero; they
    // use the 10 above. An eye below the ground is clamped to 0.
    if (view.forward.y < -0.05f) reach = Clamp(height / -view.forward.y, 0.0f, view.farClip);
    const Vec3 focus = view.forward * reach;

    struct Candidate {
        float score;
        size_t order;
        DrawnPointLight light;
    };
    std::vector<Candidate> candidates;
    const auto& enabled = PointLight::Enabled();
    for (size_t order = 0; order < enabled.size(); ++order) {
        const PointLight* light = enabled[order].Get();
        if (!light || light->intensity <= 0.0f || light->range <= 0.0f) continue;
        const Vec3 at = view.Relative(PrecisePose::Of(light->Owner()).position);
        if (!view.SeesSphere(at, light->range)) continue;
        // The score is the distance from the focus to the edge of the light's reach, and 0 inside
        // it. A light 12 away with range 8 scores 4 and beats one 6 away with range 1, which
        // scores 5.
        candidates.push_back({std::max(0.0f, Distance(at, focus) - light->range),
                              order,
                              {at, light->range, light->color.Scaled(light->intensity)}});
    }
    // Then the lights of the effects playing, as they shine now.
    const auto& effects = Effect::Enabled();
    for (size_t index = 0; index < effects.size(); ++index) {
        const Effect* effect = effects[index].Get();
        if (!effect || !effect->IsActiveAndEnabled()) continue;
        const std::optional<Effect::LightView> light = effect->Light();
        if (!light || light->intensity <= 0.0f || light->range <= 0.0f) continue;
        const Vec3 at = view.Relative(light->position);
        if (!view.SeesSphere(at, light->range)) continue;
        // Effect lights are numbered after the scene's lights, so orders stay unique and a scene
        // light wins a tie.
        candidates.push_back({std::max(0.0f, Distance(at, focus) - light->range),
                              enabled.size() + index,
                              {at, light->range, light->color.Scaled(light->intensity)}});
    }
    // The sort is not stable by itself. Ties are common, as lights whose reach holds the focus all
    // score 0, and the order settles them the same way for the same input.
    std::ranges::sort(candidates, [](const Candidate& a, const Candidate& b) {
        return a.score != b.score ? a.score < b.score : a.order < b.order;
    });
    const size_t kept = std::min(candidates.size(), static_cast<size_t>(std::max(0, quality.pointLights)));
    for (size_t index = 0; index < kept; ++index) pointLights.push_back(candidates[index].light);
}

// The next free index is offered to the map, which keeps it only for an unseen id. References to
// the same mesh thus get the same index and can share a batch. The reference must not be null.
int RenderList::MeshIndex(const MeshRef& mesh) {
    auto [found, added] = _meshIndex.try_emplace(mesh->Id(), static_cast<int>(meshes.size()));
    if (added) meshes.push_back(mesh);
    return found->second;
}

void RenderList::AddItem(DrawPass pass, uint64_t key, Vec3 boundsCenter, const DrawInstance& instance) {
    // The item takes the size of _gathered as its index, so it must be pushed before the instance.
    // Sorting then moves small items instead of instances, and the index doubles as the gathering
    // order that breaks ties.
    _items.push_back({pass, key, view.DepthOf(boundsCenter), static_cast<uint32_t>(_gathered.size())});
    _gathered.push_back(instance);
}

// The matrix must already be relative to the camera, since the sphere test and the depth both work
// on such offsets. A null or empty mesh is skipped without being counted as culled.
void RenderList::Add(DrawPass pass, Program program, const MeshRef& mesh, const Mat4& matrix,
                     const MaterialValues& values, float softness) {
    if (!mesh || mesh->VertexCount() == 0) return;
    const Vec3 center = Vec3(matrix * Vec4(mesh->BoundsCenter(), 1.0f));
    const float radius = mesh->BoundsRadius() * LongestAxis(matrix);
    if (!view.SeesSphere(center, radius)) {
        ++stats.culled;
        return;
    }
    // The radius includes the object's scale, so one mesh may be faceted on a small object and
    // smooth on a large one. This must happen before the key is built: the two programs then fall
    // into different batches.
    if (pass == DrawPass::Opaque && radius <= FACETED_RADIUS) program = Faceted(program);
    // GLM stores columns, so after transposing, rows[0] to rows[2] are the matrix's first three
    // rows, translation in their fourth component. The last row of such a transform is 0, 0, 0, 1
    // and need not be stored.
    const Mat4 rows = glm::transpose(matrix);
    DrawInstance instance{{rows[0], rows[1], rows[2]},
                          values.colors[MaterialValues::COLOR],
                          values.colors[MaterialValues::EMISSION],
                          {values.floats[MaterialValues::GLOW], values.floats[MaterialValues::FOG], softness, 0.0f}};
    AddItem(pass, BatchKey(program, false, static_cast<uint64_t>(MeshIndex(mesh))), center, instance);
}

void RenderList::Gather() {
    for (const Ref<MeshRenderer>& listed : Registry<MeshRenderer>::All()) {
        const MeshRenderer* renderer = listed.Get();
        if (!renderer || !renderer->mesh) continue;
        const Material& material = renderer->DrawnMaterial();
        const Mat4 matrix = PrecisePose::Of(renderer->Owner()).RelativeTo(view.origin);
        Add(PassOf(material), ProgramOf(material.Shader()), renderer->mesh, matrix, renderer->Values());
    }

    for (const Ref<ShapeRenderer>& listed : Registry<ShapeRenderer>::All()) {
        ShapeRenderer* renderer = listed.Get();
        if (!renderer) continue;
        const Mat4 root = PrecisePose::Of(renderer->Owner()).RelativeTo(view.origin);
        for (size_t index = 0; index < renderer->parts.size(); ++index) {
            const ShapePart& part = renderer->parts[index];
            if (!part.visible) continue;
            const Material& material = renderer->MaterialOf(part);
            MaterialValues values = material.Values();
            // The part's own colour and glow replace the material's; the other values, such as
            // emission and fog, stay as the material has them.
            values.colors[MaterialValues::COLOR] = part.color;
            values.floats[MaterialValues::GLOW] = part.glow;
            Add(PassOf(material), ProgramOf(material.Shader()), renderer->MeshOf(index),
                Sized(root * part.matrix, part.size), values);
        }
    }

    for (const Ref<FigureRenderer>& listed : Registry<FigureRenderer>::All()) {
        FigureRenderer* renderer = listed.Get();
        Figure* figure = renderer ? renderer->Owner().Get<Figure>() : nullptr;
        // The figure is a component of its own and may be switched off while its renderer is still
        // enabled.
        if (!figure || !figure->IsActiveAndEnabled()) continue;
        const Material& material = renderer->DrawnMaterial();
        MaterialValues values = material.Values();
        const std::span<const FigureShape> shapes = figure->Shapes();
        for (size_t index = 0; index < shapes.size(); ++index) {
            const FigureShape& shape = shapes[index];
            const std::optional<SolidKind> kind = SolidOf(shape.primitive);
            // Shapes without a solid are skipped but keep their index, so MeshOf is asked with the
            // same index for a shape whatever its neighbours are.
            if (!kind) continue;
            Mat4 matrix = shape.world;
            // The figure has already placed its shapes in the world, so just the translation is
            // made relative to the camera; turn and scale stay.
            matrix[3] = Vec4(view.Relative(Vec3(matrix[3])), 1.0f);
            values.colors[MaterialValues::COLOR] = shape.color;
            values.floats[MaterialValues::GLOW] = shape.glow;
            Add(PassOf(material), ProgramOf(material.Shader()),
                renderer->MeshOf(index, {*kind, shape.sides, shape.taper}, shape.size), Sized(matrix, shape.size),
                values);
        }
    }

    // An octagon rather than a square: the shadow fades out before its corners, which would cost pixels for nothing.
    static const MeshRef blob = Mesh::Disc(0.5f, 8);
    for (const Ref<BlobShadow>& listed : Registry<BlobShadow>::All()) {
        const BlobShadow* shadow = listed.Get();
        if (!shadow || shadow->radius <= 0.0f) continue;
        const PrecisePose pose = PrecisePose::Of(shadow->Owner());
        const float above = std::max(0.0f, static_cast<float>(pose.position.y) - _groundHeight);
        // The shadow fades with height and is gone at four radii. With a radius of 0.5 an object 1
        // above the ground keeps half its darkness, and at 2 the shadow is skipped. Below the
        // ground counts as on it.
        const float darkness = Clamp01(shadow->darkness) * Clamp01(1.0f - above / (shadow->radius * 4.0f));
        if (darkness <= 0.0f) continue;
        MaterialValues values;
        values.colors[MaterialValues::COLOR] = BLACK.WithAlpha(darkness);
        // The disc is built with a radius of 0.5, so the scale is the shadow's diameter.
        const Mat4 matrix =
            Sized(OnGround(pose, view.origin, _groundHeight + SHADOW_LIFT), Vec3(shadow->radius * 2.0f));
        Add(DrawPass::Shadow, Program::BlobShadow, blob, matrix, values);
    }

    for (const Ref<GroundWarning>& listed : Registry<GroundWarning>::All()) {
        GroundWarning* warning = listed.Get();
        if (!warning || warning->color.a <= 0.0f) continue;
        const GroundWarning::Meshes& shapes = warning->CurrentMeshes();
        const Material& material = warning->DrawnMaterial();
        // Unlike PassOf this does not yield the opaque pass, so a warning is ordered among the
        // blended things whatever its shader.
        const DrawPass pass = material.onTop ? DrawPass::OnTop : DrawPass::Transparent;
        const Program program = ProgramOf(material.Shader());
        const Mat4 matrix = OnGround(PrecisePose::Of(warning->Owner()), view.origin, _groundHeight + WARNING_LIFT);
        MaterialValues values = material.Values();
        values.colors[MaterialValues::COLOR] = warning->color;
        Add(pass, program, shapes.area, matrix, values);
        // At 0 there is nothing to fill and at 1 the area already covers it, so the fill is added
        // strictly in between. It grows from the centre in X and Z.
        if (shapes.fill && warning->fill > 0.0f && warning->fill < 1.0f)
            Add(pass, program, shapes.fill, Sized(matrix, {warning->fill, 1.0f, warning->fill}), values);
        // The rim is stronger than the area, up to opaque: an alpha of 0.3 becomes 0.75, and from
        // 0.4 on it is 1. The colour is changed after area and fill have been added, because they
        // share these values.
        values.colors[MaterialValues::COLOR] = warning->color.WithAlpha(std::min(1.0f, warning->color.a * 2.5f));
        Add(pass, program, shapes.rim, matrix, values);
    }
}

void RenderList::GatherEffects() {
    static const MeshRef disc = Mesh::Disc(1.0f, 48);
    static const MeshRef sphere = Mesh::ForSolid({SolidKind::Sphere});
    static const MeshRef cone = Mesh::ForSolid({SolidKind::Cone, 12});
    // Rings by the share of their radius that is hole, to a 64th.
    static std::map<int, MeshRef> rings;
    const auto& effects = Effect::Enabled();
    for (const Ref<Effect>& listed : effects) {
        const Effect* effect = listed.Get();
        if (!effect || !effect->IsActiveAndEnabled()) continue;
        _shapes.clear();
        effect->CollectShapes(_shapes);
        for (const Effect::ShapeView& shape : _shapes) {
            if (shape.radius <= 0.0f || shape.color.a <= 0.0f) continue;
            Mat4 matrix = glm::mat4_cast(shape.rotation);
            matrix[3] = Vec4(view.Relative(shape.position), 1.0f);
            MeshRef mesh;
            switch (shape.kind) {
                case EffectShapeKind::Disc:
                    mesh = disc;
                    matrix = Sized(matrix, Vec3(shape.radius));
                    break;
                case EffectShapeKind::Ring: {
                    // Rounding lets similar rings share a mesh, so the cache holds at most 65 of
                    // them and an animated ring does not build one each frame. Radius 2 and width
                    // 0.5 give 0.75 * 64 = 48. A width beyond the radius clamps to no hole.
                    const int hole = static_cast<int>(std::lround(Clamp01(1.0f - shape.width / shape.radius) * 64.0f));
                    MeshRef& ring = rings[hole];
                    if (!ring) ring = Mesh::Ring(static_cast<float>(hole) / 64.0f, 1.0f, 48);
                    mesh = ring;
                    matrix = Sized(matrix, Vec3(shape.radius));
                    break;
                }
                case EffectShapeKind::Sphere:
                    mesh = sphere;
                    // The solids are scaled by diameter, while the disc and the rings are built
                    // with radius 1 and scaled by radius.
                    matrix = Sized(matrix, Vec3(shape.radius * 2.0f));
                    break;
                case EffectShapeKind::Cone:
                    // Its base on the shape's place, its point `height` up its +Y.
                    mesh = cone;
                    // The shift comes before the sizing, so it is in world units along the shape's
                    // turned +Y. A height of 3 moves the centre up 1.5, and the cone spans 0 to 3.
                    matrix = Sized(glm::translate(matrix, Vec3{0.0f, shape.height * 0.5f, 0.0f}),
                                   {shape.radius * 2.0f, shape.height, shape.radius * 2.0f});
                    break;
            }
            MaterialValues values;
            values.colors[MaterialValues::COLOR] = shape.color;
            const Program program = shape.blend == EffectBlend::Additive ? Program::Additive : Program::Transparent;
            const bool volume = shape.kind == EffectShapeKind::Sphere || shape.kind == EffectShapeKind::Cone;
            Add(DrawPass::Transparent, program, mesh, matrix, values, volume ? 1.0f : 0.0f);
        }
    }
}

void RenderList::GatherOnce() {
    const int64_t frame = Time::Frame();
    for (const Renderer::Once& once : Renderer::_once) {
        // A mesh queued under another frame number is not drawn; the clear at the end discards it
        // with the rest.
        if (once.frame != frame) continue;
        Mat4 matrix = once.matrix;
        matrix[3] = Vec4(view.Relative(DVec3(Vec3(once.matrix[3]))), 1.0f);
        const Vec3 center = Vec3(matrix * Vec4(once.boundsCenter, 1.0f));
        // Culling comes before the vertices are copied, so a mesh out of view adds nothing to the
        // shared arrays.
        if (!view.SeesSphere(center, once.boundsRadius * LongestAxis(matrix))) {
            ++stats.culled;
            continue;
        }
        const Mat4 rows = glm::transpose(matrix);
        const MaterialValues& values = once.values;
        DrawInstance instance{{rows[0], rows[1], rows[2]},
                              values.colors[MaterialValues::COLOR],
                              values.colors[MaterialValues::EMISSION],
                              {values.floats[MaterialValues::GLOW], values.floats[MaterialValues::FOG], 0.0f, 0.0f}};
        // Taken before the append, this is where the mesh's vertices will start. The range is
        // recorded with its count because the key has room for the first vertex alone, and Sort
        // looks the count up by it. One first vertex serves positions and normals, which must
        // therefore be equally many.
        const auto first = static_cast<uint32_t>(oncePositions.size());
        _onceRanges.emplace_back(first, static_cast<uint32_t>(once.positions.size()));
        oncePositions.insert(oncePositions.end(), once.positions.begin(), once.positions.end());
        onceNormals.insert(onceNormals.end(), once.normals.begin(), once.normals.end());
        const DrawPass pass = once.onTop ? DrawPass::OnTop
                              : once.shader == ShaderKind::Lit || once.shader == ShaderKind::Unlit
                                  ? DrawPass::Opaque
                                  : DrawPass::Transparent;
        // The first vertex names a mesh drawn once, so that no two share a batch.
        AddItem(pass, BatchKey(ProgramOf(once.shader), true, ONCE_BIT | static_cast<uint64_t>(first)), center,
                instance);
    }
    Renderer::_once.clear();
}

void RenderList::Sort() {
    // Nearest first for what hides what lies behind it; farthest first for what shows it. Equal depths keep the
    // order they were gathered in.
    std::ranges::sort(_items, [](const Item& a, const Item& b) {
        // Comparing the pass first makes each pass one unbroken run, which the loop below relies
        // on.
        if (a.pass != b.pass) return a.pass < b.pass;
        const bool blended = a.pass == DrawPass::Transparent || a.pass == DrawPass::OnTop;
        if (a.depth != b.depth) return blended ? a.depth > b.depth : a.depth < b.depth;
        return a.instance < b.instance;
    });

    auto batchFor = [this](DrawPass pass, uint64_t key) {
        DrawBatch batch;
        batch.pass = pass;
        batch.program = static_cast<Program>(key >> 56);
        batch.twoSided = (key >> 55) & 1u;
        const uint64_t index = key & (ONCE_BIT - 1);
        if (key & ONCE_BIT) {
            batch.firstVertex = static_cast<uint32_t>(index);
            // A key with ONCE_BIT comes from GatherOnce, which records the range beside it, so the
            // search finds an entry.
            const auto range = std::ranges::find(_onceRanges, batch.firstVertex, &std::pair<uint32_t, uint32_t>::first);
            batch.vertexCount = range->second;
        } else {
            batch.mesh = static_cast<int>(index);
            batch.vertexCount = static_cast<uint32_t>(meshes[index]->VertexCount());
        }
        // Right for a batch whose instances are appended next. The grouped branch replaces it, as
        // it lays out its ranges before filling them. The instance count is left to the caller in
        // both cases.
        batch.firstInstance = static_cast<uint32_t>(instances.size());
        return batch;
    };

    instances.reserve(_items.size());
    for (size_t start = 0; start < _items.size();) {
        const DrawPass pass = _items[start].pass;
        size_t end = start;
        while (end < _items.size() && _items[end].pass == pass) ++end;
        if (pass == DrawPass::Opaque || pass == DrawPass::Shadow) {
            // One batch for each mesh and program, in the order of its nearest instance, its instances nearest
            // first.
            _groups.clear();
            _groupOf.clear();
            // Counts the items of each key and notes each item's group. Items come nearest first,
            // so groups arise in the order of their nearest instance.
            for (size_t at = start; at < end; ++at) {
                const uint64_t key = _items[at].key;
                auto group = std::ranges::find(_groups, key, &Group::key);
                if (group == _groups.end()) {
                    _groups.push_back({key, 0, 0});
                    group = _groups.end() - 1;
                }
                ++group->count;
                _groupOf.push_back(static_cast<uint32_t>(group - _groups.begin()));
            }
            // Gives each group its own stretch of `instances`, then drops the items in by cursor.
            // For keys A, B, A starting at slot 0, A gets slots 0 and 1 and B slot 2; the items go
            // to 0, 2 and 1, which keeps each group nearest first.
            auto next = static_cast<uint32_t>(instances.size());
            for (Group& group : _groups) {
                DrawBatch batch = batchFor(pass, group.key);
                batch.firstInstance = group.next = next;
                batch.instanceCount = group.count;
                next += group.count;
                batches.push_back(batch);
            }
            // The slots must exist before the loop below writes to them by index.
            instances.resize(next);
            for (size_t at = start; at < end; ++at)
                instances[_groups[_groupOf[at - start]].next++] = _gathered[_items[at].instance];
        } else {
            // Neighbours of one mesh and program merge; the order between them stands.
            for (size_t at = start; at < end; ++at) {
                const Item& item = _items[at];
                // The first item of a pass opens a batch even if its key equals the one before, so
                // batches do not span passes and back() belongs to this one. Keys A, A, B, A give
                // three batches of 2, 1 and 1, since merging the last A would break the depth
                // order.
                if (at == start || _items[at - 1].key != item.key) batches.push_back(batchFor(pass, item.key));
                instances.push_back(_gathered[item.instance]);
                ++batches.back().instanceCount;
            }
        }
        start = end;
    }
}

void RenderList::GatherParticles(const QualityPreset& quality) {
    // Particle systems are served before the other sources, so they spend the budget first.
    _particles.Reset(ParticleBudget(quality));
    // The particle systems in view are brought to the present, and only they: what nobody sees costs nothing.
    constexpr float SYSTEM_REACH = 15.0f;
    for (const Ref<ParticleSystem>& listed : ParticleSystem::Enabled()) {
        ParticleSystem* system = listed.Get();
        if (!system || !system->IsActiveAndEnabled()) continue;
        if (!view.SeesSphere(view.Relative(system->Owner().Position()), SYSTEM_REACH)) continue;
        system->Advance();
        for (const ParticleSystem::Particle& particle : system->Particles())
            _particles.Add({particle.position, particle.size, particle.color});
    }
    auto& sources = Renderer::_particleSources;
    // References to sources that are gone are dropped first. The loop after it goes by index and
    // rereads the size, so it stays valid if the list grows while a source is asked.
    std::erase_if(sources, [](const Ref<ParticleSource>& source) { return !source; });
    for (size_t index = 0; index < sources.size(); ++index)
        if (ParticleSource* source = sources[index].Get()) source->CollectParticles(view, _particles);

    // Quads out of view are left out here, after they have been charged to the budget, so they
    // count neither as drawn nor as dropped.
    auto place = [this](const std::vector<ParticleQuad>& quads) {
        for (const ParticleQuad& quad : quads) {
            const Vec3 at = view.Relative(quad.position);
            if (quad.size <= 0.0f || quad.color.a <= 0.0f || !view.SeesSphere(at, quad.size * 0.5f)) continue;
            particles.push_back({Vec4(at, quad.size), quad.color});
        }
    };
    // The alpha quads must be placed alone first: the sort below covers all of `particles`, and
    // additive quads need no order.
    place(_particles.Alpha());
    // Farthest first; equal depths keep the order they came in.
    _particleOrder.clear();
    // Depths are paired with indices so that the sort moves small pairs. The indices refer to
    // `particles` as it stands before the swap.
    for (size_t index = 0; index < particles.size(); ++index)
        _particleOrder.emplace_back(view.DepthOf(Vec3(particles[index].centerAndSize)), static_cast<uint32_t>(index));
    std::ranges::sort(_particleOrder, [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    _sortedParticles.clear();
    for (const auto& [depth, index] : _particleOrder) _sortedParticles.push_back(particles[index]);
    particles.swap(_sortedParticles);
    // Marks the border in the finished list: the sorted alpha quads lie before it and the additive
    // ones, appended next, after it. It must be taken between the two.
    alphaParticles = static_cast<int>(particles.size());
    place(_particles.Additive());
    stats.particles = static_cast<int>(particles.size());
    stats.particlesDropped = _particles.Dropped();
}

} // namespace ostras
