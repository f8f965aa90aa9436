#pragma once

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The music's on/off button: a tap flips the music, and the button reads "ON" on green or "OFF" on red.
namespace ostras {

class Button;
class Image;
class Text;

class MusicToggleButton : public Component {
public:
    Ref<Button> button;
    Ref<Image> buttonImage;
    Ref<Text> label;
    Color colorOn{0.2f, 0.8f, 0.2f, 1.0f};
    Color colorOff{0.9019608f, 0.2f, 0.2f, 1.0f};

    /// Shows the music's state; without music playing in the game, what the player last chose.
    void UpdateVisual();

private:
    void OnStart() override;
    void OnClick();
};

} // namespace ostras
