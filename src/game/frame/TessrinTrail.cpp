/*
 * Keeps a ribbon of past blade positions and turns it into a mesh on each late step of a swing.
 * Init sizes the arrays and triangles once; Begin collapses the nodes onto the blade and joins the
 * late list; OnLateUpdate then has NextTrailNode age, move and smooth the nodes before
 * RebuildAndDraw hands them to the renderer. End only marks the trail as dying, and the same late
 * step shortens it until Finish takes it off the list. TessrinTrail holds the settings and flags,
 * which TessrinTrailData reaches through its feed reference.
 */
#include "game/frame/TessrinTrail.h"

#include <algorithm>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "game/frame/TessrinMath.h"
#include "game/frame/TessrinTime.h"

namespace ostras {
namespace {

/// A slot of the vertex and texture arrays, computed in `int` as the layout is written.
size_t At(int slot) {
    return static_cast<size_t>(slot);
}

Vec3 Between(Vec3 base, Vec3 tip, float fraction) {
    return base + (tip - base) * fraction;
}

} // namespace

void TessrinTrailData::Init(TessrinTrail& trail, TrailEdges edgeRows) {
    // Set first, because Reset, InteriorOf and RebuildAndDraw all find the trail through it.
    feed = &trail;
    edges = static_cast<int32_t>(edgeRows);
    stepTime = TIME_STEPS[At(std::clamp(static_cast<int>(trail.StepTime), 0, 2))];
    const int32_t bias = static_cast<int32_t>(trail.Interpolation);
    // The distance in nodes from one key node to the next; 1 means there are no smoothing nodes.
    interpolation = bias + 1;
    // Each gap between keys gains `bias` nodes. Four Steps with HALFS give 4 * 2 - 1 = 7 nodes:
    // keys 0, 2, 4, 6 and smoothing nodes 1, 3, 5.
    steps = trail.Steps * (bias + 1) - bias;
    edgesOffset = 2 * steps;
    edgesOffset2 = 3 * steps;

    const auto rows = At(edges + 2);
    vertices.assign(rows * static_cast<size_t>(steps), ZERO);
    uvs.assign(rows * static_cast<size_t>(steps), Vec2{0.0f, 0.0f});
    indices.clear();
    // Each of the edges + 1 bands has two triangles, or six indices, per gap between nodes: 4
    // nodes without interior rows need 18.
    indices.reserve(At((edges + 1) * (6 * steps - 6)));

    for (int k = 0; k < steps; ++k) {
        const float u = static_cast<float>(k) / static_cast<float>(steps);
        uvs[At(2 * k)] = {u, 0.0f};
        uvs[At(2 * k + 1)] = {u, 1.0f};
        if (edges == 1) uvs[At(edgesOffset + k)] = {u, 0.5f};
        if (edges == 2) {
            // The first interior row is the one at Edge2 and the second the one at Edge1, the same
            // order as in InteriorOf.
            uvs[At(edgesOffset + k)] = {u, trail.Edge2};
            uvs[At(edgesOffset2 + k)] = {u, trail.Edge1};
        }
    }
    // Indices are narrowed to 16 bits, so the vertex count must stay within 65536.
    auto triangle = [this](int a, int b, int c) {
        indices.push_back(static_cast<uint16_t>(a));
        indices.push_back(static_cast<uint16_t>(b));
        indices.push_back(static_cast<uint16_t>(c));
    };
    for (int k = 0; k + 1 < steps; ++k) {
        const int b = 2 * k;
        const int t = 2 * k + 1;
        const int m = edgesOffset + k;
        const int e = edgesOffset2 + k;
        if (edges == 0) {
            // For k = 0 this gives (1, 0, 2) and (2, 3, 1): the quad between nodes 0 and 1, with
            // both triangles wound the same way.
            triangle(t, b, b + 2);
            triangle(b + 2, t + 2, t);
        } else if (edges == 1) {
            triangle(m, b, b + 2);
            triangle(b + 2, m + 1, m);
            triangle(t, m, m + 1);
            triangle(m + 1, t + 2, t);
        } else {
            // Two interior rows split the quad into three bands, from base to e, e to m, and m to
            // tip.
            triangle(e, b, b + 2);
            triangle(b + 2, e + 1, e);
            triangle(m, e, e + 1);
            triangle(e + 1, m + 1, m);
            triangle(t, m, m + 1);
            triangle(m + 1, t + 2, t);
        }
    }
    // Must follow the sizing above, and come before the first build so that the mesh and its
    // centre start at the blade.
    Reset();
    RebuildAndDraw();
    bounds.extents = Vec3{trail.Bounds, trail.Bounds, trail.Bounds};
}

void TessrinTrailData::InteriorOf(int node) {
    const TessrinTrail* trail = feed.Get();
    // Nodes past the end are ignored, which lets callers pass 3 * k even when the ribbon has fewer
    // than four key nodes.
    if (!trail || edges == 0 || node < 0 || node >= steps) return;
    const Vec3 base = Base(node);
    const Vec3 tip = Tip(node);
    if (edges == 1) {
        vertices[At(edgesOffset + node)] = Between(base, tip, trail->Edge1);
    } else {
        vertices[At(edgesOffset + node)] = Between(base, tip, trail->Edge2);
        vertices[At(edgesOffset2 + node)] = Between(base, tip, trail->Edge1);
    }
}

void TessrinTrailData::Reset() {
    stepLife = 0.0f;
    currentStep = 0;
    const TessrinTrail* trail = feed.Get();
    if (!trail) return;
    const Mat4 now = trail->Owner().LocalToWorld();
    // Column 3 is the object's origin and column 2 its Z axis with scale, so Length 2 under a
    // scale of 1.5 spans 3 units.
    const Vec3 base{now[3]};
    const Vec3 tip = base + Vec3{now[2]} * trail->Length;
    for (int k = 0; k < steps; ++k) {
        vertices[At(2 * k)] = base;
        vertices[At(2 * k + 1)] = tip;
        InteriorOf(k);
    }
    lastPos = base;
}

// Moves nodes towards the old end and drops the last `places` of them. It walks downwards so that
// each source is read before it is overwritten. Nodes up to and including keepBelowInterior keep
// their old interior points, for a caller that recomputes them; -1 moves the interior of every
// shifted node.
void TessrinTrailData::ShiftNodes(int places, int keepBelowInterior) {
    for (int k = steps - 1; k >= places; --k) {
        vertices[At(2 * k)] = vertices[At(2 * (k - places))];
        vertices[At(2 * k + 1)] = vertices[At(2 * (k - places) + 1)];
        if (k <= keepBelowInterior) continue;
        for (int row = 0; row < edges; ++row) {
            const int offset = row == 0 ? edgesOffset : edgesOffset2;
            vertices[At(offset + k)] = vertices[At(offset + k - places)];
        }
    }
}

void TessrinTrailData::Finish() {
    if (TessrinTrail* trail = feed.Get()) {
        TessrinUpdater::TryRemoveLate(trail);
        trail->dying = false;
        trail->added = false;
        trail->active = false;
        if (MeshRenderer* drawing = trail->Drawing()) drawing->SetEnabled(false);
    }
}

// Rewrites the smoothing nodes of the first two key intervals, for bases (offset 0) or tips
// (offset 1). Only these depend on node 0, which moves every frame; older smoothing nodes keep
// their points and travel with ShiftNodes.
void TessrinTrailData::Smooth(int slotOffset) {
    const int k = interpolation;
    if (k < 2) return;
    auto at = [this, slotOffset](int node) -> Vec3& { return vertices[At(2 * node + slotOffset)]; };
    // Past the end the last node stands in. Two Steps with THIRDS make 4 nodes, so node(6) reads
    // node 3. It returns a copy, so later writes do not disturb the inputs.
    auto node = [&](int index) { return index < steps ? at(index) : at(steps - 1); };
    const Vec3 node0 = node(0);
    const Vec3 key1 = node(k);
    const Vec3 key2 = node(2 * k);
    const Vec3 key3 = node(3 * k);
    if (k == 2) {
        const TessrinMath::Weights& w = TessrinMath::CR_Half;
        const Vec3 third = node(3);
        if (1 < steps) at(1) = w[0] * node0 + w[1] * node0 + w[2] * key1 + w[3] * third;
        if (3 < steps) at(3) = w[0] * node0 + w[1] * key1 + w[2] * key2 + w[3] * key3;
        return;
    }
    std::array<Vec3, 9> points{};
    // The interval is at most 10, so k - 1 points fit into the nine slots.
    const std::span<Vec3> out(points.data(), At(k - 1));
    // Nothing is newer than node 0, so key1 mirrored through it serves as the outer control point:
    // 10 and 7 give 13. The curve thus leaves the blade heading straight for key1.
    TessrinMath::PointOnCurve(k, 2.0f * node0 - key1, node0, key1, key2, out);
    for (int j = 1; j < k && j < steps; ++j) at(j) = points[At(j - 1)];
    TessrinMath::PointOnCurve(k, node0, key1, key2, key3, out);
    for (int j = 1; j < k && k + j < steps; ++j) at(k + j) = points[At(j - 1)];
}

bool TessrinTrailData::NextTrailNode(const Mat4& matrix, float length) {
    TessrinTrail* trail = feed.Get();
    if (!trail || !trail->active) return false;
    const float dt = TessrinTime::deltaTime;
    if (trail->dying) {
        // After End the ribbon stays drawn and still until the current step time has run out.
        if (stepLife < stepTime) {
            stepLife += dt;
            return true;
        }
        for (int i = 0; i < trail->EndingSpeed; ++i) {
            // Fewer than two nodes make no ribbon. From 7 nodes at EndingSpeed 4, the first pass
            // leaves 3; the second reaches 1 and finishes.
            if (currentStep < 2) {
                Finish();
                return false;
            }
            stepLife = 0.0f;
            // The oldest node falls off while node 0 stays where the blade last was, so the tail
            // draws in towards it.
            ShiftNodes(1, -1);
            --currentStep;
        }
        stepLife += dt;
        return true;
    }

    const int k = interpolation;
    if (stepLife >= stepTime) {
        // The excess time is dropped, so a long frame adds one key node at most.
        stepLife = 0.0f;
        // The old head becomes key node k. Interior points up to node 3 * k stay behind because
        // they are all recomputed below.
        ShiftNodes(k, 3 * k);
    }
    stepLife += dt;
    const Vec3 base{matrix[3]};
    const Vec3 tip = base + Vec3{matrix[2]} * length;
    lastPos = base;
    vertices[0] = base;
    vertices[1] = tip;
    for (const int key : {0, k, 2 * k, 3 * k}) InteriorOf(key);
    // Counts live frames up to `steps`; the retraction uses it to know how much is left.
    if (currentStep < steps) ++currentStep;
    Smooth(0);
    Smooth(1);
    // Must follow both Smooth calls, since interior points are taken between the smoothed bases
    // and tips.
    if (edges > 0) CalculateEdges();
    return true;
}

// Fills in what the shift skipped: for k = 3, nodes 1, 2, 4, 5, 7 and 8, the keys having been done
// already.
void TessrinTrailData::CalculateEdges() {
    const int k = interpolation;
    for (int interval = 0; interval < 3; ++interval)
        for (int j = 1; j < k; ++j) InteriorOf(interval * k + j);
}

void TessrinTrailData::RebuildAndDraw() {
    bounds.center = lastPos;
    TessrinTrail* trail = feed.Get();
    MeshRenderer* drawing = trail ? trail->Drawing() : nullptr;
    if (!drawing) return;
    // The mesh takes plain triangle corners, so shared vertices are repeated, three per triangle.
    std::vector<Vec3> corners;
    corners.reserve(indices.size());
    for (const uint16_t index : indices) corners.push_back(vertices[index]);
    drawing->mesh = std::make_shared<const Mesh>(std::move(corners));
    drawing->material = trail->TrailMaterial ? trail->TrailMaterial : Material::Default(ShaderKind::Additive);
    // Keeps the ribbon hidden when Init builds it before any swing; a dying trail is still active
    // and stays visible.
    drawing->SetEnabled(trail->active);
}

void TessrinTrail::OnCreate() {
    Init();
}

void TessrinTrail::Init() {
    // A second pass would add the bias again and create another ribbon object.
    if (_initialized) return;
    identity = Mat4{1.0f};
    // HALFS (1) with a bias of 2 becomes FOURTHS (3); the sum stops at TENTHS (9).
    const int biased = std::clamp(static_cast<int>(Interpolation) + InterpolationBias, 0, 9);
    Interpolation = static_cast<TrailInterpolation>(biased);
    // The ribbon's vertices are in the world, so it is drawn from an object of its own at the world's origin.
    Object& drawing = Object::Create(Owner().name + " ribbon");
    _drawing = &drawing.Add<MeshRenderer>();
    _drawing->SetEnabled(false);
    // Needs `_drawing` in place, or its first build would be skipped.
    Trail.Init(*this, Edges);
    _initialized = true;
}

void TessrinTrail::Begin() {
    // Without this the new ribbon would stretch back to where the last swing ended.
    Trail.Reset();
    active = true;
    dying = false;
    TessrinUpdater::TryAddLate(this);
    added = true;
}

void TessrinTrail::End() {
    dying = true;
}

// Ends the trail at once, without the retraction that End starts.
void TessrinTrail::Clear() {
    TessrinUpdater::TryRemoveLate(this);
    dying = false;
    added = false;
    active = false;
    if (_drawing) _drawing->SetEnabled(false);
}

void TessrinTrail::OnDisable() {
    Clear();
}

void TessrinTrail::OnDestroy() {
    TessrinUpdater::TryRemoveLate(this);
    added = false;
    // The ribbon is a separate object, so it has to be destroyed along with its trail.
    if (_drawing) Destroy(_drawing->Owner());
}

void TessrinTrail::OnLateUpdate() {
    matrix = Owner().LocalToWorld();
    if (Trail.NextTrailNode(matrix, Length)) Trail.RebuildAndDraw();
}

// Reads the transform afresh rather than `matrix`, which holds the pose of the last late step.
void TessrinTrail::GetCurrentVertices(Vec3& point, Vec3& limb) const {
    const Mat4 now = Owner().LocalToWorld();
    point = Vec3{now[3]};
    limb = point + Vec3{now[2]} * Length;
}

void AnimationEvents::StartTrail() {
    if (Trail) Trail->Begin();
}

void AnimationEvents::StopTrail() {
    if (Trail) Trail->End();
}

// Returns true for either known name, even when no trail is set.
bool AnimationEvents::OnMessage(std::string_view name, const MessageArgument& /*argument*/) {
    if (name == "StartTrail")
        StartTrail();
    else if (name == "StopTrail")
        StopTrail();
    else
        return false;
    return true;
}

} // namespace ostras
