#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// One gold-upgrade row of the hero panel: the stat's icon and name, its level, its base value now and after the
/// next level, the gold the level costs (red while the purse is short) and the button that buys it. The hero panel
/// fills it with `Setup` and fills it again after every change; the row keeps nothing of its own.
namespace ostras {

class Button;
class Image;
class Text;

class CharacterStatRowUI : public Component {
public:
    Ref<Image> statIcon;
    Ref<Text> statNameText;
    Ref<Text> levelText;
    Ref<Text> currentValueText;
    Ref<Text> nextValueText;
    Ref<Button> upgradeButton;
    Ref<Text> costText;
    /// The price's colour while the purse holds it, and while it is short.
    Color affordableColor = WHITE;
    Color shortColor{1.0f, 0.3f, 0.3f, 1.0f};

    /// `icon` is a name of content/icons.txt; empty keeps the image as it is. The button then calls `onUpgrade`
    /// alone, and is enabled exactly when the level is affordable and not the last.
    void Setup(std::string_view name, std::string_view icon, int level, float current, float next, int64_t cost,
               bool canAfford, bool maxed, std::function<void()> onUpgrade);
};

} // namespace ostras
