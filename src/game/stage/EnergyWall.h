#pragma once

#include <vector>

#include "base/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "rules/stage/ChapterLook.h"

/// A glowing barrier at the edge of the road or across the boss arena: a faint sheet of colour with bright edges,
/// brightening as the hero comes near, so that the player sees it before running into it. Its sheet and its edges
/// get materials of their own when it starts, coloured by its preset.
namespace ostras {

class EnergyWall : public Component {
public:
    using WallPreset = ostras::WallPreset;

    /// The main and edge colours of each preset.
    static Color MainColorOf(WallPreset preset);
    static Color EdgeColorOf(WallPreset preset);

    WallPreset preset = WallPreset::Blue;
    bool reactToPlayer = true;
    float glowDistance = 5.0f;
    float maxGlowBoost = 2.0f;
    /// The sheet (the renderer on the wall's object when unset) and its bright edges.
    Ref<MeshRenderer> sheet;
    std::vector<Ref<MeshRenderer>> edges;

    /// As drawn now.
    Color MainColor() const { return _mat ? _mat->GetColor("color") : _baseMainColor; }
    Color EdgeColor() const { return _edgeMat ? _edgeMat->GetColor("color") : _baseEdgeColor; }
    /// Recolours it at once, as it starts.
    void ApplyPreset();

private:
    void OnStart() override;
    void Update() override;

    MaterialRef _mat;
    MaterialRef _edgeMat;
    Color _baseMainColor;
    Color _baseEdgeColor;
    float _baseAlpha = 0.0f;
};

} // namespace ostras
