#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/Color.h"
#include "base/Math.h"
#include "engine/effects/EffectTemplate.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// One effect playing in the world: the root of what `Effects::Spawn` builds from a template, with a particle
/// system on a child object for each of the template's, and the template's shapes and light worked out from its
/// age whenever the drawing asks. Like its particles it does nothing in the frame.
///
/// Its shapes and light grow with its object's scale, so that a blast can be shown at the size of the blow it marks;
/// its particles keep the sizes of their template.
///
/// It destroys its object once everything in it is over. An effect with a looping part lives until `Stop`, or until
/// whoever spawned it destroys it.
namespace ostras {

class Effect : public Component {
public:
    /// A shape as it shows now, in the world.
    struct ShapeView {
        EffectShapeKind kind;
        EffectBlend blend;
        Vec3 position;
        Quat rotation;
        float radius;
        float height;
        float width;
        Color color;
    };

    /// The light as it shines now, in the world.
    struct LightView {
        Vec3 position;
        Color color;
        float intensity;
        float range;
    };

    Effect(std::shared_ptr<const EffectTemplate> look, std::vector<Ref<ParticleSystem>> systems);

    const EffectTemplate& Look() const { return *_look; }
    const std::vector<Ref<ParticleSystem>>& Systems() const { return _systems; }
    /// Game seconds since it started.
    double Age() const;
    /// The game time at which all of it is over; infinite while a looping part plays.
    double EndsAt() const;
    /// Ends emission and the looping parts' next rounds; the object goes when the last of it is over.
    void Stop();
    bool IsStopped() const { return _stoppedAt.has_value(); }

    /// Appends the shapes showing now.
    void CollectShapes(std::vector<ShapeView>& into) const;
    /// The light, while it shines.
    std::optional<LightView> Light() const;

    /// The enabled effects, for the drawing; some entries may have died since they were listed.
    static const std::vector<Ref<Effect>>& Enabled();

private:
    void OnEnable() override;
    void OnDisable() override;

    /// Where a part is in its showing (0..1), or nothing when it is not showing at this age.
    std::optional<float> PhaseOf(float delay, float duration, bool loop, double age) const;
    /// When a part's showing ends, in seconds of the effect's age.
    double EndOf(float delay, float duration, bool loop) const;
    void ScheduleEnd();

    std::shared_ptr<const EffectTemplate> _look;
    std::vector<Ref<ParticleSystem>> _systems;
    double _startedAt = 0;
    std::optional<double> _stoppedAt;
};

} // namespace ostras
