#pragma once

#include <string_view>
#include <vector>

#include "scenes/kit/Widget.h"

/// What shows while the game waits on the server: a ring of dots that chase each other, alone or on a veil that covers
/// a panel (and keeps fingers from it) with a line saying what it waits for.
namespace ostras::kit {

/// Turns the dots of a wait indicator, in real time, while it is shown.
class Spinner : public Component {
public:
    std::vector<Ref<Image>> dots;

private:
    void Update() override;
};

[[nodiscard]] Widget WaitIndicator(float size = theme::SPINNER);

/// Covers its parent, ignoring its row or column, and starts hidden: the panel shows it for the length of a wait.
[[nodiscard]] Widget Busy(Ref<Object>& veil, std::string_view text = "Waiting for the server…");

} // namespace ostras::kit
