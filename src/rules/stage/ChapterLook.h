#pragma once

#include <string>
#include <vector>

#include "base/ContentJson.h"

/// How a chapter's place looks on the looping map: its ground, the things that stand along the road, the colour of
/// the energy walls that close it in, and its air. The light itself is the chapter's own light colour and
/// intensity; this is the rest of the scenery, which the map builds again whenever the chapter changes.
namespace ostras {

/// The glow sets of the energy walls.
enum class WallPreset : int32_t { Blue = 0, Red = 1, Green = 2, Purple = 3, Gold = 4 };
JSON_ENUM(WallPreset, Blue, Red, Green, Purple, Gold)

/// What stands along a place's road, each built of a few primitives.
enum class PropKind : int32_t {
    TorchPillar,
    Gravestone,
    BoneSpire,
    Pine,
    Boulder,
    IceCrystal,
    Mushroom,
    DeadTree,
    Brazier,
    Obelisk,
    LavaSpire,
    BrokenColumn,
    GlowCrystal
};
JSON_ENUM(PropKind, TorchPillar, Gravestone, BoneSpire, Pine, Boulder, IceCrystal, Mushroom, DeadTree, Brazier, Obelisk,
          LavaSpire, BrokenColumn, GlowCrystal)

/// One row of props on both sides of the road.
struct ChapterPropDef {
    PropKind kind = PropKind::TorchPillar;
    Color color = Color::Hex(0x5d6274);
    /// A second colour: a flame, a glow, a cap, moss.
    Color accent = Color::Hex(0xffa53d);
    /// Metres between two along the road, and their distance from the road's middle.
    float spacing = 8.0f;
    float across = 7.5f;
    /// Metres along the road of the first one, so that rows of different kinds fall between each other.
    float phase = 0.0f;
    float scale = 1.0f;

    JSON_FIELDS(kind, color, accent, spacing, across, phase, scale)
};

struct ChapterLook {
    /// Metres after which the road looks the same again: the map loops by it, so every row of props repeats within it.
    static constexpr float LOOP_LENGTH = 40.0f;

    /// The tiles of the road, and the colour they vary towards.
    Color groundColor = Color::Hex(0x444a5e);
    Color groundAccent = Color::Hex(0x3a3f52);
    /// The ground beyond the walls.
    Color outerColor = Color::Hex(0x0c0d12);
    WallPreset wallPreset = WallPreset::Gold;
    std::vector<ChapterPropDef> props;
    Color background = Color::Hex(0x07080c);
    Color fogColor = Color::Hex(0x090b11);
    float fogStart = 14.0f;
    float fogEnd = 30.0f;
    Color skyAmbient = Color::Hex(0x5a6282);
    Color groundAmbient = Color::Hex(0x22202a);

    JSON_FIELDS(groundColor, groundAccent, outerColor, wallPreset, props, background, fogColor, fogStart, fogEnd,
                skyAmbient, groundAmbient)
};

} // namespace ostras
