#pragma once

#include <array>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/progression/AwakeningSystem.h"

/// The hero panel's awakening tab: the rank in its colour, the next rank with its reward and the breakthrough's
/// button and price (or, at the last rank, a line saying so), the switches of the Divine wings and crown, the
/// stones held, and a row per stat with its level, its bonus now and after the next level, and the level's price.
/// It draws the awakening system as it stands, redraws whenever that changes while the tab shows, and hands every
/// press to it. It sits on the tab's content object.
namespace ostras {

class Button;
class Object;
class Text;

class AwakeningTabUI : public Component {
public:
    struct StatRowRef {
        Ref<Text> nameText;
        Ref<Text> levelText;
        Ref<Text> currentStatText;
        Ref<Text> nextStatText;
        Ref<Text> costText;
        Ref<Button> upgradeButton;
    };

    Ref<Text> rankText;
    Ref<Text> nextRankText;
    Ref<Text> nextRankRewardText;
    Ref<Object> currentNextGroup;
    Ref<Button> rankUpButton;
    Ref<Text> rankUpCostText;
    Ref<Object> maxRankGroup;
    Ref<Text> maxRankText;
    Ref<Button> toggleWingsButton;
    Ref<Text> toggleWingsLabel;
    Ref<Button> toggleCrownButton;
    Ref<Text> toggleCrownLabel;
    Ref<Text> stoneCountText;
    /// By stat index; a row may be missing.
    std::array<StatRowRef, AwakeningSystem::STAT_COUNT> statRows{};
    std::string stoneItemId{AwakeningSystem::DEFAULT_STONE};

    void Refresh();
    void RefreshStatRows();
    void OnRankUp();
    void OnToggleWings();
    void OnToggleCrown();

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetupStatRow(StatRowRef& row, int statIndex);
    static void PersistCosmeticToggle();

    Ref<AwakeningSystem> _sys;
};

} // namespace ostras
