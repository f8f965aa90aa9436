#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The guild window's one question and message box, which every guild panel asks through. A question has a
/// confirm button that runs its action once; a message has only the way to close it.
namespace ostras {

class Button;
class Object;
class Text;

class GuildConfirmPopupUI : public Component {
public:
    Ref<Object> panel;
    Ref<Text> messageText;
    Ref<Button> confirmButton;
    Ref<Button> cancelButton;
    Ref<Button> closeButton;
    Ref<Text> confirmLabel;
    std::string defaultConfirmLabel = "Confirm";

    /// Without `onConfirm` the box only informs. An empty `confirmText` is the default label.
    void Show(const std::string& message, std::function<void()> onConfirm, const std::string& confirmText = {});
    void Hide();
    bool IsShown() const;
    /// As the confirm button does: hides the box, then runs its action once.
    void Confirm();

protected:
    void OnCreate() override;

private:
    void Wire();

    std::function<void()> _onConfirm;
    bool _wired = false;
};

} // namespace ostras
