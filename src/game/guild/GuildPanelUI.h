#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The guild window of the play scene: the browse view while the player has no guild, else the joined view with
/// its four tabs (guild, boss, shop, treasury), the player's contribution, the countdown to the weekly reset and the
/// way out of the guild. Its one confirmation box serves every guild panel.
namespace ostras {

class Button;
class GuildConfirmPopupUI;

class GuildPanelUI : public Component {
public:
    enum class Tab { Guild = 0, Boss = 1, Shop = 2, Treasury = 3 };

    Ref<Button> openButton;
    Ref<GuildConfirmPopupUI> confirmPopup;

    void Open();
    void Close();
    bool IsOpen() const;
    void SelectTab(Tab tab);
    void Redraw();
    /// Without `onConfirm` the box only informs.
    void ShowConfirm(const std::string& message, std::function<void()> onConfirm);
    GuildConfirmPopupUI* ConfirmPopup() const;
};

} // namespace ostras
