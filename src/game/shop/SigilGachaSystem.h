#pragma once

#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "rules/shop/SigilGachaSaveData.h"

/// The rune-shard summon: "sigil_ticket" items spent on pulls that the game server rolls into rune shards. The
/// player pins six rune types, one of them locked, and a pity counter runs across pulls; all three go with every
/// request and through the save record, and the reply's shards go to the rune stock.
namespace ostras {

class SigilGachaSystem : public Component {
public:
    static inline Ref<SigilGachaSystem> Instance;

    SigilGachaSaveData ToSaveData() const;
    /// None restores the default pins.
    void FromSaveData(const std::optional<SigilGachaSaveData>& data);
};

} // namespace ostras
