/*
 * Fills the panel that closes a run and takes the player back to the play scene. The panel is
 * hidden on creation; the run calls Show once its submission is settled, and the first Show wires
 * the exit button. Exit prefers the run's own ExitToPlay, which also saves.
 */
#include "game/guild/GuildBossResultUI.h"

#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/NumberFormatter.h"
#include "game/guild/GuildBossGameManager.h"
#include "rules/guild/GuildRecords.h"

namespace ostras {
namespace {

/// Shows or hides the line a figure stands in, with its icon and name; the figure alone without a line.
void ShowResultLineOf(const Ref<Text>& text, bool shown) {
    if (!text) return;
    Object& figure = text->Owner();
    // The whole parent is switched, so whatever else stands under it disappears with the figure.
    Object* line = figure.Parent();
    (line ? *line : figure).SetActive(shown);
}

} // namespace

void GuildBossResultUI::OnCreate() {
    Instance = this;
    SetShown(panel, false);
}

void GuildBossResultUI::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

bool GuildBossResultUI::IsShown() const {
    return panel && panel->ActiveSelf();
}

void GuildBossResultUI::Show(bool submitted, int64_t damage, const GuildBossStateResponse* state) {
    if (!_wired && exitButton) {
        exitButton->OnClick.Subscribe(this, [this] { Exit(); });
        _wired = true;
    }
    SetShown(panel, true);

    // The state may be null, so each read of it below depends on this flag.
    const bool recorded = submitted && state;
    WriteText(titleText, recorded && state->boss.killed ? titleKilled : titleNormal);
    WriteText(damageText, NumberFormatter::Format(damage));
    ShowResultLineOf(contributionText, recorded);
    if (recorded) WriteText(contributionText, "+" + NumberFormatter::Format(state->contributionGained));
    ShowResultLineOf(bossHpText, recorded);
    if (recorded)
        WriteText(bossHpText, NumberFormatter::Format(state->boss.RemainingHp()) + " / " +
                                  NumberFormatter::Format(state->boss.MaxHp()));
    SetShown(notRecordedWarning, !submitted);
}

void GuildBossResultUI::Exit() {
    // The run found here is kept for later calls.
    if (!gameManager) gameManager = World::FindFirst<GuildBossGameManager>();
    if (GuildBossGameManager* run = gameManager.Get()) {
        run->ExitToPlay();
        return;
    }
    log::Warning("[GuildBoss] no GuildBossGameManager found — loading PlayScene directly.");
    // This way resets the time scale and loads the scene as ExitToPlay does, but saves nothing.
    Time::SetScale(1.0f);
    World::LoadScene(std::string(GuildBossGameManager::RETURN_SCENE));
}

} // namespace ostras
