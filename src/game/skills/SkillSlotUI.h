#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/skills/SkillSlotData.h"

/// One row of the skills window's list: the icon, name, level and kind of a skill or a passive node, tapped to show
/// it in the window's detail. The window makes the rows from its template and sets each up with a copy of what it
/// shows. A passive node that is not open yet shows dimmed and can still be tapped to read what it needs.
namespace ostras {

class Button;
class Image;
class Object;
class Text;

class SkillSlotUI : public Component {
public:
    /// The tint of a row's icon without a picture: the basic attack's, and any other row's.
    static constexpr Color BASIC_WITHOUT_ICON{0.6f, 0.6f, 0.6f, 0.5f};
    static constexpr Color SKILL_WITHOUT_ICON{0.3f, 0.5f, 1.0f, 0.5f};
    static constexpr float LOCKED_ALPHA = 0.4f;
    static constexpr float DIMMED_ALPHA = 0.5f;

    Ref<Image> iconImage;
    Ref<Text> nameText;
    Ref<Text> levelText;
    Ref<Text> typeText;
    Ref<Button> slotButton;
    Ref<Object> selectedHighlight;
    /// The tint of a row's icon, for a skill and for a passive node.
    Color iconColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color passiveIconColor{1.0f, 1.0f, 1.0f, 1.0f};

    void Setup(const SkillSlotData& data, std::function<void()> onClick);
    /// Draws the row's data again.
    void Refresh();
    /// A locked row is faded and cannot be tapped.
    void SetLocked(bool locked);
    /// A dimmed row is faded and can still be tapped.
    void SetDimmed(bool dimmed);
    void SetSelected(bool selected);

    const std::optional<SkillSlotData>& Data() const { return _data; }
    /// The row's fade: 1 when it is neither locked nor dimmed.
    float Alpha() const;
    bool IsSelected() const;

    /// "0/15" before the first level, then "Lv.3/15".
    static std::string LevelLine(int level, int maxLevel);

private:
    void SetAlpha(float alpha, bool addWhenMissing);

    std::optional<SkillSlotData> _data;
    std::function<void()> _onClick;
    bool _listening = false;
};

} // namespace ostras
