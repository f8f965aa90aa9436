/*
 * Gives the scythe skills their common steps for ending a cast, showing it and passing on rage or
 * healing. Sound and effect go through ActingHero, so an event that comes while the skill is
 * disabled shows nothing.
 */
#include "game/skills/scythe/ScytheSkill.h"

#include "engine/scene/Object.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/RageSystem.h"

namespace ostras {

ScytheSkill::ScytheSkill() {
    weaponIndex = SCYTHE;
    sfxVolume = 0.8f;
}

void ScytheSkill::EndSkill() {
    if (_isActive) FinishCast();
}

PlayerController* ScytheSkill::ActingHero() {
    if (!IsEnabled()) return nullptr;
    // The hero is looked up on first need and may still be missing afterwards, so callers must
    // test the result.
    if (!_player) Bind();
    return _player.Get();
}

void ScytheSkill::SpawnCastEffect(const std::string& effect, const std::shared_ptr<const AudioClip>& sound) {
    PlayerController* hero = ActingHero();
    if (!hero) return;
    PlaySound(sound, sfxVolume);
    const Object& body = hero->Owner();
    SpawnEffect(effect, body.Position() + UP * CAST_HEIGHT, body.Rotation(), vfxLifetime);
}

void ScytheSkill::GainRage() {
    if (RageSystem* rage = RageSystem::Instance.Get()) rage->OnSkillHit();
}

void ScytheSkill::HealHero(float amount) {
    PlayerController* hero = _player.Get();
    if (!hero || hero->IsDead() || amount <= 0.0f) return;
    hero->stats.Heal(amount);
    hero->OnHealthChanged.Raise(hero->stats.currentHP, hero->stats.maxHP);
}

} // namespace ostras
