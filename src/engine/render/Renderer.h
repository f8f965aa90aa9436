#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Particles.h"
#include "engine/scene/Ref.h"

/// What the drawing takes from outside the scene's renderers: meshes drawn for one frame only, and the sources of
/// particles. Both are reset when the engine shuts down.
namespace ostras {

class Renderer {
public:
    /// Draws a mesh in the next frame built, and only then, with both of its faces showing: a weapon's swing trail,
    /// a beam. The mesh is copied, so it may change or die at once; `matrix` takes it into the world.
    static void DrawOnce(const Mesh& mesh, const Mat4& matrix, const Material& material);

    /// A source of particles, asked in each drawn frame from now on, in the order added, until it is removed or
    /// dies.
    static void AddParticleSource(Ref<ParticleSource> source);
    static void RemoveParticleSource(const ParticleSource& source);

private:
    friend class RenderList;

    struct Once {
        int64_t frame = 0;
        std::vector<Vec3> positions;
        std::vector<Vec3> normals;
        Vec3 boundsCenter;
        float boundsRadius = 0.0f;
        Mat4 matrix{1.0f};
        ShaderKind shader = ShaderKind::Lit;
        bool onTop = false;
        MaterialValues values;
    };

    static void ResetAtShutdown();

    static inline std::vector<Once> _once;
    static inline std::vector<Ref<ParticleSource>> _particleSources;
    static inline bool _resetAtShutdown = false;
};

} // namespace ostras
