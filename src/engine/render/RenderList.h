#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/Color.h"
#include "engine/effects/Effect.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Particles.h"
#include "engine/services/Quality.h"

/// One frame of the world, ready to draw: built each frame without a display from the scene's cameras, lights,
/// renderers of meshes, shapes and figures, shadows, warnings, effects (their shapes, lights and particle systems,
/// which are brought to the present only when in view), other particle sources and meshes drawn once, and drawn by the
/// host's GL. The same scene gives the same list with a window or without one.
///
/// Every position in it is an offset from the camera. What the camera cannot see is left out. Instances of one mesh
/// and program are batched, whatever their materials, since their values travel with each instance. An opaque thing
/// that would fit in a ball of `FACETED_RADIUS` takes a faceted program. Opaque batches
/// come nearest first, so that the depth test spares most of what lies behind; then the blob shadows; then the
/// transparent and additive things, farthest first, merged only where neighbours share a batch; then what is drawn
/// on top of everything. Particles come after the transparent things.
namespace ostras {

/// The GL programs the drawing uses, one for each way of drawing. The faceted ones draw a small opaque thing lit or
/// unlit with one colour a face, worked out at one of its corners: across a part of a figure the light changes too
/// little to show, and its faces may then share corners, which leaves the GL a third of the corners to shade.
enum class Program : uint8_t { Lit, Unlit, Transparent, Additive, BlobShadow, Particles, FacetedLit, FacetedUnlit };
inline constexpr int PROGRAM_COUNT = 8;
const char* ProgramName(Program program);

enum class DrawPass : uint8_t { Opaque, Shadow, Transparent, OnTop };

/// One drawn copy of a mesh.
struct DrawInstance {
    /// The first three rows of its matrix, which takes the mesh to an offset from the camera.
    Vec4 rows[3];
    Color color;
    Color emission;
    /// Glow, fog, how much a glowing volume fades toward its outline (0..1), and one unused.
    Vec4 values;
};

struct DrawBatch {
    DrawPass pass = DrawPass::Opaque;
    Program program = Program::Lit;
    /// Both faces show: meshes drawn once.
    bool twoSided = false;
    /// Into `RenderList::meshes`, or -1 for a mesh drawn once, whose vertices are in `RenderList::once*`.
    int mesh = -1;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
};

struct DrawnPointLight {
    Vec3 position;
    float range = 0.0f;
    /// Times its intensity.
    Color color;
};

struct DrawnParticle {
    /// The offset from the camera, and the size across in metres.
    Vec4 centerAndSize;
    Color color;
};

class RenderList {
public:
    struct Stats {
        int instances = 0;
        int batches = 0;
        /// Left out because the camera could not see them.
        int culled = 0;
        int particles = 0;
        /// Over the quality's budget.
        int particlesDropped = 0;
    };

    /// False when there was no camera: only the background is drawn.
    bool hasCamera = false;
    CameraView view;
    Color background;
    /// The way the sun's light travels, and its colour times its intensity (black without a sun).
    Vec3 lightDirection{0.0f, -1.0f, 0.0f};
    Color lightColor = BLACK;
    Color skyAmbient;
    Color groundAmbient;
    Color fogColor;
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    /// Samples a pixel when the drawing makes its own multisampled picture (a window's frame has its own).
    int msaaSamples = 0;
    std::vector<DrawnPointLight> pointLights;

    std::vector<DrawBatch> batches;
    std::vector<DrawInstance> instances;
    /// The meshes that batches name, held for as long as the list is.
    std::vector<MeshRef> meshes;
    std::vector<Vec3> oncePositions;
    std::vector<Vec3> onceNormals;
    /// The alpha-blended ones first, farthest first, then the additive ones.
    std::vector<DrawnParticle> particles;
    int alphaParticles = 0;
    Stats stats;

    /// Metres: the largest opaque thing drawn faceted, as the radius of a ball about it.
    static constexpr float FACETED_RADIUS = 0.6f;

    /// The most particle quads a frame draws at a particle scale of 1; a preset's scale takes its share of them.
    static constexpr int PARTICLE_BUDGET = 3000;
    static int ParticleBudget(const QualityPreset& quality);

    /// What the main camera sees, for a screen of `viewport` pixels, with as many point lights and particles as the
    /// preset allows. Takes the meshes drawn once for this frame.
    void Build(Vec2 viewport, const QualityPreset& quality = Quality::Current());

private:
    struct Item {
        DrawPass pass;
        uint64_t key;
        float depth;
        uint32_t instance;
    };

    void Clear();
    void Gather();
    void GatherEffects();
    void GatherOnce();
    void ChoosePointLights(const QualityPreset& quality, float groundHeight);
    void Add(DrawPass pass, Program program, const MeshRef& mesh, const Mat4& matrix, const MaterialValues& values,
             float softness = 0.0f);
    void AddItem(DrawPass pass, uint64_t key, Vec3 boundsCenter, const DrawInstance& instance);
    void Sort();
    void GatherParticles(const QualityPreset& quality);
    int MeshIndex(const MeshRef& mesh);

    struct Group {
        uint64_t key;
        uint32_t count;
        uint32_t next;
    };

    std::vector<Item> _items;
    std::vector<Group> _groups;
    std::vector<uint32_t> _groupOf;
    std::vector<std::pair<uint32_t, uint32_t>> _onceRanges;
    std::vector<std::pair<float, uint32_t>> _particleOrder;
    std::vector<DrawnParticle> _sortedParticles;
    std::vector<DrawInstance> _gathered;
    std::unordered_map<uint64_t, int> _meshIndex;
    ParticleBatch _particles;
    std::vector<Effect::ShapeView> _shapes;
    float _groundHeight = 0.0f;
};

} // namespace ostras
