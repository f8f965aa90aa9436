#pragma once

/// The idle reward on the play screen: its button under the wallet, with the time since the last claim and the gold
/// waiting; the pop-up that claims it; and the note of what the claim paid, under the button.
namespace ostras {
class IdleRewardUI;
} // namespace ostras

namespace ostras::screens {

/// Lays the widget out and fills the references of `ui`.
void BuildIdleReward(IdleRewardUI& ui);

} // namespace ostras::screens
