#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "rules/modes/pantheon/PantheonData.h"

/// The overlay of a pantheon run: the god's name and health, the tower's clock running down, and the way out, a
/// retreat that asks first and then counts as a loss. Once the run has ended the question closes and the way out
/// goes, so that nothing ends it twice.
namespace ostras {

class Button;
class DungeonEnemyBase;
class Image;
class Object;
class Text;

class PantheonUI : public Component {
public:
    Ref<Text> timerText;
    Ref<Image> timerFill;
    Ref<Text> bossNameText;
    Ref<Image> bossHPFill;
    Ref<Text> bossHPText;
    Ref<Object> bossHPGroup;
    Ref<Button> retreatButton;
    Ref<Object> retreatConfirmPanel;
    Ref<Button> retreatConfirmButton;
    Ref<Button> retreatCancelButton;

    void Init(const PantheonFloorData& floor);
    /// Follows that body's health from now on.
    void SetBossHP(DungeonEnemyBase* boss, std::string_view bossName);
    /// Whole seconds rounded up, never below 0; the bar only when `total` is above 0.
    void UpdateTimer(float remaining, float total);
    void OnRetreatPressed();
    void OnRetreatConfirmed();
    void CloseRetreatPopup();

    /// Seconds as the clock shows them: rounded up, 0 for anything not above 0.
    static int ShownSeconds(float remaining);

private:
    void OnCreate() override;
    void Update() override;

    Ref<DungeonEnemyBase> _boss;
};

} // namespace ostras
