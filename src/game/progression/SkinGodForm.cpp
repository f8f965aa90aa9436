/*
 * Gives the god-form skin its two effects: a different base body and extra seconds kept in a
 * static number. ApplyPassive sets the seconds, while OnEquip and OnUnequip only touch the model
 * swapper, so passive and look switch independently. Being static, the number outlives a
 * component, so OnDestroy and a shutdown hook both return it to 0.
 */
#include "game/progression/SkinGodForm.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "game/hero/view/PlayerModelSwapper.h"

namespace ostras {
namespace {

/// Within a millionth of the larger, and never closer than eight of the smallest float above 0.
bool NearlyEqual(float a, float b) {
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
    // The denormal term keeps the tolerance above 0 for two zeros, which this strict comparison
    // would otherwise call different.
    return std::fabs(a - b) < tolerance;
}

} // namespace

void SkinGodForm::ApplyPassive(bool active) {
    const float target = active ? durationBonusSeconds : 0.0f;
    // The seconds are compared as well as the flag, so a changed durationBonusSeconds still gets
    // through.
    if (active == _passiveActive && NearlyEqual(_durationBonus, target)) return;
    if (!_resetAtShutdown) {
        _resetAtShutdown = true;
        Engine::AtShutdown([] {
            _durationBonus = 0.0f;
            _resetAtShutdown = false;
        });
    }
    _passiveActive = active;
    _durationBonus = target;
    log::Info("[Skin] God Form passive {} — God Transformation duration bonus {}s", active ? "ON" : "OFF",
              format::Number(_durationBonus, "0.#"));
}

void SkinGodForm::OnEquip() {
    if (PlayerModelSwapper* swapper = PlayerModelSwapper::Instance.Get())
        swapper->SetBaseModel(PlayerModelSwapper::BaseModel::God);
}

void SkinGodForm::OnUnequip() {
    if (PlayerModelSwapper* swapper = PlayerModelSwapper::Instance.Get())
        swapper->SetBaseModel(PlayerModelSwapper::BaseModel::Default);
}

void SkinGodForm::OnDestroy() {
    if (_passiveActive) _durationBonus = 0.0f;
}

} // namespace ostras
