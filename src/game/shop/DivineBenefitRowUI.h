#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// One line of what a membership tier gives, as the ladder's window lists them.
namespace ostras {

class Text;

class DivineBenefitRowUI : public Component {
public:
    Ref<Text> label;

    void Set(std::string_view text);
};

} // namespace ostras
