#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "rules/modes/GrantedReward.h"
#include "rules/modes/pantheon/PantheonData.h"

/// The panel that ends a pantheon run: "VICTORY" with what the floor paid, or "DEFEATED" with a retry of the same
/// floor; either way back to the map.
namespace ostras {

class Button;
class Object;
class Text;

class PantheonResultUI : public Component {
public:
    /// Makes one reward row under `container`: a descendant named "Icon" with an image, and the amount as its
    /// first text.
    using RowTemplate = std::function<Object&(Object& container)>;

    Ref<Object> panel;
    Ref<Text> titleText;
    Ref<Text> bossNameText;
    Ref<Object> rewardsContent;
    RowTemplate rewardTemplate;
    Ref<Button> exitButton;
    Ref<Button> retryButton;

    /// `floor` may be null: a run without a floor still ends.
    void Show(bool success, const PantheonFloorData* floor, const std::vector<GrantedReward>& rewards);
    void OnExit();
    void OnRetry();

    bool IsShown() const;

private:
    void OnCreate() override;
};

} // namespace ostras
