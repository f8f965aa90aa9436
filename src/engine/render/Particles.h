#pragma once

#include <vector>

#include "base/Color.h"
#include "base/Math.h"

/// Particles as the drawing takes them: quads that face the camera, each a soft round dot of a size and a colour.
/// The effects' particle systems in view are drawn as they are, additive. Anything else that shows particles is a
/// `ParticleSource`, asked once for every frame that is drawn, so that particles nobody draws cost nothing. Additive
/// quads glow and need no order; alpha quads are sorted back to front.
namespace ostras {

struct CameraView;

enum class ParticleBlend : uint8_t { Additive, Alpha };

struct ParticleQuad {
    /// In the world.
    Vec3 position;
    /// Metres across.
    float size = 0.1f;
    /// Straight alpha; additive colours may exceed 1.
    Color color = WHITE;
};

/// A frame's particles, up to the quality preset's budget: once it is spent further quads are dropped, and
/// counted.
class ParticleBatch {
public:
    explicit ParticleBatch(int budget = 1000) : _budget(budget) {}

    /// False, and the quad is dropped, once the budget is spent.
    bool Add(const ParticleQuad& quad, ParticleBlend blend = ParticleBlend::Additive);
    int Remaining() const { return _budget - Count(); }
    int Count() const { return static_cast<int>(_additive.size() + _alpha.size()); }
    int Dropped() const { return _dropped; }
    const std::vector<ParticleQuad>& Additive() const { return _additive; }
    const std::vector<ParticleQuad>& Alpha() const { return _alpha; }
    /// Empties it for another frame of `budget` quads, keeping the memory.
    void Reset(int budget);

private:
    int _budget;
    int _dropped = 0;
    std::vector<ParticleQuad> _additive;
    std::vector<ParticleQuad> _alpha;
};

/// Something that shows particles. `view` lets it skip what the camera cannot see.
class ParticleSource {
public:
    virtual void CollectParticles(const CameraView& view, ParticleBatch& batch) = 0;

protected:
    ~ParticleSource() = default;
};

} // namespace ostras
