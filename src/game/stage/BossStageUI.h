#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

/// The pop-up that ends a stage boss fight on the map: a victory with the boss's rewards, with a warning when the
/// server did not record the win, or a defeat. Each counts down on its default button and presses it by itself at
/// zero, in real time, since a victory arrives while the fight's slow motion is still on. It only shows and
/// forwards: the fight, the claim and what "next" means belong to the boss fight. The rows show what the client
/// expects; the server's answer to the claim decides what is paid.
namespace ostras {

class Button;
class Image;
class Object;
class Text;

class BossStageUI : public Component {
public:
    /// One row of the victory's rewards: a name, an amount shown as "×28", and its icon.
    struct RewardRow {
        std::string name;
        int64_t amount = 0;
        std::string icon;
    };
    /// Makes one reward row under `container`, with children named "Name", "Amount" (texts) and "Icon" (an image).
    using RowTemplate = std::function<Object&(Object& container)>;

    static constexpr float DEFAULT_COUNTDOWN = 3.0f;
    static constexpr std::string_view UNSETTLED_WARNING =
        "Connection lost... this victory was not recorded. Fight the boss again to claim it.";

    /// The last one created.
    static inline Ref<BossStageUI> Instance;

    Ref<Object> victoryPanel;
    Ref<Text> victoryTitle;
    Ref<Object> rewardContainer;
    RowTemplate rewardItemPrefab;
    Ref<Button> nextStageButton;
    Ref<Text> nextStageText;
    Ref<Button> victoryExitButton;
    Ref<Text> victoryExitText;
    Ref<Text> victoryWarningText;
    Ref<Object> defeatPanel;
    Ref<Text> defeatTitle;
    Ref<Button> retryButton;
    Ref<Button> defeatExitButton;
    Ref<Text> defeatExitText;
    std::string goldIcon = "two-coins";
    std::string expIcon = "upgrade";

    /// The victory's rows, in order: gold and experience (each only above 0), then each drop with an item id and
    /// an amount above 0, worked out as the server pays them (`BossRewardAmount`, `BossDropAmount`).
    struct Drop {
        std::string itemId;
        int64_t amount = 0;
        std::string icon;
    };
    std::vector<RewardRow> VictoryRewards(int64_t baseGold, int64_t baseExp, float rewardMult,
                                          const std::vector<Drop>& drops, float dropMultiplier) const;

    /// The victory panel with these rows. At the last stage there is no next-stage button and no countdown.
    void ShowVictory(const std::vector<RewardRow>& rewards, float countdown, bool isMaxStage);
    void ShowDefeat(float countdown);
    /// The win was not recorded: the warning, and a countdown to fight again. Only while the victory shows.
    void SetRewardUnsettled();
    void HideAll();

    bool IsShowing() const;
    bool IsCountingDown() const { return _countdown.Running(); }

private:
    enum class Next { NextStage, ExitToMap, Retry };

    void OnCreate() override;
    void OnStart() override;

    void Press(Next next);
    void StartCountdown(Ref<Text> label, std::string baseText, float seconds, Next next);
    Routine CountdownRoutine(Ref<Text> label, std::string baseText, float seconds, Next next);
    void FillRewards(const std::vector<RewardRow>& rewards);

    RoutineHandle _countdown;
    float _lastCountdown = DEFAULT_COUNTDOWN;
};

} // namespace ostras
