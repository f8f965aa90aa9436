/*
 * Keeps the current chapter and stage as zero-based indexes and passes that stage's settings on to
 * the rest of the game. LoadStage is where the paths meet: the start, SetProgress, a won in-place
 * fight and a lost one all end in it, and it sets armour, spawner and light before raising
 * OnStageChanged. ChallengeBoss hands the fight to BossStageManager if there is one; otherwise it
 * spawns a boss on the road, and Update watches for the death of boss or hero. _bossFightActive
 * turns away a second challenge in the meantime.
 */
#include "game/stage/StageManager.h"

#include <algorithm>

#include "base/Log.h"
#include "game/hero/PlayerController.h"
#include "game/hero/PlayerStats.h"
#include "game/hero/combat/CombatCalculator.h"
#include "game/stage/BossStageManager.h"
#include "game/stage/EnemyAI.h"
#include "game/stage/EnemySpawner.h"
#include "game/stage/StageLibrary.h"
#include "rules/stage/StageScaling.h"

namespace ostras {

void StageManager::OnCreate() {
    Instance = this;
}

void StageManager::OnStart() {
    // Chapters already set on the component win over the library's.
    if (allChapters.empty())
        if (const StageLibrary* library = StageLibrary::Current()) allChapters = library->chapters;
    LoadStage();
}

void StageManager::OnDestroy() {
    // Cleared only if it still points here, so that a manager created later keeps its place.
    if (Instance.Get() == this) Instance = nullptr;
}

const ChapterDataSO* StageManager::CurrentChapterData() const {
    if (_currentChapter < 0 || _currentChapter >= static_cast<int>(allChapters.size())) return nullptr;
    return &allChapters[static_cast<size_t>(_currentChapter)];
}

// Without a valid chapter the neutral multipliers are given, so callers need no check.
StageMultipliers StageManager::CurrentMultipliers() const {
    const ChapterDataSO* chapter = CurrentChapterData();
    return chapter ? chapter->GetStageMultipliers(_currentStage) : NEUTRAL_STAGE;
}

bool StageManager::IsMaxStage() const {
    const ChapterDataSO* chapter = CurrentChapterData();
    return chapter && _currentChapter >= static_cast<int>(allChapters.size()) - 1 &&
           _currentStage >= chapter->totalStages - 1;
}

void StageManager::ClampInto(int chapter, int stage) {
    // The inner max keeps the upper bound at 0 for an empty list, since std::clamp needs bounds in
    // order.
    _currentChapter = std::clamp(chapter, 0, std::max(static_cast<int>(allChapters.size()) - 1, 0));
    const ChapterDataSO* data = CurrentChapterData();
    // With 10 stages, stage 14 becomes 9; a negative stage becomes 0.
    _currentStage = data && stage >= 0 ? std::min(stage, data->totalStages - 1) : 0;
}

void StageManager::SetProgress(int chapter, int stage) {
    ClampInto(chapter, stage);
    LoadStage();
}

// Unlike SetProgress, this does not load the stage: spawner, armour and light stay as they were,
// and only the listeners hear of the move.
void StageManager::SetStage(int chapter, int stage) {
    ClampInto(chapter, stage);
    _bossFightActive = false;
    OnStageChanged.Raise(CurrentChapterNumber(), CurrentStageNumber());
}

void StageManager::LoadStage() {
    const ChapterDataSO* chapter = CurrentChapterData();
    if (!chapter) {
        log::Error("[Stage] No chapter data available!");
        return;
    }
    // Chapter 23 is place 3, in tier 2.
    const int place = chapter->chapterIndex % 10;
    const StageMultipliers mults = chapter->GetStageMultipliers(_currentStage);
    const float armor = StageScaling::GetArmorConstant(chapter->tierIndex, place, _currentStage);
    CombatCalculator::SetArmorConstant(armor);
    PlayerStats::RaiseArmorReference(armor);
    if (auto spawner = EnemySpawner::Instance) spawner->Setup(chapter->GetEnemyPool(_currentStage), mults);
    _bossFightActive = false;
    log::Info("[Stage] {} Stage {} (HP×{:.1f} ATK×{:.1f} DEF×{:.1f} Reward×{:.1f})", chapter->chapterName,
              _currentStage + 1, mults.hp, mults.atk, mults.def, mults.reward);
    if (directionalLight) {
        directionalLight->color = chapter->directionalLightColor;
        directionalLight->intensity = chapter->directionalLightIntensity;
    }
    OnStageChanged.Raise(CurrentChapterNumber(), CurrentStageNumber());
}

void StageManager::ChallengeBoss() {
    if (_bossFightActive) return;
    const ChapterDataSO* chapter = CurrentChapterData();
    if (!chapter) {
        log::Warning("[Stage] No chapter data for this chapter!");
        return;
    }
    if (!chapter->GetBossTemplate(_currentStage)) {
        log::Warning("[Stage] No boss template for this stage!");
        return;
    }
    _bossFightActive = true;
    if (auto fight = BossStageManager::Instance) {
        fight->StartBossFight(_currentChapter, _currentStage);
        return;
    }
    // No fight controller in this scene: the boss is fought where the hero stands. Not while the hero waits to
    // respawn, whose reset of the road would clear the boss and leave the challenge hanging.
    auto hero = PlayerController::Instance;
    if (hero && hero->IsDead()) {
        log::Info("[Boss] The hero is down — the challenge waits until they stand again.");
        _bossFightActive = false;
        return;
    }
    auto spawner = EnemySpawner::Instance;
    EnemyAI* boss = spawner ? spawner->SpawnBoss(chapter->GetBossTemplate(_currentStage),
                                                 chapter->GetStageMultipliers(_currentStage))
                            : nullptr;
    if (!boss) return;
    _inPlaceBoss = boss;
    if (hero) hero->FullHeal();
    log::Info("[Boss] Challenge started: {}", chapter->GetBossTemplate(_currentStage)->enemyName);
}

void StageManager::Update() {
    if (!_bossFightActive || !_inPlaceBoss) return;
    // While the fight controller has a boss up or shows a result, the outcome is not decided here.
    if (auto fight = BossStageManager::Instance; fight && (fight->IsBossActive() || fight->IsResultShowing())) return;
    if (_inPlaceBoss->IsDead()) {
        // Boss and flag are cleared before the event, so listeners find no fight running. They
        // hear it while the beaten stage is still the current one, as the advance comes after.
        _inPlaceBoss.Reset();
        _bossFightActive = false;
        log::Info("[Boss] Defeated!");
        OnBossDefeated.Raise();
        AdvanceStage();
        return;
    }
    if (auto hero = PlayerController::Instance; hero && hero->IsDead()) {
        _inPlaceBoss.Reset();
        _bossFightActive = false;
        log::Info("[Boss] Player lost!");
        OnBossFailed.Raise();
        // A loss keeps the stage and sets it up afresh.
        LoadStage();
        hero->FullHeal();
    }
}

void StageManager::AdvanceStage() {
    const ChapterDataSO* chapter = CurrentChapterData();
    if (!chapter) return;
    // With 10 stages, index 9 becomes 10, which leads to stage 0 of the next chapter, or back to 9
    // in the last one. Either way the stage is loaded again below.
    if (++_currentStage >= chapter->totalStages) {
        if (_currentChapter + 1 < static_cast<int>(allChapters.size())) {
            ++_currentChapter;
            _currentStage = 0;
            log::Info("[Stage] Advanced to Chapter {}!", _currentChapter + 1);
        } else {
            _currentStage = chapter->totalStages - 1;
            log::Info("[Stage] All chapters completed! Staying at final stage.");
        }
    }
    LoadStage();
}

// Clears the flag alone, which lets ChallengeBoss through again; progress is untouched.
void StageManager::EndBossFight() {
    _bossFightActive = false;
}

} // namespace ostras
