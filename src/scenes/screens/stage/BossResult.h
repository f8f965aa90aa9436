#pragma once

/// The pop-ups that end a stage boss fight: the victory with its rewards and a warning line, and the defeat.
namespace ostras {
class BossStageUI;
} // namespace ostras

namespace ostras::screens {

void BuildBossResult(BossStageUI& popup);

} // namespace ostras::screens
