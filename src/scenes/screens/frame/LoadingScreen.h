#pragma once

namespace ostras {

class LoadingPanel;

namespace screens {

/// The full-screen loading overlay, hidden, under the loading panel's object: the title over the backdrop, and under
/// it the status line and the gold bar that the panel moves. It draws over every window and dialog, under toasts.
void BuildLoadingScreen(LoadingPanel& panel);

} // namespace screens
} // namespace ostras
