#include <algorithm>
#include <utility>

#include "base/Log.h"
#include "base/Math.h"
#include "base/ScopeExit.h"
#include "engine/effects/Effects.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/services/Services.h"
#include "game/hero/PlayerController.h"
#include "game/stage/BossSpecialAttackSystem.h"
#include "game/stage/DungeonEnemyBase.h"
#include "game/stage/EnemyAI.h"
#include "game/stage/EnemyProjectile.h"

/// The blade fan: the boss may first dash away from the hero, then conjures a fan of blades behind its back on one
/// cue of its clip and throws them on a second; each thrown blade turns toward the hero for a moment and then flies
/// at them as a homing shot. Time-outs conjure and throw when a clip lacks its cues.
///
/// A thrown blade is tracked from its release until it is armed, so that the boss's death or its scheduler's end
/// takes every blade that is not yet a live shot, even one still waiting its turn to leave.
namespace ostras {
namespace {

/// A blade that is a live shot flies this far at most.
constexpr float BLADE_RANGE = 99.0f;
/// A blade that cannot hurt is taken away this long after it stops turning.
constexpr double HARMLESS_BLADE_SECONDS = 3.0;
constexpr float SHORTEST_AIM_SQUARED = 0.001f;
constexpr float SAME_SPOT_SQUARED = 0.01f;
/// A fan that sets off at once still shows its mark this long.
constexpr float SHORTEST_WARNING = 0.1f;

} // namespace

Routine BossSpecialAttackSystem::DoBladeFan(int index) {
    const std::string& look = Record(index).bladeFanProjectile;
    if (look.empty() || !Effects::Find(look)) {
        log::Warning("[BossSpecial] {}: BladeFan has no blade prefab assigned.", Owner().name);
        co_return;
    }
    if (!Hero()) co_return;
    if (_pendingBladeFan != NONE) {
        log::Warning("[BossSpecial] {}: BladeFan cast while a fan was still held — ignoring.", Owner().name);
        co_return;
    }
    _pendingBladeFan = index;
    _bladeFanSummoned = false;
    _bladeFanReleased = false;
    // Stopped before it threw (its fight ended), the cast takes its held blades with it.
    ScopeExit unhold([this, index] {
        if (_pendingBladeFan == index) ClearBladeFan();
    });

    if (Record(index).bladeFanBackdash) co_await BladeFanBackdash(index);

    // The boss's death clears the pending fan; the cast then has nothing left to do.
    float waited = 0.0f;
    while (_pendingBladeFan == index && !_bladeFanSummoned) {
        const float timeout = Record(index).bladeFanSummonTimeout;
        if (waited < timeout) {
            waited += Time::Delta();
            co_await WaitFrame();
            continue;
        }
        log::Warning(
            "[BossSpecial] {}: OnBladeFanSummon never arrived within {}s. Either the clip is missing the "
            "event, or bladeFanSummonTimeout is shorter than the summoning motion. Summoning now.",
            Owner().name, timeout);
        SummonBladeFanOnce();
    }

    waited = 0.0f;
    while (_pendingBladeFan == index && !_bladeFanReleased) {
        const float timeout = Record(index).bladeFanHoldTimeout;
        if (waited < timeout) {
            waited += Time::Delta();
            co_await WaitFrame();
            continue;
        }
        log::Warning(
            "[BossSpecial] {}: OnBladeFanRelease never arrived within {}s of the summon. Either the clip "
            "is missing the event, or bladeFanHoldTimeout is shorter than the throw animation. Launching "
            "now so the blades do not hang there.",
            Owner().name, timeout);
        ReleaseBladeFan();
    }
    if (_pendingBladeFan == index) _pendingBladeFan = NONE;
}

void BossSpecialAttackSystem::OnBladeFanSummon() {
    if (_pendingBladeFan == NONE || _bladeFanSummoned) return;
    SummonBladeFanOnce();
}

void BossSpecialAttackSystem::OnBladeFanRelease() {
    if (_pendingBladeFan == NONE || _bladeFanReleased) return;
    if (!_bladeFanSummoned) {
        log::Warning(
            "[BossSpecial] {}: OnBladeFanRelease fired before OnBladeFanSummon. Check the event order on "
            "the clip — the blades are being conjured and thrown on the same frame.",
            Owner().name);
        SummonBladeFanOnce();
    }
    ReleaseBladeFan();
}

void BossSpecialAttackSystem::SummonBladeFanOnce() {
    if (_pendingBladeFan == NONE || _bladeFanSummoned) return;
    _bladeFanSummoned = true;
    SummonBladeFan(_pendingBladeFan);
}

void BossSpecialAttackSystem::SummonBladeFan(int index) {
    const BossSpecialAttackConfig& cfg = Record(index);
    Object& boss = Owner();
    const int blades = std::max(cfg.bladeFanCount, 1);
    const Vec3 back = -boss.Forward();
    const float lean = Clamp01(cfg.bladeFanTiltDegrees / 90.0f);
    for (int i = 0; i < blades; ++i) {
        const float yaw = blades >= 2 ? -cfg.bladeFanSpread / 2.0f +
                                            static_cast<float>(i) * cfg.bladeFanSpread / static_cast<float>(blades - 1)
                                      : 0.0f;
        const Vec3 out = AngleAxis(yaw, UP) * back;
        const Vec3 at = boss.Position() + out * cfg.bladeFanRadius + UP * cfg.bladeFanHeight;
        // Points up, leaning toward its own side of the fan.
        const Quat facing = LookRotation(Slerp(UP, out, lean));
        // Held under the boss, so that the fan moves and turns with it.
        Object& blade = Object::Create("Boss blade", &boss);
        blade.SetPosition(at);
        blade.SetRotation(facing);
        ShowEffect(cfg.bladeFanProjectile, at, facing, 0.0, &blade);
        // Neither moves nor hurts while held.
        blade.Add<EnemyProjectile>().SetEnabled(false);
        _bladeFan.emplace_back(&blade);
    }
    SpawnHitVFX(cfg.bladeFanSummonVFX, BossPosition());
}

void BossSpecialAttackSystem::ReleaseBladeFan() {
    if (_bladeFanReleased) return;
    _bladeFanReleased = true;
    if (_pendingBladeFan == NONE) {
        ClearBladeFan();
        return;
    }
    const int index = _pendingBladeFan;
    const BossSpecialAttackConfig& cfg = Record(index);
    const std::vector<Ref<Object>> held = std::exchange(_bladeFan, {});
    std::erase_if(_bladeFanTurning, [](const Ref<Object>& gone) { return !gone; });
    for (size_t i = 0; i < held.size(); ++i) {
        Object* blade = held[i].Get();
        if (!blade || blade->IsDoomed()) continue;
        blade->SetParent(nullptr, true);
        _bladeFanTurning.push_back(held[i]);
        StartRoutine(BladeFlight(index, held[i], static_cast<int>(i)));
    }
    // Marks where the blades meet for as long as they take to set off.
    if (PlayerController* hero = Hero(); hero && !_bladeFanTurning.empty()) {
        const float loosing =
            cfg.bladeFanTurnDuration + cfg.bladeFanStagger * static_cast<float>(std::max<size_t>(held.size(), 1) - 1);
        if (Object* mark = ShowWarning(WarningShape::Disc, hero->Owner().Position(), EnemyProjectile::HOMING_REACH,
                                       std::max(loosing, SHORTEST_WARNING))) {
            mark->SetParent(&hero->Owner(), true);
            _bladeFanWarning = mark;
        }
    }
}

Routine BossSpecialAttackSystem::BladeFlight(int index, Ref<Object> blade, int order) {
    // Whatever ends the flight before the blade is armed takes the blade too.
    bool armed = false;
    ScopeExit unarmed([blade, &armed] {
        if (!armed) DestroyIfLive(blade);
    });
    const float stagger = Record(index).bladeFanStagger * static_cast<float>(order);
    if (stagger > 0.0f) co_await WaitSeconds(stagger);
    if (!blade) co_return;

    const BossSpecialAttackConfig& cfg = Record(index);
    const float spread = Clamp01(cfg.bladeFanVariance);
    Random& random = Services::Random();
    const float turnTime = cfg.bladeFanTurnDuration * random.Float(1.0f - spread, 1.0f + spread);
    const float drift = cfg.bladeFanTurnSpeed * random.Float(1.0f - spread, 1.0f + spread);
    const Quat from = blade->Rotation();
    for (float t = 0.0f; t < turnTime;) {
        Object* turning = blade.Get();
        if (!turning) co_return;
        const PlayerController* hero = Hero();
        if (!hero) co_return;
        const float dt = Time::Delta();
        t += dt;
        const Vec3 aim = hero->Owner().Position() + UP - turning->Position();
        if (SquaredLength(aim) > SHORTEST_AIM_SQUARED) {
            const float s = Clamp01(t / turnTime);
            turning->SetRotation(Slerp(from, LookRotation(aim), s * s * (3.0f - 2.0f * s)));
        }
        turning->SetPosition(turning->Position() + turning->Forward() * (drift * dt));
        co_await WaitFrame();
    }

    std::erase(_bladeFanTurning, blade);
    Object* ready = blade.Get();
    const PlayerController* hero = Hero();
    if (!ready || !hero) co_return;
    EnemyProjectile* shot = ready->Get<EnemyProjectile>();
    if (!shot) {
        armed = true;
        Destroy(*ready, HARMLESS_BLADE_SECONDS);
        co_return;
    }
    shot->SetEnabled(true);
    shot->Init({.target = Ref<Object>(&hero->Owner()),
                .attack = BossAttack() * Record(index).damageMultiplier,
                .critChance = BossCritChance(),
                .critDamage = BossCritDamage(),
                .tag = Record(index).damageTag,
                .speed = Record(index).bladeFanFlightSpeed,
                .hitVFX = Record(index).bladeFanHitVFX,
                .mode = ProjectileMode::Homing,
                .maxRange = BLADE_RANGE,
                .armorPen = _dungeonBase ? _dungeonBase->armorPenetration
                            : _ai        ? _ai->armorPenetration
                                         : 0.0f,
                .magicPen = _dungeonBase ? _dungeonBase->magicPenetration
                            : _ai        ? _ai->magicPenetration
                                         : 0.0f,
                .owner = Dealer(),
                .defIgnorePercent = Record(index).defIgnorePercentOverride >= 0.0f
                                        ? Record(index).defIgnorePercentOverride
                                        : BossDefenseIgnore(),
                .hitSound = Record(index).hitSFX});
    armed = true;
}

void BossSpecialAttackSystem::ClearBladeFan() {
    for (auto* blades : {&_bladeFan, &_bladeFanTurning}) {
        for (const Ref<Object>& blade : std::exchange(*blades, {})) DestroyIfLive(blade);
    }
    DestroyIfLive(_bladeFanWarning);
    _bladeFanWarning.Reset();
    _pendingBladeFan = NONE;
    _bladeFanSummoned = false;
    _bladeFanReleased = false;
}

BossSpecialAttackSystem::DashEnd BossSpecialAttackSystem::ClampDash(Vec3 start, Vec3 direction, float distance) const {
    const Vec3 wanted = start + direction * distance;
    const NavMeshHit hit = NavMesh::Raycast(start, wanted);
    const Vec3 end = hit.blocked ? hit.point : wanted;
    return {.point = end, .achieved = Distance(start, end)};
}

Routine BossSpecialAttackSystem::BladeFanBackdash(int index) {
    const PlayerController* hero = Hero();
    if (!hero) co_return;
    Object& boss = Owner();
    Vec3 away = Flat(boss.Position() - hero->Owner().Position());
    if (SquaredLength(away) < SAME_SPOT_SQUARED) away = -boss.Forward();
    away = Normalized(away);

    const BossSpecialAttackConfig& cfg = Record(index);
    const Vec3 start = boss.Position();
    DashEnd dash = ClampDash(start, away, cfg.bladeFanBackdashDistance);
    if (dash.achieved < cfg.bladeFanDashMinDistance) {
        // Cornered: through the hero, when that way is longer.
        const DashEnd other = ClampDash(start, -away, cfg.bladeFanBackdashDistance);
        if (other.achieved > dash.achieved) dash = other;
    }
    if (dash.achieved < cfg.bladeFanDashMinDistance) co_return;
    SpawnHitVFX(cfg.bladeFanBackdashVFX, start);

    const float duration = std::max(0.01f, cfg.bladeFanBackdashDuration);
    for (float t = 0.0f; t < duration;) {
        t += Time::Delta();
        const float p = Clamp01(t / duration);
        const float eased = 1.0f - (1.0f - p) * (1.0f - p);
        const Vec3 point = start + (dash.point - start) * eased;
        if (DungeonEnemyBase* body = _dungeonBase.Get())
            body->TeleportTo(point);
        else
            boss.SetPosition(point);
        if (const PlayerController* target = Hero()) FaceOnGround(boss, target->Owner().Position(), FACING_REACH);
        co_await WaitFrame();
    }
}

} // namespace ostras
