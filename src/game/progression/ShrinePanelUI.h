#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

/// The shrine's pop-up: its level and experience, the time left in its window, the four blessings it lends and the
/// button that activates it. It only shows and forwards; the shrine keeps its own state. Every reference may be
/// missing.
namespace ostras {

class Button;
class Image;
class Object;
class Text;

class ShrinePanelUI : public Component {
public:
    /// The window itself, shown and hidden by Open and Close.
    Ref<Object> panel;
    Ref<Button> closeButton;
    Ref<Button> activateButton;
    Ref<Text> levelText;
    /// The experience bar's fill.
    Ref<Image> expFill;
    Ref<Text> expText;
    Ref<Text> timerText;
    Ref<Text> attackText;
    Ref<Text> hpText;
    Ref<Text> penetrationText;
    Ref<Text> defenseText;
    /// Shown when the lifetime pass is owned.
    Ref<Object> lifetimeBadge;

    /// Shows and redraws; the overlay's shrine button and the navigation hub call it.
    void OpenPanel();
    void ClosePanel();
    void Refresh();
    bool IsOpen() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void RefreshTimer();
    void Bind();

    SubscriptionId _changed = 0;
    bool _wired = false;
};

} // namespace ostras
