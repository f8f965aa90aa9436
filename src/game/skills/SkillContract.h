#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Color.h"
#include "base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/hero/combat/EnemyTarget.h"
#include "rules/hero/DamageTag.h"

/// What every weapon skill of the hero shares. Each skill is a component of its own on the hero's root, beside the
/// controller; the weapon skill manager enables only those of the weapon in hand. A skill is started by the hero
/// (from its buttons or the automatic battle), plays its "Skill1".."Skill6" clip and does its work when the clip
/// reaches its named events.
///
/// `WeaponSkill` holds the common fields and the common steps: binding to the hero, the level-based cooldown and
/// multiplier, the cast start with its refusals, the per-frame cooldown and the cast guard (a cast whose end event
/// never comes is ended after `maxCastSeconds`), and ONE hit pipeline (`Strike`) that every damaging event runs. A
/// skill's own file says only what is special about it: its reach, its events, and the `SkillStrike` it fills.
namespace ostras {

class AudioClip;
class AudioSource;
class CameraController;
class CharacterMover;
class Collider;
class PlayerController;
struct DamageResult;
struct SkillSlotData;

/// What the automatic battle needs of a skill to pick it.
class IAutoSkill {
public:
    virtual ~IAutoSkill() = default;
    /// Metres from the hero that the skill reaches.
    virtual float CombatRange() const = 0;
    /// The skill could start now, as far as it knows.
    virtual bool IsReady() const = 0;
    /// The skill's id 0..5 within its weapon: the equip slots, the tutorial's unlocks and the hero's cooldowns use it.
    virtual int SkillIndex() const = 0;
};

/// The range and element of a skill's hits.
class ISkillDamageTag {
public:
    virtual ~ISkillDamageTag() = default;
    virtual DamageTag GetDamageTag() const = 0;
};

/// A skill that can be stopped at once: the hero's death and respawn stop every one, wielded or not.
class ICancellableSkill {
public:
    virtual ~ICancellableSkill() = default;
    /// Stops the skill's routines and its cast and removes what it applied; leaves the hero's own flags alone.
    virtual void CancelSkill() = 0;
};

/// Enemies already struck, by the instance id of their body's object: per cast or per pass, as the skill says.
using HitSet = std::set<uint64_t>;

/// One damaging event of a skill: where it looks, how hard it hits and what it does besides. Filled by the skill,
/// run by `WeaponSkill::Strike`.
struct SkillStrike {
    /// The query: a sphere on `layerMask` (0 means the "Enemy" layer).
    Vec3 centre = ZERO;
    float radius = 0.0f;
    uint32_t layerMask = 0;
    DamageTag tag = DamageTag::MeleePhysic;
    /// The skill's multiplier of the rolled damage.
    float multiplier = 1.0f;
    /// Bodies already struck are skipped and each newly damaged one added; null keeps none beyond this call (one
    /// call never strikes a body twice, whatever number of its colliders the query meets).
    HitSet* struck = nullptr;

    /// A miss shows "MISS" in grey over the enemy; staff hits miss in silence.
    bool showMiss = true;
    /// Divine piercing blends in a second roll against no armour.
    bool divinePiercing = true;
    bool callOnHit = true;
    bool lifeSteal = true;
    bool ascension = true;
    /// The enemy shows no number.
    bool silent = false;
    /// The one-shot colour of the enemy's number for each blow; none keeps the usual.
    std::optional<Color> popupColor;

    /// The hit effect at each damaged enemy, `effectHeight` up, unrotated; empty shows none.
    std::string hitEffect;
    float effectLifetime = 1.5f;
    float effectHeight = 0.8f;
    /// Played once at the first damaged enemy: of the call, or of whatever `soundPlayed` spans (a cast).
    std::shared_ptr<const AudioClip> hitSound;
    float soundVolume = 1.0f;
    bool* soundPlayed = nullptr;
    /// Camera shake per damaged enemy; 0 shakes nothing. A critical blow shakes `critShake` times as hard.
    float shake = 0.0f;
    float critShake = 1.0f;
    /// The rage gauge hears of the call once when anything was damaged (with `rageOnAnyTarget`, when any target was
    /// met, even if all missed); `rageReported` spans a cast or a storm tick instead.
    bool rage = true;
    bool rageOnAnyTarget = false;
    bool* rageReported = nullptr;

