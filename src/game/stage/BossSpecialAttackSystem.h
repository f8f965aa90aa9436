#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/Math.h"
#include "engine/render/GroundWarning.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "rules/stage/BossSpecialAttackConfig.h"

/// The special attacks of one boss, on top of its ordinary ones. It sits beside the boss's body, its host: a
/// main-map boss (`EnemyAI`) or a dungeon body (`DungeonEnemyBase`). The host asks each frame whether a cast runs
/// (and then stands still) and, when its own attack timer is out, whether a special is ready and in reach; the
/// scheduler picks the record by rotation, keeps the cooldowns, runs the special as a routine, hurts the hero and
/// clears what specials leave behind when the boss dies.
///
/// Every special shows its warning at its true size before it hurts. Its code is split by family: the rotation and
/// what all specials share live in BossSpecialAttackSystem.cpp, the kind → routine table in SpecialDispatch.cpp, and
/// each family's routines in a file of its own under specials/.
namespace ostras {

class Animator;
class AudioSource;
class DungeonEnemyBase;
class EnemyAI;
class EnemyBody;
class IPlayerDamageDealer;
class NavAgent;
class Object;
class PlayerController;
struct ProjectileVolley;

/// Whose heal holds one target for the length of its ticks, so that two healers never heal one body at once.
struct HealClaim {
    uint64_t owner = 0;
    /// Game time at which the claim lapses.
    double until = 0.0;
};

class BossSpecialAttackSystem : public Component {
public:
    /// A range that reaches anywhere.
    static constexpr float ANY_RANGE = 99.0f;
    static constexpr float UNKNOWN_TYPE_RANGE = 5.0f;
    /// What the specials read of a boss without a host.
    static constexpr float FALLBACK_ATTACK = 10.0f;
    static constexpr float FALLBACK_CRIT_DAMAGE = 1.5f;
    static constexpr float FALLBACK_MAX_HP = 100.0f;
    /// A crit chance no roll can miss.
    static constexpr float SURE_CRIT = 999.0f;
    static constexpr double HIT_VFX_SECONDS = 2.0;
    /// The wait for a clip's event of a ground hazard, ring, slam or self-centred burst.
    static constexpr float EVENT_TIMEOUT = 3.0f;
    static constexpr float TIGHT_RING_GAP = 1.5f;
    /// Marks where no slot is pending.
    static constexpr int NONE = -1;

    /// Adds a scheduler with a boss's content settings to its body. The boss gets copies of its records, so that two
    /// bosses of one kind keep their cooldowns apart.
    static BossSpecialAttackSystem& AddTo(Object& body, const BossSpecialSettings& settings);

    // Settings of the boss's content.
    bool useSpecialAttacks = false;
    /// Before phase two the boss makes no ordinary attacks.
    bool specialAttackOnly = false;
    bool specialAttackOnlyPhaseTwo = false;
    float globalSpecialCooldown = 5.0f;
    /// In rotation order. The boss owns these copies: their cooldowns run in them.
    std::vector<BossSpecialAttackConfig> specialAttacks;

    // What the host asks.
    bool IsPhaseTwo() const { return _phaseTwo; }
    bool UseSpecialAttacks() const { return useSpecialAttacks; }
    bool SpecialAttackOnly() const { return _phaseTwo ? specialAttackOnlyPhaseTwo : specialAttackOnly; }
    bool IsCasting() const { return _isCasting; }
    bool HasReadySpecial() const;
    /// The approach range of the record the rotation would pick now; 99 reaches anywhere, 0 when none is ready.
    float GetNextSpecialRange() const;
    /// The largest approach range of the active records the rotation may pick, phase and cooldown aside.
    float GetMaxSpecialRange() const;
    bool TryExecuteSpecial();
    /// Casts the first active record of that kind at once, outside the rotation and every cooldown.
    bool ForceCast(SpecialAttackType type);
    /// Once: from now on phase-two records are picked, phase-one ones never again, from the top of the list.
    void EnterPhaseTwo();
    /// The approach range of a record by its kind.
    static float GetAttackRange(const BossSpecialAttackConfig& cfg);
    /// The cooldown a cast of this record starts.
    float ResolveCooldown(const BossSpecialAttackConfig& cfg) const;

