/*
 * Picks a boss's next special from its records, runs it as a routine and gives that routine the
 * host's numbers and the shared damage, effect and waiting helpers. TryExecuteSpecial and
 * ForceCast both go through StartCast, which sets the cooldowns and starts ExecuteSpecial; that
 * holds _isCasting until the special's own routine ends. A special timed by a clip leaves its
 * record's index in a pending slot, and the clip's message, arriving through OnMessage, empties
 * the slot and either strikes at once or lets the waiting routine go on. Until OnStart has found
 * the host, its numbers are the fallbacks.
 */
#include "game/stage/BossSpecialAttackSystem.h"

#include <algorithm>
#include <string>

#include "base/Log.h"
#include "base/ScopeExit.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Figure.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Sounds.h"
#include "engine/effects/Effects.h"
#include "engine/navigation/NavAgent.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "game/hero/PlayerController.h"
#include "game/stage/DungeonEnemyBase.h"
#include "game/stage/EnemyAI.h"

/// The rotation, the casts and what every family of specials shares: the host's numbers, the blow on the hero, the
/// effects, warnings and sounds, the clips' events and the clean-up when the boss dies.
namespace ostras {
namespace {

// Both claim tables and the flag that says their clean-up is already booked with the engine.
struct ClaimTables {
    std::unordered_map<uint64_t, HealClaim> aura;
    std::unordered_map<uint64_t, HealClaim> ranged;
    bool resetAtShutdown = false;
};

ClaimTables& TheClaimTables() {
    static ClaimTables tables;
    // Books the clean-up once per engine run. The clean-up lowers the flag again, so the first use
    // after a shutdown books a new one and claims do not pass from one run to the next.
    if (!tables.resetAtShutdown) {
        tables.resetAtShutdown = true;
        Engine::AtShutdown([] {
            tables.aura.clear();
            tables.ranged.clear();
            tables.resetAtShutdown = false;
        });
    }
    return tables;
}

/// A warning's mark fills over its time, so the player reads how long is left.
class WarningFill : public Component {
public:
    Ref<GroundWarning> mark;
    double seconds = 1.0;

protected:
    void Update() override {
        // The mark may be gone before this component is.
        if (!mark) return;
        _elapsed += Time::Delta();
        // With 2 seconds, 0.5 elapsed gives a fill of 0.25, and from 2 on it stays at 1. A time of
        // zero or less fills the mark at once and avoids the division.
        mark->fill = seconds > 0.0 ? static_cast<float>(std::min(1.0, _elapsed / seconds)) : 1.0f;
    }

private:
    double _elapsed = 0.0;
};

} // namespace

std::unordered_map<uint64_t, HealClaim>& BossSpecialAttackSystem::AuraClaims() {
    return TheClaimTables().aura;
}

std::unordered_map<uint64_t, HealClaim>& BossSpecialAttackSystem::RangedClaims() {
    return TheClaimTables().ranged;
}

// The rotation.

bool BossSpecialAttackSystem::IsRotationReady(const BossSpecialAttackConfig& cfg) const {
    // Manual-only records never come up in the rotation; ForceCast can still cast them.
    if (!cfg.active || cfg.manualOnly || cfg.cooldownTimer > 0.0f) return false;
    switch (cfg.phase) {
        case SpecialPhase::PhaseTwo: return _phaseTwo;
        case SpecialPhase::PhaseOne: return !_phaseTwo;
        case SpecialPhase::Always: return true;
    }
    return true;
}

// Starts at the rotation's place and goes once round the list: with four records and the place at
// 3 it tries 3, 0, 1, 2. An empty list never enters the loop, so there is no remainder by zero. It
// changes nothing, so the host may ask as often as it likes.
int BossSpecialAttackSystem::ScanReady() const {
    const int n = static_cast<int>(specialAttacks.size());
    for (int i = 0; i < n; ++i) {
        const int index = (_nextSpecialIndex + i) % n;
        if (IsRotationReady(specialAttacks[static_cast<size_t>(index)])) return index;
    }
    return NONE;
}

bool BossSpecialAttackSystem::HasReadySpecial() const {
    if (!useSpecialAttacks || specialAttacks.empty()) return false;
    // A boss that makes only specials does not wait out the global cooldown, as it has no ordinary
    // attacks to fill the gap; each record's own cooldown still holds.
    if (_globalCooldownTimer > 0.0f && !SpecialAttackOnly()) return false;
    return ScanReady() != NONE;
}

// Leaves the global cooldown aside, so it can give a range while HasReadySpecial still says no.
float BossSpecialAttackSystem::GetNextSpecialRange() const {
    if (!useSpecialAttacks || specialAttacks.empty()) return 0.0f;
    const int index = ScanReady();
    return index == NONE ? 0.0f : GetAttackRange(specialAttacks[static_cast<size_t>(index)]);
}

float BossSpecialAttackSystem::GetMaxSpecialRange() const {
    if (!useSpecialAttacks) return 0.0f;
    float most = 0.0f;
    for (const BossSpecialAttackConfig& cfg : specialAttacks)
        if (cfg.active && !cfg.manualOnly) most = std::max(most, GetAttackRange(cfg));
    return most;
}

BossSpecialAttackSystem& BossSpecialAttackSystem::AddTo(Object& body, const BossSpecialSettings& settings) {
    auto& specials = body.Add<BossSpecialAttackSystem>();
    specials.useSpecialAttacks = settings.useSpecialAttacks;
    specials.specialAttackOnly = settings.specialAttackOnly;
    specials.specialAttackOnlyPhaseTwo = settings.specialAttackOnlyPhaseTwo;
    specials.globalSpecialCooldown = settings.globalSpecialCooldown;
    specials.specialAttacks = settings.specialAttacks;
    return specials;
}

// Kinds with a reach of their own return that field. Any other known kind can be cast from
// anywhere, and a number outside the known kinds gets the short default range.
float BossSpecialAttackSystem::GetAttackRange(const BossSpecialAttackConfig& cfg) {
    switch (cfg.type) {
        case SpecialAttackType::Slash: return cfg.slashRange;
        case SpecialAttackType::Charge: return cfg.chargeDistance;
        case SpecialAttackType::Slam: return cfg.slamMaxDistance;
        case SpecialAttackType::SelfAOE: return cfg.selfAoeRadius;
        case SpecialAttackType::SoulDrain: return cfg.soulDrainRange;
        case SpecialAttackType::MultiShot: return cfg.multiShotRange;
        case SpecialAttackType::Detonation: return cfg.detonationRadius;
        default: break;
    }
    const auto value = static_cast<int32_t>(cfg.type);
    return value >= 0 && value < SPECIAL_ATTACK_TYPE_COUNT ? ANY_RANGE : UNKNOWN_TYPE_RANGE;
}

// Rewrite of fate takes its cooldown from a ladder by the count of casts so far, with the plain
// cooldown for an empty ladder. StartCast asks before it starts the routine, so the index is the
// one that stood before this cast.
float BossSpecialAttackSystem::ResolveCooldown(const BossSpecialAttackConfig& cfg) const {
    if (cfg.type != SpecialAttackType::RewriteFate) return cfg.cooldown;
    return LadderValue(cfg.fateCooldowns, _fateCastIndex, cfg.cooldown);
}

// Checks neither the global cooldown nor the distance to the hero; the host settles those first
// through HasReadySpecial and GetNextSpecialRange.
bool BossSpecialAttackSystem::TryExecuteSpecial() {
    if (!useSpecialAttacks || specialAttacks.empty() || _isCasting) return false;
    const int index = ScanReady();
    if (index == NONE) return false;
    // The place moves past the chosen record, not just one step on, so records skipped as unready
    // wait for the next round. With three records, casting index 2 brings the place back to 0.
    _nextSpecialIndex = (index + 1) % static_cast<int>(specialAttacks.size());
    StartCast(index);
    return true;
}

// Works even when useSpecialAttacks is off, and ignores the record's phase. It still fails during
// another cast, and through StartCast it does start the record's cooldown and the global one; the
// rotation keeps its place.
bool BossSpecialAttackSystem::ForceCast(SpecialAttackType type) {
    if (specialAttacks.empty() || _isCasting) return false;
    for (size_t i = 0; i < specialAttacks.size(); ++i) {
        if (!specialAttacks[i].active || specialAttacks[i].type != type) continue;
        StartCast(static_cast<int>(i));
        return true;
    }
    log::Warning("[BossSpecial] ForceCast({}) found no active config on {}.", SpecialAttackTypeName(type),
                 Owner().name);
    return false;
}

// Only the first call resets the rotation's place. Cooldowns already running go on, and records
// for every phase stay in the rotation.
void BossSpecialAttackSystem::EnterPhaseTwo() {
    if (_phaseTwo) return;
    _phaseTwo = true;
    _nextSpecialIndex = 0;
}

// Cooldowns count from the start of the cast, not its end: a record with 8 seconds and a cast of 3
// has 5 left when the boss is free again.
void BossSpecialAttackSystem::StartCast(int index) {
    BossSpecialAttackConfig& cfg = Record(index);
    cfg.cooldownTimer = ResolveCooldown(cfg);
    _globalCooldownTimer = globalSpecialCooldown;
    StartRoutine(ExecuteSpecial(index));
}

Routine BossSpecialAttackSystem::ExecuteSpecial(int index) {
    const BossSpecialAttackConfig& cfg = Record(index);
    _isCasting = true;
    // However the cast ends, stopped with its boss's routines included, the host may move again.
    const ScopeExit castEnds([this] { _isCasting = false; });
    if (_anim && !cfg.animTrigger.empty()) _anim->SetTrigger(cfg.animTrigger);
    const auto value = static_cast<int32_t>(cfg.type);
    // An unknown kind ends here with its trigger set and its cooldowns already spent, but with no
    // sound and no special.
    if (value < 0 || value >= SPECIAL_ATTACK_TYPE_COUNT) co_return;
    PlaySound(cfg.castSFX);
    co_await RunSpecial(index);
}

// Timers stop at or just below zero, which is why readiness is tested with "greater than zero".
// They run on during a cast.
void BossSpecialAttackSystem::Update() {
    if (specialAttacks.empty()) return;
    const float dt = Time::Delta();
    if (_globalCooldownTimer > 0.0f) _globalCooldownTimer -= dt;
    for (BossSpecialAttackConfig& cfg : specialAttacks)
        if (cfg.cooldownTimer > 0.0f) cfg.cooldownTimer -= dt;
    Ref<PlayerController> hero = PlayerController::Instance;
    // Looked up anew each frame, so a hero that is replaced or gone is noticed by the next one.
    _player = hero ? &hero->Owner() : nullptr;
}

// The host.

EnemyBody* BossSpecialAttackSystem::Host() const {
    if (EnemyAI* ai = _ai.Get()) return ai;
    return _dungeonBase.Get();
}

// Read from the host at each call, so an attack that changes in the middle of a cast counts for
// the blows that follow.
float BossSpecialAttackSystem::BossAttack() const {
    if (const EnemyAI* ai = _ai.Get()) return ai->attack;
    if (const DungeonEnemyBase* body = _dungeonBase.Get()) return body->attack;
    return FALLBACK_ATTACK;
}

float BossSpecialAttackSystem::BossCritChance() const {
    if (const EnemyAI* ai = _ai.Get()) return ai->critChance;
    if (const DungeonEnemyBase* body = _dungeonBase.Get()) return body->critChance;
    return 0.0f;
}

float BossSpecialAttackSystem::BossCritDamage() const {
    if (const EnemyAI* ai = _ai.Get()) return ai->critDamage;
    if (const DungeonEnemyBase* body = _dungeonBase.Get()) return body->critDamage;
    return FALLBACK_CRIT_DAMAGE;
}

float BossSpecialAttackSystem::BossMaxHP() const {
    if (const EnemyBody* host = Host()) return host->maxHP;
    return FALLBACK_MAX_HP;
}

float BossSpecialAttackSystem::BossCurrentHP() const {
    if (const EnemyBody* host = Host()) return host->currentHP;
    return 0.0f;
}

float BossSpecialAttackSystem::BossDefenseIgnore() const {
    if (const EnemyAI* ai = _ai.Get()) return ai->defenseIgnorePercent;
    if (const DungeonEnemyBase* body = _dungeonBase.Get()) return body->defenseIgnorePercent;
    return 0.0f;
}

float BossSpecialAttackSystem::CurrentShieldHP() const {
    if (const EnemyAI* ai = _ai.Get()) return ai->ShieldHP();
    if (const DungeonEnemyBase* body = _dungeonBase.Get()) return body->ShieldHP();
    return 0.0f;
}

void BossSpecialAttackSystem::ClearShield() {
    if (EnemyAI* ai = _ai.Get()) {
        ai->RemoveShield();
    } else if (DungeonEnemyBase* body = _dungeonBase.Get()) {
        body->RemoveShield();
    }
}

float BossSpecialAttackSystem::BossHeal(float amount) {
    if (EnemyAI* ai = _ai.Get()) return ai->Heal(amount);
    if (DungeonEnemyBase* body = _dungeonBase.Get()) return body->Heal(amount);
    return 0.0f;
}

void BossSpecialAttackSystem::RollCurse() {
    if (EnemyAI* ai = _ai.Get()) {
        ai->TryApplyCurseToPlayer();
    } else if (DungeonEnemyBase* body = _dungeonBase.Get()) {
        body->TryApplyCurseToPlayer();
    }
}

void BossSpecialAttackSystem::RollBleed() {
    if (EnemyAI* ai = _ai.Get()) {
        ai->TryApplyBleedToPlayer();
    } else if (DungeonEnemyBase* body = _dungeonBase.Get()) {
        body->TryApplyBleedToPlayer();
    }
}

Ref<IPlayerDamageDealer> BossSpecialAttackSystem::Dealer() const {
    if (EnemyAI* ai = _ai.Get()) return ai;
    return _dungeonBase.Get();
}

void BossSpecialAttackSystem::DestroyIfLive(const Ref<Object>& object) {
    if (Object* live = object.Get()) Destroy(*live);
}

void BossSpecialAttackSystem::FaceOnGround(Object& body, Vec3 target, float nearest) {
    const Vec3 toward = Flat(target - body.Position());
    // The strict comparison matters for the default `nearest` of 0: a target straight above or
    // below gives a zero vector, which has no direction and is refused. With 0.1 the squared limit
    // is 0.01.
    if (SquaredLength(toward) > nearest * nearest) body.SetRotation(LookRotation(toward));
}

// A dead hero counts as none here, unlike in DealDamage, which asks only that the hero exists.
PlayerController* BossSpecialAttackSystem::Hero() const {
    PlayerController* hero = PlayerController::Instance.Get();
    return hero && !hero->IsDead() ? hero : nullptr;
}

Vec3 BossSpecialAttackSystem::BossPosition() const {
    return Owner().Position();
}

// What specials do.

void BossSpecialAttackSystem::DealDamage(const BossSpecialAttackConfig& cfg, float multiplier) {
    PlayerController* hero = PlayerController::Instance.Get();
    if (!hero) return;
    // A negative override means the host's own value; 0 is a real override that ignores no
    // defence.
    const float defIgnore = cfg.defIgnorePercentOverride >= 0.0f ? cfg.defIgnorePercentOverride : BossDefenseIgnore();
    Sounds::PlayFrom(hero->Owner(), cfg.hitSFX);
    hero->ReceiveDamage({.attack = BossAttack() * multiplier,
                         .critChance = cfg.guaranteedCrit ? SURE_CRIT : BossCritChance(),
                         .critDamage = BossCritDamage(),
                         .tag = cfg.damageTag,
                         .defIgnorePercent = defIgnore,
                         .dealer = Dealer()});
    // Rolled after each blow, whatever damage it did. Bleed is not rolled here; a special that
    // wants it calls RollBleed itself.
    RollCurse();
}

void BossSpecialAttackSystem::SpawnHitVFX(std::string_view effect, Vec3 position) {
    ShowEffect(effect, position + Vec3{0.0f, 1.0f, 0.0f}, NO_ROTATION, HIT_VFX_SECONDS);
}

Object* BossSpecialAttackSystem::ShowEffect(std::string_view effect, Vec3 position, Quat rotation, double seconds,
                                            Object* parent, float scale) {
    if (effect.empty()) return nullptr;
    Object* shown = Effects::Spawn(effect, position, rotation, parent);
    if (!shown) return nullptr;
    if (scale != 1.0f) shown->localScale = Vec3{scale, scale, scale};
    // With 0 seconds the caller or the effect itself has to end it.
    if (seconds > 0.0) Destroy(*shown, seconds);
    return shown;
}

Object* BossSpecialAttackSystem::ShowWarning(WarningShape shape, Vec3 centre, float radius, double seconds, Quat facing,
                                             float angle, float innerRadius) {
    Object& warning = Object::Create(Owner().name + " warning");
    warning.SetPosition(centre);
    warning.SetRotation(facing);
    auto& mark = warning.Add<GroundWarning>();
    mark.shape = shape;
    // The radius is held at 0 or more before it serves as the upper bound below, because
    // std::clamp needs its bounds in order. A radius of 4 with an inner radius of 6 ends as 4 and
    // 4.
    mark.radius = std::max(radius, 0.0f);
    mark.innerRadius = std::clamp(innerRadius, 0.0f, mark.radius);
    mark.angle = angle;
    mark.fill = 0.0f;
    auto& fill = warning.Add<WarningFill>();
    fill.mark = &mark;
    fill.seconds = seconds;
    // A warning of zero seconds is not removed by itself, so its caller must keep the returned
    // object and destroy it.
    if (seconds > 0.0) Destroy(warning, seconds);
    return &warning;
}

void BossSpecialAttackSystem::PlaySound(std::string_view sound) {
    if (sound.empty() || !_audio) return;
    if (auto clip = Sounds::Find(sound)) _audio->PlayOneShot(clip);
}

Vec3 BossSpecialAttackSystem::SpawnPoint(std::string_view name, Vec3 fallback) {
    if (name.empty()) return fallback;
    Figure* figure = Owner().Get<Figure>();
    if (!figure) return fallback;
    const auto pose = figure->PointPose(name);
    return pose ? pose->position : fallback;
}

// The slot is the signal between the routine and the clip's event: this sets it to the record's
// index, and the event sets it to NONE. A time-out of zero or less returns false without waiting a
// frame.
Task<bool> BossSpecialAttackSystem::WaitForEvent(int BossSpecialAttackSystem::* slot, int index, float timeout) {
    this->*slot = index;
    float left = timeout;
    while (this->*slot == index && left > 0.0f) {
        left -= Time::Delta();
        co_await WaitFrame();
    }
    // Looked at before the time-out is, so an event that arrives in the very last frame still
    // counts as served.
    if (this->*slot != index) co_return true;
    // Emptied on a time-out, so that a late event finds nothing pending and cannot strike a second
    // time.
    this->*slot = NONE;
    co_return false;
}

// The clips' events.

void BossSpecialAttackSystem::OnSpecialHitEvent() {
    // One general event serves one slot, the first pending in this order. Vanish and area specials
    // only need the slot emptied, since their routines wait on it; slam, self-centred burst and
    // hazard strike from here. Detonations, volleys and the blade fan answer only to their own
    // events.
    if (_pendingVanish != NONE) {
        _pendingVanish = NONE;
    } else if (_pendingAOE != NONE) {
        _pendingAOE = NONE;
    } else if (_pendingSlam != NONE) {
        // The slot is emptied before the blow, so the waiting routine sees it as served and a
        // repeated event does nothing.
        const int index = std::exchange(_pendingSlam, NONE);
        ExecuteSlamHit(index);
    } else if (_pendingSelfAOE != NONE) {
        const int index = std::exchange(_pendingSelfAOE, NONE);
        ExecuteSelfAOEHit(index);
    } else if (_pendingHazard != NONE) {
        OnGroundHazardHit();
    }
}

void BossSpecialAttackSystem::OnAOEHit() {
    _pendingAOE = NONE;
}

void BossSpecialAttackSystem::OnGroundHazardHit() {
    if (_pendingHazard == NONE) return;
    const int index = std::exchange(_pendingHazard, NONE);
    // Single hazards and rings share one slot, so the record's kind decides which of them lands.
    if (Record(index).type == SpecialAttackType::GroundHazardRing) {
        ExecuteGroundHazardRing(index);
    } else {
        ExecuteGroundHazard(index);
    }
}

void BossSpecialAttackSystem::OnSlamHit() {
    if (_pendingSlam == NONE) return;
    ExecuteSlamHit(std::exchange(_pendingSlam, NONE));
}

void BossSpecialAttackSystem::OnSelfAOEHit() {
    if (_pendingSelfAOE == NONE) return;
    ExecuteSelfAOEHit(std::exchange(_pendingSelfAOE, NONE));
}

void BossSpecialAttackSystem::OnDetonationHit() {
    if (_pendingDetonation == NONE) return;
    ExecuteDetonation(std::exchange(_pendingDetonation, NONE));
}

void BossSpecialAttackSystem::OnVanishHit() {
    _pendingVanish = NONE;
}

// A known name returns true even when nothing was waiting for it; other names go on to the base
// class.
bool BossSpecialAttackSystem::OnMessage(std::string_view name, const MessageArgument& argument) {
    if (name == "OnSpecialHitEvent") {
        OnSpecialHitEvent();
    } else if (name == "OnAOEHit") {
        OnAOEHit();
    } else if (name == "OnGroundHazardHit") {
        OnGroundHazardHit();
    } else if (name == "OnSlamHit") {
        OnSlamHit();
    } else if (name == "OnSelfAOEHit") {
        OnSelfAOEHit();
    } else if (name == "OnDetonationHit") {
        OnDetonationHit();
    } else if (name == "OnMultiShotFire") {
        OnMultiShotFire();
    } else if (name == "OnVanishHit") {
        OnVanishHit();
    } else if (name == "OnBladeFanSummon") {
        OnBladeFanSummon();
    } else if (name == "OnBladeFanRelease") {
        OnBladeFanRelease();
    } else {
        return Component::OnMessage(name, argument);
    }
    return true;
}

// The life of the component.

void BossSpecialAttackSystem::OnStart() {
    WarnOnSealedHazardRings();
    // At most one of the two is normally there; where both are, the getters above prefer the
    // main-map body.
    _ai = Owner().Get<EnemyAI>();
    _dungeonBase = Owner().Get<DungeonEnemyBase>();
    if (EnemyAI* ai = _ai.Get()) {
        _selfId = Owner().InstanceId();
        ai->OnDeath.Subscribe(this, [this] { ReleaseHealClaims(); });
    } else if (_dungeonBase) {
        _selfId = Owner().InstanceId();
    }
    _anim = Owner().Get<Animator>();
    // The animator may sit on a child, such as the figure, rather than on the body itself.
    if (!_anim) _anim = Owner().GetInChildren<Animator>();
    _agent = Owner().Get<NavAgent>();
    _audio = Owner().Get<AudioSource>();
    // What a death clears depends on the host: a main-map boss takes its summoned enemies with it,
    // a dungeon boss its clones and spirits. Both drop a pending fatebound and the held blades.
    if (EnemyAI* ai = _ai.Get()) ai->OnDeath.Subscribe(this, [this] { DestroySummonedEnemies(); });
    if (DungeonEnemyBase* body = _dungeonBase.Get()) {
        body->OnDied.Subscribe(this, [this](DungeonEnemyBase&) { DestroyClones(); });
        body->OnDied.Subscribe(this, [this](DungeonEnemyBase&) { DestroySpirits(); });
        body->OnDied.Subscribe(this, [this](DungeonEnemyBase&) { CancelFatebound(); });
        body->OnDied.Subscribe(this, [this](DungeonEnemyBase&) { ClearBladeFan(); });
    }
    if (EnemyAI* ai = _ai.Get()) {
        ai->OnDeath.Subscribe(this, [this] { CancelFatebound(); });
        ai->OnDeath.Subscribe(this, [this] { ClearBladeFan(); });
    }
    WarnOnFateConfig();
}

// Drops only this component's share of the volley. Shots already under way hold their own shared
// pointer to it and fly on. Summoned enemies, clones and spirits also stay, as a disabled boss may
// come back.
void BossSpecialAttackSystem::OnDisable() {
    _pendingMultiShot = NONE;
    _multiShotBoss = nullptr;
    _multiShotVolley.reset();
    _pendingDetonation = NONE;
    _multiShotFired = 0;
    CancelFatebound();
    CancelJudgment();
    ClearBladeFan();
    ReleaseHealClaims();
}

// The last chance to remove summoned bodies when the boss goes without dying, as its death events
// never fire then. Claims are released again here too, so none outlives its healer.
void BossSpecialAttackSystem::OnDestroy() {
    DestroySummonedEnemies();
    DestroyClones();
    DestroySpirits();
    ReleaseHealClaims();
    CancelJudgment();
}

} // namespace ostras
