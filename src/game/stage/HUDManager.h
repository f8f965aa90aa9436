#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Color.h"
#include "base/DateTime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

/// The overlay of the play screen: the hero's name, level, combat power, hit points, shield and experience; gold
/// and diamonds; the chapter and stage; the server's clock, or its announcement when there is one; the boss button,
/// the boss's bar, timer and the notes on how it fights; the automatic-battle switch with its first-time hint; the
/// camera button; and the menu and tabs that open the game's panels. It owns no game state: it reads the hero, the
/// stage, the boss fight and the clock, and hands presses on. Announcements are printed as the server wrote them,
/// never read as markup. There is no class-wide instance: whoever needs it looks it up in the scene.
namespace ostras {

class BattlePassPanelUI;
class Button;
class DungeonListUI;
class EnemyAI;
class Image;
class InventoryPanelUI;
class Object;
class PantheonPanelUI;
class QuestPanelUI;
class RankingPanelUI;
class ShopPanelUI;
class SkillPanelUI;
class Text;

class HUDManager : public Component {
public:
    static constexpr Color BOSS_TIMER_URGENT{1.0f, 0.3f, 0.3f, 1.0f};
    static constexpr float BOSS_TIMER_URGENT_SECONDS = 10.0f;
    static constexpr float CLOCK_REDRAW_SECONDS = 1.0f;
    static constexpr double MAX_STAGE_POPUP_SECONDS = 2.0;
    /// The inbox is first loaded this long after the restore, and then again every MAIL_POLL_SECONDS.
    static constexpr double MAIL_FIRST_LOAD_SECONDS = 2.0;
    static constexpr double MAIL_POLL_SECONDS = 60.0;

    // The hero.
    Ref<Image> heroAvatar;
    Ref<Text> nameText;
    Ref<Text> levelText;
    Ref<Text> combatPowerText;
    Ref<Image> hpSlider;
    Ref<Text> hpText;
    Ref<Image> shieldSlider;
    Ref<Object> shieldRoot;
    Ref<Image> expSlider;
    Ref<Text> expText;
    // The wallet, the stage and the clock.
    Ref<Text> goldText;
    Ref<Text> diamondText;
    Ref<Text> chapterNameLabel;
    Ref<Text> stageNumberLabel;
    Ref<Text> serverTimeText;
    // The boss.
    Ref<Button> bossButton;
    Ref<Object> bossHpPanel;
    Ref<Image> bossHpSlider;
    Ref<Text> bossNameText;
    Ref<Text> bossTimerText;
    Ref<Object> bossMechanicPanel;
    Ref<Object> bossMechanicContainer;
    /// Makes one line of the notes under the container; the note goes into its first text.
    std::function<Object&(Object& container)> bossMechanicLine;
    Ref<Object> maxStagePopup;
    // The switches.
    Ref<Object> autoTutorialPanel;
    Ref<Button> autoToggleButton;
    Ref<Text> autoToggleLabel;
    Ref<Image> autoToggleIcon;
    Color autoOnColor{0.0f, 1.0f, 0.0f, 1.0f};
    Color autoOffColor{0.5f, 0.5f, 0.5f, 1.0f};
    Ref<Button> cameraPresetButton;
    Ref<Text> cameraPresetLabel;
    // The menu.
    Ref<Button> tabSettings;
    /// Opens the quests; its dot shows while a quest or milestone can be claimed.
    Ref<Button> tabQuests;
    Ref<Object> tabQuestsDot;
    Ref<QuestPanelUI> questPanel;
    /// Opens the skills window, or closes it when it shows.
    Ref<Button> tabSkills;
    Ref<SkillPanelUI> skillPanelRef;
    /// Opens the inventory, or closes it when it shows.
    Ref<Button> tabInventory;
    Ref<InventoryPanelUI> inventoryPanelRef;
    /// Opens the hero panel, or closes it when it shows.
    Ref<Button> tabCharacter;
    Ref<Button> menuButton;
    Ref<Button> menuCloseButton;
    Ref<Object> menuPanel;
    Ref<Button> helperPanelButton;
    /// Opens the list of dungeons, or closes it when it shows.
    Ref<Button> dungeonButton;
    Ref<DungeonListUI> dungeonListRef;
    /// Opens the shrine; shown once the tutorial has opened it.
    Ref<Button> shrineButton;
    /// Opens the mailbox; its dot shows while a mail is unread or has something to claim.
    Ref<Button> tabMailButton;
    Ref<Object> mailDot;
    /// Opens the pantheon's floors, or closes them when they show.
    Ref<Button> pantheonButton;
    Ref<PantheonPanelUI> pantheonPanelUI;
    /// Opens the shop, or closes it when it shows.
    Ref<Button> tabShop;
    Ref<ShopPanelUI> shopPanelRef;
    /// Opens the battle passes, or closes them when they show; its dot shows while a node can be claimed.
    Ref<Button> battlePassButton;
    Ref<BattlePassPanelUI> battlePassPanelUI;
    Ref<Object> battlePassNotificationDot;
    /// Opens the leaderboards at the arena's board, and closes the menu.
    Ref<Button> menuRankingButton;
    Ref<RankingPanelUI> rankingPanelUI;

