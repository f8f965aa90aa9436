#pragma once

#include <optional>

#include "base/Color.h"
#include "base/ColorGradient.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

/// The rage gauge of the battle screen, with the god-form button beside it: the bar fills (and warms in colour) as
/// the hero's hits land, "64/100" on it; once it is full the button lights up and glows, and a press transforms the
/// hero. During the god form a second bar runs down its seconds, "7.4s". The gauge finds the scene's rage system
/// whenever that comes to life.
namespace ostras {

class Button;
class Image;
class Object;
class OpacityGroup;
class Text;

class RageUI : public Component {
public:
    Ref<Image> rageBarFill;
    Ref<Text> rageText;
    /// The bar's colour by how full it is; none keeps the image's own.
    std::optional<ColorGradient> rageGradient;
    Ref<Button> godFormButton;
    Ref<Image> godFormButtonIcon;
    /// Shown while the god form may be bought.
    Ref<Object> godFormGlow;
    /// Dims the button while it may not be pressed.
    Ref<OpacityGroup> godFormButtonGroup;
    Ref<Object> timerPanel;
    Ref<Image> timerFill;
    Ref<Text> timerText;
    Color buttonReadyColor{1.0f, 0.85f, 0.2f, 1.0f};
    Color buttonDisabledColor{0.3f, 0.3f, 0.3f, 1.0f};

    void OnGodFormPressed();

private:
    void OnStart() override;
    void Update() override;
    void OnDestroy() override;

    Routine SubscribeWhenReadyRoutine();
    void OnRageChanged(int current, int max);
    void OnGodFormReady();
    void OnGodFormChanged(bool active);
    void SetButtonState(bool ready);

    bool _inGodForm = false;
};

} // namespace ostras
