#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/frame/TessrinUpdater.h"

/// The ribbon that follows a weapon's blade through a swing. The blade is the segment from the trail object's
/// origin along its local +Z axis, `Length` long (scale included); the trail keeps a fixed number of past samples
/// of it (key nodes, one every step time), smooths between them with Catmull-Rom points, and draws one triangle
/// strip of world-space vertices every frame from the dispatcher's late list, after every pose is final.
///
/// `Begin` starts a swing; `End` lets the ribbon retract from its tail, still drawn, until it leaves the late list
/// by itself. Node 0 is the blade now and higher nodes are older; node k's base sits in vertex slot 2k and its tip
/// in 2k + 1, and the interior rows (`Edges`) follow from slot 2 × steps on. Everything is made once when the trail
/// is created; a frame only moves vertices and uploads positions.
///
/// The settings keep the names and the upper-case enumerations they have always had.
namespace ostras {

class MeshRenderer;
class Object;
class TessrinTrail;

/// Smoothing nodes between two key nodes.
enum class TrailInterpolation : int32_t {
    NONE,
    HALFS,
    THIRDS,
    FOURTHS,
    FIFTHS,
    SIXTHS,
    SEVENTHS,
    EIGHTHS,
    NINETHS,
    TENTHS
};
/// Interior vertex rows between base and tip.
enum class TrailEdges : int32_t { NONE, ONE, TWO };
/// Time between key nodes.
enum class TrailStepTime : int32_t { SIXTY_FPS, THIRTY_FPS, TWENTY_FPS };

/// A box by centre and half-size.
struct TrailBounds {
    Vec3 center = ZERO;
    Vec3 extents = ONE;
};

/// The ribbon's nodes, vertices and triangles.
struct TessrinTrailData {
    static constexpr std::array<float, 3> TIME_STEPS{1.0f / 60.0f, 1.0f / 30.0f, 0.05f};

    Ref<TessrinTrail> feed;
    std::vector<Vec3> vertices;
    std::vector<Vec2> uvs;
    Vec3 lastPos = ZERO;
    std::vector<uint16_t> indices;
    int32_t steps = 0;
    int32_t currentStep = 0;
    int32_t edges = 0;
    int32_t edgesOffset = 0;
    int32_t edgesOffset2 = 0;
    int32_t interpolation = 1;
    float stepLife = 0.0f;
    float stepTime = 1.0f / 60.0f;
    TrailBounds bounds;

    void Init(TessrinTrail& trail, TrailEdges edgeRows);
    /// Every node onto the blade as it stands: a ribbon of no area.
    void Reset();
    /// One late step; true when the ribbon is to be drawn this frame.
    bool NextTrailNode(const Mat4& matrix, float length);
    void RebuildAndDraw();
    /// The interior points of the smoothing nodes of the first three key intervals.
    void CalculateEdges();

    Vec3 Base(int node) const { return vertices[Slot(2 * node)]; }
    Vec3 Tip(int node) const { return vertices[Slot(2 * node + 1)]; }

private:
    static size_t Slot(int slot) { return static_cast<size_t>(slot); }
    void InteriorOf(int node);
    void ShiftNodes(int places, int keepBelowInterior);
    void Smooth(int slotOffset);
    void Finish();
};

class TessrinTrail : public Component, public ILateUpdatable {
public:
    /// Added to every trail's interpolation when it is made.
    static inline int32_t InterpolationBias = 0;

    float Length = 1.0f;
    int32_t Steps = 4;
    TrailStepTime StepTime = TrailStepTime::SIXTY_FPS;
    /// One-node retractions per elapsed step time after `End`.
    int32_t EndingSpeed = 4;
    float Bounds = 1.0f;
    TrailInterpolation Interpolation = TrailInterpolation::NONE;
    TrailEdges Edges = TrailEdges::NONE;
    float Edge1 = 0.5f;
    float Edge2 = 0.666666f;
    /// Null draws with the additive glow.
    MaterialRef TrailMaterial;
    int32_t Layer = 0;

    bool active = false;
    bool dying = false;
    bool added = false;
    Mat4 matrix{1.0f};
    Mat4 identity{1.0f};
    TessrinTrailData Trail;

    /// Once; later calls do nothing.
    void Init();
    void Begin();
    void End();
    void Clear();
    void OnLateUpdate() override;
    /// The blade's base and tip as they stand now.
    void GetCurrentVertices(Vec3& point, Vec3& limb) const;
    bool Initialized() const { return _initialized; }
    /// What draws the ribbon: a world-space mesh of this frame, or nothing while the trail is idle.
    MeshRenderer* Drawing() const { return _drawing.Get(); }

private:
    friend struct TessrinTrailData;

    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool _initialized = false;
    Ref<MeshRenderer> _drawing;
};

/// Starts and stops one trail from animation events by name: "StartTrail" and "StopTrail".
class AnimationEvents : public Component {
public:
    Ref<TessrinTrail> Trail;

    void StartTrail();
    void StopTrail();

private:
    bool OnMessage(std::string_view name, const MessageArgument& argument) override;
};

} // namespace ostras
