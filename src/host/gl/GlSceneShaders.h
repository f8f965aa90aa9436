#pragma once

#include <cstddef>
#include <string>

#include "engine/render/RenderList.h"

/// The world's GL programs as GLSL, for GlScene: every mesh program reads its instances from a uniform block of up
/// to a chunk of them, each a copy of the mesh in one long vertex buffer, and works its light and fog out per vertex;
/// particles are quads without vertices of their own, read from a block of their own.
namespace ostras {

/// Instances in one draw, and particles: small enough for the smallest uniform block GL ES 3 promises (16 KiB).
inline constexpr int SCENE_CHUNK = 64;
inline constexpr int PARTICLE_CHUNK = 256;
inline constexpr size_t SCENE_CHUNK_BYTES = SCENE_CHUNK * sizeof(DrawInstance);
inline constexpr size_t PARTICLE_CHUNK_BYTES = PARTICLE_CHUNK * sizeof(DrawnParticle);
/// A vertex of a mesh: its place, then its normal.
inline constexpr size_t VERTEX_FLOATS = 6;

struct SceneShaders {
    std::string vertex;
    std::string fragment;
};

SceneShaders SceneShadersOf(Program program);
/// Colours each triangle as its last corner (see RenderList's Program).
bool IsFaceted(Program program);

} // namespace ostras
