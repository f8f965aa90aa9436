/*
 * Puts one line of benefit text into its label, when it has one.
 */
#include "game/shop/DivineBenefitRowUI.h"

#include "engine/ui/Text.h"

namespace ostras {

void DivineBenefitRowUI::Set(std::string_view text) {
    if (label) label->SetText(text);
}

} // namespace ostras
