#pragma once

/// The quest window: the daily and weekly tabs down the side; in each, the period's points and claim-all, the bar
/// of milestones, and the list of quests.
namespace ostras {
class QuestPanelUI;
} // namespace ostras

namespace ostras::screens {

/// Lays the window out for `panel`, whose references and row templates it fills.
void BuildQuestPanel(QuestPanelUI& panel);

} // namespace ostras::screens