    // The boss's clips' events; each does nothing when nothing waits for it.
    void OnSpecialHitEvent();
    void OnAOEHit();
    void OnGroundHazardHit();
    void OnSlamHit();
    void OnSelfAOEHit();
    void OnDetonationHit();
    void OnMultiShotFire();
    void OnVanishHit();
    void OnBladeFanSummon();
    void OnBladeFanRelease();

    // What the boss leaves behind, cleared when it dies.
    void DestroySummonedEnemies();
    void DestroyClones();
    void DestroySpirits();
    void ReleaseHealClaims();
    void CancelFatebound();
    void ClearBladeFan();
    /// The shortest tick of the active auras and tethers that bleed the hero, each at least 0.05 s; the largest
    /// float when none does.
    float GetFastestBleedTickInterval() const;

    /// Whether a judgment strike is falling; the hero's death screen waits for it.
    bool IsJudgmentResolving() const { return _judgmentResolving; }
    /// Whether a rewrite of fate waits to pay the boss back.
    bool IsRewriteFateResolving() const { return _fateResolving; }
    /// The ladder's entry for a cast, the index held to its ends; the fallback for an empty ladder.
    static float LadderValue(const std::vector<float>& ladder, int index, float fallback);
    /// The main-map host, else the dungeon host; null without one.
    EnemyBody* Host() const;

    /// The heal claims of every boss, by the healed body's instance id. Process-wide, cleared at shutdown.
    static std::unordered_map<uint64_t, HealClaim>& AuraClaims();
    static std::unordered_map<uint64_t, HealClaim>& RangedClaims();

protected:
    void OnStart() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool OnMessage(std::string_view name, const MessageArgument& argument) override;

private:
    // The rotation.
    bool IsRotationReady(const BossSpecialAttackConfig& cfg) const;
    /// The index of the record the rotation would pick now, else NONE.
    int ScanReady() const;
    void StartCast(int index);
    Routine ExecuteSpecial(int index);
    /// The kind's own routine, from SpecialDispatch.cpp; an unknown kind ends at once.
    Routine RunSpecial(int index);
    void WarnOnSealedHazardRings() const;
    void WarnOnFateConfig() const;

    // What every family shares.
    BossSpecialAttackConfig& Record(int index) { return specialAttacks[static_cast<size_t>(index)]; }
    float BossAttack() const;
    float BossCritChance() const;
    float BossCritDamage() const;
    float BossMaxHP() const;
    float BossCurrentHP() const;
    float BossDefenseIgnore() const;
    float CurrentShieldHP() const;
    void ClearShield();
    float BossHeal(float amount);
    void RollCurse();
    void RollBleed();
    Ref<IPlayerDamageDealer> Dealer() const;
    /// The hero when it is there and alive.
    PlayerController* Hero() const;
    Vec3 BossPosition() const;
    void DealDamage(const BossSpecialAttackConfig& cfg) { DealDamage(cfg, cfg.damageMultiplier); }
    void DealDamage(const BossSpecialAttackConfig& cfg, float multiplier);
    /// An effect at the position + 1 m up, removed after 2 s; an empty name shows nothing.
    void SpawnHitVFX(std::string_view effect, Vec3 position);
    /// An effect by name for a while (0: left to itself), optionally under a parent and scaled; null for none.
    Object* ShowEffect(std::string_view effect, Vec3 position, Quat rotation = NO_ROTATION, double seconds = 0.0,
                       Object* parent = nullptr, float scale = 1.0f);
    /// The mark on the ground where a blow will land, at its true size, for `seconds`; its fill grows over them.
    Object* ShowWarning(WarningShape shape, Vec3 centre, float radius, double seconds, Quat facing = NO_ROTATION,
                        float angle = 360.0f, float innerRadius = 0.0f);
    /// A sound by name from the boss; an empty name plays nothing.
    void PlaySound(std::string_view sound);
    /// Where a point of the boss's figure stands; `fallback` when the name is empty or the figure has none such.
    Vec3 SpawnPoint(std::string_view name, Vec3 fallback);
    /// Waits while the pending slot still names the record and the time-out lasts; true when an event served it.
    Task<bool> WaitForEvent(int BossSpecialAttackSystem::* slot, int index, float timeout);
    /// Takes an effect, mark or body away at once, when it is still there.
    static void DestroyIfLive(const Ref<Object>& object);
    /// Nearer than this on the ground, a boss that turns to the hero as it moves keeps its facing.
    static constexpr float FACING_REACH = 0.1f;
    /// Turns `body` to `target` about the vertical; not at all while they stand within `nearest` on the ground.
    static void FaceOnGround(Object& body, Vec3 target, float nearest = 0.0f);

