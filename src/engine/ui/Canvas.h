#pragma once

#include "engine/scene/Component.h"

/// The root of an interface tree on screen. Its object's rectangle covers the screen, in canvas units: the screen
/// scaled so that its height is 720, whatever its width. Canvases are drawn in `sortOrder`, then in the order they
/// were enabled; a higher one covers a lower one and takes touches first.
namespace ostras {

class Canvas : public Component {
public:
    /// The height that a layout is made for; the screen's height maps to it.
    static constexpr float REFERENCE_HEIGHT = 720.0f;

    int sortOrder = 0;

    /// Counts up as canvases are enabled: of two with one sort order, the later one is drawn over the other.
    uint64_t EnabledOrder() const { return _enabledAt; }

private:
    friend class Ui;

    void OnEnable() override;
    void OnDisable() override;

    uint64_t _enabledAt = 0;
};

} // namespace ostras
