#pragma once

#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "game/modes/pantheon/PantheonBossMechanic.h"
#include "rules/modes/pantheon/GodMechanics.h"

/// Ares: once his health falls to a fraction he goes berserk for the rest of the fight, striking faster, always
/// critically and healing by what he deals, with an aura to show it. He keeps fighting as the boss brain does; the
/// mechanic only changes his numbers, in its own frame step.
namespace ostras {

class DungeonEnemyBase;

class AresBerserkMechanic : public PantheonBossMechanic {
public:
    AresBerserkSettings settings;

    bool IsBerserk() const { return _berserk; }

protected:
    void OnCreate() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void EnterBerserk();
    void RemoveAura();

    Ref<DungeonEnemyBase> _body;
    Ref<Object> _aura;
    bool _berserk = false;
};

} // namespace ostras