    // Group A: blows, areas, control and shots (specials/MeleeSpecials.cpp, AreaSpecials.cpp, ControlSpecials.cpp).
    Routine DoSlash(int index);
    Routine DoCharge(int index);
    Routine DoAOE(int index);
    Routine DoGroundHazard(int index);
    Routine DoShield(int index);
    Routine DoSlam(int index);
    Routine DoAura(int index);
    Routine DoSelfAOE(int index);
    Routine DoSilence(int index);
    Routine DoGroundHazardRing(int index);
    Routine DoMultiShot(int index);
    Routine DoDetonation(int index);
    Routine DoTetherAura(int index);
    void ExecuteSlamHit(int index);
    void ExecuteSelfAOEHit(int index);
    void ExecuteGroundHazard(int index);
    void ExecuteGroundHazardRing(int index);
    void ExecuteDetonation(int index);
    /// The record's blow and hit effect on the hero when it stands within `radius` of `centre`; the hero when it
    /// still stands after it, else null.
    PlayerController* StrikeWithin(const BossSpecialAttackConfig& cfg, Vec3 centre, float radius,
                                   std::string_view hitVFX);
    void SpawnHazardAt(int index, Vec3 position);
    Routine GroundHazardTickRoutine(int index, Vec3 position);
    Routine AuraTickRoutine(int index);
    Routine TetherTickRoutine(int index);
    /// Ends the shield after `duration` unless it breaks first, and removes its effect (null for none) either way.
    Routine ShieldTimerRoutine(float duration, Ref<Object> effect);
    /// A volley keeps its own shooter and volley: disabling the scheduler does not stop the shots in flight.
    Routine FireVolleyRoutine(int index, Ref<DungeonEnemyBase> boss, std::shared_ptr<ProjectileVolley> volley);
    void FireOne(int index, int shot, DungeonEnemyBase* boss, std::shared_ptr<ProjectileVolley> volley);
    /// The shots one MultiShot cast of this record fires.
    int MultiShotCount(int index);

