#pragma once

#include <vector>

#include "engine/render/Lights.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "rules/stage/ChapterDataSO.h"

/// The main map's place on the ladder: which chapter and stage the hero farms, and everything that changes with
/// them. Loading a stage hands its enemies to the ring spawner and its armour constant to the combat, recolours the
/// scene's light for the chapter and tells the save and the overlay through `OnStageChanged` (1-based numbers). The
/// pointer is 0-based, as the save keeps it, and moves only through `SetProgress` (the restore of a save), `SetStage`
/// (a paid boss fight) and the victory of a challenge fought in place. A boss challenge goes to the boss fight's
/// controller when the scene has one.
namespace ostras {

class EnemyAI;

class StageManager : public Component {
public:
    static inline Ref<StageManager> Instance;

    /// Every chapter, in the order they are played; the stage library's when none are set before the scene starts.
    std::vector<ChapterDataSO> allChapters;
    Ref<Light> directionalLight;

    /// 1-based chapter and stage numbers.
    Event<int, int> OnStageChanged;
    Event<> OnBossDefeated;
    Event<> OnBossFailed;

    /// Null when the pointer lies past the chapters.
    const ChapterDataSO* CurrentChapterData() const;
    int CurrentChapterNumber() const { return _currentChapter + 1; }
    int CurrentStageNumber() const { return _currentStage + 1; }
    int CurrentChapter() const { return _currentChapter; }
    int CurrentStage() const { return _currentStage; }
    bool IsBossFight() const { return _bossFightActive; }
    /// The current stage's factors; neutral without chapter data.
    StageMultipliers CurrentMultipliers() const;
    /// On the last chapter (or past it) at its last stage.
    bool IsMaxStage() const;

    /// Restores a saved pointer, clamped into the ladder, and loads that stage.
    void SetProgress(int chapter, int stage);
    /// Moves the pointer without loading the stage: the enemies and scaling on the map stay until a reload.
    void SetStage(int chapter, int stage);
    void ReloadStage() { LoadStage(); }
    /// Starts the current stage's boss challenge, unless one runs or the stage has no boss.
    void ChallengeBoss();
    /// A fight was decided: no challenge runs any more.
    void EndBossFight();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void Update() override;

    void AdvanceStage();
    void ClampInto(int chapter, int stage);
    void LoadStage();

    int _currentChapter = 0;
    int _currentStage = 0;
    bool _bossFightActive = false;
    /// The boss of a challenge fought in place, in a scene without a fight controller.
    Ref<EnemyAI> _inPlaceBoss;
};

} // namespace ostras