    /// Per-target hooks, each optional. `accept` false skips the target (a cone, a line). `adjust` changes the
    /// snapshot before the roll (a defence cut). `scale` turns the damage after the skill's multiplier and divine
    /// piercing, before the hero's outgoing multiplier. `onDamaged` follows each blow, `onMiss` each miss.
    std::function<bool(const EnemyTarget&)> accept;
    std::function<void(EnemyTarget&)> adjust;
    std::function<float(const EnemyTarget&, float damage)> scale;
    std::function<void(const EnemyTarget&, float damage, bool isCrit)> onDamaged;
    std::function<void(const EnemyTarget&)> onMiss;
    /// Rolls every target before the first blow and scales each blow by what this gives for the number that did
    /// not miss (a lone target's bonus); unset, each target is struck as soon as it is rolled.
    std::function<float(int landed)> landedScale;
};

/// What a strike did.
struct StrikeReport {
    /// Distinct valid, living targets met (missed ones included).
    int targets = 0;
    int damaged = 0;
    int missed = 0;
    float totalDamage = 0.0f;
    bool anyCrit = false;
};

/// The base of every weapon skill component (and the staff's dash).
class WeaponSkill : public Component, public IAutoSkill, public ICancellableSkill {
public:
    static constexpr float DEFAULT_MAX_CAST_SECONDS = 3.0f;
    static constexpr Color MISS_COLOR{0.5f, 0.5f, 0.5f, 1.0f};

    /// Fallbacks when the skill system has no entry for the skill (1 = 100 %; seconds).
    float damageMultiplier = 1.0f;
    float cooldown = 10.0f;
    DamageTag damageTag = DamageTag::MeleePhysic;
    /// 0 sword, 1 staff, 2 scythe: the weapon's set in the skill system. The sword's cooldowns are kept by the hero,
    /// the staff's and the scythe's by the skill itself.
    int weaponIndex = 0;
    /// The entry in that set, 1..6 (entry 0 is the basic attack); always `SkillIndex` + 1.
    int skillIndex = 1;
    float maxCastSeconds = DEFAULT_MAX_CAST_SECONDS;
    float vfxLifetime = 1.5f;
    float sfxVolume = 1.0f;
    float shakeMagnitude = 0.0f;

    // IAutoSkill and ICancellableSkill.
    void CancelSkill() override;
    /// No cast running, and for the staff and the scythe the cooldown over.
    bool IsReady() const override;
    int SkillIndex() const override { return skillIndex - 1; }

    /// The cooldown at the skill's level; `cooldown` without the skill system or an entry.
    float GetCooldown() const;
    /// The damage percent at the skill's level / 100; `FallbackMultiplier()` without the skill system or an entry.
    float GetDamageMultiplier() const;
    /// The full cooldown as the buttons show it, and what is left of it.
    float Cooldown() const { return GetCooldown(); }
    float CooldownRemaining() const { return _cooldownTimer; }
    void ResetCooldown();
    /// Ends the cast (the clip's end event): the hero is free again.
    virtual void EndSkill();

    bool IsCasting() const { return _isActive; }
    /// Game time at which the cast guard ends the cast; 0 when idle.
    double CastDeadline() const { return _castDeadline; }
    /// The clip trigger a cast sets: "Skill1".."Skill6" by the skill's id, unless the skill names its own.
    virtual std::string TriggerName() const;
    /// An effect by name, destroyed after `lifetime`; null for an empty name.
    static Object* SpawnEffect(std::string_view effect, Vec3 position, Quat rotation, float lifetime,
                               Object* parent = nullptr);

protected:
    void OnStart() override;
    /// The cooldown and the cast guard, then `Tick`.
    void Update() final;
    virtual void Tick(float /*dt*/) {}

