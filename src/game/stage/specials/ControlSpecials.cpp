#include <algorithm>
#include <memory>
#include <vector>

#include "base/Log.h"
#include "base/Math.h"
#include "base/ScopeExit.h"
#include "engine/render/GroundWarning.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "game/hero/PlayerController.h"
#include "game/stage/BossSpecialAttackSystem.h"
#include "game/stage/DungeonEnemyBase.h"
#include "game/stage/EnemyAI.h"
#include "game/stage/EnemyProjectile.h"

/// The specials that do not hit by nearness: Silence blocks the hero's skills, Shield gives the boss a shield that
/// soaks its damage for a while, and MultiShot fans out a dungeon boss's own projectile at the hero.
namespace ostras {
namespace {

/// How long a shield with an effect but no duration of its own shows.
constexpr float SHIELD_EFFECT_LONGEST = 999.0f;
/// How far past the hero a shot's lane is drawn.
constexpr float SHOT_LANE_BEYOND = 1.0f;
/// A shot's lane is as wide as what a shot hits.
constexpr float SHOT_LANE_WIDTH = 1.0f;

/// The turn of one shot of the fan from the line to the hero, from one edge of the fan to the other; an odd count
/// puts the middle shot straight at the hero.
float FanOffset(const BossSpecialAttackConfig& cfg, int count, int shot) {
    return count == 1 ? 0.0f
                      : -cfg.multiShotSpread / 2.0f +
                            cfg.multiShotSpread / static_cast<float>(count - 1) * static_cast<float>(shot);
}

} // namespace

Routine BossSpecialAttackSystem::DoSilence(int index) {
    // Wherever the hero stands.
    if (PlayerController* hero = Hero()) {
        const BossSpecialAttackConfig& cfg = Record(index);
        hero->ApplySilence(cfg.silenceDuration, cfg.silenceVFX);
    }
    co_await WaitFrame();
}

Routine BossSpecialAttackSystem::DoShield(int index) {
    const BossSpecialAttackConfig& cfg = Record(index);
    const float amount = BossMaxHP() * cfg.shieldHPPercent;
    // The two bodies set their shields by their own rules: the dungeon body never goes below 0.
    if (EnemyAI* ai = _ai.Get()) {
        ai->AddShield(amount);
    } else if (DungeonEnemyBase* body = _dungeonBase.Get()) {
        body->AddShield(amount);
    } else {
        log::Warning(
            "[BossSpecial] {}: Shield cast on an object with neither EnemyAI nor DungeonEnemyBase — nothing "
            "to shield.",
            Owner().name);
        co_return;
    }

    if (!cfg.shieldVFX.empty()) {
        Object* effect = ShowEffect(cfg.shieldVFX, BossPosition(), NO_ROTATION, 0.0, &Owner());
        const float duration = cfg.shieldDuration > 0.0f ? cfg.shieldDuration : SHIELD_EFFECT_LONGEST;
        StartRoutine(ShieldTimerRoutine(duration, effect));
    } else if (cfg.shieldDuration > 0.0f) {
        StartRoutine(ShieldTimerRoutine(cfg.shieldDuration, nullptr));
    }
    // Otherwise the shield lasts until it is broken.
    co_await WaitFrame();
}

Routine BossSpecialAttackSystem::ShieldTimerRoutine(float duration, Ref<Object> effect) {
    float t = 0.0f;
    // The host's own intake takes hits off the shield; a broken shield ends the wait on the next frame.
    while (t < duration && CurrentShieldHP() > 0.0f) {
        t += Time::Delta();
        co_await WaitFrame();
    }
    if (CurrentShieldHP() > 0.0f) ClearShield();
    DestroyIfLive(effect);
}

int BossSpecialAttackSystem::MultiShotCount(int index) {
    const int count = Record(index).multiShotCount;
    return count < 2 ? 1 : count;
}

Routine BossSpecialAttackSystem::DoMultiShot(int index) {
    DungeonEnemyBase* boss = _dungeonBase.Get();
    if (!boss) {
        log::Warning("[BossSpecial] {}: MultiShot needs a DungeonEnemyBase to fire from.", Owner().name);
        co_return;
    }
    _pendingMultiShot = index;
    _multiShotBoss = boss;
    _multiShotFired = 0;
    _multiShotVolley = std::make_shared<ProjectileVolley>();
    _multiShotVolley->FalloffMultiplier = Clamp(Record(index).multiShotExtraHitScale, 0.0f, 1.0f);
    const int count = MultiShotCount(index);
    float timeout = Record(index).multiShotTimeout;

    // Each shot's lane, from the boss past the hero, shows until the last shot is off.
    std::vector<Ref<Object>> lanes;
    ScopeExit unmark([&lanes] {
        for (const Ref<Object>& lane : lanes) DestroyIfLive(lane);
    });
    if (PlayerController* hero = Hero()) {
        const Vec3 from = boss->Owner().Position();
        Vec3 toHero = hero->Owner().Position() - from;
        toHero.y = 0.0f;
        const float reach = Length(toHero);
        const Quat aim = reach > 0.0f ? LookRotation(toHero / reach) : boss->Owner().Rotation();
        for (int shot = 0; shot < count; ++shot) {
            const Quat turned = AngleAxis(FanOffset(Record(index), count, shot), UP) * aim;
            Object* lane =
                ShowWarning(WarningShape::Lane, from, reach + SHOT_LANE_BEYOND, std::max(timeout, 0.0f), turned);
            if (!lane) continue;
            lane->Get<GroundWarning>()->width = SHOT_LANE_WIDTH;
            lanes.emplace_back(lane);
        }
    }

    // The clip's events fire the shots (OnMultiShotFire); what they have not fired by the time-out goes at once.
    while (_pendingMultiShot != NONE && _multiShotFired < count) {
        if (timeout > 0.0f) {
            timeout -= Time::Delta();
            co_await WaitFrame();
            continue;
        }
        log::Warning(
            "[BossSpecial] {}: OnMultiShotFire did not deliver all {} shots within {}s (fired {}). Either "
            "the clip is missing the event, or multiShotTimeout is shorter than the draw animation. Firing "
            "the rest now.",
            Owner().name, count, Record(index).multiShotTimeout, _multiShotFired);
        for (int shot = _multiShotFired; shot < count; ++shot)
            FireOne(index, shot, _multiShotBoss.Get(), _multiShotVolley);
        _multiShotFired = count;
        break;
    }
    _pendingMultiShot = NONE;
    _multiShotBoss.Reset();
    _multiShotVolley.reset();
}

void BossSpecialAttackSystem::OnMultiShotFire() {
    if (_pendingMultiShot == NONE || !_multiShotBoss) return;
    const int index = _pendingMultiShot;
    const int count = MultiShotCount(index);
    if (Record(index).multiShotOneEventPerShot) {
        if (_multiShotFired < count) FireOne(index, _multiShotFired++, _multiShotBoss.Get(), _multiShotVolley);
        return;
    }
    // The cast ends on its next frame while the volley goes on.
    StartRoutine(FireVolleyRoutine(index, _multiShotBoss, _multiShotVolley));
    _multiShotFired = count;
}

Routine BossSpecialAttackSystem::FireVolleyRoutine(int index, Ref<DungeonEnemyBase> boss,
                                                   std::shared_ptr<ProjectileVolley> volley) {
    const int count = MultiShotCount(index);
    for (int shot = 0; shot < count; ++shot) {
        FireOne(index, shot, boss.Get(), volley);
        const float interval = Record(index).multiShotInterval;
        if (interval > 0.0f && shot < count - 1) co_await WaitSeconds(interval);
    }
}

void BossSpecialAttackSystem::FireOne(int index, int shot, DungeonEnemyBase* boss,
                                      std::shared_ptr<ProjectileVolley> volley) {
    if (!boss) return;
    const BossSpecialAttackConfig& cfg = Record(index);
    const int count = MultiShotCount(index);
    // A lone shot is no volley and always deals its full damage.
    boss->FireProjectile(FanOffset(cfg, count, shot), cfg.multiShotDamageScale,
                         count >= 2 ? std::move(volley) : nullptr);
}

} // namespace ostras
