#include <algorithm>

#include "base/Log.h"
#include "base/ScopeExit.h"
#include "engine/scene/Object.h"
#include "game/hero/PlayerController.h"
#include "game/stage/BossSpecialAttackSystem.h"

/// The timed specials of judgment and fate. Each cast is short and starts a sequence that outlives it: a judgment
/// mark that follows the hero until a strike falls on it, a rewrite of fate that pays the boss back the HP it lost
/// over a window, and a fatebound mark that bleeds the hero at every tick and bursts at its end.
namespace ostras {
namespace {

/// A fatebound tick comes at most this often.
constexpr float SHORTEST_FATEBOUND_TICK = 0.05f;
constexpr double STRIKE_AFTER_FALL_SECONDS = 2.0;
constexpr double BLAST_SECONDS = 3.0;
constexpr double EXPLOSION_SECONDS = 3.0;
constexpr float EXPLOSION_HEIGHT = 1.0f;

Vec3 HeroPosition(const PlayerController& hero) {
    return hero.Owner().Position();
}

} // namespace

float BossSpecialAttackSystem::LadderValue(const std::vector<float>& ladder, int index, float fallback) {
    if (ladder.empty()) return fallback;
    const int last = static_cast<int>(ladder.size()) - 1;
    return ladder[static_cast<size_t>(std::clamp(index, 0, last))];
}

Routine BossSpecialAttackSystem::DoJudgmentStrike(int index) {
    if (!Hero()) co_return;
    if (_judgmentResolving) {
        log::Warning("[BossSpecial] {}: JudgmentStrike cast while one was still resolving — ignoring the second.",
                     Owner().name);
        co_return;
    }
    _judgmentRoutine = StartRoutine(JudgmentSequence(index));
    co_await WaitSeconds(Record(index).judgmentCastTime);
}

Routine BossSpecialAttackSystem::JudgmentSequence(int index) {
    _judgmentResolving = true;
    const BossSpecialAttackConfig& marked = Record(index);
    PlayerController* hero = Hero();
    const Vec3 locked = hero ? HeroPosition(*hero) : BossPosition();
    if (hero) _judgmentMark = ShowEffect(marked.judgmentMarkVFX, locked, NO_ROTATION, 0.0, &hero->Owner());
    // The blast's reach shows from the mark on. It rides with the hero while the strike tracks them, and stays where
    // the strike falls for the fall.
    _judgmentWarning = ShowWarning(WarningShape::Disc, locked, marked.judgmentBlastRadius,
                                   marked.judgmentMarkDuration + marked.judgmentFallTime);
    if (hero && marked.judgmentTracksPlayer && _judgmentWarning) _judgmentWarning->SetParent(&hero->Owner(), true);
    // However the sequence ends, nothing of it stays on the hero or the ground.
    const ScopeExit clear([mark = _judgmentMark, warning = _judgmentWarning] {
        DestroyIfLive(mark);
        DestroyIfLive(warning);
    });

    co_await WaitSeconds(Record(index).judgmentMarkDuration);
    DestroyIfLive(_judgmentMark);
    const BossSpecialAttackConfig& cfg = Record(index);
    hero = Hero();
    const Vec3 strike = hero && cfg.judgmentTracksPlayer ? HeroPosition(*hero) : locked;
    if (Object* warning = _judgmentWarning.Get()) {
        warning->SetParent(nullptr, true);
        warning->SetPosition(strike);
    }
    ShowEffect(cfg.judgmentStrikeVFX, strike, NO_ROTATION, cfg.judgmentFallTime + STRIKE_AFTER_FALL_SECONDS);

    co_await WaitSeconds(Record(index).judgmentFallTime);
    const BossSpecialAttackConfig& blast = Record(index);
    // The blast's look has a radius of 1 m, drawn at the blast's reach.
    ShowEffect(blast.judgmentBlastVFX, strike, NO_ROTATION, BLAST_SECONDS, nullptr, blast.judgmentBlastRadius);
    DestroyIfLive(_judgmentWarning);
    // Done before the hit: a hit that kills the hero stops this routine.
    _judgmentResolving = false;
    hero = Hero();
    if (!hero || Distance(HeroPosition(*hero), strike) > blast.judgmentBlastRadius) co_return;
    SpawnHitVFX(blast.hazardHitVFX, HeroPosition(*hero));
    DealDamage(blast);
    if (PlayerController* survivor = Hero())
        survivor->ApplyExecutionMark(blast.executionMarkDuration, blast.executionMarkVFX);
}

void BossSpecialAttackSystem::CancelJudgment() {
    StopRoutine(_judgmentRoutine);
    DestroyIfLive(_judgmentMark);
    DestroyIfLive(_judgmentWarning);
    _judgmentMark = nullptr;
    _judgmentWarning = nullptr;
    _judgmentResolving = false;
}

Routine BossSpecialAttackSystem::DoRewriteFate(int index) {
    if (_fateResolving) {
        log::Warning("[BossSpecial] {}: RewriteFate cast while one was still resolving — ignoring the second.",
                     Owner().name);
        co_return;
    }
    StartRoutine(RewriteFateSequence(index, _fateCastIndex));
    ++_fateCastIndex;
    co_await WaitSeconds(Record(index).fateCastTime);
}

Routine BossSpecialAttackSystem::RewriteFateSequence(int index, int castIndex) {
    _fateResolving = true;
    const BossSpecialAttackConfig& cfg = Record(index);
    const float marked = BossCurrentHP();
    const float cap =
        BossMaxHP() * std::clamp(LadderValue(cfg.fateHealCapPercents, castIndex, cfg.fateHealCapPercent), 0.0f, 1.0f);
    const Ref<Object> mark = ShowEffect(cfg.fateMarkVFX, BossPosition(), NO_ROTATION, 0.0, &Owner());
    const ScopeExit clear([mark] { DestroyIfLive(mark); });

    co_await WaitSeconds(cfg.fateDelay);
    DestroyIfLive(mark);
    const BossSpecialAttackConfig& paid = Record(index);
    const float restored = BossHeal(std::clamp(marked - BossCurrentHP(), 0.0f, cap));
    if (restored > 0.0f) {
        SpawnHitVFX(paid.fateRestoreVFX, BossPosition());
        PlaySound(paid.hitSFX);
    }
    _fateResolving = false;
}

Routine BossSpecialAttackSystem::DoFatebound(int index) {
    if (!Hero()) co_return;
    if (_fateboundRoutine.Running()) {
        CancelFatebound();
        log::Warning(
            "[BossSpecial] {}: Fatebound recast while a mark was still live — the old mark was dropped, not "
            "stacked.",
            Owner().name);
    }
    _fateboundRoutine = StartRoutine(FateboundSequence(index));
    co_await WaitSeconds(Record(index).fateboundCastTime);
}

Routine BossSpecialAttackSystem::FateboundSequence(int index) {
    if (PlayerController* hero = Hero())
        _fateboundMark =
            ShowEffect(Record(index).fateboundMarkVFX, HeroPosition(*hero), NO_ROTATION, 0.0, &hero->Owner());
    const ScopeExit clear([mark = _fateboundMark] { DestroyIfLive(mark); });

    const float interval = std::max(SHORTEST_FATEBOUND_TICK, Record(index).fateboundTickInterval);
    // A float, as the duration is: the ticks are the steps it takes to reach it.
    float elapsed = 0.0f;
    while (elapsed < Record(index).fateboundDuration) {
        co_await WaitSeconds(interval);
        elapsed += interval;
        PlayerController* hero = Hero();
        if (!hero) break;
        const BossSpecialAttackConfig& cfg = Record(index);
        SpawnHitVFX(cfg.fateboundTickVFX, HeroPosition(*hero));
        DealDamage(cfg, cfg.fateboundTickPercent);
    }

    DestroyIfLive(_fateboundMark);
    _fateboundMark = nullptr;
    _fateboundRoutine = {};
    PlayerController* hero = Hero();
    if (!hero) co_return;
    const BossSpecialAttackConfig& cfg = Record(index);
    ShowEffect(cfg.fateboundExplosionVFX, HeroPosition(*hero) + UP * EXPLOSION_HEIGHT, NO_ROTATION, EXPLOSION_SECONDS);
    DealDamage(cfg);
}

void BossSpecialAttackSystem::CancelFatebound() {
    StopRoutine(_fateboundRoutine);
    _fateboundRoutine = {};
    DestroyIfLive(_fateboundMark);
    _fateboundMark = nullptr;
}

} // namespace ostras
