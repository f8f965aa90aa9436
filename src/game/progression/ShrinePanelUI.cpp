/*
 * Reads the shrine's state and writes it into a window's texts, bar and badge. Refresh redraws
 * everything on the shrine's event, on opening and after the activate button is pressed, while
 * Update redraws just the timer as long as the window is open. The shrine is looked up on each
 * use, and a missing one is drawn as level 0 and inactive. _changed holds the event subscription,
 * with 0 for none.
 */
#include "game/progression/ShrinePanelUI.h"

#include <string>

#include "base/Format.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/ShrineSystem.h"

namespace ostras {
namespace {

constexpr Color SHRINE_PERMANENT{1.0f, 0.8f, 0.2f, 1.0f};
constexpr Color SHRINE_INACTIVE{0.5f, 0.5f, 0.5f, 1.0f};
constexpr Color SHRINE_ENDING{1.0f, 0.3f, 0.3f, 1.0f};
/// Under ten minutes left, the timer turns red.
constexpr float SHRINE_ENDING_SECONDS = 600.0f;

} // namespace

void ShrinePanelUI::OnCreate() {
    Bind();
}

void ShrinePanelUI::OnEnable() {
    Bind();
    // The id stays 0 when there is no shrine yet, so a later call tries again; any other value
    // keeps the call from OpenPanel from subscribing twice.
    if (_changed == 0) {
        if (ShrineSystem* shrine = ShrineSystem::Instance.Get())
            _changed = shrine->OnShrineChanged.Subscribe(this, [this] { Refresh(); });
    }
}

void ShrinePanelUI::OnDisable() {
    if (ShrineSystem* shrine = ShrineSystem::Instance.Get()) shrine->OnShrineChanged.Unsubscribe(_changed);
    // Cleared even when the shrine is gone, so that the next enable subscribes afresh.
    _changed = 0;
}

void ShrinePanelUI::Bind() {
    // OnCreate and OnEnable both call this. Without the flag the handlers would pile up and one
    // press would run Activate several times.
    if (_wired) return;
    _wired = true;
    if (activateButton)
        activateButton->OnClick.Subscribe(this, [this] {
            if (ShrineSystem* shrine = ShrineSystem::Instance.Get()) shrine->Activate();
            // Activate may return early without raising the event, so the window is redrawn here
            // in either case.
            Refresh();
        });
    if (closeButton) closeButton->OnClick.Subscribe(this, [this] { ClosePanel(); });
}

bool ShrinePanelUI::IsOpen() const {
    return panel && panel->ActiveInHierarchy();
}

void ShrinePanelUI::OpenPanel() {
    SetShown(panel, true);
    // The shrine may have joined the scene after this panel woke.
    if (_changed == 0 && IsActiveAndEnabled()) OnEnable();
    Refresh();
}

void ShrinePanelUI::ClosePanel() {
    SetShown(panel, false);
}

void ShrinePanelUI::Update() {
    if (IsOpen()) RefreshTimer();
}

void ShrinePanelUI::Refresh() {
    const ShrineSystem* shrine = ShrineSystem::Instance.Get();
    const int level = shrine ? shrine->Level() : 0;
    const bool max = shrine && shrine->IsMaxLevel();
    const int current = shrine ? shrine->CurrentExp() : 0;
    const int required = shrine ? shrine->ExpToNextLevel() : ShrineSystem::GetExpRequired(0);
    const bool active = shrine && shrine->IsActive();

    WriteText(levelText, format::Fill("Level {0}", {level}));
    // At the highest level the required experience is −1, so the maximum is decided before any
    // division.
    if (expFill)
        expFill->fillAmount = max            ? 1.0f
                              : required > 0 ? static_cast<float>(current) / static_cast<float>(required)
                                             : 0.0f;
    WriteText(expText, max ? std::string("MAX") : format::Fill("{0} / {1}", {current, required}));
    // The button shows only while the shrine is inactive. Equal values mean it is in the wrong
    // state, so it is switched only when it has to be.
    if (activateButton && activateButton->Owner().ActiveSelf() == active) activateButton->Owner().SetActive(!active);
    RefreshTimer();

    const std::string suffix = active ? "" : " (Inactive)";
    const float attack = shrine ? shrine->AttackBonus() : 0.0f;
    const float hp = shrine ? shrine->HPBonus() : 0.0f;
    // Percentages are made in float before they are formatted, so that they round as the bonus reads.
    const float penetration = (shrine ? shrine->PenetrationBonus() : 0.0f) * 100.0f;
    const float defense = (shrine ? shrine->DefenseBonus() : 0.0f) * 100.0f;
    // Attack and HP read as factors on top of 1: a bonus of 0.07 shows as x1.07. An inactive
    // shrine gives 0, hence x1.00 with the suffix.
    WriteText(attackText, format::Fill("ATK x{0:F2}{1}", {1.0f + attack, suffix}));
    WriteText(hpText, format::Fill("HP x{0:F2}{1}", {1.0f + hp, suffix}));
    WriteText(penetrationText,
              format::Fill("Armor Pen +{0:F0}%\nMagic Pen +{1:F0}%{2}", {penetration, penetration, suffix}));
    WriteText(defenseText, format::Fill("DEF +{0:F0}%\nMRES +{1:F0}%{2}", {defense, defense, suffix}));
    SetShown(lifetimeBadge, shrine && shrine->HasLifetimePass());
}

void ShrinePanelUI::RefreshTimer() {
    if (!timerText) return;
    const ShrineSystem* shrine = ShrineSystem::Instance.Get();
    // The pass must be tested first: the remaining time is then the largest float, which does not
    // fit the integer cast below.
    if (shrine && shrine->HasLifetimePass()) {
        timerText->SetText("Permanent");
        timerText->color = SHRINE_PERMANENT;
        return;
    }
    if (!shrine || !shrine->IsActive()) {
        timerText->SetText("Inactive");
        timerText->color = SHRINE_INACTIVE;
        return;
    }
    const float remaining = shrine->RemainingSeconds();
    const auto seconds = static_cast<int64_t>(remaining);
    // Fractions of a second are dropped: 3725.9 seconds read 01:02:05.
    timerText->SetText(format::Fill("{0:D2}:{1:D2}:{2:D2}", {seconds / 3600, seconds / 60 % 60, seconds % 60}));
    timerText->color = remaining < SHRINE_ENDING_SECONDS ? SHRINE_ENDING : WHITE;
}

} // namespace ostras
