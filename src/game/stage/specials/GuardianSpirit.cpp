#include "game/stage/specials/GuardianSpirit.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/services/Services.h"
#include "game/hero/PlayerController.h"
#include "game/stage/DungeonEnemyBase.h"

namespace ostras {

void GuardianSpirit::Init(float fireInterval, float range) {
    _base = Owner().Get<DungeonEnemyBase>();
    _interval = std::max(MIN_INTERVAL, fireInterval);
    _range = range > 0.0f ? range : DEFAULT_RANGE;
    // In [0, interval): a draw of the upper end starts the cycle over.
    _timer = Services::Random().Float(0.0f, _interval);
    if (_timer >= _interval) _timer = 0.0f;
}

void GuardianSpirit::Update() {
    if (!_base || _base->IsDead()) return;
    _timer -= Time::Delta();
    if (_timer > 0.0f) return;
    // The shot is spent even when the hero is out of reach: the next look comes a full interval later.
    _timer = _interval;
    PlayerController* hero = PlayerController::Instance.Get();
    if (!hero || hero->IsDead()) return;
    if (Distance(hero->Owner().Position(), Owner().Position()) > _range) return;
    _base->FireProjectile(0.0f, 1.0f, nullptr);
}

} // namespace ostras
