/*
 * Drives the fight from scene start to exit: RunFlow restores the hero, spawns the boss and only
 * then sets _running, so the wait for the hero costs no fight time. While _running holds, Update
 * drains the timer and the boss's hits add to the total. When the time is up, EndRun stops both
 * and starts SubmitRoutine, which waits for the server and opens the result panel, or leaves at
 * once when there is none.
 */
#include "game/guild/GuildBossGameManager.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "base/Log.h"
#include "base/Math.h"
#include "base/Numbers.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/frame/SaveSystem.h"
#include "game/guild/GuildBossResultUI.h"
#include "game/guild/GuildBossUI.h"
#include "game/guild/GuildManager.h"
#include "game/hero/PlayerController.h"
#include "game/modes/ArenaRun.h"
#include "game/stage/DungeonEnemyBase.h"
#include "game/stage/HUDManager.h"
#include "rules/guild/GuildRecords.h"

namespace ostras {
namespace {

/// What came back of a submission. The completion may come after the run stopped waiting, or after the scene is
/// gone, so it writes here and never to the run.
struct GuildBossSubmission {
    // Set by the first answer or by the end of the wait, whichever comes first; after that the
    // completion writes nothing.
    bool answered = false;
    std::optional<GuildBossStateResponse> reply;
    std::string error;
};

} // namespace

int64_t GuildBossGameManager::AddHit(int64_t total, float damage) {
    // The negated comparison turns away NaN along with zero and negative hits.
    if (!(damage > 0.0f)) return total;
    // Each hit is cut by itself: 12.9 adds 12, and two hits of 0.6 add nothing.
    return SaturatingAdd(total, SaturateCast<int64_t>(damage));
}

float GuildBossGameManager::RunLength() {
    return std::max(FightSeconds, MIN_FIGHT_SECONDS);
}

void GuildBossGameManager::OnCreate() {
    Instance = this;
}

void GuildBossGameManager::OnStart() {
    _totalDamage = 0;
    _timer = RunLength();
    if (bossUI) bossUI->Init(BossDisplayName, _timer);
    StartRoutine(RunFlow());
}

void GuildBossGameManager::OnDestroy() {
    if (DungeonEnemyBase* boss = _boss.Get()) boss->OnDamageDealt.Unsubscribe(_bossHits);
    // Cleared only while it still names this run, so that a manager created before this one is
    // destroyed keeps its place.
    if (Instance.Get() == this) Instance = nullptr;
}

Routine GuildBossGameManager::RunFlow() {
    // A run without a record would measure a default hero: none is run.
    SaveSystem* saves = SaveSystem::Instance.Get();
    if (!saves || !saves->CurrentData()) {
        log::Error("[GuildBoss] No save data — the run would measure a default character. Returning to PlayScene.");
        ExitToPlay();
        co_return;
    }
    Ref<PlayerController> hero =
        co_await RestoreArenaHero(HERO_WAIT, "[GuildBoss] PlayerController not found after 5s!",
                                  "[GuildBoss] Player initialized from save data.");
    // ExitToPlay may have been called while the restore was awaited; a run that is already leaving
    // must not spawn a boss or start its clock.
    if (!hero || _leaving) co_return;
    if (playerSpawnPoint) PlaceArenaHero(*hero, *playerSpawnPoint);
    hero->ResetCombatState();
    if (auto* hud = World::FindFirst<HUDManager>(true)) hud->RefreshAutoToggle();

    SpawnBoss();
    _running = true;
    _timer = RunLength();
}

void GuildBossGameManager::SpawnBoss() {
    if (bossTemplate.empty()) {
        log::Error("[GuildBoss] The boss template is not assigned — the run has no target.");
        return;
    }
    const Vec3 at = bossSpawnPoint ? bossSpawnPoint->Position() : Vec3{0.0f, 0.0f, 0.0f};
    DungeonEnemyBase* boss = DungeonEnemyBase::Create(bossTemplate, at, NO_ROTATION, nullptr);
    if (!boss) {
        log::Error("[GuildBoss] The boss template \"{}\" has no enemy body — damage cannot be counted.", bossTemplate);
        return;
    }
    boss->SetIsBoss(true);
    boss->Init(BOSS_HP, 0.0f, 0.0f, 0.0f);
    boss->SetImmortal(true);
    // This event is the only source of the run's total. The id is kept so that OnDestroy can end
    // the subscription.
    _bossHits = boss->OnDamageDealt.Subscribe(this, [this](float damage) { OnBossHit(damage); });
    // The handed-over share is held to 0..0.5: 0.8 would become 0.5.
    boss->percentMaxHpDamage = Clamp(HitPercentMaxHp, 0.0f, MAX_HIT_PERCENT);
    _boss = boss;
}

void GuildBossGameManager::OnBossHit(float damage) {
    // Hits outside the run are dropped. The total therefore stays fixed once EndRun has been
    // called, and the figure submitted is the one the panel shows later.
    if (!_running) return;
    _totalDamage = AddHit(_totalDamage, damage);
    if (bossUI) bossUI->UpdateDamage(_totalDamage);
}

void GuildBossGameManager::Update() {
    if (!_running) return;
    _timer -= Time::Delta();
    // Against the run's true length, so that a hand-over of no seconds still shows its one second draining.
    if (bossUI) bossUI->UpdateTimer(_timer, RunLength());
    if (_timer <= 0.0f) {
        // The last frame usually overshoots; at zero, TimeRemaining never reports a negative rest
        // after the run.
        _timer = 0.0f;
        EndRun();
    }
}

void GuildBossGameManager::EndRun() {
    if (_ended) return;
    _running = false;
    _ended = true;
    // The boss stays in the scene while the submission is under way, so its share of max HP is
    // taken away here.
    if (DungeonEnemyBase* boss = _boss.Get()) boss->percentMaxHpDamage = 0.0f;
    StartRoutine(SubmitRoutine());
}

Routine GuildBossGameManager::SubmitRoutine() {
    auto outcome = std::make_shared<GuildBossSubmission>();
    if (GuildManager* guild = GuildManager::Instance.Get()) {
        guild->SubmitBossDamage(_totalDamage,
                                [outcome](const GuildBossStateResponse* reply, const GuildErrorResponse* error) {
                                    // A reply after the wait is over changes nothing.
                                    if (outcome->answered) return;
                                    outcome->answered = true;
                                    // Copied, because the panel reads the reply after this
                                    // callback has returned.
                                    if (reply) outcome->reply = *reply;
                                    if (error) outcome->error = error->error;
                                });
        // The limit runs on the real clock, so the game's time scale neither stretches nor
        // shortens it.
        const double giveUpAt = Time::PreciseRealNow() + SUBMIT_WAIT;
        while (!outcome->answered && Time::PreciseRealNow() < giveUpAt) co_await WaitFrame();
        // Whatever comes from now on is too late.
        const bool arrived = outcome->answered;
        outcome->answered = true;
        // An answer that brought only an error leaves the reply empty and counts as not submitted.
        // The warning then gives that error's text, or "timeout" when there is no text.
        _submitted = arrived && outcome->reply.has_value();
        if (!_submitted)
            log::Warning("[GuildBoss] submit failed: {} — {} damage was not recorded.",
                         outcome->error.empty() ? "timeout" : outcome->error, _totalDamage);
    } else {
        log::Error("[GuildBoss] GuildManager.Instance is null — run not submitted.");
    }

    if (!resultUI) {
        ExitToPlay();
        co_return;
    }
    // The pointer leads into the outcome, which this routine keeps alive during the call; without
    // a recorded reply it is null.
    resultUI->Show(_submitted, _totalDamage, _submitted ? &*outcome->reply : nullptr);
}

void GuildBossGameManager::ExitToPlay() {
    // The first call wins: pressing exit twice saves and loads once.
    if (_leaving) return;
    _leaving = true;
    PlayerInitHelper::SaveBeforeTransition();
    Time::SetScale(1.0f);
    World::LoadScene(std::string(RETURN_SCENE));
}

} // namespace ostras
