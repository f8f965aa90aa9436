#include "game/stage/BossSpecialAttackSystem.h"

/// Which routine runs each kind of special. Each family's routines live in a file of their own beside this one.
namespace ostras {

Routine BossSpecialAttackSystem::RunSpecial(int index) {
    switch (Record(index).type) {
        // Blows.
        case SpecialAttackType::Slash: co_await DoSlash(index); break;
        case SpecialAttackType::Charge: co_await DoCharge(index); break;
        case SpecialAttackType::Slam: co_await DoSlam(index); break;
        case SpecialAttackType::SelfAOE: co_await DoSelfAOE(index); break;
        case SpecialAttackType::Detonation: co_await DoDetonation(index); break;

        // Areas and hazards.
        case SpecialAttackType::AOE: co_await DoAOE(index); break;
        case SpecialAttackType::GroundHazard: co_await DoGroundHazard(index); break;
        case SpecialAttackType::Aura: co_await DoAura(index); break;
        case SpecialAttackType::GroundHazardRing: co_await DoGroundHazardRing(index); break;
        case SpecialAttackType::TetherAura: co_await DoTetherAura(index); break;

        // Control and shots.
        case SpecialAttackType::Shield: co_await DoShield(index); break;
        case SpecialAttackType::Silence: co_await DoSilence(index); break;
        case SpecialAttackType::MultiShot: co_await DoMultiShot(index); break;

        // Summons, spirits, the vanish and the mirror.
        case SpecialAttackType::Summon: co_await DoSummon(index); break;
        case SpecialAttackType::SpiritSummon: co_await DoSpiritSummon(index); break;
        case SpecialAttackType::TricksterStep: co_await DoTricksterStep(index); break;
        case SpecialAttackType::MirrorImage: co_await DoMirrorImage(index); break;

        // Heals, judgment and fate.
        case SpecialAttackType::Heal: co_await DoHeal(index); break;
        case SpecialAttackType::RangedHeal: co_await DoRangedHeal(index); break;
        case SpecialAttackType::JudgmentStrike: co_await DoJudgmentStrike(index); break;
        case SpecialAttackType::RewriteFate: co_await DoRewriteFate(index); break;
        case SpecialAttackType::Fatebound: co_await DoFatebound(index); break;

        // Blades and souls.
        case SpecialAttackType::BladeFan: co_await DoBladeFan(index); break;
        case SpecialAttackType::SoulDrain: co_await DoSoulDrain(index); break;
    }
}

} // namespace ostras
