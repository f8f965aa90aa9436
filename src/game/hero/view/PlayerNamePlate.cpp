/*
 * Fills a name plate with name, title and health, either for the hero or for an arena opponent. A
 * hero's plate waits for the hero, then redraws on title, awakening and health events. BindToGhost
 * switches the plate to an opponent for good: it drops those subscriptions, and LateUpdate then
 * polls the opponent's health each frame. `_isGhostPlate` decides between the two, and is tested
 * again after the waits because binding can happen during them.
 */
#include "game/hero/view/PlayerNamePlate.h"

#include <algorithm>
#include <string>

#include "engine/render/WorldCanvas.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/arena/GhostPlayerAI.h"
#include "game/frame/NumberFormatter.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/RageSystem.h"
#include "game/progression/AwakeningSystem.h"
#include "game/progression/TitleSystem.h"

namespace ostras {
namespace {

void PlateText(const Ref<Text>& text, std::string_view words) {
    if (!text) return;
    // Markup is off so that a name containing tag characters shows as written.
    text->style.markup = false;
    text->SetText(words);
}

} // namespace

float PlayerNamePlate::Fraction(float current, float max) {
    if (max <= 0.0f) return 0.0f;
    const float share = current / max;
    // The comparison is written so that a NaN share also falls to 0; 150 of 100 gives 1, and a
    // negative health gives 0.
    return share >= 0.0f ? std::min(share, 1.0f) : 0.0f;
}

void PlayerNamePlate::OnCreate() {
    _anchor = Owner().Get<WorldAnchor>();
}

void PlayerNamePlate::OnStart() {
    // An opponent's plate hears nothing of the hero.
    if (_isGhostPlate) return;
    if (TitleSystem* titles = TitleSystem::Instance.Get())
        titles->OnTitleChanged.Subscribe(this, [this] { RefreshName(); });
    if (AwakeningSystem* awakening = AwakeningSystem::Instance.Get())
        awakening->OnAwakeningChanged.Subscribe(this, [this] { RefreshName(); });
    StartRoutine(SetUpRoutine());
}

Routine PlayerNamePlate::SetUpRoutine() {
    co_await WaitUntil([] { return static_cast<bool>(PlayerController::Instance); });
    // A plate bound to an opponent meanwhile follows the opponent alone.
    if (_isGhostPlate) co_return;
    // From here damage and healing reach the bar by event; the RefreshHP at the end of the routine
    // draws the value held before any event.
    PlayerController::Instance->OnHealthChanged.Subscribe(
        this, [this](float current, float max) { RefreshHP(current, max); });
    // The awakening rank decides the titles owned; it is given a moment to come up.
    for (double waited = 0.0; !AwakeningSystem::Instance && waited < AWAKENING_WAIT_SECONDS; waited += Time::Delta())
        co_await WaitFrame();
    // The hero's name comes from its record, which the restore writes in after the first frame.
    co_await WaitFrame();
    // Binding during the waits has already removed the health subscription and drawn the opponent,
    // so the hero's values must not be written over it.
    if (_isGhostPlate) co_return;
    RefreshName();
    RefreshHP();
}

void PlayerNamePlate::RefreshName() {
    if (_isGhostPlate) {
        PlateText(titleText, _ghostTitle);
        if (titleText) titleText->color = _ghostTitleColor;
        PlateText(nameText, _ghostName);
        return;
    }
    const PlayerController* hero = PlayerController::Instance.Get();
    PlateText(nameText, hero ? std::string_view(hero->stats.heroName) : NO_HERO_NAME);
    // The god form's title, while it lasts, over any title of the hero's own.
    const RageSystem* rage = RageSystem::Instance.Get();
    const bool god = rage && rage->IsGodForm();
    const TitleSystem* titles = TitleSystem::Instance.Get();
    if (god) {
        PlateText(titleText, GOD_FORM_TITLE);
    } else {
        PlateText(titleText, titles ? titles->ActiveTitleName() : std::string(NO_TITLE));
    }
    if (titleText) titleText->color = god ? GOD_FORM_TITLE_COLOR : titles ? titles->ActiveTitleColor() : WHITE;
}

void PlayerNamePlate::RefreshHP() {
    if (_isGhostPlate) {
        // Once the opponent is gone its ref is empty and the bar keeps the last values drawn.
        if (const GhostPlayerAI* ghost = _ghost.Get()) RefreshHP(ghost->CurrentHP(), ghost->MaxHP());
        return;
    }
    if (const PlayerController* hero = PlayerController::Instance.Get())
        RefreshHP(hero->stats.currentHP, hero->stats.maxHP);
}

void PlayerNamePlate::RefreshHP(float current, float max) {
    if (hpBarFill) hpBarFill->fillAmount = Fraction(current, max);
    if (hpText) hpText->SetText(NumberFormatter::Format(current) + "/" + NumberFormatter::Format(max));
}

void PlayerNamePlate::BindToGhost(GhostPlayerAI& ghost, std::string_view displayName, std::string_view title,
                                  Color titleColor) {
    _ghost = &ghost;
    // Set before the refreshes below, which would otherwise draw the hero.
    _isGhostPlate = true;
    // The texts are copied because RefreshName may read them long after the caller's views have
    // ended.
    _ghostName = displayName.empty() ? std::string(NO_OPPONENT_NAME) : std::string(displayName);
    _ghostTitle = title.empty() ? std::string(NO_TITLE) : std::string(title);
    _ghostTitleColor = titleColor;
    ForgetHero();
    RefreshName();
    RefreshHP();
}

// Covers a plate bound after OnStart or the routine has subscribed; otherwise the hero's health
// events would write to the opponent's bar.
void PlayerNamePlate::ForgetHero() {
    if (TitleSystem* titles = TitleSystem::Instance.Get()) titles->OnTitleChanged.UnsubscribeAll(*this);
    if (AwakeningSystem* awakening = AwakeningSystem::Instance.Get())
        awakening->OnAwakeningChanged.UnsubscribeAll(*this);
    if (PlayerController* hero = PlayerController::Instance.Get()) hero->OnHealthChanged.UnsubscribeAll(*this);
}

void PlayerNamePlate::LateUpdate() {
    // The world canvas places the plate over its point after this, so it follows in the same frame.
    if (!_anchor) return;
    if (_isGhostPlate) {
        if (GhostPlayerAI* ghost = _ghost.Get()) {
            // The target is set again each frame, so the plate picks up a hero or opponent
            // whenever one appears; with none, the anchor keeps its last target.
            _anchor->follow = &ghost->Owner();
            RefreshHP(ghost->CurrentHP(), ghost->MaxHP());
        }
        _anchor->offset = offset;
        return;
    }
    if (const PlayerController* hero = PlayerController::Instance.Get()) _anchor->follow = &hero->Owner();
    _anchor->offset = offset;
}

} // namespace ostras
