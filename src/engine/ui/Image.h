#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/paint/DrawList.h"

/// A box on screen: a panel, a button's face, a bar, an icon, a glow. All its looks are one `Box` of the painter,
/// in canvas units; an icon keeps its shape inside the rectangle.
namespace ostras {

class Image : public Graphic {
public:
    float radius = 0.0f;
    Color color2 = WHITE;
    Gradient gradient = Gradient::None;
    float borderWidth = 0.0f;
    Color borderColor = CLEAR;
    float softness = 0.0f;
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;
    /// An icon is drawn square, centred, at most this share of the rectangle's shorter side.
    float iconScale = 1.0f;

    void SetIcon(std::string_view name);
    const std::string& IconName() const;
    bool HasIcon() const { return _icon != 0; }

    void Paint(DrawList& list, const Rect& area, float scale, float opacity) override;

private:
    IconId _icon = 0;
};

} // namespace ostras
