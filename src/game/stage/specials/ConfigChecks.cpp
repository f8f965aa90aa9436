/*
 * Compares the settings of active records in `specialAttacks` with one another and logs the
 * combinations that clash. One pass measures the room left between the zones of a hazard ring, the
 * other sets the durations and delays of the two fate specials against their cooldowns. The passes
 * share no state and can run in either order. The fate tests are separate, so one record can log
 * two messages.
 */
#include "base/Log.h"
#include "base/Math.h"
#include "engine/scene/Object.h"
#include "game/stage/BossSpecialAttackSystem.h"

/// The checks of a boss's records when it starts: settings that would play badly but still play. They only warn,
/// naming the boss, and change nothing.
namespace ostras {

void BossSpecialAttackSystem::WarnOnSealedHazardRings() const {
    for (const BossSpecialAttackConfig& cfg : specialAttacks) {
        // A count of zero or less places no ring when cast, and skipping it here keeps the
        // division below from dividing by zero.
        if (!cfg.active || cfg.type != SpecialAttackType::GroundHazardRing || cfg.ringCount <= 0) continue;
        // The free arc between two neighbouring zones, along the ring.
        const float gap = cfg.ringRadius * 2.0f * PI / static_cast<float>(cfg.ringCount) - 2.0f * cfg.hazardRadius;
        // With ringRadius 5 and hazardRadius 2, eight zones give 31.42 / 8 - 4 = -0.07, logged as
        // a 0.07m overlap; six give 1.24, an open gap.
        if (gap <= 0.0f) {
            log::Error(
                "[BossSpecial] {}: GroundHazardRing is SEALED — {} zones of radius {} on a ring of {} overlap "
                "by {:.2f}m. Raise ringRadius, lower ringCount, or shrink hazardRadius.",
                Owner().name, cfg.ringCount, cfg.hazardRadius, cfg.ringRadius, -gap);
        } else if (gap < TIGHT_RING_GAP) {
            log::Warning("[BossSpecial] {}: GroundHazardRing gap is only {:.2f}m — tight for a player to pass through.",
                         Owner().name, gap);
        }
    }
}

void BossSpecialAttackSystem::WarnOnFateConfig() const {
    for (const BossSpecialAttackConfig& cfg : specialAttacks) {
        if (!cfg.active) continue;
        if (cfg.type == SpecialAttackType::Fatebound) {
            // Equal values warn too: 8s against 8s leaves no time between the mark's end and the
            // next cast.
            if (cfg.fateboundDuration >= cfg.cooldown)
                log::Warning(
                    "[BossSpecial] {}: Fatebound duration {}s is not shorter than its cooldown {}s — the "
                    "recast drops the running mark before it ever explodes.",
                    Owner().name, cfg.fateboundDuration, cfg.cooldown);
            if (cfg.fateboundMarkVFX.empty())
                log::Warning(
                    "[BossSpecial] {}: Fatebound has no Mark VFX. The ticks are the only signal the player "
                    "gets, and unexplained damage reads as a bug rather than a timer.",
                    Owner().name);
        } else if (cfg.type == SpecialAttackType::RewriteFate) {
            // The list's first entry replaces `cooldown` whenever the list has one: {12, 9} with
            // cooldown 5 and delay 8 compares 12 with 8 and stays quiet.
            const float first = cfg.fateCooldowns.empty() ? cfg.cooldown : cfg.fateCooldowns.front();
            if (first <= cfg.fateDelay)
                log::Warning(
                    "[BossSpecial] {}: RewriteFate delay {}s is not shorter than its cooldown {}s — a second "
                    "window opens before the first has paid, and the boss spends the whole fight marked.",
                    Owner().name, cfg.fateDelay, first);
            // A 3s delay with a 1.2s cast leaves 1.8s of the window after the cast; a 3s cast
            // leaves none and warns.
            if (cfg.fateDelay <= cfg.fateCastTime)
                log::Warning(
                    "[BossSpecial] {}: RewriteFate cast time {}s covers its whole {}s window — set it to the "
                    "length of the cast clip, or the boss stands frozen through the one stretch the player "
                    "is racing.",
                    Owner().name, cfg.fateCastTime, cfg.fateDelay);
        }
    }
}

} // namespace ostras
