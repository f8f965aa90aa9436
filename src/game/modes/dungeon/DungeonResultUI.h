#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "rules/modes/dungeon/DungeonSettlement.h"
#include "rules/modes/dungeon/DungeonType.h"

/// The screen that ends a dungeon run (see DungeonUI.h).
namespace ostras {

class Button;
class Image;
class Object;
class Text;

class DungeonResultUI : public Component {
public:
    /// Makes one reward row under `container`, with the optional children "Icon" (an image), "Amount" and "Name"
    /// (texts).
    using RowTemplate = std::function<Object&(Object& container)>;

    Ref<Object> resultPanel;
    Ref<Text> resultTitleText;
    Ref<Text> resultDescText;
    Ref<Object> rewardGroup;
    Ref<Object> rewardParent;
    RowTemplate rewardItemTemplate;
    Ref<Text> rewardEmptyText;
    /// A name of content/icons.txt: the milestones' rows.
    std::string diamondIcon;
    Ref<Text> killCountText;
    Ref<Text> totalDamageText;
    Ref<Button> nextFloorButton;
    Ref<Button> exitButton;

    /// Called once by the run controller at the end of a run.
    void Show(bool success, DungeonType type, int32_t floor, int32_t kills, int64_t totalDmg);
    void ShowRewards();
    void ShowCrucibleMilestones();
    void OnCrucibleResult(const CrucibleScoreResponse& reply);

    bool IsShown() const;

    /// Fills a row made from a template and shows it: the icon (in white, as the picture is drawn) when one is
    /// given, the amount and the name, each where the row has it. The detail panel's reward rows are filled alike.
    static void FillRewardRow(Object& row, std::string_view icon, std::string_view amount, std::string_view name);

private:
    void OnStart() override;
    void OnDisable() override;
    void ClearRows();
    /// The milestones a score reached, or the next one to reach when it reached none.
    void DrawMilestones(const std::optional<CrucibleScoreResponse>& result);

    bool _listening = false;
    SubscriptionId _subscription = 0;
};

} // namespace ostras
