#pragma once

#include <string>
#include <string_view>

#include "base/Color.h"
#include "base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The small plate that floats over the hero and always faces the player: a title, the hero's name, and a bar and
/// figures of the hit points. It shows the hero's name with the active title, "Mortal" without one. Names are
/// printed as they were typed, never read as markup, so a name with tags in it shows its tags. The player may hide
/// the plate in the settings, which show or hide its object; the plate itself never reads that choice.
namespace ostras {

class Image;
class Object;
class Text;
class WorldAnchor;

class PlayerNamePlate : public Component {
public:
    static constexpr std::string_view NO_HERO_NAME = "Hero";
    static constexpr std::string_view NO_TITLE = "Mortal";

    Ref<Text> titleText;
    Ref<Text> nameText;
    /// The bar's fill, which shrinks toward its left end.
    Ref<Image> hpBarFill;
    Ref<Text> hpText;
    /// Above the fighter it follows.
    Vec3 offset{0.0f, 2.2f, 0.0f};
    /// What it follows; the hero, once there is one.
    Ref<Object> follow;

    /// Rewrites the title and the name.
    void RefreshName();
    /// The bar and the figures: full at or above max, empty for a max of 0.
    void RefreshHP(float current, float max);
    /// Shows a name and a title as given: the hero's, until a hero with its own stats takes over.
    void ShowIdentity(std::string_view name, std::string_view title, Color titleColor = WHITE);

    /// The share of the bar that `current` of `max` fills: 0..1, and 0 for a max of 0 or below.
    static float Fraction(float current, float max);

private:
    void OnCreate() override;
    void LateUpdate() override;

    Ref<WorldAnchor> _anchor;
    std::string _name{NO_HERO_NAME};
    std::string _title{NO_TITLE};
    Color _titleColor = WHITE;
};

} // namespace ostras
