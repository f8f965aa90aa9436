#pragma once

#include <string_view>

#include "game/progression/SkinSystem.h"

/// The god-form skin: worn, it makes the god the hero's base body; while its passive is on, the god form lasts
/// `durationBonusSeconds` longer, which the rage system reads from `DurationBonus`.
namespace ostras {

class SkinGodForm : public SkinBehaviour {
public:
    float durationBonusSeconds = 2.0f;

    /// Seconds added to the god form: 0 unless the passive of a god-form skin is on.
    static float DurationBonus() { return _durationBonus; }

    std::string_view ClassName() const override { return "SkinGodForm"; }
    void ApplyPassive(bool active) override;
    void OnEquip() override;
    void OnUnequip() override;
    bool PassiveActive() const { return _passiveActive; }

private:
    void OnDestroy() override;

    bool _passiveActive = false;
    static inline float _durationBonus = 0.0f;
    static inline bool _resetAtShutdown = false;
};

} // namespace ostras
