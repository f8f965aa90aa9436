#pragma once

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

/// The soul stone's two views: a small widget on the play screen (the stone's level and the player's souls, which
/// opens the panel) and the panel itself (level, experience bar, souls, an amount picker, a note when the souls
/// would overshoot level 500, the stone's bonuses, the feed button and the drop-rate sheet). A feed waits, with the
/// picker and the button disabled, until the server has answered; then the stone plays its reward feed and the
/// panel is drawn again. The widget stays hidden until the tutorial unlocks the stone.
namespace ostras {

class Button;
class DivineSoulStone;
class Image;
class InputField;
class Object;
class Text;

class DivineSoulStoneUI : public Component {
public:
    static inline Ref<DivineSoulStoneUI> Instance;

    // The play-screen widget.
    Ref<Button> hudOpenButton;
    Ref<Text> hudLevelText;
    Ref<Text> hudSoulCountText;

    // The panel.
    Ref<Object> panel;
    Ref<Text> levelText;
    /// The experience bar's fill, 0 to 1.
    Ref<Image> expBar;
    Ref<Text> expText;
    Ref<Text> soulCountText;
    Ref<Button> consumeButton;
    Ref<Button> closeButton;
    Ref<InputField> amountInput;
    Ref<Button> amountMinusButton;
    Ref<Button> amountPlusButton;
    Ref<Button> amountMinButton;
    Ref<Button> amountMaxButton;
    Ref<Text> amountNoteText;
    Color amountNoteColor{1.0f, 0.72f, 0.25f, 1.0f};
    Ref<Text> statBonusText;
    Ref<Button> dropRateButton;
    Ref<Object> dropRatePanel;
    Ref<Button> dropRateCloseButton;
    /// Shows while a feed waits on the server.
    Ref<Object> waitVeil;

    void OpenPanel();
    void ClosePanel();
    bool IsPanelOpen() const;
    /// Draws the panel and the widget again.
    void Refresh();
    /// The widget's level and souls, after a restore.
    void RefreshHUD();
    void RefreshSoulCount();
    void RefreshAmountButtons();
    void RefreshAmountNote();
    void RefreshStatDisplay();
    /// Shows the widget once the tutorial has unlocked the stone.
    void ApplyTutorialLocks();

    int Amount() const { return _amount; }
    /// The souls held, between 1 and 50,000; 1 without a stone.
    int MaxAmount() const;
    /// 1 for a value of 0 or less, else at most MaxAmount().
    void SetAmount(int value);
    /// The field's number, or the current amount when it holds none.
    int ReadAmount() const;
    /// A step of the minus and plus buttons: 1 below 100, 10 below 1000, 100 to 9999, 1000 above.
    static int AmountStep(int amount);
    void OnConsume();
    bool IsConsumeInFlight() const { return _consumeInFlight; }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    Routine DelayedHudRefresh();

    Ref<DivineSoulStone> _sys;
    bool _consumeInFlight = false;
    int _amount = 1;
};

} // namespace ostras
