#pragma once

/// The pantheon's window: the tower's floors down the left, each god with its floor and a lock or a tick, and the
/// chosen floor on the right: the god's name, title and story, the stage it asks for, how it fights, what it pays,
/// and the challenge.
namespace ostras {
class PantheonPanelUI;
} // namespace ostras

namespace ostras::screens {

void BuildPantheonPanel(PantheonPanelUI& panel);

} // namespace ostras::screens
