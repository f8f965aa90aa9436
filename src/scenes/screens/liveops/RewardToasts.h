#pragma once

/// The reward toasts of the play screen: a short stack of chips above the movement stick, each an icon, a name and
/// an amount, for what a kill or a claim has just paid.
namespace ostras {
class RewardFeedbackUI;
} // namespace ostras

namespace ostras::screens {

void BuildRewardToasts(RewardFeedbackUI& toasts);

} // namespace ostras::screens
