/*
 * Restores the play scene from the saved record in a routine that waits a frame between steps. The
 * arena lock is taken on creation and given back after the fourth restore phase, or earlier if
 * there is nothing to restore or the scene is destroyed. Stage progress is set next, and the save
 * triggers are subscribed after that, so the restore runs before any of them listens.
 */
#include "game/frame/GameInitializer.h"

#include "base/Log.h"
#include "engine/scene/World.h"
#include "game/frame/LoadingPanel.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/frame/SaveSystem.h"
#include "game/hero/PlayerController.h"
#include "game/progression/AttributeSystem.h"
#include "game/skills/PassiveSkillTree.h"
#include "game/skills/SkillSystem.h"
#include "game/stage/HUDManager.h"
#include "game/stage/StageManager.h"

namespace ostras {

// The lock is taken here rather than in OnStart, so it is already held when the restore routine
// begins. The flag records that this object took it, and without a save system it stays false.
void GameInitializer::OnCreate() {
    if (auto saves = SaveSystem::Instance) {
        saves->SetArenaLock(true);
        _holdsLock = true;
    }
}

void GameInitializer::OnStart() {
    log::Info("[Init] Play scene initializing...");
    StartRoutine(RestoreRoutine());
}

void GameInitializer::OnDestroy() {
    // A scene left before its restore ended must not keep every later save locked out.
    ReleaseSaves();
}

void GameInitializer::Progress(float progress, const char* status) {
    if (auto overlay = LoadingPanel::Instance) overlay->SetProgress(progress, status);
}

// Can be called repeatedly: the flag lets only the first call after taking the lock release it.
// OnDestroy can therefore call it after a finished restore without clearing a lock that someone
// else has set since.
void GameInitializer::ReleaseSaves() {
    if (!_holdsLock) return;
    _holdsLock = false;
    if (auto saves = SaveSystem::Instance) saves->SetArenaLock(false);
}

Routine GameInitializer::RestoreRoutine() {
    Progress(0.1f, "Initializing...");
    co_await WaitFrame();
    co_await WaitFrame();

    Progress(0.2f, "Loading player data...");
    // These raw pointers are used only before the next wait; later steps go through current()
    // instead.
    SaveSystem* saves = SaveSystem::Instance.Get();
    PlayerSaveData* record = saves ? saves->CurrentData() : nullptr;
    if (!saves || !record) {
        if (!saves)
            log::Warning("[Init] SaveSystem not found! Running without save.");
        else
            log::Warning("[Init] No save data! Using defaults.");
        // This early end gives the lock back and hides the overlay, but leaves _initialized false
        // and wires no triggers.
        ReleaseSaves();
        if (auto overlay = LoadingPanel::Instance) overlay->Hide();
        co_return;
    }
    Progress(0.3f, "Loading skills...");
    co_await WaitFrame();

    // The record is looked up again after every frame: a sign-out in between drops it.
    const auto current = [] { return SaveSystem::Instance ? SaveSystem::Instance->CurrentData() : nullptr; };
    PlayerInitHelper::InitFromSave_Phase1(current());
    Progress(0.4f, "Loading equipment...");
    co_await WaitFrame();
    PlayerInitHelper::InitFromSave_Phase2(current());
    Progress(0.5f, "Loading systems...");
    co_await WaitFrame();
    PlayerInitHelper::InitFromSave_Phase3(current());
    Progress(0.6f, "Calculating stats...");
    co_await WaitFrame();
    PlayerInitHelper::InitFromSave_Phase4(current());
    // Saving opens only now, with all four phases done. The stage steps below run unlocked, so a
    // failure to find a stage manager cannot hold saves back.
    ReleaseSaves();
    _initialized = true;
    if (const PlayerController* hero = PlayerController::Instance.Get())
        log::Info("[Init] Player loaded: {} Lv.{}", hero->stats.heroName, hero->stats.level);
    co_await WaitFrame();

    Progress(0.6f, "Loading stage...");
    if (auto stages = StageManager::Instance) {
        if (const PlayerSaveData* saved = current()) {
            // The record counts chapters and stages from 0, while the log shows them from 1: a
            // stored 2 and 4 reads as Ch.3-5.
            stages->SetProgress(saved->chapter, saved->stage);
            log::Info("[Init] Stage loaded: Ch.{}-{}", saved->chapter + 1, saved->stage + 1);
        }
    }
    co_await WaitFrame();

    Progress(0.8f, "Preparing systems...");
    if (auto live = SaveSystem::Instance) WireSaveTriggers(*live);
    log::Info("[Init] Play scene ready!");
    Progress(0.9f, "Almost ready...");
    co_await WaitFrame();

    PlayerInitHelper::PostLoadRefresh();
    if (auto* overlay = World::FindFirst<HUDManager>(true)) overlay->CheckAutoTutorial();
    co_await WaitFrame();

    if (auto overlay = LoadingPanel::Instance) overlay->Hide();
}

// Subscribes this scene's triggers to whichever systems exist; a missing one just goes without its
// triggers. Major events use SaveAndSync, purchases RequestSync, and small changes a plain Save.
void GameInitializer::WireSaveTriggers(SaveSystem& saves) {
    PlayerInitHelper::AttachTo(saves);
    // The callbacks capture this reference by value and test it at each call, because they run
    // long after the parameter's scope has ended.
    const Ref<SaveSystem> system = &saves;

    if (auto stages = StageManager::Instance) {
        stages->OnStageChanged.Subscribe(this, [system](int chapter, int stage) {
            PlayerSaveData* record = system ? system->CurrentData() : nullptr;
            if (!record) return;
            // The event counts from 1 and the record from 0, so chapter 3, stage 5 is stored as 2
            // and 4, which RestoreRoutine later passes to SetProgress unchanged. Dropping the
            // subtraction would move the player on by one chapter and one stage at the next
            // restore.
            record->chapter = chapter - 1;
            record->stage = stage - 1;
            system->SaveAndSync();
            log::Info("[Save] Stage progress: Ch.{}-{}", chapter, stage);
        });
        stages->OnBossDefeated.Subscribe(this, [system] {
            if (!system) return;
            system->SaveAndSync();
            log::Info("[Save] Boss defeated — synced.");
        });
    }
    if (auto hero = PlayerController::Instance) {
        hero->OnLevelUp.Subscribe(this, [system](int newLevel) {
            // Each level gained is one attribute point to spend.
            if (auto attributes = AttributeSystem::Instance) attributes->GrantPoints(1);
            if (!system) return;
            system->SaveAndSync();
            log::Info("[Save] Level up to {} — synced.", newLevel);
        });
        hero->OnAutoAttackChanged.Subscribe(this, [system](bool isOn) {
            PlayerSaveData* record = system ? system->CurrentData() : nullptr;
            if (!record) return;
            record->autoAttack = isOn;
            // Switching automatic battle on counts as having done its tutorial; switching it off
            // leaves that mark alone.
            if (isOn && !record->autoTutorialDone) record->autoTutorialDone = true;
            system->Save();
        });
    }
    // A level or a rank bought changes what the server must keep, and a system level or a rank the stats.
    const auto recompose = [] {
        if (auto hero = PlayerController::Instance) hero->RefreshBonusStats();
    };
    if (auto skills = SkillSystem::Instance) {
        skills->OnSystemUpgraded.Subscribe(this, [system, recompose] {
            if (system) system->RequestSync();
            recompose();
        });
        skills->OnSkillUpgraded.Subscribe(this, [system](int, SkillSlotData&) {
            if (system) system->RequestSync();
        });
        // A resource change only saves and asks for no sync, unlike the upgrades above.
        skills->OnResourceChanged.Subscribe(this, [system] {
            if (system) system->Save();
        });
    }
    if (auto tree = PassiveSkillTree::Instance) {
        tree->OnPassiveChanged.Subscribe(this, [system, recompose] {
            if (system) system->RequestSync();
            recompose();
        });
    }
}

} // namespace ostras
