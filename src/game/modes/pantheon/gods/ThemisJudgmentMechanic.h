#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/modes/pantheon/PantheonBossMechanic.h"
#include "rules/modes/pantheon/GodMechanics.h"

/// Themis: once per fight, when her health falls to a fraction, she passes a verdict: a forced `JudgmentStrike`,
/// then her verdict clip, whose "OnVerdictHit" lands a blast that takes a share of the hero's maximum health, twice
/// as much on a hero carrying the execution mark. Should the clip never call it, the verdict lands on a timer. She
/// does nothing else while the verdict runs.
namespace ostras {

class Animator;
class BossSpecialAttackSystem;
class DungeonEnemyBase;

class ThemisJudgmentMechanic : public PantheonBossMechanic {
public:
    ThemisJudgmentSettings settings;

    bool TryOverrideBehaviour(Object& player, float distance) override;
    /// The verdict clip's event; does nothing unless a verdict waits for it.
    void OnVerdictHit();

    bool HasFired() const { return _fired; }
    bool IsRunning() const { return _running; }

protected:
    void OnCreate() override;
    void OnDisable() override;
    bool OnMessage(std::string_view name, const MessageArgument& argument) override;

private:
    Routine VerdictSequence();
    void DeliverVerdict();

    Ref<DungeonEnemyBase> _body;
    Ref<BossSpecialAttackSystem> _specials;
    Ref<Animator> _anim;
    RoutineHandle _sequence;
    bool _fired = false;
    bool _running = false;
    bool _pending = false;
};

} // namespace ostras
