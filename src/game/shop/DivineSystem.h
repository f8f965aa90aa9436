#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

/// The membership ladder's client: ten "Divine" tiers that the game server's Divine Points make claimable and a
/// claim makes count. The claimed tier's benefits (an experience and a gold bonus on the hero, extra purchases of
/// some ticket entries in the shop, daily arena tickets by mail) are the server's; this keeps the last state it
/// sent, copies the bonuses into the hero's stats and buys each claimed tier's one-time package. Nothing of it is
/// saved: it is asked for afresh at every start.
namespace ostras {

struct ShopItemSO;

class DivineSystem : public Component {
public:
    static inline Ref<DivineSystem> Instance;

    /// At least one state reply has been applied.
    bool Loaded() const { return _loaded; }
    /// The bonuses as fractions: 0.05 is 5 %.
    float ExpBonus() const { return _expBonus; }
    float GoldBonus() const { return _goldBonus; }

    /// The entry's limit with the claimed tier's extra purchases; 0 or less, no limit, is returned unchanged.
    static int32_t EffectiveMaxPurchases(const ShopItemSO* item);
    /// Writes the two bonuses into the hero's stats; nothing without a hero.
    void ApplyStatBonuses();

private:
    bool _loaded = false;
    float _expBonus = 0.0f;
    float _goldBonus = 0.0f;
};

} // namespace ostras