    // Group B: summons and spirits (specials/SummonSpecials.cpp), vanish, trickster step and mirror image
    // (VanishSpecials.cpp), heals (HealSpecials.cpp), judgment and fate (FateSpecials.cpp), the blade fan
    // (BladeFanSpecial.cpp) and the soul drain (SoulDrainSpecial.cpp).
    Routine DoSummon(int index);
    Routine DoSpiritSummon(int index);
    Routine DoTricksterStep(int index);
    Routine DoMirrorImage(int index);
    /// Degrees in [0, 360), where a circle of spirits or clones starts.
    static float RandomStartAngle();
    /// The point of a circle at that angle, snapped to the navigation mesh within the radius when it can be.
    static Vec3 CirclePoint(Vec3 centre, float degrees, float radius);
    /// A dungeon body of that name beside the boss, alive with these numbers and the boss's defences and crits, and
    /// no boss itself; null for an unknown name.
    DungeonEnemyBase* SpawnMinion(std::string_view name, Vec3 position, Quat rotation, float hp, float attack);
    /// Drops the spirits that are gone or dead, from the last to the first.
    void PruneSpirits();
    /// The boss body takes less damage for each spirit alive, up to the record's cap.
    void RecomputeSpiritReduction(int index);
    /// Waits for the clip's vanish cue (or its time-out), then hides the dungeon body.
    Routine VanishOnCue(int index);
    /// Shows the dungeon body again at a point, facing the hero.
    void Reappear(int index, Vec3 position);
    /// Casts the trickster step's follow-up once the step's cast has ended.
    Routine FollowUpAfterCast(SpecialAttackType type);
    Routine DoHeal(int index);
    Routine DoRangedHeal(int index);
    Routine DoJudgmentStrike(int index);
    Routine DoRewriteFate(int index);
    Routine DoFatebound(int index);
    // Heals (specials/HealSpecials.cpp).
    /// One ally to heal: its main-map body when it has one, else its dungeon body; keyed by that body's id.
    struct HealTarget {
        uint64_t id = 0;
        Ref<EnemyBody> body;
    };
    /// The attack a heal multiplies: the host's, 0 without one.
    float HealerAttack() const;
    Routine HealTickRoutine(int index);
    void HealNearbyAllies(int index, float perTick);
    std::vector<HealTarget> PickRangedHealTargets(int index);
    /// Heals one body and marks it with the effect and sound when it gained anything.
    void TryHealOne(EnemyBody* body, float perTick, std::string_view vfx, std::string_view sfx);
    bool ClaimTarget(std::unordered_map<uint64_t, HealClaim>& registry, uint64_t targetId, float tickRate) const;
    // Judgment and fate (specials/FateSpecials.cpp).
    Routine JudgmentSequence(int index);
    Routine RewriteFateSequence(int index, int castIndex);
    Routine FateboundSequence(int index);
    /// Stops a falling judgment and takes its mark off the hero; a boss that is gone strikes no more.
    void CancelJudgment();
    Routine DoBladeFan(int index);
    Routine DoSoulDrain(int index);
    // The blade fan.
    /// Where a straight dash can end on the navigation mesh, and how far from its start that is.
    struct DashEnd {
        Vec3 point = ZERO;
        float achieved = 0.0f;
    };
    DashEnd ClampDash(Vec3 start, Vec3 direction, float distance) const;
    Routine BladeFanBackdash(int index);
    void SummonBladeFan(int index);
    /// Conjures the pending fan unless it was already.
    void SummonBladeFanOnce();
    void ReleaseBladeFan();
    Routine BladeFlight(int index, Ref<Object> blade, int order);

    friend class SpecialsTestAccess;

    Ref<EnemyAI> _ai;
    Ref<DungeonEnemyBase> _dungeonBase;
    Ref<Animator> _anim;
    Ref<NavAgent> _agent;
    Ref<AudioSource> _audio;
    Ref<Object> _player;
    uint64_t _selfId = 0;
    int _nextSpecialIndex = 0;
    bool _isCasting = false;
    float _globalCooldownTimer = 0.0f;
    bool _phaseTwo = false;

    // Event-timed specials: the record each waits for, else NONE.
    int _pendingAOE = NONE;
    int _pendingVanish = NONE;
    int _pendingHazard = NONE;
    int _pendingSlam = NONE;
    int _pendingSelfAOE = NONE;
    int _pendingDetonation = NONE;
    int _pendingMultiShot = NONE;
    int _pendingBladeFan = NONE;
    Vec3 _slamLandPos = ZERO;
    Ref<DungeonEnemyBase> _multiShotBoss;
    int _multiShotFired = 0;
    std::shared_ptr<ProjectileVolley> _multiShotVolley;

    // Group B.
    // The objects of summoned enemies, mirror images and guardian spirits.
    std::vector<Ref<Object>> _summonedEnemies;
    std::vector<Ref<Object>> _clones;
    std::vector<Ref<Object>> _spirits;
    /// The bodies one heal tick has already healed, by instance id.
    std::unordered_set<uint64_t> _healedThisTick;
    bool _fateResolving = false;
    int _fateCastIndex = 0;
    RoutineHandle _fateboundRoutine;
    Ref<Object> _fateboundMark;
    bool _judgmentResolving = false;
    RoutineHandle _judgmentRoutine;
    Ref<Object> _judgmentMark;
    Ref<Object> _judgmentWarning;
    /// The blades held behind the boss, conjured and not yet thrown.
    std::vector<Ref<Object>> _bladeFan;
    /// The thrown blades from their release until they are armed: waiting their turn, then turning to the hero.
    std::vector<Ref<Object>> _bladeFanTurning;
    /// The mark under the hero while a thrown fan turns toward them.
    Ref<Object> _bladeFanWarning;
    bool _bladeFanReleased = false;
    bool _bladeFanSummoned = false;
};

} // namespace ostras
