#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"

/// The mechanics a god's body carries beside its boss brain, as its content in content/dungeon_enemies/ writes
/// them under "mechanics": each present group adds that mechanic to the body when it is made, with these settings.
/// Distances are metres, times seconds, angles degrees.
namespace ostras {

/// Hermes keeps his distance: a hero closer than `engageDistance` sends him running until the hero is at least
/// `stopDistance` away, round the walls by a fan of escape directions.
struct HermesKiteSettings {
    float engageDistance = 6.0f;
    /// Must be above `engageDistance`; otherwise engage + 4 is used.
    float stopDistance = 10.0f;
    /// Retreat speed = the agent's speed × this.
    float retreatSpeedMultiplier = 1.0f;
    /// Length of the probe that tests a direction.
    float retreatStep = 4.0f;
    /// Yaw offsets tried, each both ways, when running straight away is blocked.
    std::vector<float> fanAngles{30.0f, 60.0f, 90.0f, 120.0f, 150.0f, 180.0f};
    /// Moving less than this during one check period counts as stuck.
    float stuckDistance = 0.3f;
    float stuckCheckTime = 0.5f;
    /// How long a found escape direction stays in use.
    float escapeCommitTime = 0.6f;

    JSON_FIELDS(engageDistance, stopDistance, retreatSpeedMultiplier, retreatStep, fanAngles, stuckDistance,
                stuckCheckTime, escapeCommitTime)
    bool operator==(const HermesKiteSettings&) const = default;
};

/// Skadi dashes away when the hero comes close, to the reachable point among many directions that gains the most
/// distance from the hero.
struct SkadiDashSettings {
    /// The hero at this distance or closer calls for a dash.
    float dashTriggerDistance = 4.0f;
    /// From the start of one dash to the next possible one.
    float dashCooldown = 7.0f;
    float dashDistance = 5.0f;
    float dashDuration = 0.25f;
    /// Animator trigger fired as the dash starts; empty for none.
    std::string dashAnimTrigger = "Dash";
    /// Effect shown where the dash starts, for 2 s; empty for none.
    std::string dashVFX;
    /// Directions tried; at least 8 are.
    int directionSamples = 24;
    /// Least gain in distance from the hero that makes a dash worth it.
    float minUsefulGain = 2.0f;
    /// Distance kept from the mesh's edge.
    float edgeInset = 0.6f;

    JSON_FIELDS(dashTriggerDistance, dashCooldown, dashDistance, dashDuration, dashAnimTrigger, dashVFX,
                directionSamples, minUsefulGain, edgeInset)
    bool operator==(const SkadiDashSettings&) const = default;
};

struct GodMechanics {
    std::optional<HermesKiteSettings> hermes;
    std::optional<SkadiDashSettings> skadi;

    JSON_FIELDS(hermes, skadi)
    bool operator==(const GodMechanics&) const = default;
};

} // namespace ostras