    /// The automatic-battle switch: "AUTO" in its on colour while the hero fights on its own, else "MANUAL".
    void RefreshAutoToggle();
    /// Shows the switch's first-time hint until the record says the player has used it.
    void CheckAutoTutorial();
    void SetHeroName(std::string_view name);
    void SetHeroAvatar(std::string_view icon);
    /// The fight's time left: "12s", rounded up, red from 10 s down.
    void SetBossTimer(float seconds);
    void HideBossTimer();
    /// A fight starts or starts again: the bar shows full, named "Boss", until the boss is found.
    void OnBossReset();
    void OnNextStageBoss();
    /// The fight is over: the bar, the timer and the notes go.
    void OnBossExit();
    /// Hides the menu and closes the list of dungeons.
    void CloseMenu();
    /// The boss's notes, one line each, blank ones left out; the panel shows only when a line does.
    void ShowMechanicNotes(const std::vector<std::string>& notes);
    void ClearMechanicNotes();
    /// The stage label, as the stage's data gives its chapter.
    void ShowStage(std::string_view chapterName, std::string_view tierName, int chapterIndex, int stageNumber);
    void ShowHealth(float current, float max);
    void ShowExperience(int64_t currentExp, int64_t expToNextLevel);
    void ShowMaxStagePopup();
    /// The mail dot, as the mail system stands; hidden without one.
    void RefreshMailDot();
    /// The battle pass dot, as the passes stand; hidden without them.
    void RefreshBattlePassDot();
    /// Shows the buttons of the features that the tutorial has opened; all of them without a tutorial.
    void RefreshTutorialLocks();

    /// "MAX" at the cap, else the share with two decimals and "%", at most 100.00%.
    static std::string ExpText(int64_t currentExp, int64_t expToNextLevel);
    /// The experience bar's share, 0..1.
    static float ExpProgress(int64_t currentExp, int64_t expToNextLevel);
    static std::string BossTimerText(float seconds);
    static Color BossTimerColor(float seconds);
    /// "Godfall I - Ashen Causeway"; a chapter with no name takes its tier's, and "Unknown" without either.
    static std::string ChapterLabel(std::string_view chapterName, std::string_view tierName);
    /// "Stage 2 - 4": the chapter within its tier, from its index, and the stage, both counted from 1.
    static std::string StageLabel(int chapterIndex, int stageNumber);
    /// What the clock line says: the announcement, else the synchronised time; nothing keeps the last line.
    static std::optional<std::string> ClockLine(std::string_view announcement, bool synced, DateTime utcNow);
    static std::string HealthText(float current, float max);

private:
    void OnStart() override;
    void Update() override;

    void RedrawClock();
    void ToggleMenu();
    void ToggleAuto();
    void ChallengeBoss();
    void CycleCamera();
    /// Hides the boss button while a fight runs.
    void RefreshBossButton();
    void RedrawStage(int chapterNumber, int stageNumber);
    Routine HeroHookUp();
    Routine StageHookUp();
    /// Loads the inbox a little after the restore, and then once a minute, for the dot.
    Routine MailPoll();
    void DrawHero();
    void ShowLevel(int level);
    /// Finds the boss of a fight just begun, for the bar, until the hero's blows name one.
    Routine BossScan();
    void TrackBoss(EnemyAI* boss);
    void RedrawBossBar();

    float _timeUpdateTimer = 0.0f;
    bool _shieldShown = false;
    RoutineHandle _maxStageHide;
    RoutineHandle _bossScan;
    Ref<EnemyAI> _trackedBoss;
};

} // namespace ostras
