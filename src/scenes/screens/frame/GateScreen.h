#pragma once

namespace ostras {

class ServerGatePanel;

namespace screens {

/// The gate screen, hidden, with its panel on its root: a notice over everything of the login scene, with the
/// gate's icon on a medallion, its title, message and detail, and the buttons that the panel shows as the gate
/// allows.
ServerGatePanel& BuildGateScreen();

} // namespace screens
} // namespace ostras
