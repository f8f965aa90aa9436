#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The summon panel, the shop's last tab: the standard summon by equipment type with its daily free summons and the
/// bulk summon, the targeted summon by weapon kind, and the rune-shard summon; the summon level, the milestone
/// bonus of the chosen type, the published odds by level, and the results with a button that summons again.
namespace ostras {

class Object;

class GachaTabUI : public Component {
public:
    /// The content of the rune-shard sub-tab, which the rune-shard summon's layout fills.
    Ref<Object> sigilTabContent;

    /// Draws the standard sub-tab again; the shop calls it when the summon tab is chosen.
    void RefreshUI();
    int32_t FreeSummonsRemaining() const;
    /// A free summon is left today; the shop's red dot reads it.
    bool HasFreeSummon() const;
};

} // namespace ostras
