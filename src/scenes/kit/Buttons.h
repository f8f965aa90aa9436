#pragma once

#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "scenes/kit/Widget.h"

/// The kit's buttons: the one gold primary button of a screen, the card-coloured secondary ones, the red one for what
/// cannot be undone, a square one for an icon and a tile of an icon over a word. Each is 48 high (never under 44),
/// shows a finger on it and shows when it cannot be used, its words dimming with its face.
namespace ostras::kit {

/// Keeps a kit control's face, words and icon in the theme's colours for its state: pressed and disabled, and for a
/// toggle (a tab, a switch) on, for an input field editing. A panel changes a button's words through it.
class ControlLook : public Component {
public:
    /// The control it follows: one of these.
    Ref<ostras::Button> button;
    Ref<Toggle> toggle;
    Ref<InputField> field;

    Ref<Image> face;
    Ref<Text> label;
    Ref<Image> icon;
    /// A switch's knob, at the left while off and at the right while on.
    Ref<UiRect> knob;

    /// What the control looks like, and what it looks like while on or editing.
    void SetFaces(const theme::ControlFace& normal, const theme::ControlFace& selected);
    bool Selected() const { return _selected; }
    void SetLabel(std::string_view text);

private:
    void LateUpdate() override;
    void Apply();

    theme::ControlFace _normal = theme::SECONDARY_FACE;
    theme::ControlFace _selectedFace = theme::SECONDARY_FACE;
    bool _selected = false;
    bool _dimmed = false;
};

/// The look of a control the kit made, or null.
template <class Control>
ControlLook* LookOf(const Ref<Control>& control) {
    return control ? control->Owner().template Get<ControlLook>() : nullptr;
}

void SetLabel(const Ref<ostras::Button>& button, std::string_view text);
/// The words a kit button shows, for a panel to change; null for a button the kit did not make.
Ref<Text> LabelOf(const Ref<ostras::Button>& button);

/// A button with a label and, before it, an icon, in any face of the theme.
[[nodiscard]] Widget FacedButton(Ref<ostras::Button>& out, const theme::ControlFace& face, std::string_view label,
                                 std::string_view icon = {});
/// The one main action of a screen: gold, with dark words.
[[nodiscard]] Widget PrimaryButton(Ref<ostras::Button>& out, std::string_view label, std::string_view icon = {});
[[nodiscard]] Widget SecondaryButton(Ref<ostras::Button>& out, std::string_view label, std::string_view icon = {});
/// For what cannot be undone.
[[nodiscard]] Widget DangerButton(Ref<ostras::Button>& out, std::string_view label, std::string_view icon = {});
/// A square secondary button that shows only an icon.
[[nodiscard]] Widget IconButton(Ref<ostras::Button>& out, std::string_view icon);
/// An icon over a short word, as on the play screen's bar of menus: "Bag", "Mail". It sounds as a panel opening.
[[nodiscard]] Widget TileButton(Ref<ostras::Button>& out, std::string_view label, std::string_view icon);
/// The × of a window or pop-up, worked by Escape too. It sounds as a panel closing.
[[nodiscard]] Widget CloseButton(Ref<ostras::Button>& out);

namespace detail {

/// The parts every kit control has: a face and its look, and a centred row for what it shows.
ControlLook& MakeControl(Object& object, const theme::ControlFace& face);

} // namespace detail

} // namespace ostras::kit
