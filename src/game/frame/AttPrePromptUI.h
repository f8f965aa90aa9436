#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace ostras {

class Button;
class Object;

/// The word before the device's own question about tracking: one panel, one button. The caller hands it what to do
/// once the player has read it, and it runs that after the button, once. Nothing in the game asks the device yet, so
/// the panel waits hidden in its scene.
class AttPrePromptUI : public Component {
public:
    /// The panel made last; empty once that one is destroyed.
    static inline Ref<AttPrePromptUI> Instance;

    Ref<Object> panel;
    Ref<Button> understandButton;

    /// Shows the panel and keeps `onConfirm` for the button. Without a panel or a button it runs `onConfirm` at once.
    void Show(std::function<void()> onConfirm);
    /// The button: hides the panel and runs what Show was given, once.
    void OnUnderstand();
    /// Connects the button, once.
    void Wire();

private:
    void OnCreate() override;

    std::function<void()> _onConfirm;
    bool _wired = false;
};

} // namespace ostras
