#pragma once

/// The mailbox window: the mails down the left with the buttons for all of them under the list, and the chosen
/// mail's words, attachment and expiry on the right.
namespace ostras {
class MailPanelUI;
} // namespace ostras

namespace ostras::screens {

void BuildMailPanel(MailPanelUI& panel);

} // namespace ostras::screens
