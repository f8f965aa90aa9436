#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rules/stage/BossClear.h"
#include "rules/stage/ChapterDataSO.h"
#include "rules/stage/EnemyDataSO.h"

/// The stage bosses' pay as the chapter tables give it, for the victory popup and for the server alike: the boss's
/// base rewards and drops, and the multipliers of its stage by the chapter's tier and place.
namespace ostras {

/// What this boss pays at this stage of this chapter; without chapter data the multipliers are 1.
BossPayBasis BossPayBasisOf(const EnemyDataSO& boss, const ChapterDataSO* chapter, int stage);
/// Every stage's first boss, chapter by chapter; a stage without a boss pays nothing.
BossPayTable BossPayTableOf(const std::vector<ChapterDataSO>& chapters);
/// The icon the boss's table gives the drop, empty when it names none.
std::string BossDropIcon(const EnemyDataSO& boss, std::string_view itemId);

} // namespace ostras
