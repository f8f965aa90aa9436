#pragma once

/// Everything a layout is written with. See Widget.h for how the builders fit together, and Theme.h for the look.
#include "scenes/kit/Busy.h"
#include "scenes/kit/Buttons.h"
#include "scenes/kit/Cards.h"
#include "scenes/kit/Combat.h"
#include "scenes/kit/Dialogs.h"
#include "scenes/kit/Fields.h"
#include "scenes/kit/ItemCell.h"
#include "scenes/kit/Tabs.h"
#include "scenes/kit/Theme.h"
#include "scenes/kit/Widget.h"
#include "scenes/kit/Window.h"
