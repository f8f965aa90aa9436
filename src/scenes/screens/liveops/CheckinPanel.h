#pragma once

#include "engine/scene/Ref.h"

/// The newcomer check-in: its tile among the play screen's menus, with the red dot of a day to claim, and the
/// calendar window, seven slots side by side with a claim button each and the one to claim them all.
namespace ostras {
class NewcomerCheckinUI;
class Object;
} // namespace ostras

namespace ostras::screens {

/// Lays the calendar out for `checkin`, and puts its tile at the end of the play screen's column of menus.
void BuildCheckinPanel(NewcomerCheckinUI& checkin, Object& menus);

} // namespace ostras::screens
