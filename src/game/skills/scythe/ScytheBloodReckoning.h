#pragma once

#include <memory>
#include <string>

#include "base/Color.h"
#include "game/skills/scythe/ScytheSkill.h"

/// The scythe's sixth skill: a wide blow into the ground that cuts every enemy within `aoeRadius` and tears open
/// every bleed on them, paying at once what the bleed had still to deal, and more. The Blood Feast passive heals
/// the hero by a share of both. Its blow starts no weapon option of its own.
namespace ostras {

class AudioClip;
struct EnemyTarget;

class ScytheBloodReckoning final : public ScytheSkill {
public:
    /// A detonated bleed pays what it had left to deal, times this.
    static constexpr float BLEED_PAYOUT_MULT = 1.8f;
    /// The payout's number shows this far above the enemy's feet.
    static constexpr float PAYOUT_POPUP_HEIGHT = 1.2f;

    float aoeRadius = 6.0f;
    /// Effect names: over the hero, on each enemy cut, on each bleed torn open.
    std::string castVFX;
    std::string hitVFX;
    std::string detonateVFX;
    std::shared_ptr<const AudioClip> castSFX;
    std::shared_ptr<const AudioClip> detonateSFX;
    Color bleedPopupColor{0.85f, 0.1f, 0.15f, 1.0f};

    ScytheBloodReckoning();

    float CombatRange() const override { return aoeRadius; }

    /// The clip's effect event.
    void SpawnCastVFX() { SpawnCastEffect(castVFX, castSFX); }
    /// The clip's hit event: the blow and the bleeds' payout, whether or not a cast still runs.
    void Detonate();
    void SetVFX(std::string cast, std::string hit, std::string detonate);
    void HandleClipEvent(std::string_view moment) override;

    /// What the latest detonation dealt by its blow, and by the bleeds it paid out.
    float LastSkillDamage() const { return _lastSkillDamage; }
    float LastDetonatedBleed() const { return _lastDetonatedBleed; }

private:
    /// Pays out the bleed on a target the blow met, hit or missed; true when there was one.
    bool TearBleed(const EnemyTarget& met);

    float _lastSkillDamage = 0.0f;
    float _lastDetonatedBleed = 0.0f;
};

} // namespace ostras
