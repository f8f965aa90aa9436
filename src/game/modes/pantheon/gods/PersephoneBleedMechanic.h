#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/modes/pantheon/PantheonBossMechanic.h"
#include "rules/modes/pantheon/GodMechanics.h"

/// Persephone: whenever the hero carries enough of her bleed she forces her `Detonation` special, at most once in
/// each `minInterval`. While a detonation runs she does nothing else; between them she fights as the boss brain
/// does.
namespace ostras {

class BossSpecialAttackSystem;
class DungeonEnemyBase;

class PersephoneBleedMechanic : public PantheonBossMechanic {
public:
    PersephoneBleedSettings settings;

    bool TryOverrideBehaviour(Object& player, float distance) override;
    bool IsRunning() const { return _running; }

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    bool DetonationDue() const;
    Routine DetonationSequence();

    Ref<DungeonEnemyBase> _body;
    Ref<BossSpecialAttackSystem> _specials;
    RoutineHandle _sequence;
    bool _running = false;
    double _nextAllowedAt = 0.0;
};

} // namespace ostras
