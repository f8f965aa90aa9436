#pragma once

#include "engine/scene/Ref.h"
#include "game/modes/pantheon/PantheonBossMechanic.h"
#include "rules/modes/pantheon/GodMechanics.h"

/// Freyja: once her health falls to a fraction she lays down her staff and takes up a spear and wings, strikes
/// faster, and her special attacks move on to their second phase. A special she is casting at that moment is let
/// finish first, for a bounded while.
namespace ostras {

class BossSpecialAttackSystem;
class DungeonEnemyBase;

class FreyjaValkyrieMechanic : public PantheonBossMechanic {
public:
    FreyjaValkyrieSettings settings;
    /// The model's parts, worn at points of her figure: the staff hidden at the change, the spear and wings shown.
    Ref<Object> staffObject;
    Ref<Object> spearObject;
    Ref<Object> wingsObject;

    bool IsTransformed() const { return _transformed; }

protected:
    void OnCreate() override;
    void Update() override;

private:
    void Transform();

    Ref<DungeonEnemyBase> _body;
    Ref<BossSpecialAttackSystem> _specials;
    bool _transformed = false;
    /// Game time of the first frame at or below the threshold; below 0 before it.
    double _thresholdAt = -1.0;
};

} // namespace ostras
