#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/ContentJson.h"
#include "base/Math.h"

/// What gives each pantheon god its character, as the god's body in content/dungeon_enemies writes it: one optional
/// record per mechanic, and a body carries the mechanic whose record it has. Effects are names of content/effects,
/// triggers names of the body's controller; an empty name is none. Times are seconds, distances metres.
namespace ostras {

/// Ares: a single, permanent berserk below a health fraction.
struct AresBerserkSettings {
    /// Health fraction at or below which the berserk starts.
    float hpThreshold = 0.3f;
    /// The attack interval during the berserk.
    float berserkAttackInterval = 0.5f;
    float berserkCritChance = 1.0f;
    float berserkLifeSteal = 1.0f;
    /// Speeds the animations up with the attacks.
    bool scaleAnimatorSpeed = true;
    std::string berserkAuraVFX;
    /// Where the aura sits on the god.
    Vec3 auraOffset = ZERO;
    /// Fired on entry.
    std::string berserkTrigger;

    JSON_FIELDS(hpThreshold, berserkAttackInterval, berserkCritChance, berserkLifeSteal, scaleAnimatorSpeed,
                berserkAuraVFX, auraOffset, berserkTrigger)
};

/// A piece of a god's model worn at a point of its figure, which a mechanic shows or hides.
struct WornPart {
    /// A figure of content/figures.
    std::string figure;
    /// A point or part of the god's figure.
    std::string point = "weapon_r";

    JSON_FIELDS(figure, point)
};

/// Freyja: a single change into a winged spear form that starts her second attack phase.
struct FreyjaValkyrieSettings {
    /// Health fraction at or below which she changes.
    float hpThreshold = 0.5f;
    /// Hidden at the change.
    std::optional<WornPart> staffObject;
    /// Hidden until the change, then shown.
    std::optional<WornPart> spearObject;
    std::optional<WornPart> wingsObject;
    /// The attack interval multiplier after the change; 0 or less leaves it.
    float attackIntervalMultiplier = 0.5f;
    bool scaleAnimatorSpeed = true;
    std::string transformVFX;
    std::string transformTrigger;
    /// The longest wait for a running special attack to end.
    float maxWaitForCast = 15.0f;

    JSON_FIELDS(hpThreshold, staffObject, spearObject, wingsObject, attackIntervalMultiplier, scaleAnimatorSpeed,
                transformVFX, transformTrigger, maxWaitForCast)
};

/// Persephone: casts her `Detonation` special whenever the hero carries enough of her bleed.
struct PersephoneBleedSettings {
    /// Bleed stacks on the hero that call for a detonation.
    int stackThreshold = 5;
    /// The shortest time between two detonation attempts.
    float minInterval = 3.0f;

    JSON_FIELDS(stackThreshold, minInterval)
};

/// Themis: one verdict per fight below a health fraction, a `JudgmentStrike` and then a blast that takes a share of
/// the hero's maximum health.
struct ThemisJudgmentSettings {
    float hpThreshold = 0.3f;
    /// The pause between the strike and the verdict's clip.
    float verdictDelay = 0.3f;
    /// The longest wait for the clip's "OnVerdictHit".
    float verdictHitTimeout = 3.0f;
    /// The verdict's reach around the god.
    float verdictRadius = 8.0f;
    /// The damage as a share of the hero's maximum health.
    float verdictMaxHPPercent = 0.3f;
    /// The damage factor on a hero carrying the execution mark.
    float markedMultiplier = 2.0f;
    std::string verdictAnimTrigger = "SelfAOE";
    /// At the god as the verdict is cast and as it lands, and on the hero it hits.
    std::string verdictCastVFX;
    std::string verdictBlastVFX;
    std::string verdictHitVFX;
    std::string verdictPopupText = "JUDGMENT";
    Color verdictPopupColor{1.0f, 0.85f, 0.2f, 1.0f};

    JSON_FIELDS(hpThreshold, verdictDelay, verdictHitTimeout, verdictRadius, verdictMaxHPPercent, markedMultiplier,
                verdictAnimTrigger, verdictCastVFX, verdictBlastVFX, verdictHitVFX, verdictPopupText, verdictPopupColor)
};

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
    std::optional<AresBerserkSettings> ares;
    std::optional<FreyjaValkyrieSettings> freyja;
    std::optional<PersephoneBleedSettings> persephone;
    std::optional<ThemisJudgmentSettings> themis;
    std::optional<HermesKiteSettings> hermes;
    std::optional<SkadiDashSettings> skadi;

    /// Whether the body carries any mechanic.
    bool Any() const { return ares || freyja || persephone || themis || hermes || skadi; }

    JSON_FIELDS(ares, freyja, persephone, themis, hermes, skadi)
};

} // namespace ostras
