/*
 * Wires the play screen's buttons and keeps its texts, bars and dots in step with the hero, the
 * stage, the fight and the mail. OnStart hides the panels, then starts two routines that wait for
 * the hero and the stage manager before subscribing to them, as either may appear after the HUD.
 * Health, experience, level and stage are redrawn on events, while Update reads the wallet, combat
 * power, shield and boss again each frame. The boss bar follows _trackedBoss, which BossScan sets
 * after a challenge and RedrawBossBar moves to the boss the hero last hit.
 */
#include "game/stage/HUDManager.h"

#include <algorithm>
#include <cmath>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Utf8.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/arena/RankingPanelUI.h"
#include "game/frame/GameInitializer.h"
#include "game/frame/NumberFormatter.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/ServerTimeManager.h"
#include "game/frame/SettingsPanelUI.h"
#include "game/hero/PlayerController.h"
#include "game/items/InventoryPanelUI.h"
#include "game/liveops/MailPanelUI.h"
#include "game/liveops/MailSystem.h"
#include "game/liveops/QuestPanelUI.h"
#include "game/liveops/TutorialQuestManager.h"
#include "game/modes/dungeon/DungeonListUI.h"
#include "game/modes/pantheon/PantheonPanelUI.h"
#include "game/progression/CharacterPanelUI.h"
#include "game/progression/ShrinePanelUI.h"
#include "game/shop/BattlePassPanelUI.h"
#include "game/shop/BattlePassSystem.h"
#include "game/shop/ShopPanelUI.h"
#include "game/skills/SkillPanelUI.h"
#include "game/stage/BossStageManager.h"
#include "game/stage/CameraController.h"
#include "game/stage/EnemyAI.h"
#include "game/stage/HelperPanelUI.h"
#include "game/stage/StageManager.h"
#include "rules/stage/StageScaling.h"

