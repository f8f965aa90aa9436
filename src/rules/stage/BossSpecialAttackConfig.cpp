/*
 * Looks up a special attack kind's name among its JSON names.
 */
#include "rules/stage/BossSpecialAttackConfig.h"

namespace ostras {

std::string_view SpecialAttackTypeName(SpecialAttackType type) {
    return JsonEnumNames(type).NameOf(static_cast<int64_t>(type)).value_or("Unknown");
}

} // namespace ostras
