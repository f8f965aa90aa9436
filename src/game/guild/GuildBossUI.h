#pragma once

#include <cstdint>
#include <string_view>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The guild boss run's overlay: the boss's name, the seconds left as a figure that turns urgent near the end and a
/// bar that empties, and the damage dealt so far.
namespace ostras {

class Image;
class Text;

class GuildBossUI : public Component {
public:
    static inline Ref<GuildBossUI> Instance;

    Ref<Text> bossNameText;
    Ref<Text> timerText;
    Ref<Image> timerFill;
    Ref<Text> damageText;
    /// At this many seconds left or fewer the figure turns urgent.
    float urgentAt = 5.0f;
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color urgentColor{1.0f, 0.45f, 0.4f, 1.0f};

    void Init(std::string_view bossName, float seconds);
    void UpdateTimer(float remaining, float total);
    void UpdateDamage(int64_t total);

private:
    void OnCreate() override;
    void OnDestroy() override;
};

} // namespace ostras
