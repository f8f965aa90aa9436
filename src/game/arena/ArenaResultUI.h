#pragma once

#include <cstdint>
#include <string>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "rules/arena/ArenaRecords.h"

/// The screen that ends an arena battle: victory or defeat, the rating before and after with its change, the medals
/// won, both sides' damage, and the way back to the map, which it takes by itself after ten seconds of real time.
namespace ostras {

class Button;
class Object;
class Text;

class ArenaResultUI : public Component {
public:
    /// Real seconds before the screen leads back by itself.
    static constexpr float AUTO_EXIT_TIME = 10.0f;
    static constexpr Color VICTORY_COLOR{1.0f, 0.85f, 0.3f, 1.0f};
    static constexpr Color DEFEAT_COLOR{1.0f, 0.3f, 0.3f, 1.0f};

    static inline Ref<ArenaResultUI> Instance;

    Ref<Object> panel;
    Ref<Text> resultTitle;
    Ref<Text> ratingChangeText;
    Ref<Text> medalRewardText;
    Ref<Text> playerDamageText;
    Ref<Text> opponentDamageText;
    Ref<Button> exitButton;
    Ref<Text> exitTimerText;

    /// Shows `result` with both damage totals and starts the way back.
    void Show(const ArenaBattleResult& result, int64_t playerDamage, int64_t opponentDamage);
    void ExitToPlayScene();
    bool IsShown() const;
    float ExitRemaining() const { return _exitRemaining; }

    /// "1200 >> 1215 (+15)", and a second line when a capped win gave no rating.
    static std::string RatingChange(const ArenaBattleResult& result);

private:
    void OnCreate() override;
    void OnDestroy() override;
    Routine ExitCountdown();

    RoutineHandle _countdown;
    float _exitRemaining = 0.0f;
};

} // namespace ostras
