/*
 * Turns a finished sign-in into a scene change. ProceedToGame first settles the hero's name and
 * then reads the record to choose the scene; Load raises the flag that turns away a second call
 * before it starts the coroutine. The coroutine polls the load once a frame, feeds the overlay,
 * and holds the new scene back until it is ready or the time runs out.
 */
#include "game/frame/LoginManager.h"

#include <algorithm>
#include <memory>

#include "base/Log.h"
#include "base/Math.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/frame/LoadingPanel.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/ServerGateCheck.h"
#include "game/frame/account/CirrelAuthManager.h"

namespace ostras {

void LoginManager::OnCreate() {
    // A holder that is still there is kept, so coming back to the login scene with the services up
    // makes no second set.
    if (!PersistentManagers::Instance && holderTemplate) PersistentManagers::CreateFrom(holderTemplate);
}

void LoginManager::OnStart() {
    log::Info("[Login] Login scene loaded.");
    if (gateCheck) {
        gateCheck->Check();
    } else {
        log::Warning("[Login] Gate Check is not assigned — the server-open check will not run on this launch.");
    }
}

void LoginManager::ProceedToGame() {
    auto saves = SaveSystem::Instance;
    if (!saves) return;
    // Two sign-ins that end close together would otherwise load twice and make two new records.
    if (_loading) {
        log::Warning("[Login] Already loading the next scene — ignoring a second login success");
        return;
    }
    // The server keeps the hero's name: the record shows the one it gave at this login, whatever an upload left.
    const Ref<CirrelAuthManager> auth = CirrelAuthManager::Instance;
    const std::string serverName = auth ? auth->ServerHeroName() : std::string();
    // An empty server name means none is known and leaves the record's name alone; an equal one
    // skips the save.
    if (PlayerSaveData* held = saves->CurrentData(); held && !serverName.empty() && held->heroName != serverName) {
        log::Info("[Login] The server names the hero {} (the record said {})", serverName, held->heroName);
        held->heroName = serverName;
        saves->SaveAndSync();
        // A system that the save asked may have signed the player out, and the record is gone with them.
        if (!saves->HasSave()) return;
    }
    // The record is fetched again rather than reused from above, since the save can run other
    // systems' code in between.
    if (const PlayerSaveData* record = saves->CurrentData()) {
        if (record->tutorialCompleted) {
            log::Info("[Login] Returning player (Lv.{}) — loading {}...", record->level, playScene);
            Load(playScene, "Loading player data...");
        } else {
            log::Info("[Login] Tutorial incomplete — resuming Opening scene.");
            Load(openingScene, "Resuming tutorial...");
        }
        return;
    }
    const PlayerSaveData& created = saves->CreateNewSave(serverName);
    log::Info("[Login] New player ({}) — loading Opening scene.", created.heroName);
    Load(openingScene, "Preparing adventure...");
}

void LoginManager::Load(const std::string& sceneName, const std::string& statusText) {
    _loading = true;
    StartRoutine(LoadSceneAsyncRoutine(sceneName, statusText));
}

// Both strings are taken by value: the coroutine runs on after Load has returned, when references
// to its caller's temporaries would dangle.
Routine LoginManager::LoadSceneAsyncRoutine(std::string sceneName, std::string statusText) {
    log::Info("[Login] LoadSceneAsync start: {}", sceneName);
    if (auto overlay = LoadingPanel::Instance) overlay->Show(statusText);
    std::shared_ptr<SceneLoad> load = World::LoadSceneAsync(sceneName);
    if (!load) {
        log::Error("[Login] LoadSceneAsync returned null for: {}", sceneName);
        // Nothing is loading after all, so the flag comes down and a later sign-in can try again.
        _loading = false;
        co_return;
    }
    load->allowActivation = false;
    log::Info("[Login] Scene loading started, allowSceneActivation=false");
    double sinceLog = 0.0;
    double total = 0.0;
    while (!load->done) {
        // The load counts as ready at 0.9, so 0.45 shows as half a bar and 0.9 as a full one.
        const float progress = Clamp01(load->progress / 0.9f);
        if (auto overlay = LoadingPanel::Instance)
            overlay->SetProgress(progress, progress < 1.0f ? statusText : std::string("Almost ready..."));

        sinceLog += Time::RealDelta();
        total += Time::RealDelta();
        if (sinceLog > PROGRESS_LOG_INTERVAL) {
            log::Info("[Login] Scene load progress: {:.2f} ({:.0f}%) total: {:.0f}s", load->progress, progress * 100.0f,
                      total);
            sinceLog = 0.0;
        }
        // The second test keeps this step from repeating in the frames between the release and the
        // end of the load.
        if (load->progress >= 0.9f && !load->allowActivation) {
            log::Info("[Login] Scene ready — activating");
            if (auto overlay = LoadingPanel::Instance) overlay->SetProgress(1.0f, "Ready!");
            co_await WaitRealSeconds(READY_PAUSE);
            load->allowActivation = true;
        }
        if (total > LOAD_TIMEOUT && !load->allowActivation) {
            log::Warning("[Login] Scene load timeout — force activating");
            load->allowActivation = true;
        }
        co_await WaitFrame();
    }
    log::Info("[Login] Scene loaded: {}", sceneName);
}

} // namespace ostras
