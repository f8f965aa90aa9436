/*
 * Turns the clip's "Hit" event into a routine that picks its victims once, marks them and then
 * strikes them at a fixed beat. Enemies that walk in later are not added, and DrainTick drops a
 * victim for being dead or gone, not for its distance. Each tick sends a soul from the enemies it
 * damaged and heals the hero from the strike's total. Marks are held twice: beside their enemy in
 * the routine's own list, and in _marks, where CancelSkill can reach them when the routine is cut
 * off midway.
 */
#include "game/skills/scythe/ScytheSoulHarvest.h"

#include <algorithm>

#include "base/Numbers.h"
#include "engine/effects/Effects.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/EnemyTarget.h"
#include "game/skills/scythe/SoulDrainProjectile.h"

namespace ostras {

ScytheSoulHarvest::ScytheSoulHarvest() {
    damageMultiplier = 6.0f;
    cooldown = 25.0f;
    skillIndex = 4;
    sfxVolume = 0.7f;
    shakeMagnitude = 0.25f;
}

int ScytheSoulHarvest::TickCount() const {
    // A duration of 3.0 at 0.5 gives 6 ticks; 1.25 at 0.5 is 2.5 and rounds to 2. The floor of
    // 0.01 keeps an interval of zero from dividing by zero, and the least count of 1 does the same
    // for the division in DrainRoutine.
    return std::max(RoundToInt(static_cast<double>(duration / std::max(tickInterval, 0.01f))), 1);
}

void ScytheSoulHarvest::StartDrain() {
    if (!ActingHero()) return;
    // A second hit event replaces the running drain; otherwise two drains would strike side by
    // side and share _marks.
    StopRoutine(_drainRoutine);
    _drainRoutine = StartRoutine(DrainRoutine());
}

void ScytheSoulHarvest::CancelSkill() {
    ScytheSkill::CancelSkill();
    // A drain stopped midway never reaches the ClearMarks at its own end, so its marks are taken
    // down here.
    ClearMarks();
}

std::vector<Ref<Object>> ScytheSoulHarvest::FindTargets() const {
    const Object* body = _playerTransform.Get();
    if (!body) return {};
    const Vec3 here = body->Position();
    struct Near {
        Ref<Object> enemy;
        float distance;
        size_t found;
    };
    // The third field is the list's size before the push, which is the order of discovery.
    // std::ranges::sort is not stable, so ties need it as a second key.
    std::vector<Near> near;
    for (const EnemyTarget& target : TargetsOf(Physics::OverlapSphere(here, searchRadius, Layers::Mask({"Enemy"}))))
        near.push_back({target.transform, Distance(here, target.transform->Position()), near.size()});
    // Nearest first; of two as near, the one found first.
    std::ranges::sort(near, {}, [](const Near& one) { return std::pair(one.distance, one.found); });
    if (std::cmp_greater(near.size(), std::max(maxTargets, 0))) near.resize(static_cast<size_t>(maxTargets));
    std::vector<Ref<Object>> found;
    found.reserve(near.size());
    for (const Near& one : near) found.push_back(one.enemy);
    return found;
}

Routine ScytheSoulHarvest::DrainRoutine() {
    // Takes away what a replaced drain left behind, before _marks fills with the new ones.
    ClearMarks();
    std::vector<Drained> drained;
    for (const Ref<Object>& ref : FindTargets()) {
        Object* enemy = ref.Get();
        if (!enemy) continue;
        Object* mark = markVFX.empty()
                           ? nullptr
                           : Effects::Spawn(markVFX, enemy->Position() + UP * MARK_HEIGHT, NO_ROTATION, enemy);
        if (mark) _marks.emplace_back(mark);
        // An enemy is drained even when it got no mark, because no effect is named or none was
        // spawned.
        drained.push_back({ref, mark});
    }
    // Running empty ticks here would keep IsReady false for the whole duration with nobody to
    // drain.
    if (drained.empty()) co_return;

    const int ticks = TickCount();
    // A total multiplier of 6.0 over 6 ticks makes 1.0 a tick for each enemy. The share stays
    // fixed: when a victim dies, the others do not take its part.
    const float perTick = GetTotalMultiplier() / static_cast<float>(ticks);
    for (int tick = 0; tick < ticks; ++tick) {
        // The wait comes before the strike, so with the default values the first tick lands at 0.5
        // seconds and the last at 3.0.
        co_await WaitSeconds(tickInterval);
        DrainTick(drained, perTick);
    }
    ClearMarks();
}

void ScytheSoulHarvest::DrainTick(std::vector<Drained>& drained, float multiplier) {
    if (!_player) return;
    std::vector<EnemyTarget> targets;
    for (Drained& one : drained) {
        // Read anew at each tick, since an enemy can die or vanish between two of them.
        const EnemyTarget target = EnemyTarget::FromScenode(one.enemy.Get());
        if (target.isValid && !target.isDead) {
            targets.push_back(target);
            continue;
        }
        // Gone or dead: its mark goes, and it is drained no more.
        if (Object* mark = one.mark.Get()) Destroy(*mark);
        // The empty ref marks the entry for the erase after the loop; erasing here would upset the
        // iteration over the same vector.
        one.enemy = {};
    }
    std::erase_if(drained, [](const Drained& one) { return !one.enemy; });
    std::erase_if(_marks, [](const Ref<Object>& mark) { return !mark || mark->IsDoomed(); });

    // The strike's own life steal is off; the healing comes from the share of the report's total
    // below.
    const StrikeReport report =
        StrikeTargets(std::move(targets), {.tag = damageTag,
                                           .multiplier = multiplier,
                                           .showMiss = false,
                                           .lifeSteal = false,
                                           .hitEffect = tickHitVFX,
                                           .effectLifetime = vfxLifetime,
                                           .effectHeight = MARK_HEIGHT,
                                           .hitSound = tickSFX,
                                           .soundVolume = sfxVolume,
                                           .shake = shakeMagnitude,
                                           .onDamaged = [this](const EnemyTarget& target, float, bool) {
                                               if (const Object* from = target.transform.Get())
                                                   SpawnSoulProjectile(*from);
                                           }});
    // Heals once a tick and not once an enemy: 200 damage over all targets at a ratio of 0.3 heals
    // 60.
    if (report.damaged > 0 && report.totalDamage > 0.0f && healRatio > 0.0f) HealHero(report.totalDamage * healRatio);
}

void ScytheSoulHarvest::SpawnSoulProjectile(const Object& from) {
    if (soulOrbVFX.empty() || !_playerTransform) return;
    SoulDrainProjectile::Send(soulOrbVFX, from.Position() + UP * MARK_HEIGHT, _playerTransform, soulProjectileSpeed,
                              absorbVFX);
}

void ScytheSoulHarvest::ClearMarks() {
    // _marks is emptied before the first Destroy, so it already reads as clear while the marks are
    // being taken down.
    const std::vector<Ref<Object>> shown = std::exchange(_marks, {});
    for (const Ref<Object>& ref : shown)
        if (Object* mark = ref.Get()) Destroy(*mark);
}

int ScytheSoulHarvest::MarkCount() const {
    return static_cast<int>(
        std::ranges::count_if(_marks, [](const Ref<Object>& mark) { return mark && !mark->IsDoomed(); }));
}

void ScytheSoulHarvest::HandleClipEvent(std::string_view moment) {
    if (moment == "VFX") SpawnCastVFX();
    if (moment == "Hit") StartDrain();
    if (moment == "End") EndSkill();
}

void ScytheSoulHarvest::SetVFX(std::string cast, std::string mark, std::string tickHit, std::string projectile,
                               std::string absorb) {
    castVFX = std::move(cast);
    markVFX = std::move(mark);
    tickHitVFX = std::move(tickHit);
    soulOrbVFX = std::move(projectile);
    absorbVFX = std::move(absorb);
}

} // namespace ostras
