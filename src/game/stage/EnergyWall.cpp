/*
 * Gives a wall's sheet and edges their preset's colours and brightens them by the hero's distance
 * each frame. ApplyPreset makes both materials, hands them to the renderers and keeps their
 * colours as the base. Update works from that base, not from the colour last drawn, so the glow
 * cannot build up.
 */
#include "game/stage/EnergyWall.h"

#include <array>

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace ostras {
namespace {

struct PresetColors {
    Color main, edge;
};

constexpr std::array<PresetColors, 5> PRESETS{{
    {{0.05f, 0.15f, 0.6f, 0.12f}, {0.15f, 0.35f, 0.8f, 0.35f}},
    {{0.6f, 0.05f, 0.03f, 0.12f}, {0.9f, 0.2f, 0.1f, 0.35f}},
    {{0.03f, 0.4f, 0.1f, 0.1f}, {0.1f, 0.7f, 0.25f, 0.3f}},
    {{0.3f, 0.03f, 0.5f, 0.12f}, {0.5f, 0.1f, 0.8f, 0.35f}},
    {{0.6f, 0.4f, 0.05f, 0.12f}, {1.0f, 0.7f, 0.2f, 0.35f}},
}};

// A value past the table's end falls back to the first entry.
const PresetColors& Of(WallPreset preset) {
    const auto index = static_cast<size_t>(preset);
    return PRESETS[index < PRESETS.size() ? index : 0];
}

} // namespace

Color EnergyWall::MainColorOf(WallPreset preset) {
    return Of(preset).main;
}

Color EnergyWall::EdgeColorOf(WallPreset preset) {
    return Of(preset).edge;
}

void EnergyWall::OnStart() {
    ApplyPreset();
}

void EnergyWall::ApplyPreset() {
    if (!sheet) sheet = Owner().Get<MeshRenderer>();
    _mat = Material::Create(ShaderKind::Transparent);
    _edgeMat = Material::Create(ShaderKind::Additive);
    _mat->SetColor("color", MainColorOf(preset));
    _edgeMat->SetColor("color", EdgeColorOf(preset));
    if (sheet) sheet->material = _mat;
    for (const Ref<MeshRenderer>& edge : edges)
        if (edge) edge->material = _edgeMat;
    _baseMainColor = _mat->GetColor("color");
    _baseEdgeColor = _edgeMat->GetColor("color");
    _baseAlpha = _baseMainColor.a;
}

void EnergyWall::Update() {
    if (!reactToPlayer || !_mat) return;
    const Object* hero = World::FindWithTag("Player");
    if (!hero) return;
    const Vec3 at = hero->Position();
    const Collider* volume = Owner().Get<BoxCollider>();
    // Measured to the nearest point of the box, so a long wall reacts along its whole length.
    const float distance = Distance(at, volume ? volume->ClosestPoint(at) : Owner().Position());
    if (distance < glowDistance) {
        const float near = 1.0f - distance / glowDistance;
        // Squaring holds the glow back until the hero is close: with a glow distance of 5 and a
        // boost of 2, a hero 2.5 away gives near 0.5 and boost 1.25.
        const float boost = near * near * (maxGlowBoost - 1.0f) + 1.0f;
        // The sheet gains opacity, the edges gain colour.
        _mat->SetColor("color", _baseMainColor.WithAlpha(Clamp(boost * _baseAlpha, 0.0f, 1.0f)));
        _edgeMat->SetColor("color", Color{_baseEdgeColor.r * boost, _baseEdgeColor.g * boost, _baseEdgeColor.b * boost,
                                          _baseEdgeColor.a});
    } else {
        _mat->SetColor("color", _baseMainColor);
        _edgeMat->SetColor("color", _baseEdgeColor);
    }
}

} // namespace ostras
