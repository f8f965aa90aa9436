/*
 * Collects meshes handed over for one frame and particle sources in static lists, and caps the
 * quads that a particle batch takes. Both lists live outside any scene object, so the calls that
 * add to them first register a reset with the engine's shutdown.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"

namespace ostras {

bool ParticleBatch::Add(const ParticleQuad& quad, ParticleBlend blend) {
    // Dropped quads are counted, not kept, and the false tells the caller so. A budget of 0 drops
    // every quad.
    if (Count() >= _budget) {
        ++_dropped;
        return false;
    }
    (blend == ParticleBlend::Additive ? _additive : _alpha).push_back(quad);
    return true;
}

void ParticleBatch::Reset(int budget) {
    _budget = budget;
    _dropped = 0;
    // Clearing keeps the vectors' capacity, so later frames refill them without allocating anew.
    _additive.clear();
    _alpha.clear();
}

void Renderer::ResetAtShutdown() {
    // One reset is enough however many things are added. It clears this flag itself, because a
    // shutdown also discards its list of resets and the next run must register again.
    if (_resetAtShutdown) return;
    _resetAtShutdown = true;
    Engine::AtShutdown([] {
        _once.clear();
        _particleSources.clear();
        _resetAtShutdown = false;
    });
}

void Renderer::DrawOnce(const Mesh& mesh, const Mat4& matrix, const Material& material) {
    ResetAtShutdown();
    const int64_t frame = Time::Frame();
    // Whatever no frame was built for is gone.
    std::erase_if(_once, [frame](const Once& once) { return once.frame != frame; });
    _once.push_back({.frame = frame,
                     .positions = mesh.Positions(),
                     .normals = mesh.Normals(),
                     .boundsCenter = mesh.BoundsCenter(),
                     .boundsRadius = mesh.BoundsRadius(),
                     .matrix = matrix,
                     .shader = material.Shader(),
                     .onTop = material.onTop,
                     .values = material.Values()});
}

void Renderer::AddParticleSource(Ref<ParticleSource> source) {
    if (!source) return;
    ResetAtShutdown();
    // Nothing checks for duplicates: a source added twice is listed twice, and one removal takes
    // out both.
    _particleSources.push_back(source);
}

void Renderer::RemoveParticleSource(const ParticleSource& source) {
    std::erase_if(_particleSources,
                  [&source](const Ref<ParticleSource>& listed) { return !listed || listed.Get() == &source; });
}

} // namespace ostras
