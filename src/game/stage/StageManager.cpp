#include "game/stage/StageManager.h"

#include <algorithm>

#include "base/Log.h"
#include "game/stage/StageLibrary.h"

namespace ostras {

void StageManager::OnCreate() {
    Instance = this;
}

void StageManager::OnStart() {
    if (allChapters.empty())
        if (const StageLibrary* library = StageLibrary::Current()) allChapters = library->chapters;
    LoadStage();
}

void StageManager::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

const ChapterDataSO* StageManager::CurrentChapterData() const {
    if (_currentChapter < 0 || _currentChapter >= static_cast<int>(allChapters.size())) return nullptr;
    return &allChapters[static_cast<size_t>(_currentChapter)];
}

bool StageManager::IsMaxStage() const {
    const ChapterDataSO* chapter = CurrentChapterData();
    return chapter && _currentChapter >= static_cast<int>(allChapters.size()) - 1 &&
           _currentStage >= chapter->totalStages - 1;
}

void StageManager::ClampInto(int chapter, int stage) {
    _currentChapter = std::clamp(chapter, 0, std::max(static_cast<int>(allChapters.size()) - 1, 0));
    const ChapterDataSO* data = CurrentChapterData();
    _currentStage = data && stage >= 0 ? std::min(stage, data->totalStages - 1) : 0;
}

void StageManager::SetProgress(int chapter, int stage) {
    ClampInto(chapter, stage);
    LoadStage();
}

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
    _bossFightActive = false;
    log::Info("[Stage] {} Stage {} (tier {}, {} kinds of enemy)", chapter->chapterName, _currentStage + 1,
              chapter->tierIndex, chapter->GetEnemyPool(_currentStage).size());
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
}

void StageManager::EndBossFight() {
    _bossFightActive = false;
}

} // namespace ostras
