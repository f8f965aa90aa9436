#pragma once

#include <string_view>

#include "engine/ui/Button.h"
#include "scenes/kit/Widget.h"

/// The kit's buttons: the one gold primary button of a screen, the card-coloured secondary ones, the red one for what
/// cannot be undone, and a square one for an icon. Each is 48 high (never under 44), shows a finger on it and shows
/// when it cannot be used, its label dimming with its face.
namespace ostras::kit {

/// Keeps a kit button's face, label and icon in the theme's colours for its state: pressed, disabled, and for a tab
/// selected. A panel changes a button's words through it.
class ButtonLook : public Component {
public:
    Ref<ostras::Button> button;
    Ref<Image> face;
    Ref<Text> label;
    Ref<Image> icon;

    /// What the button looks like, and what it looks like while selected.
    void SetFaces(const theme::ControlFace& normal, const theme::ControlFace& selected);
    bool Selected() const { return _selected; }
    void SetSelected(bool selected);
    void SetLabel(std::string_view text);

private:
    void LateUpdate() override;
    void Apply();

    theme::ControlFace _normal = theme::SECONDARY_FACE;
    theme::ControlFace _selectedFace = theme::SECONDARY_FACE;
    bool _selected = false;
    bool _dimmed = false;
};

/// A button with a label and, before it, an icon, in any face of the theme.
[[nodiscard]] Widget FacedButton(Ref<ostras::Button>& out, const theme::ControlFace& face, std::string_view label,
                                 std::string_view icon = {});
/// The one main action of a screen: gold, with dark words.
[[nodiscard]] Widget PrimaryButton(Ref<ostras::Button>& out, std::string_view label, std::string_view icon = {});
[[nodiscard]] Widget SecondaryButton(Ref<ostras::Button>& out, std::string_view label, std::string_view icon = {});
[[nodiscard]] Widget DangerButton(Ref<ostras::Button>& out, std::string_view label, std::string_view icon = {});
/// A square secondary button that shows only an icon.
[[nodiscard]] Widget IconButton(Ref<ostras::Button>& out, std::string_view icon);
/// An icon over a short word, as on the play screen's bar of menus: "Bag", "Mail".
[[nodiscard]] Widget TileButton(Ref<ostras::Button>& out, std::string_view label, std::string_view icon);
/// The × of a window or pop-up, worked by Escape too.
[[nodiscard]] Widget CloseButton(Ref<ostras::Button>& out);

/// The look of a kit button, or null for a button the kit did not make.
ButtonLook* LookOf(const Ref<ostras::Button>& button);
void SetLabel(const Ref<ostras::Button>& button, std::string_view text);

} // namespace ostras::kit
