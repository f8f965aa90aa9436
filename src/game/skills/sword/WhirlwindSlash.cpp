#include "game/skills/sword/WhirlwindSlash.h"

#include "engine/scene/Object.h"

namespace ostras {

void WhirlwindSlash::DealDamage() {
    if (!IsEnabled() || !_isActive) return;
    if (const Object* hero = _playerTransform.Get()) Strike(SlashStrike(hero->Position(), radius));
}

void WhirlwindSlash::OnClipEvent(std::string_view moment) {
    if (moment == "VFX")
        SpawnSlashVFX();
    else if (moment == "Hit")
        DealDamage();
    else if (moment == "End")
        EndSkill();
}

void WhirlwindSlash::EndSkill() {
    if (IsEnabled()) FinishCast();
}

void WhirlwindSlash::SetVFX(std::string slash, std::string hit) {
    slashVFX = std::move(slash);
    hitVFX = std::move(hit);
}

} // namespace ostras
