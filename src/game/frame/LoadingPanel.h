#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/frame/account/LoginPartners.h"

namespace ostras {

class Image;
class Object;
class Text;

/// The one full-screen loading overlay: a status line and a bar that glides towards the progress its callers report
/// and never runs backwards. The server login puts it up, the scene load fills it, and the scene that comes next takes
/// it down; it therefore lives under the holder that outlives scene loads. Once up it stays at least a moment, so that
/// a quick load does not flash, and it ends on a full bar that says "Ready!". Its glide and its waits run on real
/// time, so a paused game does not freeze it.
class LoadingPanel : public Component, public LoginOverlay {
public:
    static constexpr float HIDE_PAUSE = 0.3f;

    static inline Ref<LoadingPanel> Instance;

    /// What is shown and hidden: a child of the component's object, since hiding the component's own would stop
    /// the hide on its way.
    Ref<Object> panel;
    /// The bar's fill, 0..1.
    Ref<Image> progressBar;
    Ref<Text> statusText;
    /// Bar units per second.
    float smoothSpeed = 3.0f;
    /// Seconds the overlay stays up after Show, at least.
    float minimumDisplayTime = 0.5f;

    /// Puts the overlay up with an empty bar.
    void Show(const std::string& status) override;
    /// The bar heads for `progress` (clamped to 0..1) and the line says `status`.
    void SetProgress(float progress, const std::string& status) override;
    /// The same, keeping the line.
    void SetProgress(float progress);
    /// Fills the bar, says "Ready!" and takes the overlay down once it has been up long enough.
    void Hide() override;

    bool IsActive() const { return _active; }
    float Progress() const { return _currentProgress; }
    float TargetProgress() const { return _targetProgress; }

private:
    void OnCreate() override;
    void Update() override;
    Routine HideRoutine();
    void ShowBar();

    float _targetProgress = 0.0f;
    float _currentProgress = 0.0f;
    double _showTime = 0.0;
    bool _active = false;
    RoutineHandle _hiding;
};

} // namespace ostras