namespace ostras {
namespace {

// A button the scene leaves unset is skipped, so a screen may lack some of them.
void WireHud(const Ref<Button>& button, Component& owner, std::function<void()> action) {
    if (button) button->OnClick.Subscribe(&owner, std::move(action));
}

} // namespace

std::string HUDManager::ExpText(int64_t currentExp, int64_t expToNextLevel) {
    // A need of zero or less marks the level cap, and leaving here also keeps zero out of the
    // division below.
    if (expToNextLevel <= 0) return "MAX";
    // Experience beyond the need is held at 100: 1234 of 5000 reads 24.68%, and 6000 of 5000 reads
    // 100.00%.
    const double percent =
        std::min(100.0, static_cast<double>(currentExp) / static_cast<double>(expToNextLevel) * 100.0);
    return format::Number(percent, "0.00") + "%";
}

float HUDManager::ExpProgress(int64_t currentExp, int64_t expToNextLevel) {
    // The cap draws a full bar, to match the "MAX" of ExpText.
    if (expToNextLevel <= 0) return 1.0f;
    return Clamp01(static_cast<float>(static_cast<double>(currentExp) / static_cast<double>(expToNextLevel)));
}

std::string HUDManager::BossTimerText(float seconds) {
    // Rounding up keeps "0s" for a fight whose time is spent: 0.2 s left still reads "1s".
    return fmt::format("{}s", static_cast<int64_t>(std::ceil(seconds)));
}

Color HUDManager::BossTimerColor(float seconds) {
    // Compares the unrounded time, yet agrees with the text: 10.4 s reads "11s" in white, and the
    // red begins just as the text turns to "10s".
    return seconds <= BOSS_TIMER_URGENT_SECONDS ? BOSS_TIMER_URGENT : WHITE;
}

std::string HUDManager::ChapterLabel(std::string_view chapterName, std::string_view tierName) {
    std::string name(chapterName);
    if (name.empty()) name = tierName.empty() ? "Unknown" : std::string(tierName);
    // Without a tier the name stands alone, with no dash.
    return tierName.empty() ? name : fmt::format("{} - {}", tierName, name);
}

std::string HUDManager::StageLabel(int chapterIndex, int stageNumber) {
    // The index counts from 0 through all tiers and the label starts over every ten chapters:
    // index 13 with stage 7 gives "Stage 4 - 7".
    return fmt::format("Stage {} - {}", chapterIndex % 10 + 1, stageNumber);
}

std::optional<std::string> HUDManager::ClockLine(std::string_view announcement, bool synced, DateTime utcNow) {
    // An announcement wins over the time, even when the clock is synchronised.
    if (!announcement.empty()) return std::string(announcement);
    if (synced) return "Server time: " + format::Date(utcNow, "MMM dd, HH:mm") + " (UTC)";
    return std::nullopt;
}

std::string HUDManager::HealthText(float current, float max) {
    return NumberFormatter::Format(current) + "/" + NumberFormatter::Format(max);
}

void HUDManager::OnStart() {
    // The panels are tested or looked up at the press, not here, so one that is missing at that
    // moment makes the press do nothing.
    WireHud(tabQuests, *this, [this] {
        if (questPanel) questPanel->Open();
    });
    WireHud(tabSkills, *this, [this] {
        if (skillPanelRef) skillPanelRef->TogglePanel();
    });
    WireHud(tabCharacter, *this, [] {
        if (CharacterPanelUI* hero = CharacterPanelUI::Instance.Get()) hero->TogglePanel();
    });
    WireHud(tabInventory, *this, [this] {
        if (inventoryPanelRef) inventoryPanelRef->TogglePanel();
    });
    WireHud(tabSettings, *this, [] {
        if (auto* settings = World::FindFirst<SettingsPanelUI>(true)) settings->OpenPanel();
    });
    WireHud(autoToggleButton, *this, [this] { ToggleAuto(); });
    WireHud(bossButton, *this, [this] { ChallengeBoss(); });
    WireHud(cameraPresetButton, *this, [this] { CycleCamera(); });
    WireHud(menuButton, *this, [this] { ToggleMenu(); });
    WireHud(menuCloseButton, *this, [this] { CloseMenu(); });
    WireHud(helperPanelButton, *this, [] {
        if (auto* hub = World::FindFirst<HelperPanelUI>(true)) hub->TogglePanel();
    });
    WireHud(dungeonButton, *this, [this] {
        if (dungeonListRef) dungeonListRef->TogglePanel();
    });
    WireHud(shrineButton, *this, [] {
        if (auto* shrine = World::FindFirst<ShrinePanelUI>(true)) shrine->OpenPanel();
    });
    WireHud(tabMailButton, *this, [] {
        if (auto* mail = World::FindFirst<MailPanelUI>(true)) mail->Open();
    });
    WireHud(pantheonButton, *this, [this] {
        if (pantheonPanelUI) pantheonPanelUI->TogglePanel();
    });
    WireHud(tabShop, *this, [this] {
        if (shopPanelRef) shopPanelRef->TogglePanel();
    });
    WireHud(battlePassButton, *this, [this] {
        if (battlePassPanelUI) battlePassPanelUI->TogglePanel();
    });
    WireHud(menuRankingButton, *this, [this] {
        if (rankingPanelUI) rankingPanelUI->Open();
        CloseMenu();
    });
    if (auto passes = BattlePassSystem::Instance)
        passes->OnStateChanged.Subscribe(this, [this] { RefreshBattlePassDot(); });
    // Whatever the server announces is shown as it wrote it.
    if (serverTimeText) serverTimeText->style.markup = false;
    // These start hidden, whatever state the scene gives them.
    SetShown(menuPanel, false);
    SetShown(bossHpPanel, false);
    SetShown(maxStagePopup, false);
    RefreshMailDot();
    RefreshBattlePassDot();
    HideBossTimer();
    ClearMechanicNotes();
    RedrawClock();
    StartRoutine(HeroHookUp());
    StartRoutine(StageHookUp());
}

// Subscribes first and then draws once by hand, because a stage set before the subscription would
// otherwise not show until the next change.
Routine HUDManager::StageHookUp() {
    co_await WaitUntil([] { return static_cast<bool>(StageManager::Instance); });
    StageManager& stages = *StageManager::Instance;
    stages.OnStageChanged.Subscribe(this, [this](int chapter, int stage) { RedrawStage(chapter, stage); });
    // A win lets go of the boss and hides the timer; a loss also hides the bar and the notes,
    // through OnBossExit.
    stages.OnBossDefeated.Subscribe(this, [this] {
        _trackedBoss.Reset();
        HideBossTimer();
    });
    stages.OnBossFailed.Subscribe(this, [this] {
        _trackedBoss.Reset();
        OnBossExit();
    });
    RedrawStage(stages.CurrentChapterNumber(), stages.CurrentStageNumber());
    SetShown(bossHpPanel, false);
    co_await WaitUntil([] { return static_cast<bool>(PlayerController::Instance); });
    // The hero gets two more frames after it appears before its automatic-battle state is read for
    // the label.
    co_await WaitFrame();
    co_await WaitFrame();
    RefreshAutoToggle();
}

// The chapter number of the event goes unused: name, tier and index come from the current
// chapter's data. Without data, tier 0 and index 0 stand in and ChapterLabel fills the empty name.
void HUDManager::RedrawStage(int, int stageNumber) {
    const StageManager* stages = StageManager::Instance.Get();
    const ChapterDataSO* chapter = stages ? stages->CurrentChapterData() : nullptr;
    const int tier = chapter ? chapter->tierIndex : 0;
    ShowStage(chapter ? std::string_view(chapter->chapterName) : std::string_view(), StageScaling::GetTierName(tier),
              chapter ? chapter->chapterIndex : 0, stageNumber);
    // The bar must not go on following a boss of the stage just left.
    _trackedBoss.Reset();
}

void HUDManager::ChallengeBoss() {
    StageManager* stages = StageManager::Instance.Get();
    if (!stages) return;
    // On the last stage the press only shows the popup: no fight starts and the bar stays as it
    // is.
    if (stages->IsMaxStage()) {
        ShowMaxStagePopup();
        return;
    }
    stages->ChallengeBoss();
    // Comes after the challenge, so the full bar named "Boss" replaces whatever the challenge's
    // own events did to the bar.
    OnBossReset();
    // A scan left from an earlier press is stopped first, so two never compete for the bar.
    StopRoutine(_bossScan);
    _bossScan = StartRoutine(BossScan());
}

void HUDManager::CycleCamera() {
    CameraController* rig = World::FindFirst<CameraController>();
    if (!rig) return;
    rig->CyclePreset();
    // The preset index counts from 0 and the label from 1: index 0 reads "Cam 1".
    WriteText(cameraPresetLabel, fmt::format("Cam {}", rig->CurrentPresetIndex() + 1));
}

void HUDManager::RefreshBossButton() {
    const StageManager* stages = StageManager::Instance.Get();
    if (!bossButton || !stages) return;
    const BossStageManager* fight = BossStageManager::Instance.Get();
    // A fight may be known to either manager, so both are asked. A result still on screen counts
    // as fighting, which keeps a new challenge from starting beneath it.
    const bool fighting = stages->IsBossFight() || (fight && (fight->IsBossActive() || fight->IsResultShowing()));
    bossButton->Owner().SetActive(!fighting);
}

Routine HUDManager::BossScan() {
    // Looks once a frame for three seconds, since the boss may not exist yet when the challenge
    // returns. If none turns up, the bar stays full and named "Boss" until a hit names one in
    // RedrawBossBar.
    float left = 3.0f;
    while (left > 0.0f) {
        co_await WaitFrame();
        left -= Time::Delta();
        for (EnemyAI* enemy : World::FindAll<EnemyAI>()) {
            // The dead are passed over, so a fallen boss still in the scene is not taken for the
            // new one.
            if (enemy->Owner().tag != "Enemy" || enemy->IsDead() || !enemy->IsBoss()) continue;
            TrackBoss(enemy);
            if (bossHpSlider) bossHpSlider->fillAmount = 1.0f;
            co_return;
        }
    }
}

void HUDManager::TrackBoss(EnemyAI* boss) {
    _trackedBoss = boss;
    WriteText(bossNameText, boss && boss->baseData ? boss->baseData->enemyName : "Boss");
    // Both branches replace the notes, so those of the boss tracked before do not linger under a
    // new name.
    if (boss && boss->baseData && boss->baseData->HasMechanicNotes())
        ShowMechanicNotes(*boss->baseData->mechanicNotes);
    else
        ClearMechanicNotes();
}

void HUDManager::RedrawBossBar() {
    // A hidden panel means there is no bar to feed, so the rest is skipped.
    if (!bossHpPanel || !bossHpPanel->ActiveSelf()) return;
    if (const PlayerController* hero = PlayerController::Instance.Get()) {
        // With several bosses the bar moves to the one the hero last hit. A target that is not an
        // EnemyAI casts to null and changes nothing.
        auto* boss = dynamic_cast<EnemyAI*>(hero->LastHitBoss().Get());
        // Only a change of boss calls TrackBoss, as it rebuilds the note lines and would otherwise
        // do so every frame.
        if (boss && boss->IsBoss() && !boss->IsDead() && boss != _trackedBoss.Get()) TrackBoss(boss);
    }
    // Once the tracked boss is gone the bar keeps its last fill.
    if (_trackedBoss && bossHpSlider) bossHpSlider->fillAmount = _trackedBoss->HPPercent();
}

Routine HUDManager::HeroHookUp() {
    co_await WaitUntil([] { return static_cast<bool>(PlayerController::Instance); });
    PlayerController& hero = *PlayerController::Instance;
    hero.OnHealthChanged.Subscribe(this, [this](float current, float max) { ShowHealth(current, max); });
    // The event's own value is ignored: the text and the bar need the exact amounts, which are
    // read from the hero's stats.
    hero.OnExpChanged.Subscribe(this, [this](float) {
        if (const PlayerController* shown = PlayerController::Instance.Get())
            ShowExperience(shown->stats.currentExp, shown->stats.ExpToNextLevel());
    });
    hero.OnLevelUp.Subscribe(this, [this](int level) {
        ShowLevel(level);
        log::Info("[Level Up] Reached level {}!", level);
    });
    hero.OnAutoAttackChanged.Subscribe(this, [this](bool) { RefreshAutoToggle(); });
    // The restore writes the record into the hero over its first frames; a scene without one gives it three.
    if (const GameInitializer* restore = World::FindFirst<GameInitializer>()) {
        // The wait holds a Ref, so a restore destroyed before it finishes ends the wait instead of
        // blocking it for good.
        co_await WaitUntil([initializer = Ref<const GameInitializer>(restore)] {
            return !initializer || initializer->IsInitialized();
        });
    } else {
        for (int frame = 0; frame < 3; ++frame) co_await WaitFrame();
    }
    // Drawn only now, because before the restore ends the stats may not yet hold the saved values.
    DrawHero();
    RefreshAutoToggle();
    RefreshTutorialLocks();
    if (auto tutorial = TutorialQuestManager::Instance)
        tutorial->OnTutorialStateChanged.Subscribe(this, [this] { RefreshTutorialLocks(); });
    if (auto mail = MailSystem::Instance) {
        mail->OnMailChanged.Subscribe(this, [this] { RefreshMailDot(); });
        StartRoutine(MailPoll());
    }
}

Routine HUDManager::MailPoll() {
    if (const GameInitializer* restore = World::FindFirst<GameInitializer>()) {
        co_await WaitUntil([initializer = Ref<const GameInitializer>(restore)] {
            return !initializer || initializer->IsInitialized();
        });
    }
    co_await WaitRealSeconds(MAIL_FIRST_LOAD_SECONDS);
    const Ref<MailSystem> mail = MailSystem::Instance;
    while (true) {
        // The loop does not wait for the answer: the next load is asked for 60 s after this one,
        // whether or not it has come back.
        if (mail)
            mail->LoadInbox([hud = Ref<HUDManager>(this)] {
                if (hud) hud->RefreshMailDot();
            });
        co_await WaitRealSeconds(MAIL_POLL_SECONDS);
    }
}

void HUDManager::RefreshMailDot() {
    const MailSystem* mail = MailSystem::Instance.Get();
    SetShown(mailDot, mail && (mail->HasUnread() || mail->HasClaimable()));
}

void HUDManager::RefreshBattlePassDot() {
    const BattlePassSystem* passes = BattlePassSystem::Instance.Get();
    SetShown(battlePassNotificationDot, passes && passes->HasAnyClaimable());
}

// One full draw for values that otherwise change only on events; gold, diamonds and combat power
// are left to Update.
void HUDManager::DrawHero() {
    const PlayerController* hero = PlayerController::Instance.Get();
    if (!hero) return;
    SetHeroName(hero->stats.heroName);
    ShowLevel(hero->stats.level);
    ShowExperience(hero->stats.currentExp, hero->stats.ExpToNextLevel());
    ShowHealth(hero->stats.currentHP, hero->stats.maxHP);
}

void HUDManager::ShowLevel(int level) {
    WriteText(levelText, fmt::format("Lv.{}", level));
}

void HUDManager::ToggleAuto() {
    PlayerController* hero = PlayerController::Instance.Get();
    if (!hero) return;
    hero->ToggleAutoAttack();
    RefreshAutoToggle();
    // The hint goes once the hero fights on its own; switching back to manual leaves it as it is.
    if (hero->autoAttack && autoTutorialPanel && autoTutorialPanel->ActiveSelf()) autoTutorialPanel->SetActive(false);
}

void HUDManager::RefreshAutoToggle() {
    const PlayerController* hero = PlayerController::Instance.Get();
    if (!hero) return;
    WriteText(autoToggleLabel, hero->autoAttack ? "AUTO" : "MANUAL");
    if (autoToggleIcon) autoToggleIcon->color = hero->autoAttack ? autoOnColor : autoOffColor;
}

void HUDManager::RefreshTutorialLocks() {
    const TutorialQuestManager* tutorial = TutorialQuestManager::Instance.Get();
    // Without a tutorial there is nothing to unlock, so the shrine counts as open.
    if (shrineButton)
        SetShown(Ref<Object>(shrineButton->Owner()), !tutorial || tutorial->IsFeatureUnlocked(TutorialFeature::Shrine));
}

void HUDManager::CheckAutoTutorial() {
    if (!autoTutorialPanel) return;
    const PlayerSaveData* record = SaveSystem::Instance ? SaveSystem::Instance->CurrentData() : nullptr;
    // No save record is treated like a new player's: the hint shows.
    autoTutorialPanel->SetActive(!record || !record->autoTutorialDone);
    RefreshAutoToggle();
}

void HUDManager::Update() {
    const PlayerController* hero = PlayerController::Instance.Get();
    // Without a hero the whole redraw stops, the clock and the boss button included.
    if (!hero) return;
    if (shieldSlider) {
        // The shield's bar may sit inside a larger group; when no group is set, the bar's own
        // object is switched.
        Object& root = shieldRoot ? *shieldRoot : shieldSlider->Owner();
        const bool shielded = hero->stats.HasShield();
        // The object is switched only when the shield comes or goes, while the fill is written
        // each frame it lasts.
        if (shielded != _shieldShown) {
            _shieldShown = shielded;
            root.SetActive(shielded);
        }
        if (shielded) shieldSlider->fillAmount = hero->stats.ShieldFraction();
    }
    _timeUpdateTimer -= Time::Delta();
    // The timer starts at zero, so the first update with a hero redraws the clock at once, then
    // about once a second.
    if (_timeUpdateTimer <= 0.0f && serverTimeText) {
        _timeUpdateTimer = CLOCK_REDRAW_SECONDS;
        RedrawClock();
    }
    // Rewritten each frame, so code that changes the wallet or the combat power need not tell the
    // HUD.
    WriteText(goldText, NumberFormatter::Format(hero->stats.gold));
    WriteText(diamondText, NumberFormatter::Format(hero->stats.diamond));
    WriteText(combatPowerText, NumberFormatter::Format(hero->stats.CombatPower()));
    RefreshBossButton();
    RedrawBossBar();
}

void HUDManager::RedrawClock() {
    const ServerTimeManager* clock = ServerTimeManager::Instance.Get();
    if (!clock || !serverTimeText) return;
    // With neither an announcement nor a synchronised clock there is no line, and the text keeps
    // what it last showed.
    if (auto line = ClockLine(clock->Announcement(), clock->IsSynced(), clock->UtcNow())) {
        // Markup is turned off before the text is set, so tags in an announcement print as plain
        // characters.
        serverTimeText->style.markup = false;
        serverTimeText->SetText(*line);
    }
}

void HUDManager::SetHeroName(std::string_view name) {
    if (!nameText) return;
    // Keeps a name that contains markup characters from being read as formatting.
    nameText->style.markup = false;
    nameText->SetText(name);
}

void HUDManager::SetHeroAvatar(std::string_view icon) {
    if (heroAvatar) heroAvatar->SetIcon(icon);
}

void HUDManager::SetBossTimer(float seconds) {
    if (!bossTimerText) return;
    // Each call shows the timer again, so HideBossTimer has to come after the last one.
    bossTimerText->Owner().SetActive(true);
    bossTimerText->SetText(BossTimerText(seconds));
    bossTimerText->color = BossTimerColor(seconds);
}

void HUDManager::HideBossTimer() {
    if (bossTimerText) bossTimerText->Owner().SetActive(false);
}

// Leaves the timer alone: it appears with the first SetBossTimer of the fight.
void HUDManager::OnBossReset() {
    SetShown(bossHpPanel, true);
    if (bossHpSlider) bossHpSlider->fillAmount = 1.0f;
    WriteText(bossNameText, "Boss");
    ClearMechanicNotes();
}

void HUDManager::OnNextStageBoss() {
    OnBossReset();
}

// Does not let go of _trackedBoss; hiding the panel is enough to stop RedrawBossBar from reading
// it.
void HUDManager::OnBossExit() {
    SetShown(bossHpPanel, false);
    HideBossTimer();
    ClearMechanicNotes();
}

void HUDManager::ToggleMenu() {
    if (!menuPanel) return;
    if (menuPanel->ActiveSelf()) {
        // Goes through CloseMenu so that the list of dungeons closes along with the menu.
        CloseMenu();
    } else {
        menuPanel->SetActive(true);
    }
}

void HUDManager::CloseMenu() {
    SetShown(menuPanel, false);
    if (dungeonListRef) dungeonListRef->ClosePanel();
}

void HUDManager::ClearMechanicNotes() {
    if (Object* container = bossMechanicContainer.Get())
        for (int i = container->ChildCount() - 1; i >= 0; --i) {
            // Runs from the last child to the first, so a removal cannot shift the indexes still
            // to visit. Each line is hidden before it is destroyed, so it does not show beside new
            // ones should the removal come later.
            container->Child(i).SetActive(false);
            Destroy(container->Child(i));
        }
    SetShown(bossMechanicPanel, false);
}

void HUDManager::ShowMechanicNotes(const std::vector<std::string>& notes) {
    // Clears before the checks below, so old notes go even when new ones cannot be drawn.
    ClearMechanicNotes();
    Object* container = bossMechanicContainer.Get();
    if (!container || !bossMechanicPanel || !bossMechanicLine) return;
    bool any = false;
    for (const std::string& note : notes) {
        // Trimming serves only the blank test; the note is written as it came. Of "", "  " and
        // "Leaps", only the last makes a line.
        if (utf8::Trimmed(note).empty() || !bossMechanicLine) continue;
        Object& line = bossMechanicLine(*container);
        line.SetActive(true);
        any = true;
        if (auto* text = line.GetInChildren<Text>(true)) {
            text->SetText(note);
        } else {
            log::Warning("[HUD] A line of the boss's notes has no text to write into");
        }
    }
    // When every note was blank no line was made, and the panel stays hidden.
    SetShown(bossMechanicPanel, any);
}

void HUDManager::ShowStage(std::string_view chapterName, std::string_view tierName, int chapterIndex, int stageNumber) {
    WriteText(chapterNameLabel, ChapterLabel(chapterName, tierName));
    WriteText(stageNumberLabel, StageLabel(chapterIndex, stageNumber));
}

void HUDManager::ShowHealth(float current, float max) {
    // A maximum of zero draws an empty bar instead of dividing by it. Health above the maximum
    // fills the bar and no more, while the text still gives the real numbers.
    if (hpSlider) hpSlider->fillAmount = max > 0.0f ? Clamp01(current / max) : 0.0f;
    WriteText(hpText, HealthText(current, max));
}

void HUDManager::ShowExperience(int64_t currentExp, int64_t expToNextLevel) {
    if (expSlider) expSlider->fillAmount = ExpProgress(currentExp, expToNextLevel);
    WriteText(expText, ExpText(currentExp, expToNextLevel));
}

void HUDManager::ShowMaxStagePopup() {
    if (!maxStagePopup) return;
    maxStagePopup->SetActive(true);
    // Each press keeps it up for its full time again.
    StopRoutine(_maxStageHide);
    // Captures the popup by Ref, not the HUD, and tests it because it may be gone when the time is
    // up.
    _maxStageHide = CallLater(MAX_STAGE_POPUP_SECONDS, [popup = maxStagePopup] {
        if (popup) popup->SetActive(false);
    });
}

} // namespace ostras
