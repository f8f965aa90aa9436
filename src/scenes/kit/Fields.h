#pragma once

#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "scenes/kit/Widget.h"

/// The controls of a settings page: a switch, a slider and an input field, each 48 high like every control, in the
/// theme's colours. Put a Label before each in a row to say what it sets.
namespace ostras::kit {

/// An on-off switch: a gold track with its knob at the right while on.
[[nodiscard]] Widget Switch(Ref<Toggle>& out, bool on = false);

/// A value along a track, from `min` at the left to `max` at the right, its part filled in gold.
[[nodiscard]] Widget SliderBar(Ref<Slider>& out, float value, float min = 0.0f, float max = 1.0f);

/// A count chosen with Min, −, a box to type it in, + and Max, centred in its row.
[[nodiscard]] Widget CountPicker(Ref<ostras::Button>& min, Ref<ostras::Button>& minus, Ref<InputField>& field,
                                 Ref<ostras::Button>& plus, Ref<ostras::Button>& max, std::string_view name);

/// A box to type into, which shows `placeholder` while it is empty and a gold edge while it has the keyboard.
[[nodiscard]] Widget TextField(Ref<InputField>& out, std::string_view placeholder, std::string_view text = {});

} // namespace ostras::kit
