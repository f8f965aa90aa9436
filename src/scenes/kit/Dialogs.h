#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Event.h"
#include "engine/ui/Button.h"
#include "scenes/kit/Widget.h"

/// What asks and what tells: the confirm dialog, which puts a question in front of everything and waits for an
/// answer, and the toast, a short line that shows over the screen and fades without taking a finger.
namespace ostras::kit {

struct ConfirmText {
    std::string title;
    std::string message;
    std::string confirm = "Confirm";
    std::string cancel = "Cancel";
    /// The confirm button in red, for what cannot be undone.
    bool danger = false;
};

/// An open confirm dialog. It answers once, and closes as it does.
class Confirmation : public Component {
public:
    /// True for Confirm, false for Cancel (or Escape).
    Event<bool> OnAnswer;
    Ref<ostras::Button> confirmButton;
    Ref<ostras::Button> cancelButton;

    bool Answered() const { return _answered; }
    /// As a tap on one of the buttons.
    void Answer(bool confirmed);

private:
    bool _answered = false;
};

/// Opens a confirm dialog over everything but toasts. Enter confirms and Escape cancels.
Ref<Confirmation> Confirm(const ConfirmText& text);

/// Shows a line over the screen for a couple of seconds: at most a few at once, the oldest giving way. `accent`
/// colours its edge and icon: theme::INFO, GOOD or BAD.
void Toast(std::string_view text, Color accent = theme::INFO, std::string_view icon = "info");

/// The fading of one toast, in real time.
class ToastFade : public Component {
public:
    double age = 0.0;

private:
    void Update() override;
};

} // namespace ostras::kit
