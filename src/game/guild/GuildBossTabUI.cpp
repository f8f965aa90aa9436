/*
 * Shows the guild's boss state and turns the tab's buttons into requests. Each time the tab is
 * enabled it fetches the state; a fetch or sweep reply goes through Apply, which stores it in
 * _state and redraws everything, while a claim's reply goes through ApplyClaim and redraws the
 * milestones alone. A fight hands its numbers to GuildBossGameManager's statics and changes the
 * scene. When a sweep or claim fails, the tab shows the error and fetches again, so that it
 * returns to what the server holds.
 */
#include "game/guild/GuildBossTabUI.h"

#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frame/NumberFormatter.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/guild/GuildBossGameManager.h"
#include "game/guild/GuildBossMilestoneUI.h"
#include "game/guild/GuildConfirmPopupUI.h"
#include "game/guild/GuildJson.h"
#include "game/guild/GuildManager.h"
#include "game/guild/GuildMemberRowUI.h"
#include "game/guild/GuildPanelUI.h"
#include "game/guild/GuildRows.h"

namespace ostras {

void GuildBossTabUI::OnEnable() {
    Wire();
    Fetch();
}

void GuildBossTabUI::Wire() {
    // OnEnable comes here at every opening; without the flag each one would add another handler,
    // and a single click would run them all.
    if (_wired) return;
    _wired = true;
    if (fightButton)
        fightButton->OnClick.Subscribe(this, [this] { OnFight(); });
    else
        log::Error("[GuildBoss] GuildBossTabUI: fightButton is not assigned.");
    if (sweepButton) sweepButton->OnClick.Subscribe(this, [this] { OnSweep(); });
}

void GuildBossTabUI::Fetch() {
    Ref<GuildManager> guild = GuildManager::Instance;
    if (!guild) {
        log::Error("[GuildBoss] The guild service is missing; the boss cannot be fetched.");
        return;
    }
    SetShown(loadingOverlay, true);
    // The service outlives the window, so its answer may come to a tab that is gone.
    Ref<GuildBossTabUI> self = this;
    guild->FetchBoss([self](const GuildBossStateResponse* reply, const GuildErrorResponse* error) {
        if (!self) return;
        // Taken away before the outcome is looked at, so a failed fetch uncovers the tab as well.
        SetShown(self->loadingOverlay, false);
        if (reply) {
            self->Apply(reply);
            return;
        }
        log::Warning("[GuildBoss] state fetch failed: {}", error ? error->error : std::string());
        self->Inform(GuildJson::ErrorText(error));
    });
}

void GuildBossTabUI::Apply(const GuildBossStateResponse* reply) {
    if (!reply) return;
    GuildBossStateResponse next = *reply;
    if (_state) {
        // A reply may leave out what does not change within the week; the tab keeps what it was last told.
        if (!next.milestones) {
            // The reward is kept together with its list: when the list is missing, the reply's own
            // milestoneReward is overwritten too.
            next.milestones = _state->milestones;
            next.milestoneReward = _state->milestoneReward;
        }
        if (!next.fight) next.fight = _state->fight;
    }
    // Stored before the drawing, since the Draw methods read _state. DrawBoss, DrawMilestones and
    // DrawBoard do so without a check and may be called only once a state is held.
    _state = std::move(next);
    DrawBoss();
    DrawAttempts();
    DrawMilestones();
    DrawBoard();
}

void GuildBossTabUI::ApplyClaim(const GuildBossStateResponse& reply) {
    if (!_state) return;
    // Only these two fields are taken over; boss HP, attempts and members stay as last told,
    // whatever the claim's reply says of them.
    _state->claimed = reply.claimed;
    _state->contribution = reply.contribution;
    DrawMilestones();
}

void GuildBossTabUI::DrawBoss() {
    const GuildBossInfo& boss = _state->boss;
    WriteText(bossNameText, bossDisplayName);
    const double fraction = boss.HpFraction();
    if (bossHpFill) bossHpFill->fillAmount = static_cast<float>(fraction);
    if (Slider* slider = bossHpSlider.Get()) {
        slider->min = 0.0f;
        slider->max = 1.0f;
        // Set without notifying, so that drawing the bar does not pass for the player moving it.
        slider->SetValueWithoutNotify(static_cast<float>(fraction));
    }
    if (!bossHpFill && !bossHpSlider)
        log::Warning("[GuildBoss] neither bossHpFill nor bossHpSlider is assigned — the boss HP bar will not move.");
    WriteText(bossHpText, NumberFormatter::Format(boss.RemainingHp()) + " / " + NumberFormatter::Format(boss.MaxHp()));
    SetShown(defeatedMarker, boss.killed);
    WriteText(myDamageText, NumberFormatter::Format(_state->MyDamage()));
}

void GuildBossTabUI::DrawAttempts() {
    if (!_state) return;
    WriteText(attemptsText, fmt::format("Attempts today: {}/{}", _state->attemptsUsed, _state->attemptsPerDay));
    // _busy is set while a sweep is on its way. Both buttons wait for it, because a fight and a
    // sweep draw on the same daily attempts.
    SetUsable(fightButton, _state->AttemptsLeft() > 0 && !_busy);
    SetUsable(sweepButton, _state->CanSweep() && !_busy);
    const int64_t last = _state->LastDamage();
    WriteText(sweepHintText,
              last <= 0 ? std::string("Fight once to unlock") : "Repeats " + NumberFormatter::Format(last));
}

void GuildBossTabUI::DrawMilestones() {
    const size_t count = _state->milestones ? _state->milestones->size() : 0;
    for (size_t i = 0; i < milestoneNodes.size(); ++i) {
        GuildBossMilestoneUI* node = milestoneNodes[i].Get();
        if (!node) continue;
        // With five nodes and three milestones, nodes 0 to 2 are bound and 3 and 4 hidden.
        // Milestones beyond the last node are not drawn.
        const bool shown = i < count;
        node->Owner().SetActive(shown);
        if (!shown) continue;
        const auto index = static_cast<int32_t>(i);
        node->Bind(index, (*_state->milestones)[i], _state->milestoneReward, _state->IsUnlocked(index),
                   _state->IsClaimed(index), [this](int32_t claimed) { OnClaim(claimed); });
    }
}

void GuildBossTabUI::DrawBoard() {
    const std::vector<GuildMemberInfo> none;
    // Both choices are named objects, so the reference binds to the list itself and nothing is
    // copied.
    const std::vector<GuildMemberInfo>& members = _state->members ? *_state->members : none;
    const size_t shown = ShowGuildRows(_rows, members.size(), memberContent.Get(), memberRowTemplate);
    // These pointers lead into _state, which the next Apply replaces; its redraw then binds the
    // shown rows anew.
    for (size_t i = 0; i < shown; ++i) _rows[i]->BindDamage(&members[i]);
}

void GuildBossTabUI::OnFight() {
    if (!_state || _state->AttemptsLeft() <= 0) return;
    // The attempt is spent when the run's damage is submitted; the next reply says so.
    const GuildBossFightInfo fight = _state->fight.value_or(GuildBossFightInfo{});
    // The statics must be written before the scene loads, since the run reads its length and the
    // boss's name when it starts. Without fight numbers from the server, the defaults of
    // GuildBossFightInfo are used.
    GuildBossGameManager::FightSeconds = fight.seconds;
    GuildBossGameManager::HitPercentMaxHp = fight.hitPercentMaxHp;
    GuildBossGameManager::BossDisplayName = bossDisplayName;
    // The run rebuilds the hero from the save record, so the save has to come before the scene
    // change.
    PlayerInitHelper::SaveBeforeTransition();
    Time::SetScale(1.0f);
    World::LoadScene(std::string(BOSS_SCENE));
}

void GuildBossTabUI::OnSweep() {
    if (!GuildManager::Instance || !_state || !_state->CanSweep()) return;
    const std::string question =
        "Sweep for " + NumberFormatter::Format(_state->LastDamage()) + " damage?\n\nThis uses one attempt.";
    GuildConfirmPopupUI* popup = root ? root->ConfirmPopup() : nullptr;
    // Without a panel or its popup there is nobody to ask, and the sweep goes ahead at once.
    if (!popup) {
        Sweep();
        return;
    }
    Ref<GuildBossTabUI> self = this;
    popup->Show(
        question,
        [self] {
            if (self) self->Sweep();
        },
        "Sweep");
}

void GuildBossTabUI::Sweep() {
    Ref<GuildManager> guild = GuildManager::Instance;
    // Checked here as well as on the buttons, so that a confirmation given while a sweep is on its
    // way sends no second one.
    if (!guild || _busy) return;
    _busy = true;
    DrawAttempts();
    Ref<GuildBossTabUI> self = this;
    guild->SweepBoss([self](const GuildBossStateResponse* reply, const GuildErrorResponse* error) {
        if (!self) return;
        // Cleared before the redraw, which reads it. On failure this gives the buttons back even
        // if the fetch that follows fails too.
        self->_busy = false;
        self->DrawAttempts();
        if (!reply) {
            self->Inform(GuildJson::ErrorText(error));
            self->Fetch();
            return;
        }
        self->Apply(reply);
    });
}

void GuildBossTabUI::OnClaim(int32_t index) {
    Ref<GuildManager> guild = GuildManager::Instance;
    if (!guild || !_state) return;
    Ref<GuildBossMilestoneUI> node;
    // The sign is checked before the cast: -1, the index of a node never bound, would otherwise
    // turn into a huge size_t.
    if (index >= 0 && static_cast<size_t>(index) < milestoneNodes.size())
        node = milestoneNodes[static_cast<size_t>(index)];
    if (node) node->SetBusy(true);
    Ref<GuildBossTabUI> self = this;
    guild->ClaimBossMilestone(index,
                              [self, node](const GuildBossStateResponse* reply, const GuildErrorResponse* error) {
                                  // The node has a reference of its own and is released first,
                                  // whether or not the tab is still there. After a success,
                                  // ApplyClaim binds it again from the new claimed state.
                                  if (node) node->SetBusy(false);
                                  if (!self) return;
                                  if (!reply) {
                                      self->Inform(GuildJson::ErrorText(error));
                                      self->Fetch();
                                      return;
                                  }
                                  self->ApplyClaim(*reply);
                              });
}

void GuildBossTabUI::Inform(const std::string& message) const {
    GuildPanelUI::Inform(root.Get(), message, "[GuildBoss]");
}

} // namespace ostras
