/*
 * A countdown takes a share of the hero's max HP at a steady pace while it runs. Configure and
 * Begin each restart it, so the first blow comes a full interval later.
 */
#include "game/guild/GuildBossAttacker.h"

#include <algorithm>

#include "base/Math.h"
#include "engine/scene/Time.h"
#include "game/hero/PlayerController.h"

namespace ostras {

void GuildBossAttacker::Configure(float percentOfMaxHp, float intervalSeconds) {
    _percentOfMaxHp = Clamp(percentOfMaxHp, 0.0f, MAX_PERCENT);
    _interval = std::max(intervalSeconds, MIN_INTERVAL);
    _timer = _interval;
}

void GuildBossAttacker::Begin() {
    _running = true;
    _timer = _interval;
}

void GuildBossAttacker::Halt() {
    _running = false;
}

void GuildBossAttacker::Update() {
    if (!_running) return;
    _timer -= Time::Delta();
    if (_timer > 0.0f) return;
    // Adding keeps the overshoot: at 1 s, a timer at -0.02 goes on from 0.98.
    _timer += _interval;
    Tick();
}

void GuildBossAttacker::Tick() {
    Ref<PlayerController> hero = PlayerController::Instance;
    if (!hero || hero->IsDead()) return;
    const float hp = hero->stats.currentHP;
    // With 100 max HP, a share of 0.02 and 2.5 HP left, the attack is min(2, 1.5) = 1.5.
    if (hp - 1.0f <= 0.0f) return;
    hero->ReceiveDamage({.attack = std::min(hero->stats.maxHP * _percentOfMaxHp, hp - 1.0f),
                         .critChance = 0.0f,
                         .critDamage = 0.0f,
                         .tag = DamageTag{},
                         .trueDamage = true});
}

} // namespace ostras
