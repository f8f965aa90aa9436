#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/RenderList.h"

namespace ostras {

/// Draws a frame's RenderList with OpenGL ES 3: the world, before the interface painter draws over it. Meshes go
/// up once, each face's corners shared by its triangles (and by its neighbours, for the faceted programs, which
/// colour a triangle as one of its corners), and many times over in one buffer: a draw then takes a
/// chunk of up to 64 instances, each copy reading its own instance from a uniform block. That costs one draw where
/// GL's own instancing, in software, costs one per instance. Lighting is worked out per vertex from each face's own
/// normal (the sun, the ambient light of sky and ground, up to eight point lights) and fogged by distance, so a pixel
/// costs next to nothing in software GL; blob shadows and particles are soft round quads.
///
/// The passes and programs are in GlScene.cpp, the uploads and upkeep in GlSceneUploads.cpp, the GLSL in
/// GlSceneShaders.cpp.
///
/// The world goes straight into the bound framebuffer when that has a depth buffer: a window's, or the multisampled
/// frame a window draws into, whose samples stand. Otherwise (an off-screen GlFrame) it is drawn into a picture of
/// the scene's own, with depth and the samples the list asks for, and copied into the framebuffer that was bound.
class GlScene {
public:
    static constexpr int MOST_POINT_LIGHTS = 8;

    struct Stats {
        int drawCalls = 0;
        int instances = 0;
        int particles = 0;
        /// Samples a pixel of what the world was drawn into; 0 without multisampling.
        int samples = 0;
        /// Drawn into a picture of the scene's own and copied, rather than straight into the window.
        bool copied = false;
    };

    /// Needs a current context. Compiles nothing yet: see WarmUp. Installs itself as the warm-up's compiler.
    static std::unique_ptr<GlScene> Create();
    ~GlScene();
    GlScene(const GlScene&) = delete;
    GlScene& operator=(const GlScene&) = delete;

    /// Compiles the next program not yet compiled; the share compiled, 0..1. A program the GL refuses is one error
    /// line, and what needs it is not drawn.
    float WarmUp();
    bool WarmedUp() const;

    /// Draws the frame over the whole of the bound framebuffer, which is `width` by `height` pixels: the
    /// background, then the world. Compiles any program still cold.
    void Draw(const RenderList& list, int width, int height);
    const Stats& LastFrame() const { return _stats; }

private:
    struct GlProgram {
        uint32_t id = 0;
        bool compiled = false;
        int viewProjection = -1, fogColor = -1, fogRange = -1, twoSided = -1;
        int lightDirection = -1, lightColor = -1, skyAmbient = -1, groundAmbient = -1;
        int pointCount = -1, pointPlaces = -1, pointColors = -1;
        int right = -1, up = -1, additive = -1, corners = -1;
        /// The frame whose values it holds.
        int64_t frame = -1;
    };
    /// A mesh in GL: each face's corners once, shared by its triangles, since what the software GL costs most is
    /// shading vertices; for a faceted program, shared by its faces too.
    struct GlMesh {
        uint32_t vertices = 0;
        uint32_t indices = 0;
        int corners = 0;
        int indicesPerCopy = 0;
        /// The mesh is in its buffers this many times over: the most instances one draw takes.
        int copies = 1;
        std::weak_ptr<const Mesh> mesh;
    };
    /// A run of instances or particles in the frame's uniform buffer.
    struct Chunk {
        size_t offset;
        uint32_t count;
    };
    struct Target {
        uint32_t framebuffer = 0;
        uint32_t colour = 0;
        uint32_t depth = 0;
        int width = 0, height = 0, samples = -1;
    };

    GlScene() = default;
    void Compile(Program program);
    GlProgram* Use(Program program, const RenderList& list);
    bool DrawsDirectly(int destination) const;
    void CopyInto(uint32_t destination, int width, int height, int samples);
    void PrepareTarget(Target& target, int width, int height, int samples, bool withDepth);
    void ReleaseTarget(Target& target);
    const GlMesh& Uploaded(const MeshRef& mesh, bool faceted);
    void ForgetDeadMeshes();
    size_t Stage(const void* data, size_t bytes, size_t chunkBytes);
    /// Sends up the frame's meshes drawn once, and stages its instances and particles in the uniform buffer.
    void StageFrame(const RenderList& list);
    void DrawBatch(const RenderList& list, size_t index);
    void DrawParticles(const RenderList& list);

    std::array<GlProgram, PROGRAM_COUNT> _programs{};
    std::unordered_map<uint64_t, GlMesh> _meshes;
    uint32_t _vertexArray = 0;
    uint32_t _uniformBuffer = 0;
    uint32_t _onceBuffer = 0;
    uint32_t _quadIndices = 0;
    size_t _uniformAlignment = 256;
    std::vector<uint8_t> _staging;
    std::vector<Chunk> _chunks;
    /// Each batch's first chunk, and one past the last batch's.
    std::vector<uint32_t> _batchChunks;
    size_t _particleChunks = 0;
    Target _scene;
    Target _resolved;
    std::vector<float> _onceVertices;
    /// Frames drawn, this one included.
    int64_t _frames = 0;
    uint32_t _inUse = 0;
    Stats _stats;
};

} // namespace ostras
