#pragma once

#include <cstdint>

#include "base/Json.h"

/// How an enemy's shot flies: after its target, or on along the line it was loosed on.
namespace ostras {

enum class ProjectileMode : int32_t { Homing = 0, Straight = 1 };
JSON_ENUM(ProjectileMode, Homing, Straight)

} // namespace ostras
