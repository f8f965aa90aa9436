#include <algorithm>
#include <vector>

#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "game/hero/combat/EnemyBody.h"
#include "game/stage/BossSpecialAttackSystem.h"

/// The heal specials: an aura that heals the boss and the enemies around it for a few seconds, and a channel in which
/// the boss stands still and heals its nearest allies. Healers share one claim rule, so that an ally standing between
/// two healers is healed by one aura and one channel at a time, never by two of a kind.
namespace ostras {
namespace {

/// A claim holds a tick and a half from the tick that made it, and is renewed at every tick; no tick counts as
/// shorter than 0.1 s for it.
constexpr float SHORTEST_CLAIM_TICK = 0.1f;
constexpr float CLAIM_TICKS = 1.5f;

/// An enemy that a boss may heal, found from any of its colliders: its main-map body, else its dungeon body.
/// Like the boss itself, it goes by the instance id of the object that carries that body.
EnemyBody* AllyBody(const Object& object) {
    if (EnemyBody* stage = EnemyBody::FindOn(object, EnemyBodyKind::Stage)) return stage;
    return EnemyBody::FindOn(object, EnemyBodyKind::Dungeon);
}

Vec3 BodyPosition(const EnemyBody& body) {
    return body.Owner().Position();
}

} // namespace

float BossSpecialAttackSystem::HealerAttack() const {
    return Host() ? BossAttack() : 0.0f;
}

Routine BossSpecialAttackSystem::DoHeal(int index) {
    const BossSpecialAttackConfig& cfg = Record(index);
    // The aura's look has a ring of 1 m radius, drawn at the aura's reach.
    ShowEffect(cfg.healCastVFX, BossPosition(), NO_ROTATION, cfg.healDuration, &Owner(), cfg.healRadius);
    // The aura goes on by itself; the cast is over on the next frame.
    StartRoutine(HealTickRoutine(index));
    co_await WaitFrame();
}

Routine BossSpecialAttackSystem::HealTickRoutine(int index) {
    const float perTick = HealerAttack() * Record(index).healAttackMultiplier;
    if (perTick <= 0.0f) co_return;
    float elapsed = 0.0f;
    float tickTimer = 0.0f;
    while (elapsed < Record(index).healDuration) {
        const float tickRate = Record(index).healTickRate;
        elapsed += Time::Delta();
        tickTimer += Time::Delta();
        if (tickTimer >= tickRate) {
            tickTimer -= tickRate;
            const EnemyBody* host = Host();
            if (host && host->IsDead()) co_return;
            HealNearbyAllies(index, perTick);
        }
        co_await WaitFrame();
    }
}

void BossSpecialAttackSystem::HealNearbyAllies(int index, float perTick) {
    const BossSpecialAttackConfig& cfg = Record(index);
    // The boss heals itself first, and needs no claim for it.
    TryHealOne(Host(), perTick, cfg.healTargetVFX, cfg.hitSFX);
    if (cfg.healSelfOnly) return;
    const std::vector<Collider*> colliders = Physics::OverlapSphere(BossPosition(), cfg.healRadius);
    _healedThisTick.clear();
    for (Collider* collider : colliders) {
        if (!collider || collider->Owner().IsDoomed()) continue;
        EnemyBody* ally = AllyBody(collider->Owner());
        if (!ally) continue;
        const uint64_t id = ally->Owner().InstanceId();
        // A body with several colliders in reach is visited once.
        if (id == _selfId || !_healedThisTick.insert(id).second) continue;
        if (ClaimTarget(AuraClaims(), id, cfg.healTickRate)) TryHealOne(ally, perTick, cfg.healTargetVFX, cfg.hitSFX);
    }
}

void BossSpecialAttackSystem::TryHealOne(EnemyBody* body, float perTick, std::string_view vfx, std::string_view sfx) {
    if (!body) return;
    const float restored = body->Heal(perTick);
    if (restored <= 0.0f) return;
    const Vec3 position = BodyPosition(*body);
    SpawnHitVFX(vfx, position);
    PlaySound(sfx);
}

bool BossSpecialAttackSystem::ClaimTarget(std::unordered_map<uint64_t, HealClaim>& registry, uint64_t targetId,
                                          float tickRate) const {
    const double now = Time::PreciseNow();
    const auto held = registry.find(targetId);
    if (held != registry.end() && held->second.owner != _selfId && now < held->second.until) return false;
    const float window = std::max(SHORTEST_CLAIM_TICK, tickRate) * CLAIM_TICKS;
    registry[targetId] = HealClaim{.owner = _selfId, .until = now + static_cast<double>(window)};
    return true;
}

void BossSpecialAttackSystem::ReleaseHealClaims() {
    const auto mine = [this](const auto& entry) { return entry.second.owner == _selfId; };
    std::erase_if(AuraClaims(), mine);
    std::erase_if(RangedClaims(), mine);
}

Routine BossSpecialAttackSystem::DoRangedHeal(int index) {
    const float perTick = HealerAttack() * Record(index).rangedHealAttackMultiplier;
    const std::vector<HealTarget> targets = PickRangedHealTargets(index);
    if (perTick <= 0.0f || targets.empty()) co_return;

    const Ref<Object> castEffect =
        ShowEffect(Record(index).rangedHealCastVFX, BossPosition(), NO_ROTATION, 0.0, &Owner());
    // The boss stands still while it channels.
    const bool agentWasEnabled = _agent && _agent->IsEnabled();
    if (agentWasEnabled) _agent->SetEnabled(false);

    float elapsed = 0.0f;
    float tickTimer = 0.0f;
    while (elapsed < Record(index).rangedHealDuration) {
        const BossSpecialAttackConfig& cfg = Record(index);
        elapsed += Time::Delta();
        tickTimer += Time::Delta();
        const EnemyBody* host = Host();
        if (host && host->IsDead()) break;
        if (tickTimer >= cfg.rangedHealTickRate) {
            tickTimer -= cfg.rangedHealTickRate;
            // The list was fixed at the start: those who walked away are still healed, newcomers are not.
            for (const HealTarget& target : targets) {
                EnemyBody* ally = target.body.Get();
                if (!ally || ally->IsDead()) continue;
                if (ClaimTarget(RangedClaims(), target.id, cfg.rangedHealTickRate))
                    TryHealOne(ally, perTick, cfg.rangedHealTargetVFX, cfg.hitSFX);
            }
        }
        co_await WaitFrame();
    }

    DestroyIfLive(castEffect);
    if (agentWasEnabled && _agent) _agent->SetEnabled(true);
}

std::vector<BossSpecialAttackSystem::HealTarget> BossSpecialAttackSystem::PickRangedHealTargets(int index) {
    const BossSpecialAttackConfig& cfg = Record(index);
    const Vec3 centre = BossPosition();
    std::vector<HealTarget> targets;
    for (Collider* collider : Physics::OverlapSphere(centre, cfg.rangedHealRange)) {
        if (!collider || collider->Owner().IsDoomed()) continue;
        EnemyBody* ally = AllyBody(collider->Owner());
        if (!ally || ally->IsDead()) continue;
        const uint64_t id = ally->Owner().InstanceId();
        if (id == _selfId) continue;
        if (std::ranges::any_of(targets, [id](const HealTarget& taken) { return taken.id == id; })) continue;
        targets.push_back({.id = id, .body = Ref<EnemyBody>(ally)});
    }
    // Nearest first; a tie goes by id, so that a run repeats.
    std::ranges::sort(targets, [centre](const HealTarget& a, const HealTarget& b) {
        const float toA = SquaredLength(BodyPosition(*a.body) - centre);
        const float toB = SquaredLength(BodyPosition(*b.body) - centre);
        return toA != toB ? toA < toB : a.id < b.id;
    });
    const auto keep = static_cast<size_t>(std::max(1, cfg.rangedHealMaxTargets));
    if (targets.size() > keep) targets.resize(keep);
    return targets;
}

} // namespace ostras
