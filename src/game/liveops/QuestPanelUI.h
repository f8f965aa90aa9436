#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

/// The daily and weekly quest window of the play screen. Each tab shows the period's points, a bar of milestone
/// nodes with their rewards and claim buttons, a row a quest with its text, progress, reward and claim button, and a
/// claim-all button. It reads everything from the quest system, redraws whenever that changes, and claims through
/// it. The play screen's Quests tab opens it, and its red dot shows while anything can be claimed.
///
/// Rows and nodes are made from templates, which build them under the container they are given, and their parts are
/// found by name: a row's "QuestIcon", "QuestDescription", "ProgressText", "RewardText", "ClaimButton" and
/// "ClaimedLabel", a
/// node's "ThresholdText", "RewardIcon", "QuantityText", "MilestoneClaimButton" and "Checkmark". A missing part is
/// passed over. The component sits on an object that stays active, with the window under it, so that closing the
/// window never stops a claim-all half way.
namespace ostras {

class Button;
class Object;
class QuestSystem;
class Text;
class Toggle;
enum class QuestType : int32_t;
struct MilestoneReward;
struct QuestDef;

class QuestPanelUI : public Component {
public:
    /// Builds one row or node under its container, inactive or not, and hands it back.
    using RowTemplate = std::function<Object&(Object& container)>;

    /// A claim-all waits this long for each claim's answer, in real seconds, before it goes on to the next.
    static constexpr double CLAIM_ALL_WAIT = 10.0;

    static inline Ref<QuestPanelUI> Instance;

    Ref<Object> panel;
    /// The two tabs, of one group.
    Ref<Toggle> dailyTabButton;
    Ref<Toggle> weeklyTabButton;
    Ref<Button> closeButton;
    Ref<Button> claimAllDailyButton;
    Ref<Button> claimAllWeeklyButton;
    Ref<Object> dailyTabContent;
    Ref<Object> weeklyTabContent;
    Ref<Text> dailyPointsText;
    Ref<Text> weeklyPointsText;
    Ref<Object> dailyMilestoneBar;
    Ref<Object> weeklyMilestoneBar;
    Ref<Object> dailyQuestListContainer;
    Ref<Object> weeklyQuestListContainer;
    RowTemplate questRowTemplate;
    RowTemplate milestoneNodeTemplate;
    /// The icon a row's "QuestIcon" shows, by quest id; a quest without one keeps the template's.
    std::map<std::string, std::string, std::less<>> questIcons;
    /// The tabs' red dots, and the play screen's.
    Ref<Object> dailyTabDot;
    Ref<Object> weeklyTabDot;
    Ref<Object> openButtonDot;
    /// Covers the window while a claim waits on the server.
    Ref<Object> busyVeil;

    Color completedColor{0.2f, 0.8f, 0.2f, 1.0f};
    Color claimableColor{1.0f, 0.85f, 0.2f, 1.0f};
    Color lockedColor{0.5f, 0.5f, 0.5f, 1.0f};

    void Open();
    void Close();
    bool IsOpen() const;
    bool IsDailyTab() const { return _isDaily; }
    bool ClaimingAll() const { return _claimingAll; }
    void SwitchTab(bool daily);
    void OnClaimAll(bool daily);
    /// Redraws the dots, and while open the tab that shows.
    void Refresh();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void Bind();
    void RefreshDots();
    void RefreshClaimAllButtons();
    void DrawMilestones(QuestType type, Object& bar, std::vector<Ref<Object>>& nodes);
    void DrawQuests(QuestType type, Object& container, std::vector<Ref<Object>>& rows);
    /// Makes `count` clones under `parent` from `make`, unless as many are there already.
    static void Rebuild(Object& parent, std::vector<Ref<Object>>& clones, size_t count, const RowTemplate& make);

    Routine ClaimAllRoutine(bool daily, std::vector<std::string> ids);

    Ref<QuestSystem> _sys;
    uint64_t _subscription = 0;
    bool _isDaily = true;
    bool _claimingAll = false;
    std::vector<Ref<Object>> _dailyMilestoneNodes;
    std::vector<Ref<Object>> _weeklyMilestoneNodes;
    std::vector<Ref<Object>> _dailyRows;
    std::vector<Ref<Object>> _weeklyRows;
};

} // namespace ostras
