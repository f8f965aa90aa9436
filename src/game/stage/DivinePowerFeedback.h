#pragma once

#include <cstdint>
#include <string>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

/// The combat-power toast: after every recomposition of the hero's stats it shows how "Divine Power" changed, as a
/// short line in green for a gain or red for a loss ("+1,250 Divine Power"), for two seconds. The hero takes a
/// snapshot right before recomposing and asks for the toast right after; the first recomposition after the save is
/// restored is kept quiet, so that rebuilding the hero does not announce a huge gain.
namespace ostras {

class Object;
class Text;

class DivinePowerFeedback : public Component {
public:
    static inline Ref<DivinePowerFeedback> Instance;

    Ref<Object> feedbackPopup;
    Ref<Text> feedbackText;
    Color gainColor{0.2f, 1.0f, 0.3f, 1.0f};
    Color lossColor{1.0f, 0.3f, 0.2f, 1.0f};
    /// Game seconds.
    float displayDuration = 2.0f;

    void SnapshotPower();
    void CheckPowerChange();
    void SuppressNext() { _suppressNextChange = true; }

    /// "+1,250 Divine Power", "-3,000 Divine Power".
    static std::string ChangeText(int64_t delta);
    /// Shows the change, and keeps it up for `displayDuration` from now.
    void ShowChange(int64_t delta);

private:
    void OnCreate() override;
    void OnStart() override;

    int64_t _lastCombatPower = -1;
    bool _suppressNextChange = false;
    RoutineHandle _hide;
};

} // namespace ostras
