#pragma once

#include <string>
#include <string_view>

#include "base/Color.h"
#include "base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

/// The small plate that floats over the hero and always faces the player: a title, the hero's name, and a bar and
/// figures of the hit points. In the arena a second plate is bound to the opponent and shows its name, title and hit
/// points instead, deaf to the hero's own events. It shows the hero's name with the active title in its colour
/// ("Mortal" in white without a title system), and "God Form" when it is rewritten during the god form. It is rewritten
/// whenever the title or the awakening changes. Names are printed as they were typed, never read as markup, so a name
/// with tags in it shows its tags. The player may hide the plate in the settings, which show or hide its object; the
/// plate itself never reads that choice.
namespace ostras {

class GhostPlayerAI;
class Image;
class Text;
class WorldAnchor;

class PlayerNamePlate : public Component {
public:
    static constexpr std::string_view NO_HERO_NAME = "Hero";
    static constexpr std::string_view NO_TITLE = "Mortal";
    static constexpr std::string_view NO_OPPONENT_NAME = "Opponent";
    static constexpr std::string_view GOD_FORM_TITLE = "God Form";
    static constexpr Color GOD_FORM_TITLE_COLOR{1.0f, 0.84f, 0.0f, 1.0f};
    /// How long the plate waits for the awakening system before it first writes its title, in game seconds.
    static constexpr double AWAKENING_WAIT_SECONDS = 3.0;

    Ref<Text> titleText;
    Ref<Text> nameText;
    /// The bar's fill, which shrinks toward its left end.
    Ref<Image> hpBarFill;
    Ref<Text> hpText;
    /// Above the fighter it follows.
    Vec3 offset{0.0f, 2.2f, 0.0f};

    /// Rewrites the title and the name from the hero.
    void RefreshName();
    /// The hero's hit points.
    void RefreshHP();
    /// The bar and the figures: full at or above max, empty for a max of 0.
    void RefreshHP(float current, float max);

    /// Turns the plate into the opponent's: its name ("Opponent" when empty) and title ("Mortal" when empty) in
    /// `titleColor`, its hit points, and no more of the hero's events.
    void BindToGhost(GhostPlayerAI& ghost, std::string_view displayName, std::string_view title, Color titleColor);
    /// True while an opponent is bound.
    bool IsGhostPlate() const { return _isGhostPlate; }

    /// The share of the bar that `current` of `max` fills: 0..1, and 0 for a max of 0 or below.
    static float Fraction(float current, float max);

private:
    void OnCreate() override;
    void OnStart() override;
    void LateUpdate() override;
    Routine SetUpRoutine();

    void ForgetHero();

    Ref<WorldAnchor> _anchor;
    Ref<GhostPlayerAI> _ghost;
    bool _isGhostPlate = false;
    std::string _ghostName;
    std::string _ghostTitle;
    Color _ghostTitleColor = WHITE;
};

} // namespace ostras