    /// Takes the hero controller (the scene's, else one among the parents) and its transform, mover, audio source
    /// and the scene's camera rig.
    void Bind();
    /// A cast start: the refusals (a cast running, the skill's own cooldown, no hero, `CanCast`), then the cast flag
    /// and guard, the cooldown for skills that keep their own, the hero's skill flag, the weapon option's action
    /// hook, the turn toward `FacingTarget`, and the clip's trigger. False when refused, and nothing changed.
    bool BeginCast();
    /// Extra refusals of a skill.
    virtual bool CanCast() const { return true; }
    /// The multiplier without the skill system or an entry; a skill whose multiplier means something else keeps it
    /// in a field of its own.
    virtual float FallbackMultiplier() const { return damageMultiplier; }
    /// The cooldown a cast starts: the level's, less the hero's cooldown reduction (sword, scythe) or the passive
    /// Arcane Flow (staff). A sword skill's `Execute` hands it to the hero.
    virtual float CastCooldown() const;
    /// Whom the cast turns the hero toward; none keeps the hero's facing.
    virtual Object* FacingTarget() const { return nullptr; }
    /// Called after the cast guard ended a cast.
    virtual void OnForcedEnd() {}
    /// Clears the cast and frees the hero.
    void FinishCast();

    /// The nearest living main-map enemy among the objects tagged "Enemy"; the first found wins a tie.
    Object* NearestStageEnemy() const;
    /// The nearest valid, living enemy on the "Enemy" layer within `radius` of the hero.
    Object* NearestTargetWithin(float radius) const;
    /// Turns the hero to look at `target` along the ground, unless it stands on the hero.
    void FaceToward(const Object* target);

    /// The hit pipeline over a sphere query: every enemy in it, once.
    StrikeReport Strike(const SkillStrike& strike);
    /// The same over targets the skill chose itself (a beam, a grab), in their order.
    StrikeReport StrikeTargets(std::vector<EnemyTarget> targets, const SkillStrike& strike);
    /// The distinct valid, living targets of these colliders, skipping those in `struck`.
    static std::vector<EnemyTarget> TargetsOf(const std::vector<Collider*>& colliders, const HitSet* struck = nullptr);

    /// The hero's life steal on `damage`: capped at max HP, and never for a dead hero.
    void StealLife(float damage);
    /// A one-shot on the hero's audio source; nothing without a clip or a source.
    void PlaySound(const std::shared_ptr<const AudioClip>& clip, float volume) const;
    void Shake(float magnitude);
    /// Drives the hero through a dash: each frame for `seconds` of game time it moves along the flat `direction` at
    /// `speed` metres a second, pressed `downward` metres a second to keep to the ground, and `sweep` deals that
    /// step's blows; one more sweep follows the last step. The first step goes in the frame the dash starts.
    Routine DashHero(Vec3 direction, float speed, float downward, float seconds, std::function<void()> sweep);

    Ref<PlayerController> _player;
    Ref<Object> _playerTransform;
    Ref<CharacterMover> _cc;
    Ref<AudioSource> _audio;
    Ref<CameraController> _camCtrl;
    bool _isActive = false;
    double _castDeadline = 0.0;
    float _cooldownTimer = 0.0f;

private:
    bool KeepsOwnCooldown() const { return weaponIndex != 0; }
    /// The skill's row in the skill system; null without one, or for indexes outside its lists.
    const SkillSlotData* LevelRow() const;
    /// `rolled` is the target's roll made beforehand, and `factor` scales the skill's multiplier.
    bool StrikeOne(EnemyTarget target, const SkillStrike& strike, StrikeReport& report, bool& soundDone,
                   const DamageResult* rolled = nullptr, float factor = 1.0f);
};

} // namespace ostras
