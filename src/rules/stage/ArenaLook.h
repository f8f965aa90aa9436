#pragma once

#include "base/Color.h"
#include "base/ContentJson.h"
#include "rules/stage/ChapterLook.h"

/// How one battle arena away from the main map looks: a dungeon's or a god's. Its place is written as a chapter's
/// (the floor's tiles, the props, now standing in a ring around the floor with `across` their distance from the
/// middle and `spacing` the metres between two along the ring, the walls' glow and the air), with the sun's colour
/// and strength of its own.
namespace ostras {

struct ArenaLook {
    ChapterLook place;
    Color lightColor{0.95f, 0.95f, 0.9f, 1.0f};
    float lightIntensity = 1.0f;

    JSON_FIELDS(place, lightColor, lightIntensity)
};

} // namespace ostras
