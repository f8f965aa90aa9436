#pragma once

#include "engine/scene/Ref.h"

/// The screens of a pantheon run: the overlay (the god's bar and name at the top, the tower's clock at the top
/// left, the retreat at the top right with its question, the stick and the combat buttons under the thumbs) and the
/// result panel that ends the run.
namespace ostras {
class MobileActionButtons;
class MobileJoystick;
class Object;
class PantheonResultUI;
class PantheonUI;
} // namespace ostras

namespace ostras::screens {

struct PantheonOverlay {
    Ref<Object> root;
    Ref<MobileActionButtons> combat;
    Ref<MobileJoystick> stick;
};

/// Lays the overlay out for `overlay`, whose references it fills.
PantheonOverlay BuildPantheonOverlay(PantheonUI& overlay);
/// Lays the result panel out for `result`, with its reward rows.
void BuildPantheonResult(PantheonResultUI& result);

} // namespace ostras::screens
