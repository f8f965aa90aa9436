/*
 * Supplies the shared path of the staff skills from cast to damage. Execute begins a cast,
 * OnMessage turns clip events into OnCastEvent or EndSkill, and the search helpers find targets
 * for the skill's strike. StaffStrike translates a StaffHit into pipeline settings and attaches
 * the passives as callbacks. HeldEffect ties a spawned effect to a scope.
 */
#include "game/skills/staff/StaffSkill.h"

#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"
#include "game/hero/PlayerController.h"
#include "game/skills/PassiveSkillTree.h"

namespace ostras {

SkillStrike StaffStrike(DamageTag tag, const StaffHit& hit) {
    SkillStrike strike;
    strike.tag = tag;
    strike.multiplier = hit.multiplier;
    strike.showMiss = false;
    strike.divinePiercing = false;
    strike.lifeSteal = false;
    strike.callOnHit = hit.callOnHit;
    strike.hitEffect = hit.hitEffect;
    strike.effectLifetime = hit.effectLifetime;
    strike.effectHeight = 1.0f;
    strike.shake = hit.shake;
    strike.rage = hit.rage;
    // The tree is looked up when the callback runs, so nothing is captured that could go stale. A
    // reduction of 0.3 turns a defence of 50 into 35.
    strike.adjust = [](EnemyTarget& target) {
        if (Ref<PassiveSkillTree> tree = PassiveSkillTree::Instance)
            target.defense *= 1.0f - tree->GetManaFractureReduction(target.InstanceId());
    };
    // Asked for every blow that lands, so that an armed empowerment goes to the first and the rest add nothing.
    if (hit.empower)
        strike.scale = [](const EnemyTarget&, float damage) {
            // Consuming an empowerment of 0.5 raises a blow of 100 to 150.
            if (Ref<PassiveSkillTree> tree = PassiveSkillTree::Instance)
                return damage * (1.0f + tree->ConsumeRiftEmpowerment());
            return damage;
        };
    return strike;
}

StaffSkill::StaffSkill() {
    weaponIndex = 1;
    damageTag = DamageTag::RangedMagic;
}

bool StaffSkill::Execute() {
    if (!BeginCast()) return false;
    OnCastStarted();
    return true;
}

float StaffSkill::CastCooldown() const {
    float seconds = GetCooldown();
    // A reduction of 0.1 turns 18 seconds into 16.2.
    if (Ref<PassiveSkillTree> tree = PassiveSkillTree::Instance) seconds *= 1.0f - tree->GetArcaneFlowReduction();
    return seconds;
}

bool StaffSkill::OnMessage(std::string_view name, const MessageArgument& /*argument*/) {
    // For skill 5, "OnSkill5Hit" leaves the word "Hit". For skill 1, "OnSkill10Hit" also passes
    // the prefix test but leaves "0Hit", which matches no word and is refused.
    const std::string prefix = "OnSkill" + std::to_string(skillIndex);
    if (!name.starts_with(prefix)) return false;
    const std::string_view word = name.substr(prefix.size());
    if (word == CastEventWord()) {
        // A recognised event returns true even when this check holds its action back.
        if (IsEnabled() && KnowsHero()) OnCastEvent();
        return true;
    }
    if (word == "End") {
        if (IsEnabled()) EndSkill();
        return true;
    }
    return false;
}

std::vector<EnemyTarget> StaffSkill::TargetsWithin(Vec3 centre, float radius) const {
    if (enemyLayer == 0) return {};
    return TargetsOf(Physics::OverlapSphere(centre, radius, enemyLayer));
}

Vec3 StaffSkill::NearestEnemyPoint(float radius, float fallback) const {
    const Object* hero = _playerTransform.Get();
    // Without a hero the result is the world's origin, so callers get a point in every case.
    if (!hero) return ZERO;
    const Vec3 here = hero->Position();
    const Object* best = nullptr;
    float bestDistance = 0.0f;
    for (const EnemyTarget& target : TargetsWithin(here, radius)) {
        // Measured to the enemy's position, not its collider's edge, so a large enemy that only
        // touches the sphere may be farther away than the radius.
        const float distance = Distance(here, target.transform->Position());
        if (!best || distance < bestDistance) {
            best = target.transform.Get();
            bestDistance = distance;
        }
    }
    return best ? best->Position() : here + hero->Forward() * fallback;
}

StrikeReport StaffSkill::StaffStrikeTargets(std::vector<EnemyTarget> targets, const StaffHit& hit) {
    return StrikeTargets(std::move(targets), StaffStrike(damageTag, hit));
}

HeldEffect::~HeldEffect() {
    if (Object* effect = _effect.Get()) Destroy(*effect);
}

void HeldEffect::ReleaseAfter(float seconds) {
    if (Object* effect = _effect.Get()) Destroy(*effect, seconds);
    // Letting go of the reference leaves the destructor nothing to remove, so the effect lives out
    // its delay.
    _effect.Reset();
}

} // namespace ostras
