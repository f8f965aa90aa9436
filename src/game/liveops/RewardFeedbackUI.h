#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

/// The reward toasts of the play screen: short rows stacked in one place, each an icon, a name and an amount
/// written "x1,200", for whatever the player has just been given (a kill's gold and experience, a tutorial quest's
/// pay). At most `maxRows` show, the oldest giving way to a new one; each stays `displayDuration` seconds and then
/// fades out over `fadeOutDuration`, both in game time, so the toasts hold still while the game is paused. One a
/// scene: a second one destroys its own object.
namespace ostras {

class Object;
class OpacityGroup;

class RewardFeedbackUI : public Component {
public:
    /// Makes one row under the container, with an image named "Icon" and texts named "NameText" and "AmountText"
    /// somewhere under it.
    using RowTemplate = std::function<Object&(Object& container)>;

    static constexpr Color GOLD_NAME_COLOR{1.0f, 0.85f, 0.3f, 1.0f};
    static constexpr Color EXP_NAME_COLOR{0.5f, 1.0f, 0.5f, 1.0f};

    static inline Ref<RewardFeedbackUI> Instance;

    /// Where rows are made; they stack in child order, the newest last.
    Ref<Object> rowContainer;
    RowTemplate rowTemplate;
    int maxRows = 5;
    float displayDuration = 2.0f;
    float fadeOutDuration = 0.3f;
    std::string goldIcon = "two-coins";
    std::string expIcon = "upgrade";

    /// A gold row, for an amount above 0 only.
    void ShowGold(int64_t amount);
    /// An experience row, for an amount above 0 only.
    void ShowExp(int64_t amount);
    /// A row with the name in white, or in `nameColor`; an empty icon hides the row's icon. Callers pass amounts
    /// above 0.
    void ShowItem(std::string_view icon, std::string_view itemName, int32_t amount, Color nameColor = WHITE);

    /// The rows showing, oldest first.
    std::vector<Ref<Object>> ActiveRows() const;

private:
    struct FeedbackRow {
        Ref<Object> row;
        Ref<OpacityGroup> canvasGroup;
    };

    void OnCreate() override;
    void OnDestroy() override;

    void AddRow(std::string_view icon, std::string_view name, Color nameColor, int64_t amount);
    Routine RowLifecycle(Ref<Object> row, Ref<OpacityGroup> group);
    void Forget(const Object* row);

    std::vector<FeedbackRow> _activeRows;
};

} // namespace ostras
